#include "MainWindow.h"

#include "LogFinder.h"
#include "LogView.h"
#include "OpenFileDialog.h"
#include "RadioGroup.h"
#include "core/ApplicationTitle.h"
#include "core/WindowLayout.h"
#include "core/WindowLook.h"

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
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPalette>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QUrl>
#include <QtMath>

namespace {

constexpr int kDesignDpi = 96;

// Qt lays out in device-independent pixels and scales them by the screen's
// pixel ratio itself: the layout at 96 DPI, unless the screen's available
// room is smaller than the window so scaled. Then, as the Win32 face does,
// it is the layout of the largest scale that fits, never below 100 %. The
// window manager's frame is not known before the window shows: a title bar
// as the style draws one stands in for it.
vorlo::WindowLayout LayoutOn(const QScreen& screen, const QStyle& style) {
  const qreal ratio = screen.devicePixelRatio();
  const int dpi = qRound(kDesignDpi * ratio);
  const QSize room =
      screen.availableGeometry().size() - QSize(0, style.pixelMetric(QStyle::PM_TitleBarHeight));
  const int fitted =
      vorlo::DpiThatFits(dpi, qFloor(room.width() * ratio), qFloor(room.height() * ratio));
  return vorlo::LayoutAt(fitted == dpi ? kDesignDpi : qMax(1, qFloor(fitted / ratio)));
}

QRect ToRect(const vorlo::Box& box) {
  return {box.left, box.top, box.width, box.height};
}

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QColor ToColor(const vorlo::Colour& colour) {
  return {colour.red, colour.green, colour.blue};
}

// A face by name, or the closest installed one of its kind where it is
// missing; sizes are in pixels, as the layout is.
QFont PixelFont(const QString& family, QFont::StyleHint kind, int pixels) {
  QFont font(family);
  font.setStyleHint(kind);
  font.setPixelSize(pixels);
  return font;
}

// The log's face where it is installed, otherwise the system's fixed face.
// Whether a face is fixed is judged by its advances, since some fixed faces
// do not say they are.
QFont LogFont(int pixels) {
  QFont font = PixelFont(FromUtf8(vorlo::kLook.logFace), QFont::Monospace, pixels);
  const QFontMetrics metrics(font);
  const int advance = metrics.horizontalAdvance(u'i');
  for (const QChar c : u"W0."_qs) {
    if (metrics.horizontalAdvance(c) != advance) {
      font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
      font.setPixelSize(pixels);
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
// room than the one asked for: it still ends just before its name field and
// shows whole.
QLabel* NameLabel(const QString& caption, QRect place, QWidget* form) {
  auto* label = new QLabel(caption, form);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  place.setLeft(place.right() + 1 -
                qMax(place.width(), label->fontMetrics().horizontalAdvance(caption)));
  label->setGeometry(place);
  return label;
}

} // namespace

namespace vorlo {

MainWindow::MainWindow(FixFunction fix, QWidget* parent)
    : QWidget(parent),
      core_(*this, *this, std::move(fix),
            ApplicationTitle(QApplication::applicationFilePath().toStdU16String())) {
  setWindowTitle(FromUtf8(kLook.caption));
  const WindowLayout layout = LayoutOn(*screen(), *style());
  setWindowIcon(QIcon(u":/VorloFix-32.png"_qs));
  QPalette colours = palette();
  colours.setColor(QPalette::Window, ToColor(kLook.background));
  setPalette(colours);
  setAutoFillBackground(true);
  setFont(PixelFont(FromUtf8(kLook.formFace), QFont::SansSerif, layout.fontPixels));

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
    setFixedSize(layout.client.width, layout.client.height);
  } else {
    setMinimumSize(layout.client.width, layout.client.height);
    resize(layout.client.width, layout.client.height);
  }
  setAcceptDrops(true);

  NameLabel(FromUtf8(kLook.inputNameLabel), ToRect(layout.inputNameLabel), this)
      ->setObjectName(u"inputNameLabel"_qs);
  NameLabel(FromUtf8(kLook.outputNameLabel), ToRect(layout.outputNameLabel), this)
      ->setObjectName(u"outputNameLabel"_qs);

  openButton_ = new QPushButton(FromUtf8(kLook.openCaption), this);
  openButton_->setObjectName(u"openButton"_qs);
  openButton_->setGeometry(ToRect(layout.openButton));
  openButton_->installEventFilter(this);
  connect(openButton_, &QPushButton::clicked, this, [this] { core_.OpenClicked(); });

  QStringList items;
  for (std::string_view item : kLook.modeItems) items.append(FromUtf8(item));
  modeGroup_ = new RadioGroup(FromUtf8(kLook.modeGroup), items, this);
  modeGroup_->setObjectName(u"modeGroup"_qs);
  modeGroup_->setGeometry(ToRect(layout.modeGroup));
  // In the layout's column, under the caption as deep as the style sets it.
  const QRect contents = modeGroup_->Contents();
  const Box& column = layout.modeItems.front();
  const auto places = ModeItemsIn(
      {column.left - layout.modeGroup.left, contents.top(), column.width, contents.height()});
  for (int i = 0; i < modeGroup_->ItemCount(); ++i)
    modeGroup_->Item(i)->setGeometry(ToRect(places[size_t(i)]));
  modeGroup_->SetItemIndex(0);
  connect(modeGroup_, &RadioGroup::Click, this,
          [this] { core_.ModeChosen(modeGroup_->ItemIndex()); });

  inputNameField_ = new QLineEdit(this);
  inputNameField_->setObjectName(u"inputNameField"_qs);
  inputNameField_->setGeometry(ToRect(layout.inputNameField));
  outputNameField_ = new QLineEdit(this);
  outputNameField_->setObjectName(u"outputNameField"_qs);
  outputNameField_->setGeometry(ToRect(layout.outputNameField));
  for (QLineEdit* name : {inputNameField_, outputNameField_}) {
    name->setEnabled(false);
    name->setReadOnly(true);
    // A single thin line instead of the sunken frame.
    name->setStyleSheet(u"QLineEdit { border: 1px solid palette(shadow); padding: 0px; }"_qs);
  }

  logView_ = new LogView(this);
  logView_->setObjectName(u"logView"_qs);
  logView_->setGeometry(ToRect(layout.logView));
  logView_->setFont(LogFont(layout.fontPixels));
  new LogFinder(logView_, this);

  // Over the log's bottom edge, and only while a long run lasts: at rest the
  // window looks as it always has.
  progressBar_ = new QProgressBar(this);
  progressBar_->setObjectName(u"progressBar"_qs);
  progressBar_->setGeometry(ToRect(layout.progressBar));
  progressBar_->setTextVisible(false);
  progressBar_->setRange(0, 1000);
  progressBar_->hide();
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, [this] { core_.TimerFired(); });

  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, [this] { core_.CancelRequested(); });

  setTabOrder(logView_, openButton_);
  setTabOrder(openButton_, modeGroup_->Item(0));
  for (int i = 1; i < modeGroup_->ItemCount(); ++i) {
    setTabOrder(modeGroup_->Item(i - 1), modeGroup_->Item(i));
  }
  setTabOrder(modeGroup_->Item(modeGroup_->ItemCount() - 1), inputNameField_);
  setTabOrder(inputNameField_, outputNameField_);
  logView_->setFocus();
}

void MainWindow::OpenFiles(const QStringList& paths) {
  // Relative names are the working folder's, as the dialog's would be.
  std::vector<std::u16string> files;
  for (const QString& path : paths) {
    files.push_back(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).toStdU16String());
  }
  core_.FilesGiven(std::move(files));
}

void MainWindow::CloseFromOutside() {
  // A dialog's own event loop would keep the program going past the window.
  while (QWidget* dialog = QApplication::activeModalWidget()) {
    if (dialog == this || !dialog->close()) break;
  }
  close();
}

std::optional<std::u16string> MainWindow::AskForFile() {
  // Where the user was before the dialog took the focus, with a focus frame
  // as visible as it was: not every window manager gives it back.
  QWidget* focused = QApplication::focusWidget();
  const Qt::FocusReason reason =
      testAttribute(Qt::WA_KeyboardFocusChange) ? Qt::TabFocusReason : Qt::OtherFocusReason;
  OpenFileDialog dialog(this);
  const bool chosen = dialog.exec() == QDialog::Accepted;
  activateWindow();
  if (focused) focused->setFocus(reason);
  if (!chosen) return std::nullopt;
  const QString path = QFileInfo(dialog.selectedFiles().value(0)).absoluteFilePath();
  return QDir::toNativeSeparators(path).toStdU16String();
}

void MainWindow::ShowInputName(std::string_view name) {
  inputNameField_->setText(FromUtf8(name));
}

void MainWindow::ShowOutputName(std::string_view name) {
  outputNameField_->setText(FromUtf8(name));
}

void MainWindow::ClearLog() {
  logView_->Clear();
}

void MainWindow::AppendLog(std::string_view lines) {
  logView_->AppendLines(lines);
}

void MainWindow::SetButtonCaption(std::string_view caption) {
  openButton_->setText(FromUtf8(caption));
}

void MainWindow::ShowProgress(const ProgressShown& progress) {
  if (!progress.visible) {
    progressBar_->hide();
    progressBar_->setRange(0, 1000);
    progressBar_->setValue(0);
    return;
  }
  if (progress.busy) {
    progressBar_->setRange(0, 0);
  } else {
    progressBar_->setRange(0, 1000);
    progressBar_->setValue(progress.permille);
  }
  progressBar_->show();
}

void MainWindow::ShowErrorReport(const ErrorReport& report) {
  QMessageBox box(QMessageBox::Critical, QString::fromStdU16String(report.title),
                  QString::fromStdU16String(report.text), QMessageBox::Ok, this);
  box.exec();
}

void MainWindow::StartTimer(std::chrono::milliseconds delay) {
  timer_.start(delay);
}

void MainWindow::StopTimer() {
  timer_.stop();
}

void MainWindow::Close() {
  close();
}

// From the run's thread: a queued call to the window's.
void MainWindow::PostMailArrived() {
  QMetaObject::invokeMethod(
      this, [this] { core_.MailArrived(); }, Qt::QueuedConnection);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // Return and Enter press the focused open button, as in a dialog.
  if (watched == openButton_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      openButton_->click();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Local files only: what cannot be opened as a file is refused as the drag
// enters, so the cursor says so.
void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (!core_.Running() && !LocalFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  const QStringList files = LocalFiles(event->mimeData());
  if (core_.Running() || files.isEmpty()) return;
  event->acceptProposedAction();
  OpenFiles(files);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (core_.CloseRequested()) {
    event->accept();
  } else {
    event->ignore();
  }
}

} // namespace vorlo
