#include "VorloFixUnit.h"

#include "FixRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QIcon>
#include <QPalette>
#include <QScopeGuard>
#include <QStringView>
#include <QTextCursor>
#include <QTextDocument>

namespace {

QString ToQString(std::u16string_view text) {
  return QStringView(text.data(), qsizetype(text.size())).toString();
}

// A face by name, or the closest installed one of its kind where it is
// missing; sizes are in pixels, as the layout is.
QFont PixelFont(const QString& family, QFont::StyleHint kind, int pixels) {
  QFont font(family);
  font.setStyleHint(kind);
  font.setPixelSize(pixels);
  return font;
}

// A caption at place, widened to the left where the installed face needs more
// room than Tahoma: it still ends just before its name field and shows whole.
QLabel* NameLabel(const QString& caption, QRect place, QWidget* form) {
  auto* label = new QLabel(caption, form);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  place.setLeft(place.right() + 1 -
                qMax(place.width(), label->fontMetrics().horizontalAdvance(caption)));
  label->setGeometry(place);
  return label;
}

} // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
  setWindowTitle(u"Vorlo ZTQ File fixer. v.1.2"_qs);
  setWindowIcon(QIcon(u":/VorloFix-32.png"_qs));
  QPalette colours = palette();
  colours.setColor(QPalette::Window, QColor(239, 239, 211));
  setPalette(colours);
  setAutoFillBackground(true);
  setFont(PixelFont(u"Tahoma"_qs, QFont::SansSerif, 11));

  // A fixed size is the only way to keep window managers from resizing a
  // window; asking for the maximize button explicitly keeps it where the
  // platform allows one on such a window. Without layouts the controls keep
  // their places and sizes whatever size the window gets.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(524, 544);

  Label1 = NameLabel(u"Input Filename:"_qs, QRect(134, 14, 75, 13), this);
  Label2 = NameLabel(u"Output Filename:"_qs, QRect(128, 42, 83, 13), this);

  OpenB = new QPushButton(u"Open ZTQ File..."_qs, this);
  OpenB->setGeometry(8, 9, 105, 51);
  // The click only queues the handler: an error that ends a run then unwinds
  // through the event dispatch that reports it, not through the button's own
  // click handling, which is not built to be left by an exception. Clicks that
  // pile up before the handler starts give one dialog, not one each.
  connect(OpenB, &QPushButton::clicked, this, [this] {
    if (openBQueued_) return;
    openBQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
          openBQueued_ = false;
          OpenBClick();
        },
        Qt::QueuedConnection);
  });

  RG = new vorlo::TRadioGroup(u"Mode Selector"_qs, {u"KK"_qs, u"GK"_qs}, this);
  RG->setGeometry(430, 3, 86, 57);
  RG->SetItemIndex(0);
  connect(RG, &vorlo::TRadioGroup::Click, this, &TForm1::RGClick);

  IFN = new QLineEdit(this);
  IFN->setGeometry(217, 12, 207, 19);
  OFN = new QLineEdit(this);
  OFN->setGeometry(217, 40, 207, 19);
  for (QLineEdit* name : {IFN, OFN}) {
    name->setEnabled(false);
    name->setReadOnly(true);
    // A single thin line instead of the sunken frame.
    name->setStyleSheet(u"QLineEdit { border: 1px solid palette(shadow); padding: 0px; }"_qs);
  }

  Memo1 = new QPlainTextEdit(this);
  Memo1->setGeometry(8, 66, 510, 470);
  Memo1->setFont(PixelFont(u"Consolas"_qs, QFont::Monospace, 11));
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Tab walks through the controls rather than typing into the log.
  Memo1->setTabChangesFocus(true);

  setTabOrder(Memo1, OpenB);
  setTabOrder(OpenB, RG->Item(0));
  setTabOrder(RG->Item(0), RG->Item(1));
  setTabOrder(RG->Item(1), IFN);
  setTabOrder(IFN, OFN);
  Memo1->setFocus();

  FormCreate();
}

void TForm1::FormCreate() {
  fs.ThousandSeparator = u' ';
  fs.DecimalSeparator = u'.';
  SetMode(vorlo::ModeKK());
}

void TForm1::RGClick() {
  SetMode(RG->ItemIndex() == 0 ? vorlo::ModeKK() : vorlo::ModeGK());
}

void TForm1::SetMode(const vorlo::ModeSettings& mode) {
  xydiv = mode.xydiv;
  zdiv = mode.zdiv;
  tname = mode.tname;
}

void TForm1::OpenBClick() {
  trc = 0;
  Memo1->clear();

  QFileDialog OpenD(this);
  OpenD.setAcceptMode(QFileDialog::AcceptOpen);
  OpenD.setFileMode(QFileDialog::AnyFile);
  OpenD.setDirectory(QDir::currentPath());
  OpenD.selectFile(u"*.ztq"_qs);
  if (OpenD.exec() != QDialog::Accepted) return;
  const QString fileName = QDir::toNativeSeparators(OpenD.selectedFiles().value(0));

  // Whatever the run logged reaches Memo1, also when it ends in an error.
  const auto showLog = qScopeGuard([this] { FlushLog(); });
  // No user input is handled during the run (see ProcessPendingEvents), so the
  // mode cannot change under it.
  vorlo::FixRun(fileName.toStdU16String(), vorlo::ModeSettings{xydiv, zdiv, tname}, fs, trc, *this);
}

void TForm1::AppendLog(std::u16string_view line) {
  pendingLog_.append(QStringView(line.data(), qsizetype(line.size())));
  pendingLog_.append(u'\n');
}

void TForm1::SetInputName(std::u16string_view name) {
  IFN->setText(ToQString(name));
}

void TForm1::SetOutputName(std::u16string_view name) {
  OFN->setText(ToQString(name));
}

void TForm1::ProcessPendingEvents() {
  FlushLog();
  // Paint and window events go through, so the names show before the run
  // blocks the window. User input waits until the run is over: a click
  // handled here would start a second run inside this one or change the mode
  // under it.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TForm1::FlushLog() {
  if (pendingLog_.isEmpty()) return;
  // Logged lines cannot be undone, so no copy of them is kept for undoing.
  QTextDocument* log = Memo1->document();
  log->setUndoRedoEnabled(false);
  QTextCursor end(log);
  end.movePosition(QTextCursor::End);
  end.insertText(pendingLog_);
  log->setUndoRedoEnabled(true);
  pendingLog_ = QString();
  // The caret follows the new last line into view.
  Memo1->setTextCursor(end);
  Memo1->ensureCursorVisible();
}
