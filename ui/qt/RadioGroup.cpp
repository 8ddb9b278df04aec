#include "RadioGroup.h"

#include <QStyle>
#include <QStyleOptionGroupBox>

namespace vorlo {

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent) {
  for (const QString& text : items) {
    auto* item = new QRadioButton(text, this);
    buttons_.addButton(item, int(items_.size()));
    items_.append(item);
  }
  connect(&buttons_, &QButtonGroup::idClicked, this, &RadioGroup::Click);
}

void RadioGroup::SetItemIndex(int index) {
  items_.at(index)->setChecked(true);
}

void RadioGroup::resizeEvent(QResizeEvent* event) {
  QGroupBox::resizeEvent(event);
  ArrangeButtons();
}

// One column in the box's frame, its height shared evenly between the items,
// whatever the style's own spacing: the box keeps its fixed size.
void RadioGroup::ArrangeButtons() {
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
