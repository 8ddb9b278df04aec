/*
 * Makes one radio button per caption and registers it under its place in the list, so that the
 * group's checked id is the item's index.
 */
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
  // idClicked follows clicks only, so SetItemIndex emits no Click.
  connect(&buttons_, &QButtonGroup::idClicked, this, &RadioGroup::Click);
}

void RadioGroup::SetItemIndex(int index) {
  items_.at(index)->setChecked(true);
}

QRect RadioGroup::Contents() const {
  QStyleOptionGroupBox option;
  initStyleOption(&option);
  return style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, this);
}

} // namespace vorlo
