#include "MainWindow.h"

#include "run/FixRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QIcon>
#include <QLatin1StringView>
#include <QPalette>
#include <QScopeGuard>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace {

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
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

MainWindow::MainWindow(QWidget* parent) : QWidget(parent) {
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

  inputNameLabel = NameLabel(u"Input Filename:"_qs, QRect(134, 14, 75, 13), this);
  outputNameLabel = NameLabel(u"Output Filename:"_qs, QRect(128, 42, 83, 13), this);

  openButton = new QPushButton(u"Open ZTQ File..."_qs, this);
  openButton->setGeometry(8, 9, 105, 51);
  // The click only queues the handler: an error that ends a run then unwinds
  // through the event dispatch that reports it, not through the button's own
  // click handling, which is not built to be left by an exception. Clicks that
  // pile up before the handler starts give one dialog, not one each.
  connect(openButton, &QPushButton::clicked, this, [this] {
    if (openQueued_) return;
    openQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
          openQueued_ = false;
          OpenAndFix();
        },
        Qt::QueuedConnection);
  });

  QStringList tags;
  for (const vorlo::Mode& mode : vorlo::kModes) tags.append(FromUtf8(mode.tag));
  modeGroup = new vorlo::RadioGroup(u"Mode Selector"_qs, tags, this);
  modeGroup->setGeometry(430, 3, 86, 57);
  modeGroup->SetItemIndex(0);
  connect(modeGroup, &vorlo::RadioGroup::Click, this, &MainWindow::ModeSelected);

  inputNameField = new QLineEdit(this);
  inputNameField->setGeometry(217, 12, 207, 19);
  outputNameField = new QLineEdit(this);
  outputNameField->setGeometry(217, 40, 207, 19);
  for (QLineEdit* name : {inputNameField, outputNameField}) {
    name->setEnabled(false);
    name->setReadOnly(true);
    // A single thin line instead of the sunken frame.
    name->setStyleSheet(u"QLineEdit { border: 1px solid palette(shadow); padding: 0px; }"_qs);
  }

  logView = new QPlainTextEdit(this);
  logView->setGeometry(8, 66, 510, 470);
  logView->setFont(PixelFont(u"Consolas"_qs, QFont::Monospace, 11));
  logView->setLineWrapMode(QPlainTextEdit::NoWrap);
  logView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  logView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Tab walks through the controls rather than typing into the log.
  logView->setTabChangesFocus(true);

  setTabOrder(logView, openButton);
  setTabOrder(openButton, modeGroup->Item(0));
  for (int i = 1; i < modeGroup->ItemCount(); ++i) {
    setTabOrder(modeGroup->Item(i - 1), modeGroup->Item(i));
  }
  setTabOrder(modeGroup->Item(modeGroup->ItemCount() - 1), inputNameField);
  setTabOrder(inputNameField, outputNameField);
  logView->setFocus();
}

void MainWindow::ModeSelected() {
  // An index past the table's end, or none, takes the last mode.
  const int index = modeGroup->ItemIndex();
  const bool listed = index >= 0 && static_cast<size_t>(index) < vorlo::kModes.size();
  mode_ = listed ? &vorlo::kModes[static_cast<size_t>(index)] : &vorlo::kModes.back();
}

void MainWindow::OpenAndFix() {
  translationLines_ = 0;
  logView->clear();

  QFileDialog dialog(this);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDirectory(QDir::currentPath());
  dialog.selectFile(u"*.ztq"_qs);
  if (dialog.exec() != QDialog::Accepted) return;
  const QString fileName = QDir::toNativeSeparators(dialog.selectedFiles().value(0));

  // Whatever the run logged reaches the log view, also when it ends in an error.
  const auto showLog = qScopeGuard([this] { FlushLog(); });
  // No user input is handled during the run (see ProcessPendingEvents), so the
  // mode cannot change under it.
  translationLines_ = vorlo::FixRun(fileName.toStdU16String(), *mode_, *this).translationLines;
}

void MainWindow::AppendLog(std::string_view line) {
  // Nearly every line is ASCII, which widens faster as Latin-1 than as UTF-8.
  const bool ascii = std::all_of(line.begin(), line.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii) {
    pendingLog_.append(QLatin1StringView(line.data(), qsizetype(line.size())));
  } else {
    pendingLog_.append(FromUtf8(line));
  }
  pendingLog_.append(u'\n');
}

void MainWindow::SetInputName(std::string_view name) {
  inputNameField->setText(FromUtf8(name));
}

void MainWindow::SetOutputName(std::string_view name) {
  outputNameField->setText(FromUtf8(name));
}

void MainWindow::ProcessPendingEvents() {
  FlushLog();
  // Paint and window events go through, so the names show before the run
  // blocks the window. User input waits until the run is over: a click
  // handled here would start a second run inside this one or change the mode
  // under it.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void MainWindow::FlushLog() {
  if (pendingLog_.isEmpty()) return;
  // Logged lines cannot be undone, so no copy of them is kept for undoing.
  QTextDocument* log = logView->document();
  log->setUndoRedoEnabled(false);
  QTextCursor end(log);
  end.movePosition(QTextCursor::End);
  end.insertText(pendingLog_);
  log->setUndoRedoEnabled(true);
  pendingLog_ = QString();
  // The caret follows the new last line into view.
  logView->setTextCursor(end);
  logView->ensureCursorVisible();
}
