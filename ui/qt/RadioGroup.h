// A captioned box of radio buttons of which one is selected, known by its
// index; whoever makes it places the items.
#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QList>
#include <QRadioButton>
#include <QStringList>

namespace vorlo {

class RadioGroup : public QGroupBox {
  Q_OBJECT

public:
  RadioGroup(const QString& caption, const QStringList& items, QWidget* parent);

  // The selected item, 0 for the first; -1 when none is.
  int ItemIndex() const { return buttons_.checkedId(); }
  void SetItemIndex(int index);

  QRadioButton* Item(int index) const { return items_.at(index); }
  int ItemCount() const { return int(items_.size()); }

  // Where the items may go, in the box's coordinates: inside its frame, below
  // its caption as the style draws them at the box's size and font.
  QRect Contents() const;

signals:
  // The user selected an item.
  void Click();

private:
  QButtonGroup buttons_;
  QList<QRadioButton*> items_;
};

} // namespace vorlo
