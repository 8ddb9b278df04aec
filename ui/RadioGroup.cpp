#include "RadioGroup.h"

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

// One column below the caption, the height under it shared evenly between the
// items, as the classic radio group control lays them out.
void TRadioGroup::ArrangeButtons() {
  if (items_.isEmpty()) return;
  const int count = int(items_.size());
  const int room = height() - fontMetrics().height() - 5;
  const int itemHeight = room / count;
  const int top = fontMetrics().height() + 1 + room % count / 2;
  for (int i = 0; i < count; ++i)
    items_[i]->setGeometry(8, top + i * itemHeight, width() - 10, itemHeight);
}

} // namespace vorlo
