// Drives the main window as a user would: real widgets, the real open-file
// dialog and error report, real files in a temporary folder. The executable is
// named VorloFix.<something>, so the report's caption is the program's own.
#include "MainWindow.h"
#include "ReportingApplication.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace {

// The mode a window's next run takes, as the user knows it.
struct ModeView {
  QString tag;
  int32_t xyDivisor;
  int32_t zDivisor;
  bool operator==(const ModeView&) const = default;
};

ModeView ModeOf(const MainWindow& form) {
  const vorlo::Mode& mode = form.CurrentMode();
  return {QString::fromLatin1(mode.tag.data(), qsizetype(mode.tag.size())), mode.xyDivisor,
          mode.zDivisor};
}

char* toString(const ModeView& mode) {
  return QTest::toString(u"%1 %2/%3"_qs.arg(mode.tag).arg(mode.xyDivisor).arg(mode.zDivisor));
}

QByteArray CrLfLines(const QStringList& lines) {
  return (lines.join(u"\r\n"_qs) + u"\r\n"_qs).toUtf8();
}

// logView's text after the given lines were appended to it, each one a line.
QString MemoText(const QStringList& lines) {
  return lines.join(u'\n') + u'\n';
}

const QStringList kInput = {
    u"<scene>"_qs,
    u"<stones>"_qs,
    u"<stone id=\"1\"><translation m41=\"0.96\" m42=\"0.29\" m43=\"-0.34\"/></stone>"_qs,
    u"<stone id=\"2\"><translation m41=\"1.50\" m42=\"0.1\" m43=\"12.04\"/></stone>"_qs,
    u"</stones>"_qs,
    u"<translation m41=\"0.96\"/>"_qs,
    u"</scene>"_qs,
};

// kInput, then lines with no translation up to about megabytes MB in all.
QByteArray InputOf(int megabytes) {
  const QByteArray line = "<stone id=\"9\"/>\r\n";
  return CrLfLines(kInput) + line.repeated(megabytes * 1'000'000 / line.size());
}

// The output and log of kInput in one mode; sn are the snapped values.
QByteArray ExpectedOutput(const QStringList& sn) {
  QStringList lines = kInput;
  lines[2] = u"<stone id=\"1\"><translation m41=\"%1\" m42=\"%2\" m43=\"%3\"/></stone>"_qs.arg(
      sn[0], sn[1], sn[2]);
  lines[3] = u"<stone id=\"2\"><translation m41=\"%1\" m42=\"%2\" m43=\"%3\"/></stone>"_qs.arg(
      sn[3], sn[4], sn[5]);
  return CrLfLines(lines);
}

QStringList ExpectedLog(const QString& inputPath, const QStringList& sn) {
  return {u"Opened: "_qs + inputPath,
          u"Found: 3"_qs,
          u"  Value: m41, Original: 0.96, Updated: "_qs + sn[0],
          u"  Value: m42, Original: 0.29, Updated: "_qs + sn[1],
          u"  Value: m43, Original: -0.34, Updated: "_qs + sn[2],
          u"Found: 4"_qs,
          u"  Value: m41, Original: 1.5, Updated: "_qs + sn[3],
          u"  Value: m42, Original: 0.1, Updated: "_qs + sn[4],
          u"  Value: m43, Original: 12.04, Updated: "_qs + sn[5],
          u"Work done. "_qs,
          u"Total lines: 7"_qs,
          u"Lines processed: 2"_qs};
}

const QStringList kSnappedKK = {u"1"_qs, u"0.2"_qs, u"-0.3"_qs, u"1.5"_qs, u"0.1"_qs, u"12"_qs};
const QStringList kSnappedGK = {u"1"_qs,   u"0.25"_qs,  u"-0.375"_qs,
                                u"1.5"_qs, u"0.125"_qs, u"12"_qs};

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  QCOMPARE(file.write(bytes), bytes.size());
}

// What the error report showed.
struct Report {
  QString caption;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  int buttonCount = 0;
  QWidget* owner = nullptr;
  bool modal = false;
};

// What the open-file dialog showed before it was answered.
struct DialogView {
  QString nameBox;
  QString directory;
  QFileDialog::FileMode fileMode = QFileDialog::Directory;
  QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptSave;
  QWidget* owner = nullptr;
  bool modal = false;
};

// Counts the paint events that reach a widget.
class PaintCounter : public QObject {
public:
  PaintCounter(int* count, QWidget* widget) : QObject(widget), count_(count) {
    widget->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++*count_;
    return false;
  }

private:
  int* count_;
};

// Holds a window's run at a log line until released: the run's thread waits
// there, the test goes on. Released at the latest when it goes away, so that
// a failed test never leaves a run waiting.
class RunHold {
public:
  RunHold(MainWindow& form, const std::string& line) {
    form.Run().SetLineHook([this, line](std::string_view logged) {
      if (logged != line) return;
      reached_.release();
      go_.acquire();
    });
  }
  ~RunHold() { Release(); }

  bool Reached() { return reached_.tryAcquire(1, 20000); }
  void Release() { go_.release(1000); }

private:
  QSemaphore reached_;
  QSemaphore go_;
};

} // namespace

class WindowTest : public QObject {
  Q_OBJECT

private:
  // Calls answer with the next dialog of type Box once it is the modal one.
  // Dialogs run their own event loop inside the click, so a timer polls. A
  // dialog that has not come within the time-out is reported missed, and
  // whatever modal dialog stands instead is closed, so that a test fails
  // rather than hangs. The poller ends with the test, or when deleted.
  template <class Box, class Answer> QTimer* WhenShown(Answer answer) {
    auto* poll = new QTimer(pollers_.get());
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    connect(poll, &QTimer::timeout, poll, [this, poll, answer, waited] {
      QWidget* modal = QApplication::activeModalWidget();
      if (auto* box = qobject_cast<Box*>(modal)) {
        poll->stop();
        answer(box);
      } else if (waited->elapsed() > kDialogTimeoutMs) {
        poll->stop();
        missed_.append(QString::fromLatin1(Box::staticMetaObject.className()));
        if (auto* other = qobject_cast<QDialog*>(modal)) other->reject();
      }
    });
    poll->start(5);
    return poll;
  }

  // Answers the next open-file dialog by typing fileName into its name box
  // and pressing Return.
  std::shared_ptr<DialogView> ChooseFile(const QString& fileName) {
    auto view = std::make_shared<DialogView>();
    WhenShown<QFileDialog>([view, fileName](QFileDialog* dialog) {
      auto* nameBox = dialog->findChild<QLineEdit*>(u"fileNameEdit"_qs);
      *view = {nameBox->text(),        dialog->directory().absolutePath(),
               dialog->fileMode(),     dialog->acceptMode(),
               dialog->parentWidget(), dialog->isModal()};
      // Typed in one piece, as if pasted: key by key would open the name
      // completer's popup, which takes the Return for itself.
      nameBox->setText(fileName);
      QTest::keyClick(nameBox, Qt::Key_Return);
    });
    return view;
  }

  // Closes the next error report with its OK button, keeping what it showed;
  // the poller too, so that one not wanted can be stopped.
  std::pair<std::shared_ptr<Report>, QTimer*> AnswerReport() {
    auto report = std::make_shared<Report>();
    QTimer* poll = WhenShown<QMessageBox>([report](QMessageBox* box) {
      *report = {
          box->windowTitle(),         box->text(),         box->icon(),   box->standardButtons(),
          int(box->buttons().size()), box->parentWidget(), box->isModal()};
      QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    return {report, poll};
  }

  // Clicks the open button and waits for its handler, which the click queues,
  // to return: the dialog has been answered and a run started, or not.
  static void ClickOpen(MainWindow& form) {
    QTest::mouseClick(form.openButton, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(&form, QEvent::MetaCall);
  }

  // Waits for the window's run to end, its error report included.
  static bool RunEnds(MainWindow& form) {
    return QTest::qWaitFor([&form] { return !form.RunGoing(); }, kRunTimeoutMs);
  }

  // Clicks the open button of form, answers the dialog with fileName and
  // waits for the run to end; a report that should not come is closed and
  // shows up in the result.
  QString RunOn(MainWindow& form, const QString& fileName) {
    ChooseFile(fileName);
    const auto [report, poll] = AnswerReport();
    ClickOpen(form);
    const bool ended = RunEnds(form);
    delete poll;
    return ended ? report->text : u"(the run did not end)"_qs;
  }

  // Drags urls onto the window and drops them there; whether it took them.
  static bool Drop(MainWindow& form, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    const QPoint at = form.logView->geometry().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &drop);
    return drop.isAccepted();
  }

  void ShowAndActivate(MainWindow& form) {
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
  }

  QString InDir(const QString& name) const { return dir_->filePath(name); }

  QStringList Files() const { return QDir(dir_->path()).entryList(QDir::Files, QDir::Name); }

  static constexpr qint64 kDialogTimeoutMs = 10000;
  static constexpr int kRunTimeoutMs = 20000;

  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<QObject> pollers_;
  QStringList missed_; // dialogs waited for in vain
  QString startDir_;

private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    pollers_ = std::make_unique<QObject>();
    startDir_ = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir_->path()));
  }

  void cleanup() {
    pollers_.reset();
    const QStringList missed = std::exchange(missed_, {});
    QVERIFY2(missed.isEmpty(), qPrintable(u"never shown: "_qs + missed.join(u", "_qs)));
    QDir::setCurrent(startDir_);
    dir_.reset();
  }

  void startsInModeKK() {
    MainWindow form;
    QCOMPARE(ModeOf(form), (ModeView{u"KK"_qs, 10, 5}));
    QCOMPARE(form.modeGroup->ItemIndex(), 0);
    QVERIFY(form.modeGroup->Item(0)->isChecked());
    QCOMPARE(form.TranslationLinesHandled(), 0);
  }

  // Whatever the style and fonts: every control wholly inside the window, no
  // two of them overlapping, the log under all the others.
  void controlsTileTheWindow() {
    MainWindow form;
    const QList<QWidget*> controls = {
        form.openButton,     form.modeGroup,       form.inputNameField, form.outputNameField,
        form.inputNameLabel, form.outputNameLabel, form.logView};
    for (const QWidget* control : controls) {
      QVERIFY2(form.rect().contains(control->geometry()), qPrintable(control->objectName()));
      QVERIFY(control->width() > 0 && control->height() > 0);
      if (control != form.logView) QVERIFY(control->geometry().bottom() < form.logView->y());
      for (const QWidget* other : controls) {
        if (other != control) QVERIFY(!control->geometry().intersects(other->geometry()));
      }
    }
  }

  // The captions of the two names stand on their fields' rows, end before
  // the fields and show whole in whatever face stands in for Tahoma.
  void labelsShowWholeBesideTheirFields_data() {
    QTest::addColumn<int>("label");
    QTest::addColumn<QString>("caption");
    QTest::newRow("input") << 1 << u"Input Filename:"_qs;
    QTest::newRow("output") << 2 << u"Output Filename:"_qs;
  }
  void labelsShowWholeBesideTheirFields() {
    QFETCH(int, label);
    QFETCH(QString, caption);
    MainWindow form;
    const QLabel* shown = label == 1 ? form.inputNameLabel : form.outputNameLabel;
    const QLineEdit* field = label == 1 ? form.inputNameField : form.outputNameField;
    QCOMPARE(shown->text(), caption);
    QVERIFY(shown->width() >= shown->fontMetrics().horizontalAdvance(caption));
    QVERIFY(shown->geometry().right() < field->x());
    const int middle = shown->geometry().center().y();
    QVERIFY(middle >= field->y() && middle <= field->geometry().bottom());
  }

  void windowAndControlSettings() {
    MainWindow form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.windowTitle(), u"Vorlo ZTQ File fixer. v.1.2"_qs);
    QCOMPARE(form.size(), QSize(524, 544));
    QCOMPARE(form.minimumSize(), QSize(524, 544));
    QVERIFY(form.windowFlags().testFlags(Qt::WindowMinMaxButtonsHint | Qt::WindowSystemMenuHint));
    QVERIFY(form.isWindow());
    QVERIFY(!form.parentWidget());
    QCOMPARE(form.palette().color(QPalette::Window), QColor(239, 239, 211));
    QVERIFY(form.autoFillBackground());
    QCOMPARE(form.font().pixelSize(), 11);
    // The faces asked for; which face stands in for them is the system's.
    QCOMPARE(form.font().family(), u"Tahoma"_qs);

    const QImage icon(u":/VorloFix-32.png"_qs);
    QCOMPARE(icon.size(), QSize(32, 32));
    QVERIFY(!icon.hasAlphaChannel());
    QVERIFY(form.windowIcon().availableSizes().contains(QSize(32, 32)));

    QCOMPARE(form.openButton->text(), u"Open ZTQ File..."_qs);
    QCOMPARE(form.modeGroup->title(), u"Mode Selector"_qs);
    QCOMPARE(form.modeGroup->Item(0)->text(), u"KK"_qs);
    QCOMPARE(form.modeGroup->Item(1)->text(), u"GK"_qs);
    // The items stand one below the other inside the box, under its caption.
    QVERIFY(form.modeGroup->rect().contains(form.modeGroup->Item(0)->geometry()));
    QVERIFY(form.modeGroup->rect().contains(form.modeGroup->Item(1)->geometry()));
    QVERIFY(form.modeGroup->Item(0)->y() >= form.modeGroup->fontMetrics().height());
    QVERIFY(form.modeGroup->Item(0)->geometry().bottom() < form.modeGroup->Item(1)->y());

    for (const QLineEdit* name : {form.inputNameField, form.outputNameField}) {
      QVERIFY(!name->isEnabled());
      QVERIFY(name->isReadOnly());
      QVERIFY(name->text().isEmpty());
    }

    QVERIFY(form.logView->ToPlainText().isEmpty());
    QCOMPARE(form.logView->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(form.logView->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // Whichever face stands in: a fixed one, 11 px high.
    QCOMPARE(form.logView->font().pixelSize(), 11);
    const QFontMetrics log(form.logView->font());
    for (const QChar c : u"W0."_qs) QCOMPARE(log.horizontalAdvance(c), log.horizontalAdvance(u'i'));
  }

  void tabOrderStartsAtTheLog() {
    MainWindow form;
    ShowAndActivate(form);
    QCOMPARE(QApplication::focusWidget(), form.logView);

    const QList<QWidget*> expected = {
        form.logView,        form.openButton,     form.modeGroup->Item(0), form.modeGroup->Item(1),
        form.inputNameField, form.outputNameField};
    QList<QWidget*> chain;
    QWidget* next = form.logView;
    do {
      if (expected.contains(next)) chain.append(next);
      next = next->nextInFocusChain();
    } while (next != form.logView);
    QCOMPARE(chain, expected);

    // Tab leaves the log instead of typing into it.
    QTest::keyClick(form.logView, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form.openButton);
    QVERIFY(form.logView->ToPlainText().isEmpty());
  }

  void modeSwitchesBothWays() {
    MainWindow form;
    ShowAndActivate(form);
    const QPoint indicator(6, form.modeGroup->Item(0)->height() / 2);
    QTest::mouseClick(form.modeGroup->Item(1), Qt::LeftButton, {}, indicator);
    QCOMPARE(form.modeGroup->ItemIndex(), 1);
    QCOMPARE(ModeOf(form), (ModeView{u"GK"_qs, 8, 8}));
    QTest::mouseClick(form.modeGroup->Item(0), Qt::LeftButton, {}, indicator);
    QCOMPARE(form.modeGroup->ItemIndex(), 0);
    QCOMPARE(ModeOf(form), (ModeView{u"KK"_qs, 10, 5}));
  }

  // A whole run through the dialog, in the mode left by clicks on RG.
  void wholeRun_data() {
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QStringList>("snapped");
    QTest::newRow("KK right after start") << QList<int>{} << u"KK"_qs << kSnappedKK;
    QTest::newRow("GK") << QList<int>{1} << u"GK"_qs << kSnappedGK;
    QTest::newRow("GK and back to KK") << QList<int>{1, 0} << u"KK"_qs << kSnappedKK;
  }
  void wholeRun() {
    QFETCH(QList<int>, clicks);
    QFETCH(QString, tag);
    QFETCH(QStringList, snapped);
    const QString input = InDir(u"house.ztq"_qs);
    WriteFile(input, CrLfLines(kInput));
    MainWindow form;
    ShowAndActivate(form);
    for (int item : clicks)
      QTest::mouseClick(form.modeGroup->Item(item), Qt::LeftButton, {},
                        QPoint(6, form.modeGroup->Item(item)->height() / 2));

    QCOMPARE(RunOn(form, input), QString());

    const QString output = u"house_updated_%1_1.ztq"_qs.arg(tag);
    QCOMPARE(form.inputNameField->text(), u"house.ztq"_qs);
    QCOMPARE(form.outputNameField->text(), output);
    QCOMPARE(form.logView->ToPlainText(), MemoText(ExpectedLog(input, snapped)));
    QCOMPARE(form.TranslationLinesHandled(), 2);
    QCOMPARE(ReadFile(InDir(output)), ExpectedOutput(snapped));
    QCOMPARE(ReadFile(input), CrLfLines(kInput));
    QCOMPARE(Files(), (QStringList{u"house.ztq"_qs, output}));
  }

  void cancelledDialogChangesNothing() {
    const QString input = InDir(u"house.ztq"_qs);
    WriteFile(input, CrLfLines(kInput));
    MainWindow form;
    ShowAndActivate(form);
    QCOMPARE(RunOn(form, input), QString());

    auto view = std::make_shared<DialogView>();
    WhenShown<QFileDialog>([view](QFileDialog* dialog) {
      *view = {dialog->findChild<QLineEdit*>(u"fileNameEdit"_qs)->text(),
               dialog->directory().absolutePath(),
               dialog->fileMode(),
               dialog->acceptMode(),
               dialog->parentWidget(),
               dialog->isModal()};
      QTest::keyClick(dialog, Qt::Key_Escape);
    });
    ClickOpen(form);

    QCOMPARE(view->nameBox, u"*.ztq"_qs);
    QCOMPARE(view->directory, QDir(dir_->path()).absolutePath());
    QCOMPARE(view->fileMode, QFileDialog::AnyFile);
    QCOMPARE(view->acceptMode, QFileDialog::AcceptOpen);
    QCOMPARE(view->owner, &form);
    QVERIFY(view->modal);

    QVERIFY(form.logView->ToPlainText().isEmpty());
    QCOMPARE(form.TranslationLinesHandled(), 0);
    QCOMPARE(form.inputNameField->text(), u"house.ztq"_qs);
    QCOMPARE(form.outputNameField->text(), u"house_updated_KK_1.ztq"_qs);
    QCOMPARE(Files(), (QStringList{u"house.ztq"_qs, u"house_updated_KK_1.ztq"_qs}));
  }

  // Clicks that arrive before the handler has started, as they do after a
  // long run, open one dialog between them.
  void clicksPilingUpOpenOneDialog() {
    MainWindow form;
    ShowAndActivate(form);
    int dialogs = 0;
    // Every dialog is cancelled, also one too many, within the time-out.
    auto* poll = new QTimer(pollers_.get());
    QElapsedTimer waited;
    waited.start();
    connect(poll, &QTimer::timeout, poll, [this, poll, &dialogs, &waited] {
      if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
        ++dialogs;
        QTest::keyClick(dialog, Qt::Key_Escape);
      } else if (waited.elapsed() > kDialogTimeoutMs) {
        poll->stop();
        if (auto* other = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
          missed_.append(QString::fromLatin1(other->metaObject()->className()));
          other->reject();
        }
      }
    });
    poll->start(5);
    QTest::mouseClick(form.openButton, Qt::LeftButton);
    QTest::mouseClick(form.openButton, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(&form, QEvent::MetaCall);
    QCOMPARE(dialogs, 1);
    ClickOpen(form);
    QCOMPARE(dialogs, 2);
  }

  void missingFileIsReported() {
    MainWindow form;
    ShowAndActivate(form);
    const QString missing = InDir(u"absent.ztq"_qs);
    ChooseFile(missing);
    const auto report = AnswerReport().first;
    ClickOpen(form);
    QVERIFY(RunEnds(form));

    QCOMPARE(report->text, u"The specified file was not found."_qs);
    QCOMPARE(report->caption, u"Vorlofix"_qs);
    QCOMPARE(report->icon, QMessageBox::Critical);
    QCOMPARE(report->buttons, QMessageBox::Ok);
    QCOMPARE(report->buttonCount, 1);
    QCOMPARE(report->owner, &form);
    QVERIFY(report->modal);

    QCOMPARE(form.logView->ToPlainText(), MemoText({u"Opened: "_qs + missing}));
    QCOMPARE(form.inputNameField->text(), u"absent.ztq"_qs);
    QCOMPARE(form.outputNameField->text(), u"absent_updated_KK_1.ztq"_qs);
    QVERIFY(Files().isEmpty());

    // The window goes on working: the next run is a whole one.
    const QString input = InDir(u"house.ztq"_qs);
    WriteFile(input, CrLfLines(kInput));
    QCOMPARE(RunOn(form, input), QString());
    QCOMPARE(form.logView->ToPlainText(), MemoText(ExpectedLog(input, kSnappedKK)));
  }

  // A value the run cannot read ends it; the report shows the conversion
  // error and the log keeps every line written before it.
  void logKeepsLinesBeforeAnError() {
    const QString input = InDir(u"broken.ztq"_qs);
    WriteFile(input, CrLfLines({u"<stones>"_qs, u"<translation m41=\"0.31\" m42=\"0,5\"/>"_qs}));
    MainWindow form;
    ShowAndActivate(form);
    QCOMPARE(RunOn(form, input), u"'0,5' is not a valid floating point value."_qs);
    QCOMPARE(form.logView->ToPlainText(),
             MemoText({u"Opened: "_qs + input, u"Found: 2"_qs,
                       u"  Value: m41, Original: 0.31, Updated: 0.3"_qs}));
    QCOMPARE(form.TranslationLinesHandled(), 0);
  }

  // Names beyond ASCII reach the log and both fields as they are.
  void namesBeyondAsciiShowWhole() {
    const QString input = InDir(u"h\u00E4user \u20AC.ztq"_qs);
    WriteFile(input, CrLfLines(kInput));
    MainWindow form;
    ShowAndActivate(form);
    QCOMPARE(RunOn(form, input), QString());
    QCOMPARE(form.inputNameField->text(), u"h\u00E4user \u20AC.ztq"_qs);
    QCOMPARE(form.outputNameField->text(), u"h\u00E4user \u20AC_updated_KK_1.ztq"_qs);
    QCOMPARE(form.logView->ToPlainText(), MemoText(ExpectedLog(input, kSnappedKK)));
  }

  // A run held at a line: the event loop goes on (a timer fires, the window
  // paints), the button offers to cancel, and a mode chosen now is for the
  // next run.
  void heldRunKeepsTheWindowAlive() {
    const QString input = InDir(u"house.ztq"_qs);
    WriteFile(input, CrLfLines(kInput));
    MainWindow form;
    ShowAndActivate(form);
    RunHold hold(form, "Found: 3");
    ChooseFile(input);
    ClickOpen(form);
    QVERIFY(hold.Reached());

    bool fired = false;
    QTimer::singleShot(0, &form, [&fired] { fired = true; });
    QTRY_VERIFY_WITH_TIMEOUT(fired, kRunTimeoutMs);
    int paints = 0;
    auto* counter = new PaintCounter(&paints, &form);
    form.update();
    QTRY_VERIFY_WITH_TIMEOUT(paints > 0, kRunTimeoutMs);
    delete counter;
    QCOMPARE(form.openButton->text(), u"Cancel"_qs);
    QTest::mouseClick(form.modeGroup->Item(1), Qt::LeftButton, {},
                      QPoint(6, form.modeGroup->Item(1)->height() / 2));
    QCOMPARE(ModeOf(form), (ModeView{u"GK"_qs, 8, 8}));

    hold.Release();
    QVERIFY(RunEnds(form));
    QCOMPARE(form.openButton->text(), u"Open ZTQ File..."_qs);
    QCOMPARE(form.logView->ToPlainText(), MemoText(ExpectedLog(input, kSnappedKK)));
    QCOMPARE(ReadFile(InDir(u"house_updated_KK_1.ztq"_qs)), ExpectedOutput(kSnappedKK));

    QCOMPARE(RunOn(form, input), QString());
    QCOMPARE(ReadFile(InDir(u"house_updated_GK_1.ztq"_qs)), ExpectedOutput(kSnappedGK));
  }

  // However a run is cancelled, it ends as a failed one without a report:
  // nothing written, nothing left, the log saying so in its last line.
  // A file of some megabytes has its lines fixed on worker threads.
  void cancelledRunLeavesNothing_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("megabytes");
    QTest::newRow("button") << u"button"_qs << 0;
    QTest::newRow("Esc") << u"Esc"_qs << 0;
    QTest::newRow("closing") << u"closing"_qs << 0;
    QTest::newRow("button, on worker threads") << u"button"_qs << 5;
  }
  void cancelledRunLeavesNothing() {
    QFETCH(QString, how);
    QFETCH(int, megabytes);
    const QString input = InDir(u"house.ztq"_qs);
    WriteFile(input, InputOf(megabytes));
    MainWindow form;
    ShowAndActivate(form);
    RunHold hold(form, "Found: 3");
    ChooseFile(input);
    const auto [report, poll] = AnswerReport();
    ClickOpen(form);
    QVERIFY(hold.Reached());

    if (how == u"button"_qs) {
      ClickOpen(form);
    } else if (how == u"Esc"_qs) {
      // As the window manager does once the dialog has gone.
      form.activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(&form));
      QTest::keyClick(&form, Qt::Key_Escape);
    } else {
      QVERIFY(!form.close());
      QVERIFY(form.isVisible());
    }
    hold.Release();
    QVERIFY(RunEnds(form));

    QCOMPARE(form.logView->ToPlainText(),
             MemoText({u"Opened: "_qs + input, u"Found: 3"_qs,
                       u"  Value: m41, Original: 0.96, Updated: 1"_qs,
                       u"  Value: m42, Original: 0.29, Updated: 0.2"_qs,
                       u"  Value: m43, Original: -0.34, Updated: -0.3"_qs,
                       u"Cancelled: nothing was written."_qs}));
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{u"house.ztq"_qs});
    QCOMPARE(report->text, QString());
    QCOMPARE(form.isVisible(), how != u"closing"_qs);
    QCOMPARE(form.openButton->text(), u"Open ZTQ File..."_qs);
  }

  // A run that lasts shows how far it is over the log's bottom edge, and
  // nothing of it once it has ended. Held at its first translation line, it
  // has read all of a small file, but only the first chunks of a large one.
  void progressShowsDuringLongRun_data() {
    QTest::addColumn<int>("megabytes");
    QTest::newRow("small") << 0;
    QTest::newRow("on worker threads") << 5;
  }
  void progressShowsDuringLongRun() {
    QFETCH(int, megabytes);
    const QString input = InDir(u"house.ztq"_qs);
    WriteFile(input, InputOf(megabytes));
    MainWindow form;
    ShowAndActivate(form);
    QVERIFY(!form.progressBar->isVisible());
    RunHold hold(form, "Found: 3");
    ChooseFile(input);
    ClickOpen(form);
    QVERIFY(hold.Reached());
    QTRY_VERIFY_WITH_TIMEOUT(form.progressBar->isVisible(), kRunTimeoutMs);
    if (megabytes == 0) {
      QTRY_COMPARE_WITH_TIMEOUT(form.progressBar->value(), form.progressBar->maximum(),
                                kRunTimeoutMs);
    } else {
      QTRY_VERIFY_WITH_TIMEOUT(form.progressBar->value() > 0, kRunTimeoutMs);
      QVERIFY(form.progressBar->value() < form.progressBar->maximum());
    }
    QVERIFY(form.logView->geometry().contains(form.progressBar->geometry()));
    hold.Release();
    QVERIFY(RunEnds(form));
    QVERIFY(!form.progressBar->isVisible());
  }

  // The window logs exactly what the command line does for the same file.
  void logMatchesTheCommandLine() {
    const QString input = InDir(u"house.ztq"_qs);
    WriteFile(input, CrLfLines(kInput) + "<stones>\r\n<translation m41=\"0.3\" m43=\"1E-5\"/>\r\n");
    MainWindow form;
    ShowAndActivate(form);
    QCOMPARE(RunOn(form, input), QString());
    QProcess cli;
    cli.start(QStringLiteral(VORLOFIX_CLI), {input});
    QVERIFY(cli.waitForFinished(kRunTimeoutMs));
    QCOMPARE(cli.exitCode(), 0);
    QCOMPARE(form.logView->ToPlainText(), QString::fromUtf8(cli.readAllStandardOutput()));
  }

  // "*.ztq" in the name box filters the list (matching files and every
  // folder); confirming another pattern filters anew, a plain name runs.
  void dialogNameBoxPatternFilters() {
    WriteFile(InDir(u"a.ztq"_qs), CrLfLines(kInput));
    WriteFile(InDir(u"b.txt"_qs), "text\r\n");
    QVERIFY(QDir(dir_->path()).mkdir(u"sub.txt"_qs));
    MainWindow form;
    ShowAndActivate(form);
    auto listed = std::make_shared<QStringList>();
    auto afterPattern = std::make_shared<QStringList>();
    WhenShown<QFileDialog>([this, listed, afterPattern](QFileDialog* dialog) {
      auto* files = dialog->findChild<QFileSystemModel*>();
      const auto shown = [files, this] {
        QStringList names;
        const QModelIndex folder = files->index(dir_->path());
        for (int row = 0; row < files->rowCount(folder); ++row) {
          names.append(files->index(row, 0, folder).data().toString());
        }
        names.sort();
        return names;
      };
      (void)QTest::qWaitFor([&] { return shown().size() == 2; }, kDialogTimeoutMs);
      *listed = shown();
      QVERIFY(!dialog->findChild<QComboBox*>(u"fileTypeCombo"_qs)->isVisible());
      auto* nameBox = dialog->findChild<QLineEdit*>(u"fileNameEdit"_qs);
      nameBox->setText(u"*.txt"_qs);
      QTest::keyClick(nameBox, Qt::Key_Return);
      (void)QTest::qWaitFor([&] { return shown().contains(u"b.txt"_qs); }, kDialogTimeoutMs);
      *afterPattern = shown();
      QVERIFY(dialog->isVisible());
      nameBox->setText(u"a.ztq"_qs);
      QTest::keyClick(nameBox, Qt::Key_Return);
    });
    ClickOpen(form);
    QVERIFY(RunEnds(form));
    QCOMPARE(*listed, (QStringList{u"a.ztq"_qs, u"sub.txt"_qs}));
    QCOMPARE(*afterPattern, (QStringList{u"b.txt"_qs, u"sub.txt"_qs}));
    QCOMPARE(form.inputNameField->text(), u"a.ztq"_qs);
    QVERIFY(QFile::exists(InDir(u"a_updated_KK_1.ztq"_qs)));
  }

  // Return and keypad Enter press the focused button; a run driven by keys
  // leaves the focus, visibly, where it was.
  void keysPressTheButtonAndFocusComesBack_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
  }
  void keysPressTheButtonAndFocusComesBack() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    const QString input = InDir(u"house.ztq"_qs);
    WriteFile(input, CrLfLines(kInput));
    MainWindow form;
    ShowAndActivate(form);
    QTest::keyClick(form.logView, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form.openButton);
    ChooseFile(input);
    QTest::keyClick(form.openButton, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCoreApplication::sendPostedEvents(&form, QEvent::MetaCall);
    QVERIFY(RunEnds(form));
    QCOMPARE(form.outputNameField->text(), u"house_updated_KK_1.ztq"_qs);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), form.openButton, kRunTimeoutMs);
    QVERIFY(form.testAttribute(Qt::WA_KeyboardFocusChange));
  }

  // Files dropped on the window run one after another, in one log; an error
  // ends the drop. Only local files are taken.
  void droppedFilesRunInOrder() {
    const QString first = InDir(u"first.ztq"_qs);
    const QString second = InDir(u"second.ztq"_qs);
    const QString broken = InDir(u"broken.ztq"_qs);
    WriteFile(first, CrLfLines(kInput));
    WriteFile(second, CrLfLines(kInput));
    WriteFile(broken, CrLfLines({u"<stones>"_qs, u"<translation m41=\"0,5\"/>"_qs}));
    MainWindow form;
    ShowAndActivate(form);

    QCOMPARE(Drop(form, {QUrl::fromLocalFile(first), QUrl(u"https://example.org/a.ztq"_qs)}),
             false);
    QCOMPARE(Drop(form, {QUrl::fromLocalFile(dir_->path())}), false);
    QVERIFY(form.logView->ToPlainText().isEmpty());

    QVERIFY(Drop(form, {QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)}));
    QVERIFY(RunEnds(form));
    QTRY_VERIFY_WITH_TIMEOUT(!form.RunGoing(), kRunTimeoutMs);
    QCOMPARE(form.logView->ToPlainText(),
             MemoText(ExpectedLog(first, kSnappedKK) + ExpectedLog(second, kSnappedKK)));
    QCOMPARE(form.inputNameField->text(), u"second.ztq"_qs);
    QCOMPARE(form.outputNameField->text(), u"second_updated_KK_1.ztq"_qs);

    const auto [report, poll] = AnswerReport();
    QVERIFY(Drop(form, {QUrl::fromLocalFile(broken), QUrl::fromLocalFile(first)}));
    QTRY_COMPARE_WITH_TIMEOUT(report->text, u"'0,5' is not a valid floating point value."_qs,
                              kRunTimeoutMs);
    QVERIFY(RunEnds(form));
    QCOMPARE(form.logView->ToPlainText(), MemoText({u"Opened: "_qs + broken, u"Found: 2"_qs}));
    QVERIFY(!QFile::exists(InDir(u"first_updated_KK_2.ztq"_qs)));
  }

  // VorloFix FILE: the program shows its window and runs the file.
  void fileOnTheCommandLineRuns() {
    WriteFile(InDir(u"house.ztq"_qs), CrLfLines(kInput));
    QProcess program;
    program.setWorkingDirectory(dir_->path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VORLOFIX_WINDOW), {u"house.ztq"_qs});
    QVERIFY(program.waitForStarted(kRunTimeoutMs));
    const QString output = InDir(u"house_updated_KK_1.ztq"_qs);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(output), kRunTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(ReadFile(output), ExpectedOutput(kSnappedKK), kRunTimeoutMs);
    program.kill();
    QVERIFY(program.waitForFinished(kRunTimeoutMs));
  }

  // --version and --help answer without a window; without any display the
  // program says so instead of aborting.
  void answersWithoutAWindow() {
    QProcess program;
    program.setProcessEnvironment(QProcessEnvironment());
    program.start(QStringLiteral(VORLOFIX_WINDOW), {u"--version"_qs});
    QVERIFY(program.waitForFinished(kRunTimeoutMs));
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(program.readAllStandardOutput(), QByteArray("VorloFix " VORLOFIX_VERSION "\n"));

    program.start(QStringLiteral(VORLOFIX_WINDOW), {});
    QVERIFY(program.waitForFinished(kRunTimeoutMs));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    QVERIFY(program.readAllStandardError().contains("no display"));
  }

  // The log box keeps its border line on all four sides whatever the scale
  // (run with QT_SCALE_FACTOR set by the test's own entries).
  void logBoxHasBorderOnAllSides() {
    MainWindow form;
    ShowAndActivate(form);
    const QImage box = form.logView->grab().toImage();
    const QColor inside = form.logView->palette().color(QPalette::Base);
    const int right = box.width() - 1;
    const int bottom = box.height() - 1;
    for (int y = 0; y < box.height(); y += 3) {
      QVERIFY2(box.pixelColor(0, y) != inside, qPrintable(u"left, y %1"_qs.arg(y)));
      QVERIFY2(box.pixelColor(right, y) != inside, qPrintable(u"right, y %1"_qs.arg(y)));
    }
    for (int x = 0; x < box.width(); x += 3) {
      QVERIFY2(box.pixelColor(x, 0) != inside, qPrintable(u"top, x %1"_qs.arg(x)));
      QVERIFY2(box.pixelColor(x, bottom) != inside, qPrintable(u"bottom, x %1"_qs.arg(x)));
    }
    // And no gap just inside: the text area begins right there.
    QCOMPARE(box.pixelColor(box.width() / 2, 2 * int(box.devicePixelRatio())), inside);
  }

  void secondRunTakesNextNumber() {
    const QString input = InDir(u"house.ztq"_qs);
    WriteFile(input, CrLfLines(kInput));
    MainWindow form;
    ShowAndActivate(form);
    QCOMPARE(RunOn(form, input), QString());
    QCOMPARE(RunOn(form, input), QString());

    QCOMPARE(form.outputNameField->text(), u"house_updated_KK_2.ztq"_qs);
    QCOMPARE(form.logView->ToPlainText(), MemoText(ExpectedLog(input, kSnappedKK)));
    QCOMPARE(form.TranslationLinesHandled(), 2);
    QCOMPARE(ReadFile(InDir(u"house_updated_KK_1.ztq"_qs)), ExpectedOutput(kSnappedKK));
    QCOMPARE(ReadFile(InDir(u"house_updated_KK_2.ztq"_qs)), ExpectedOutput(kSnappedKK));
  }
};

int main(int argc, char** argv) {
  vorlo::ReportingApplication application(argc, argv);
  WindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "WindowTest.moc"
