/*
 * Builds the find dialog and reports what its fields hold each time Find Next is clicked. It does
 * not search and does not close on a click, so the same find can be repeated; Cancel rejects it,
 * which hides it with its fields kept. The text field's changes alone switch the Find Next button
 * on and off.
 */
#include "FindDialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

namespace vorlo {

FindDialog::FindDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(u"Find"_qs);
  setModal(false);
  // A caption with a close box only, as the system's Find dialog has.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  text_ = new QLineEdit(this);
  text_->setObjectName(u"findWhat"_qs);
  auto* label = new QLabel(u"Fi&nd what:"_qs, this);
  label->setBuddy(text_);
  matchCase_ = new QCheckBox(u"Match &case"_qs, this);
  matchCase_->setObjectName(u"matchCase"_qs);

  auto* direction = new QGroupBox(u"Direction"_qs, this);
  // Radio buttons with the same parent exclude each other, so down_ alone tells the direction and
  // up needs no member.
  auto* up = new QRadioButton(u"&Up"_qs, direction);
  up->setObjectName(u"up"_qs);
  down_ = new QRadioButton(u"&Down"_qs, direction);
  down_->setObjectName(u"down"_qs);
  down_->setChecked(true);
  auto* directions = new QHBoxLayout(direction);
  directions->addWidget(up);
  directions->addWidget(down_);

  findNext_ = new QPushButton(u"&Find Next"_qs, this);
  findNext_->setObjectName(u"findNext"_qs);
  findNext_->setDefault(true);
  // Matches the empty field the dialog starts with; the textChanged handler below takes over from
  // there.
  findNext_->setEnabled(false);
  auto* cancel = new QPushButton(u"Cancel"_qs, this);
  cancel->setObjectName(u"cancel"_qs);

  auto* grid = new QGridLayout(this);
  grid->addWidget(label, 0, 0);
  grid->addWidget(text_, 0, 1, 1, 2);
  grid->addWidget(findNext_, 0, 3);
  grid->addWidget(matchCase_, 1, 0, 1, 2, Qt::AlignBottom);
  grid->addWidget(direction, 1, 2);
  grid->addWidget(cancel, 1, 3, Qt::AlignTop);
  grid->setSizeConstraint(QLayout::SetFixedSize);

  // Also runs when Open sets the text, so a prefilled field enables the button without a key being
  // typed.
  connect(text_, &QLineEdit::textChanged, this,
          [this](const QString& text) { findNext_->setEnabled(!text.isEmpty()); });
  connect(findNext_, &QPushButton::clicked, this, [this] {
    emit FindNext({text_->text().toStdU16String(), matchCase_->isChecked(), down_->isChecked()});
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void FindDialog::Open(const std::optional<QString>& text) {
  // Without a text the field keeps the last one; either way it is selected, so typing replaces it.
  if (text) text_->setText(*text);
  text_->selectAll();
  text_->setFocus();
  show();
  // show() does nothing for a dialog already open, perhaps behind its window; these two bring it
  // forward.
  raise();
  activateWindow();
}

} // namespace vorlo
