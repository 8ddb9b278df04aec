// Drives the main window as a user would: real widgets found by their names,
// the real open-file dialog and error report, real files in a temporary
// folder. What the window does is its core's, tested there; this shows what
// only the widgets can. The executable is named VorloFix.<something>, so the
// report's caption is the program's own.
#include "HeldWindow.h"
#include "LogView.h"
#include "MainWindow.h"
#include "RadioGroup.h"
#include "ReportingApplication.h"
#include "StopSignals.h"
#include "core/FixFunction.h"
#include "core/WindowLayout.h"
#include "core/WindowLook.h"
#include "core/log/LogStore.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <csignal>
#include <memory>
#include <signal.h>
#include <string>
#include <string_view>
#include <utility>

namespace {

constexpr int kRunTimeoutMs = 20000;
constexpr qint64 kDialogTimeoutMs = 10000;

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

const QString kOpenCaption = FromUtf8(vorlo::kLook.openCaption);

// A control of the window by its object name. Without it no check on it can
// run: the test program stops, naming what is missing.
template <class T> T* Part(QWidget& form, const char* name) {
  T* part = form.findChild<T*>(QString::fromLatin1(name));
  if (!part) qFatal("the window has no %s named %s", T::staticMetaObject.className(), name);
  return part;
}

QPushButton* OpenButton(QWidget& form) {
  return Part<QPushButton>(form, "openButton");
}

// The only place that knows how the log view gives its text: every line
// followed by '\n'.
QString LogText(vorlo::MainWindow& form) {
  const vorlo::LogStore& lines = Part<vorlo::LogView>(form, "logView")->Log().lines;
  return QString::fromStdString(lines.Text(0, lines.LineCount()));
}

// Clicks a mode's radio item on its indicator, as a user would.
void ClickMode(vorlo::MainWindow& form, int item) {
  QRadioButton* button = Part<vorlo::RadioGroup>(form, "modeGroup")->Item(item);
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

QByteArray CrLfLines(const QStringList& lines) {
  return (lines.join(u"\r\n"_qs) + u"\r\n"_qs).toUtf8();
}

// The log's text after the given lines were appended to it, each one a line.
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

// What the error report showed; text says so when the run did not end.
struct Report {
  QString caption;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  int buttonCount = 0;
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

using HeldWindow = vorlo::test::HeldWindow<vorlo::MainWindow>;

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
  void ChooseFile(const QString& fileName) {
    WhenShown<QFileDialog>([fileName](QFileDialog* dialog) {
      auto* nameBox = dialog->findChild<QLineEdit*>(u"fileNameEdit"_qs);
      // Typed in one piece, as if pasted: key by key would open the name
      // completer's popup, which takes the Return for itself.
      nameBox->setText(fileName);
      QTest::keyClick(nameBox, Qt::Key_Return);
    });
  }

  // Waits for the window's run to end: its button offers to open again. The
  // report it ends with, if any, is shown inside that wait and closed with
  // its OK button; a report not wanted then shows up in the result.
  Report RunEnds(vorlo::MainWindow& form) {
    auto report = std::make_shared<Report>();
    QTimer* poll = WhenShown<QMessageBox>([report](QMessageBox* box) {
      *report = {
          box->windowTitle(),         box->text(),         box->icon(),   box->standardButtons(),
          int(box->buttons().size()), box->parentWidget(), box->isModal()};
      QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    const QPushButton* open = OpenButton(form);
    const bool ended =
        QTest::qWaitFor([open] { return open->text() == kOpenCaption; }, kRunTimeoutMs);
    delete poll;
    if (!ended) report->text = u"(the run did not end)"_qs;
    return *report;
  }

  // Clicks the open button, answers the dialog with fileName and waits for
  // the run to end. The dialog runs inside the click.
  Report RunOn(vorlo::MainWindow& form, const QString& fileName) {
    ChooseFile(fileName);
    QTest::mouseClick(OpenButton(form), Qt::LeftButton);
    return RunEnds(form);
  }

  // Drags urls onto the window and drops them there; whether it took them.
  static bool Drop(vorlo::MainWindow& form, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    const QPoint at = Part<vorlo::LogView>(form, "logView")->geometry().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &drop);
    return drop.isAccepted();
  }

  void ShowAndActivate(vorlo::MainWindow& form) {
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
  }

  QString InDir(const QString& name) const { return dir_->filePath(name); }

  // Shows the window and runs kInput from the dialog, until the run holds.
  bool StartHeldRun(HeldWindow& held) {
    const QString input = InDir(u"house.ztq"_qs);
    WriteFile(input, CrLfLines(kInput));
    ShowAndActivate(held.Form());
    ChooseFile(input);
    QTest::mouseClick(OpenButton(held.Form()), Qt::LeftButton);
    return held.Reached();
  }

  QStringList Files() const { return QDir(dir_->path()).entryList(QDir::Files, QDir::Name); }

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

  // Whatever the style and fonts: every control wholly inside the window, no
  // two of them overlapping, the log under all the others.
  void controlsTileTheWindow() {
    vorlo::MainWindow form;
    const QWidget* log = Part<vorlo::LogView>(form, "logView");
    const QList<const QWidget*> controls = {OpenButton(form),
                                            Part<vorlo::RadioGroup>(form, "modeGroup"),
                                            Part<QLineEdit>(form, "inputNameField"),
                                            Part<QLineEdit>(form, "outputNameField"),
                                            Part<QLabel>(form, "inputNameLabel"),
                                            Part<QLabel>(form, "outputNameLabel"),
                                            log};
    for (const QWidget* control : controls) {
      QVERIFY2(form.rect().contains(control->geometry()), qPrintable(control->objectName()));
      QVERIFY(control->width() > 0 && control->height() > 0);
      if (control != log) QVERIFY(control->geometry().bottom() < log->y());
      for (const QWidget* other : controls) {
        if (other != control) QVERIFY(!control->geometry().intersects(other->geometry()));
      }
    }
  }

  // The captions of the two names stand on their fields' rows, end before
  // the fields and show whole in whatever face stands in for Tahoma.
  void labelsShowWholeBesideTheirFields_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::newRow("input") << u"input"_qs << FromUtf8(vorlo::kLook.inputNameLabel);
    QTest::newRow("output") << u"output"_qs << FromUtf8(vorlo::kLook.outputNameLabel);
  }
  void labelsShowWholeBesideTheirFields() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    vorlo::MainWindow form;
    const QLabel* shown = Part<QLabel>(form, qPrintable(name + u"NameLabel"_qs));
    const QLineEdit* field = Part<QLineEdit>(form, qPrintable(name + u"NameField"_qs));
    QCOMPARE(shown->text(), caption);
    QVERIFY(shown->width() >= shown->fontMetrics().horizontalAdvance(caption));
    QVERIFY(shown->geometry().right() < field->x());
    const int middle = shown->geometry().center().y();
    QVERIFY(middle >= field->y() && middle <= field->geometry().bottom());
  }

  void windowAndControlSettings() {
    vorlo::MainWindow form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.windowTitle(), FromUtf8(vorlo::kLook.caption));
    const vorlo::WindowLayout layout = vorlo::LayoutAt(96);
    const QSize size(layout.client.width, layout.client.height);
    QCOMPARE(form.size(), size);
    QCOMPARE(form.minimumSize(), size);
    QVERIFY(form.windowFlags().testFlags(Qt::WindowMinMaxButtonsHint | Qt::WindowSystemMenuHint));
    QVERIFY(form.isWindow());
    QVERIFY(!form.parentWidget());
    const vorlo::Colour background = vorlo::kLook.background;
    QCOMPARE(form.palette().color(QPalette::Window),
             QColor(background.red, background.green, background.blue));
    QVERIFY(form.autoFillBackground());
    QCOMPARE(form.font().pixelSize(), layout.fontPixels);
    // The faces asked for; which face stands in for them is the system's.
    QCOMPARE(form.font().family(), FromUtf8(vorlo::kLook.formFace));

    const QImage icon(u":/VorloFix-32.png"_qs);
    QCOMPARE(icon.size(), QSize(32, 32));
    QVERIFY(!icon.hasAlphaChannel());
    QVERIFY(form.windowIcon().availableSizes().contains(QSize(32, 32)));

    QCOMPARE(OpenButton(form)->text(), kOpenCaption);
    const auto* modes = Part<vorlo::RadioGroup>(form, "modeGroup");
    QCOMPARE(modes->title(), FromUtf8(vorlo::kLook.modeGroup));
    QCOMPARE(modes->ItemCount(), int(vorlo::kLook.modeItems.size()));
    QCOMPARE(modes->ItemIndex(), 0);
    QVERIFY(modes->Item(0)->isChecked());
    // The items stand one below the other inside the box, under its caption,
    // in the layout's column.
    for (int i = 0; i < modes->ItemCount(); ++i) {
      const QRadioButton* item = modes->Item(i);
      const vorlo::Box& place = layout.modeItems[size_t(i)];
      QCOMPARE(item->text(), FromUtf8(vorlo::kLook.modeItems[size_t(i)]));
      QVERIFY(modes->rect().contains(item->geometry()));
      QCOMPARE(modes->x() + item->x(), place.left);
      QCOMPARE(item->width(), place.width);
      if (i > 0) QCOMPARE(modes->Item(i - 1)->geometry().bottom() + 1, item->y());
    }
    QVERIFY(modes->Item(0)->y() >= modes->fontMetrics().height());

    for (const char* name : {"inputNameField", "outputNameField"}) {
      const auto* field = Part<QLineEdit>(form, name);
      QVERIFY(!field->isEnabled());
      QVERIFY(field->isReadOnly());
      QVERIFY(field->text().isEmpty());
    }

    const auto* log = Part<vorlo::LogView>(form, "logView");
    QVERIFY(LogText(form).isEmpty());
    QCOMPARE(log->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(log->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // Whichever face stands in: a fixed one, as high as the layout says.
    QCOMPARE(log->font().pixelSize(), layout.fontPixels);
    const QFontMetrics metrics(log->font());
    for (const QChar c : u"W0."_qs) {
      QCOMPARE(metrics.horizontalAdvance(c), metrics.horizontalAdvance(u'i'));
    }
    QVERIFY(!Part<QProgressBar>(form, "progressBar")->isVisible());
  }

  void tabOrderStartsAtTheLog() {
    vorlo::MainWindow form;
    ShowAndActivate(form);
    QWidget* log = Part<vorlo::LogView>(form, "logView");
    QCOMPARE(QApplication::focusWidget(), log);

    const auto* modes = Part<vorlo::RadioGroup>(form, "modeGroup");
    const QList<QWidget*> expected = {log,
                                      OpenButton(form),
                                      modes->Item(0),
                                      modes->Item(1),
                                      Part<QLineEdit>(form, "inputNameField"),
                                      Part<QLineEdit>(form, "outputNameField")};
    QList<QWidget*> chain;
    QWidget* next = log;
    do {
      if (expected.contains(next)) chain.append(next);
      next = next->nextInFocusChain();
    } while (next != log);
    QCOMPARE(chain, expected);

    // Tab leaves the log instead of typing into it.
    QTest::keyClick(log, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), OpenButton(form));
    QVERIFY(LogText(form).isEmpty());
  }

  void modeSwitchesBothWays() {
    vorlo::MainWindow form;
    ShowAndActivate(form);
    const auto* modes = Part<vorlo::RadioGroup>(form, "modeGroup");
    for (const int item : {1, 0}) {
      ClickMode(form, item);
      QCOMPARE(modes->ItemIndex(), item);
      QVERIFY(modes->Item(item)->isChecked());
      QVERIFY(!modes->Item(1 - item)->isChecked());
    }
  }

  // A whole run through the dialog, in the mode left by clicks on the items.
  void wholeRun_data() {
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QStringList>("snapped");
    QTest::newRow("KK right after start") << QList<int>{} << u"KK"_qs << kSnappedKK;
    QTest::newRow("GK") << QList<int>{1} << u"GK"_qs << kSnappedGK;
  }
  void wholeRun() {
    QFETCH(QList<int>, clicks);
    QFETCH(QString, tag);
    QFETCH(QStringList, snapped);
    const QString input = InDir(u"house.ztq"_qs);
    WriteFile(input, CrLfLines(kInput));
    vorlo::MainWindow form;
    ShowAndActivate(form);
    for (const int item : clicks) ClickMode(form, item);

    QCOMPARE(RunOn(form, input).text, QString());

    const QString output = u"house_updated_%1_1.ztq"_qs.arg(tag);
    QCOMPARE(Part<QLineEdit>(form, "inputNameField")->text(), u"house.ztq"_qs);
    QCOMPARE(Part<QLineEdit>(form, "outputNameField")->text(), output);
    QCOMPARE(LogText(form), MemoText(ExpectedLog(input, snapped)));
    QCOMPARE(ReadFile(InDir(output)), ExpectedOutput(snapped));
    QCOMPARE(ReadFile(input), CrLfLines(kInput));
    QCOMPARE(Files(), (QStringList{u"house.ztq"_qs, output}));
  }

  // The dialog opens a file of the working folder, offering *.ztq, modal
  // over the window; Esc closes it and nothing runs.
  void dialogSettingsAndEscape() {
    WriteFile(InDir(u"house.ztq"_qs), CrLfLines(kInput));
    vorlo::MainWindow form;
    ShowAndActivate(form);
    struct Shown {
      QString nameBox;
      QString directory;
      QFileDialog::FileMode fileMode = QFileDialog::Directory;
      QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptSave;
      QWidget* owner = nullptr;
      bool modal = false;
      bool closedByEsc = false;
    };
    auto shown = std::make_shared<Shown>();
    WhenShown<QFileDialog>([shown](QFileDialog* dialog) {
      *shown = {dialog->findChild<QLineEdit*>(u"fileNameEdit"_qs)->text(),
                dialog->directory().absolutePath(),
                dialog->fileMode(),
                dialog->acceptMode(),
                dialog->parentWidget(),
                dialog->isModal()};
      QTest::keyClick(dialog, Qt::Key_Escape);
      shown->closedByEsc = !dialog->isVisible();
      if (dialog->isVisible()) dialog->reject();
    });
    QTest::mouseClick(OpenButton(form), Qt::LeftButton);

    QCOMPARE(shown->nameBox, u"*.ztq"_qs);
    QCOMPARE(shown->directory, QDir(dir_->path()).absolutePath());
    QCOMPARE(shown->fileMode, QFileDialog::AnyFile);
    QCOMPARE(shown->acceptMode, QFileDialog::AcceptOpen);
    QCOMPARE(shown->owner, &form);
    QVERIFY(shown->modal);
    QVERIFY(shown->closedByEsc);
    QCOMPARE(OpenButton(form)->text(), kOpenCaption);
    QVERIFY(Part<QLineEdit>(form, "inputNameField")->text().isEmpty());
    QCOMPARE(Files(), QStringList{u"house.ztq"_qs});
  }

  // "*.ztq" in the name box filters the list (matching files and every
  // folder); confirming another pattern filters anew, a plain name runs.
  void dialogNameBoxPatternFilters() {
    WriteFile(InDir(u"a.ztq"_qs), CrLfLines(kInput));
    WriteFile(InDir(u"b.txt"_qs), "text\r\n");
    QVERIFY(QDir(dir_->path()).mkdir(u"sub.txt"_qs));
    vorlo::MainWindow form;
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
    QTest::mouseClick(OpenButton(form), Qt::LeftButton);
    QCOMPARE(RunEnds(form).text, QString());
    QCOMPARE(*listed, (QStringList{u"a.ztq"_qs, u"sub.txt"_qs}));
    QCOMPARE(*afterPattern, (QStringList{u"b.txt"_qs, u"sub.txt"_qs}));
    QCOMPARE(Part<QLineEdit>(form, "inputNameField")->text(), u"a.ztq"_qs);
    QVERIFY(QFile::exists(InDir(u"a_updated_KK_1.ztq"_qs)));
  }

  // A value the run cannot read ends it in the program's own report, modal
  // over the window, while the log keeps every line written before it.
  void errorIsReportedOverTheLogSoFar() {
    const QString input = InDir(u"broken.ztq"_qs);
    WriteFile(input, CrLfLines({u"<stones>"_qs, u"<translation m41=\"0.31\" m42=\"0,5\"/>"_qs}));
    vorlo::MainWindow form;
    ShowAndActivate(form);
    const Report report = RunOn(form, input);
    QCOMPARE(report.text, u"'0,5' is not a valid floating point value."_qs);
    QCOMPARE(report.caption, u"Vorlofix"_qs);
    QCOMPARE(report.icon, QMessageBox::Critical);
    QCOMPARE(report.buttons, QMessageBox::Ok);
    QCOMPARE(report.buttonCount, 1);
    QCOMPARE(report.owner, &form);
    QVERIFY(report.modal);
    QCOMPARE(LogText(form), MemoText({u"Opened: "_qs + input, u"Found: 2"_qs,
                                      u"  Value: m41, Original: 0.31, Updated: 0.3"_qs}));
  }

  // Names beyond ASCII reach the log and both fields as they are.
  void namesBeyondAsciiShowWhole() {
    const QString input = InDir(u"h\u00E4user \u20AC.ztq"_qs);
    WriteFile(input, CrLfLines(kInput));
    vorlo::MainWindow form;
    ShowAndActivate(form);
    QCOMPARE(RunOn(form, input).text, QString());
    QCOMPARE(Part<QLineEdit>(form, "inputNameField")->text(), u"h\u00E4user \u20AC.ztq"_qs);
    QCOMPARE(Part<QLineEdit>(form, "outputNameField")->text(),
             u"h\u00E4user \u20AC_updated_KK_1.ztq"_qs);
    QCOMPARE(LogText(form), MemoText(ExpectedLog(input, kSnappedKK)));
  }

  // While a run is held at a line the event loop goes on: a timer fires, the
  // window paints, and the button offers to cancel.
  void heldRunKeepsTheWindowAlive() {
    HeldWindow held("Found: 3");
    vorlo::MainWindow& form = held.Form();
    QVERIFY(StartHeldRun(held));

    bool fired = false;
    QTimer::singleShot(0, &form, [&fired] { fired = true; });
    QTRY_VERIFY_WITH_TIMEOUT(fired, kRunTimeoutMs);
    int paints = 0;
    auto* counter = new PaintCounter(&paints, &form);
    form.update();
    QTRY_VERIFY_WITH_TIMEOUT(paints > 0, kRunTimeoutMs);
    delete counter;
    QCOMPARE(OpenButton(form)->text(), u"Cancel"_qs);

    held.Release();
    QCOMPARE(RunEnds(form).text, QString());
    QVERIFY(LogText(form).endsWith(u"\nLines processed: 2\n"_qs));
  }

  // However a run is cancelled, it ends without a report, the log saying so
  // in its last line; a window closed during the run closes once it ended.
  void cancelledRunEnds_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("button") << u"button"_qs;
    QTest::newRow("Esc") << u"Esc"_qs;
    QTest::newRow("closing") << u"closing"_qs;
  }
  void cancelledRunEnds() {
    QFETCH(QString, how);
    HeldWindow held("Found: 3");
    vorlo::MainWindow& form = held.Form();
    QVERIFY(StartHeldRun(held));

    if (how == u"button"_qs) {
      QTest::mouseClick(OpenButton(form), Qt::LeftButton);
    } else if (how == u"Esc"_qs) {
      // As the window manager does once the dialog has gone.
      form.activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(&form));
      QTest::keyClick(&form, Qt::Key_Escape);
    } else {
      QVERIFY(!form.close());
      QVERIFY(form.isVisible());
    }
    held.Release();

    QCOMPARE(RunEnds(form).text, QString());
    QVERIFY2(LogText(form).endsWith(u"\nCancelled: nothing was written.\n"_qs),
             qPrintable(LogText(form)));
    QCOMPARE(form.isVisible(), how != u"closing"_qs);
  }

  // A run that lasts shows how far it is over the log's bottom edge, and
  // nothing of it once it has ended. Held at its first translation line, it
  // has read all of a small file.
  void progressShowsDuringLongRun() {
    const QString input = InDir(u"house.ztq"_qs);
    WriteFile(input, CrLfLines(kInput));
    HeldWindow held("Found: 3");
    vorlo::MainWindow& form = held.Form();
    ShowAndActivate(form);
    auto* bar = Part<QProgressBar>(form, "progressBar");
    const QRect log = Part<vorlo::LogView>(form, "logView")->geometry();
    QVERIFY(!bar->isVisible());
    ChooseFile(input);
    QTest::mouseClick(OpenButton(form), Qt::LeftButton);
    QVERIFY(held.Reached());

    QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible(), kRunTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(bar->value(), bar->maximum(), kRunTimeoutMs);
    QVERIFY(bar->minimum() < bar->maximum());
    QVERIFY(log.contains(bar->geometry()));
    QVERIFY(log.bottom() - bar->geometry().bottom() < bar->height());
    QCOMPARE(form.childAt(bar->geometry().center()), bar);

    held.Release();
    QCOMPARE(RunEnds(form).text, QString());
    QVERIFY(!bar->isVisible());
  }

  // The window logs exactly what the command line does for the same file.
  void logMatchesTheCommandLine() {
    const QString input = InDir(u"house.ztq"_qs);
    WriteFile(input, CrLfLines(kInput) + "<stones>\r\n<translation m41=\"0.3\" m43=\"1E-5\"/>\r\n");
    vorlo::MainWindow form;
    ShowAndActivate(form);
    QCOMPARE(RunOn(form, input).text, QString());
    QProcess cli;
    cli.start(QStringLiteral(VORLOFIX_CLI), {input});
    QVERIFY(cli.waitForFinished(kRunTimeoutMs));
    QCOMPARE(cli.exitCode(), 0);
    QCOMPARE(LogText(form), QString::fromUtf8(cli.readAllStandardOutput()));
  }

  // Return, keypad Enter and Space press the focused button; a run driven by
  // keys leaves the focus, visibly, where it was.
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
    vorlo::MainWindow form;
    ShowAndActivate(form);
    QPushButton* open = OpenButton(form);
    QTest::keyClick(Part<vorlo::LogView>(form, "logView"), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), open);
    ChooseFile(input);
    QTest::keyClick(open, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(RunEnds(form).text, QString());
    QCOMPARE(Part<QLineEdit>(form, "outputNameField")->text(), u"house_updated_KK_1.ztq"_qs);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), open, kRunTimeoutMs);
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
    vorlo::MainWindow form;
    ShowAndActivate(form);

    QVERIFY(!Drop(form, {QUrl::fromLocalFile(first), QUrl(u"https://example.org/a.ztq"_qs)}));
    QVERIFY(!Drop(form, {QUrl::fromLocalFile(dir_->path())}));
    QCOMPARE(OpenButton(form)->text(), kOpenCaption);
    QVERIFY(LogText(form).isEmpty());

    QVERIFY(Drop(form, {QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)}));
    QCOMPARE(RunEnds(form).text, QString());
    QCOMPARE(LogText(form),
             MemoText(ExpectedLog(first, kSnappedKK) + ExpectedLog(second, kSnappedKK)));
    QCOMPARE(Part<QLineEdit>(form, "inputNameField")->text(), u"second.ztq"_qs);
    QCOMPARE(Part<QLineEdit>(form, "outputNameField")->text(), u"second_updated_KK_1.ztq"_qs);

    QVERIFY(Drop(form, {QUrl::fromLocalFile(broken), QUrl::fromLocalFile(first)}));
    QCOMPARE(RunEnds(form).text, u"'0,5' is not a valid floating point value."_qs);
    QCOMPARE(LogText(form),
             MemoText({u"Opened: "_qs + broken, u"Found: 2"_qs, u"Not run: "_qs + first}));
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

  // A stop signal closes the window as its close box does: a run going is
  // cancelled first and leaves nothing, a dialog shown is closed with it. The
  // signal is kept for the program's exit status.
  void stopSignalClosesTheWindow_data() {
    QTest::addColumn<bool>("running");
    QTest::addColumn<int>("signal");
    QTest::newRow("during a run") << true << SIGTERM;
    QTest::newRow("over the dialog") << false << SIGHUP;
  }
  void stopSignalClosesTheWindow() {
    QFETCH(bool, running);
    QFETCH(int, signal);
    HeldWindow held("Found: 3");
    vorlo::MainWindow& form = held.Form();
    const vorlo::StopSignals stopSignals([&form] { form.CloseFromOutside(); });
    if (running) {
      QVERIFY(StartHeldRun(held));
      QCOMPARE(::raise(signal), 0);
    } else {
      ShowAndActivate(form);
      WhenShown<QFileDialog>([signal](QFileDialog*) { ::raise(signal); });
      // A dialog the signal leaves open is closed after a while, so that the
      // test fails instead of hanging.
      QTimer::singleShot(kRunTimeoutMs, pollers_.get(), [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
          dialog->reject();
      });
      QTest::mouseClick(OpenButton(form), Qt::LeftButton);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!form.isVisible(), kRunTimeoutMs);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(stopSignals.Received(), signal);
    if (running) {
      QVERIFY2(LogText(form).endsWith(u"\nCancelled: nothing was written.\n"_qs),
               qPrintable(LogText(form)));
      QCOMPARE(Files(), QStringList{u"house.ztq"_qs});
    }
  }

  // VorloFix stopped by a signal during a run cancels it, removes its staged
  // output, closes and ends with 128 + the signal's number. In a FAT folder
  // (through FUSE, which needs no privileges), which holds no unnamed files,
  // the output is staged under a hidden name that a killed program leaves.
  void signalEndsTheProgramWithNothingLeft_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
  }
  void signalEndsTheProgramWithNothingLeft() {
    QFETCH(int, signal);
    const QString image = InDir(u"fat.img"_qs);
    const QString folder = InDir(u"fat"_qs);
    QVERIFY(QDir().mkdir(folder));
    if (QProcess::execute(u"mkfs.fat"_qs, {u"-C"_qs, image, u"131072"_qs}) != 0 ||
        QProcess::execute(u"fusefat"_qs, {u"-o"_qs, u"rw+"_qs, image, folder}) != 0) {
      QSKIP("no FAT folder through FUSE here (mkfs.fat, fusefat)");
    }
    // Gone after the program, once the folder is free.
    struct Unmount {
      QString folder;
      ~Unmount() { QProcess::execute(u"fusermount"_qs, {u"-u"_qs, u"-z"_qs, folder}); }
    } unmount{folder};
    // Large enough that the run still goes long after the signal came.
    {
      QFile input(folder + u"/big.ztq"_qs);
      QVERIFY(input.open(QIODevice::WriteOnly));
      const QByteArray lines = CrLfLines(kInput.mid(2, 2)).repeated(1 << 14); // 2.4 MB of stones
      input.write("<scene>\r\n<stones>\r\n");
      for (int i = 0; i < 16; ++i) QCOMPARE(input.write(lines), lines.size());
      input.write("</stones>\r\n</scene>\r\n");
    }
    QProcess program;
    program.setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VORLOFIX_WINDOW), {u"big.ztq"_qs});
    QVERIFY(program.waitForStarted(kRunTimeoutMs));
    const auto entries = [&folder] {
      return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot);
    };
    QTRY_VERIFY_WITH_TIMEOUT(entries().size() > 1 || program.state() == QProcess::NotRunning,
                             kRunTimeoutMs);
    QVERIFY2(entries().value(0).startsWith(u".big_updated_KK_1.ztq."_qs),
             qPrintable(entries().join(u", "_qs)));

    QCOMPARE(::kill(pid_t(program.processId()), signal), 0);
    QVERIFY(program.waitForFinished(kRunTimeoutMs));
    QCOMPARE(entries(), QStringList{u"big.ztq"_qs});
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 128 + signal);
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

  // Where the screen's room is smaller than the window at the screen's scale
  // (QT_SCALE_FACTOR=2 on the offscreen screen of 800 x 600 pixels, set by
  // the test's own entry), the window is laid out smaller and fits it, its
  // controls whole inside; with room enough it keeps the layout's size.
  void fitsTheScreensRoom() {
    vorlo::MainWindow form;
    const QSize room = form.screen()->availableGeometry().size();
    const vorlo::Box design = vorlo::LayoutAt(96).client;
    const QString sizes = u"window %1 x %2 in %3 x %4"_qs.arg(form.width())
                              .arg(form.height())
                              .arg(room.width())
                              .arg(room.height());
    QVERIFY2(form.width() <= room.width() && form.height() <= room.height(), qPrintable(sizes));
    if (design.width * 2 <= room.width() && design.height * 2 <= room.height())
      QCOMPARE(form.size(), QSize(design.width, design.height));
    for (const QWidget* control : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (!control->isWindow())
        QVERIFY2(form.rect().contains(control->geometry()), qPrintable(control->objectName()));
    }
  }

  // The log box keeps its border line on all four sides whatever the scale
  // (run with QT_SCALE_FACTOR set by the test's own entries).
  void logBoxHasBorderOnAllSides() {
    vorlo::MainWindow form;
    ShowAndActivate(form);
    auto* log = Part<vorlo::LogView>(form, "logView");
    const QImage box = log->grab().toImage();
    const QColor inside = log->palette().color(QPalette::Base);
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
};

int main(int argc, char** argv) {
  vorlo::ReportingApplication application(argc, argv);
  WindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "WindowTest.moc"
