#include "MainWindow.h"

#include "OpenFileDialog.h"
#include "base/Errors.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QIcon>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMimeData>
#include <QPalette>
#include <QShortcut>
#include <QUrl>

namespace {

const QString kOpenCaption = u"Open ZTQ File..."_qs;
const QString kCancelCaption = u"Cancel"_qs;

// A run shorter than this shows no progress at all.
constexpr int kProgressDelayMs = 500;

// A face by name, or the closest installed one of its kind where it is
// missing; sizes are in pixels, as the layout is.
QFont PixelFont(const QString& family, QFont::StyleHint kind, int pixels) {
  QFont font(family);
  font.setStyleHint(kind);
  font.setPixelSize(pixels);
  return font;
}

// The log's face: Consolas where it is installed, otherwise the system's
// fixed face. Whether a face is fixed is judged by its advances, since some
// fixed faces do not say they are.
QFont LogFont() {
  QFont font = PixelFont(u"Consolas"_qs, QFont::Monospace, 11);
  const QFontMetrics metrics(font);
  const int advance = metrics.horizontalAdvance(u'i');
  for (const QChar c : u"W0."_qs) {
    if (metrics.horizontalAdvance(c) != advance) {
      font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
      font.setPixelSize(11);
      break;
    }
  }
  return font;
}

// The local files among what is dragged; empty when anything else is there.
QStringList LocalFiles(const QMimeData* dragged) {
  QStringList files;
  for (const QUrl& url : dragged->urls()) {
    if (!url.isLocalFile() || !QFileInfo(url.toLocalFile()).isFile()) return {};
    files.append(url.toLocalFile());
  }
  return files;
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

MainWindow::MainWindow(QWidget* parent) : QWidget(parent), run_(*this, *this) {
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
  // Window managers of X11 maximize only a window they may resize, so there
  // it may be dragged larger too, the added room staying empty; where the
  // platform has a fixed frame with a maximize button, it keeps that.
  if (QGuiApplication::platformName() == u"windows"_qs) {
    setFixedSize(524, 544);
  } else {
    setMinimumSize(524, 544);
    resize(524, 544);
  }
  setAcceptDrops(true);

  inputNameLabel = NameLabel(u"Input Filename:"_qs, QRect(134, 14, 75, 13), this);
  outputNameLabel = NameLabel(u"Output Filename:"_qs, QRect(128, 42, 83, 13), this);

  openButton = new QPushButton(kOpenCaption, this);
  openButton->setGeometry(8, 9, 105, 51);
  openButton->installEventFilter(this);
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
          OpenOrCancel();
        },
        Qt::QueuedConnection);
  });

  QStringList tags;
  for (const vorlo::Mode& mode : vorlo::kModes) {
    tags.append(QString::fromLatin1(mode.tag.data(), qsizetype(mode.tag.size())));
  }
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

  logView = new vorlo::LogView(this);
  logView->setGeometry(8, 66, 510, 470);
  logView->setFont(LogFont());

  // Over the log's bottom edge, and only while a long run lasts: at rest the
  // window looks as it always has.
  progressBar = new QProgressBar(this);
  progressBar->setGeometry(9, 66 + 470 - 6, 510 - 2, 5);
  progressBar->setTextVisible(false);
  progressBar->setRange(0, 1000);
  progressBar->hide();
  progressDelay_.setSingleShot(true);
  progressDelay_.setInterval(kProgressDelayMs);
  connect(&progressDelay_, &QTimer::timeout, progressBar, &QWidget::show);

  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &MainWindow::CancelRun);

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

void MainWindow::OpenOrCancel() {
  if (run_.Running()) {
    CancelRun();
    return;
  }
  translationLines_ = 0;
  logView->Clear();

  // Where the user was before the dialog took the focus, with a focus frame
  // as visible as it was: not every window manager gives it back.
  QWidget* focused = QApplication::focusWidget();
  const Qt::FocusReason reason =
      testAttribute(Qt::WA_KeyboardFocusChange) ? Qt::TabFocusReason : Qt::OtherFocusReason;
  OpenFileDialog dialog(this);
  const bool chosen = dialog.exec() == QDialog::Accepted;
  activateWindow();
  if (focused) focused->setFocus(reason);
  if (chosen) RunFiles({dialog.selectedFiles().value(0)});
}

void MainWindow::OpenFiles(const QStringList& paths) {
  if (run_.Running() || paths.isEmpty()) return;
  translationLines_ = 0;
  logView->Clear();
  RunFiles(paths);
}

void MainWindow::RunFiles(const QStringList& paths) {
  // Relative names are the working folder's, as the dialog's would be.
  queued_.clear();
  for (const QString& path : paths) queued_.append(QFileInfo(path).absoluteFilePath());
  StartNext();
}

void MainWindow::StartNext() {
  const QString path = QDir::toNativeSeparators(queued_.takeFirst());
  // The mode is taken now: one chosen during the run is for the next.
  run_.Start(path.toStdU16String(), *mode_);
  openButton->setText(kCancelCaption);
  progressBar->setValue(0);
  progressDelay_.start();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // Return and Enter press the focused open button, as in a dialog.
  if (watched == openButton && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      openButton->click();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Local files only: what cannot be opened as a file is refused as the drag
// enters, so the cursor says so.
void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (!run_.Running() && !LocalFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  const QStringList files = LocalFiles(event->mimeData());
  if (run_.Running() || files.isEmpty()) return;
  event->acceptProposedAction();
  OpenFiles(files);
}

void MainWindow::CancelRun() {
  if (run_.Running()) run_.RequestStop();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (!run_.Running()) {
    event->accept();
    return;
  }
  closeAfterRun_ = true;
  run_.RequestStop();
  event->ignore();
}

void MainWindow::RunInputName(const QString& name) {
  inputNameField->setText(name);
}

void MainWindow::RunOutputName(const QString& name) {
  outputNameField->setText(name);
}

void MainWindow::RunLog(const QByteArray& lines) {
  logView->AppendLines({lines.constData(), size_t(lines.size())});
}

void MainWindow::RunProgress(qint64 done, qint64 total) {
  if (total <= 0) {
    progressBar->setRange(0, 0); // size unknown: busy
    return;
  }
  progressBar->setValue(int(qMin<qint64>(1000, done * 1000 / total)));
}

void MainWindow::RunFinished(vorlo::RunCounts counts, std::exception_ptr error) {
  progressDelay_.stop();
  progressBar->hide();
  progressBar->setRange(0, 1000);
  openButton->setText(kOpenCaption);
  std::exception_ptr failure;
  if (!error) {
    translationLines_ = counts.translationLines;
  } else {
    // An error or a cancel ends the files still waiting as well.
    queued_.clear();
    try {
      std::rethrow_exception(error);
    } catch (const vorlo::Cancelled& cancelled) {
      RunLog(QByteArray(cancelled.what()) + '\n');
    } catch (...) {
      failure = std::current_exception();
    }
  }
  if (closeAfterRun_) {
    close();
    return;
  }
  if (failure) std::rethrow_exception(failure);
  if (!queued_.isEmpty()) StartNext();
}
