#include "RadioGroup.h"

#include <QStyle>
#include <QStyleOptionGroupBox>

namespace vorlo {

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent) {
  for (const QString& text : items) {
    auto* item = new QRadioButton(text, this);
    buttons_.addButton(item, int(items_.size()));
    items_.append(item);
  }
  connect(&buttons_, &QButtonGroup::idClicked, this, &TRadioGroup::Click);
}

void TRadioGroup::SetItemIndex(int index) {
  items_.at(index)->setChecked(true);
}

void TRadioGroup::resizeEvent(QResizeEvent* event) {
  QGroupBox::resizeEvent(event);
  ArrangeButtons();
}

// One column in the box's frame, its height shared evenly between the items,
// as the classic radio group control lays them out.
void TRadioGroup::ArrangeButtons() {
  if (items_.isEmpty()) return;
  QStyleOptionGroupBox option;
  initStyleOption(&option);
  const QRect inside =
      style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, this);
  const int count = int(items_.size());
  const int itemHeight = inside.height() / count;
  const int top = inside.top() + inside.height() % count / 2;
  for (int i = 0; i < count; ++i)
    items_[i]->setGeometry(8, top + i * itemHeight, width() - 10, itemHeight);
}

} // namespace vorlo
