// Drives the main window as a user would: real widgets, the real open-file
// dialog and error report, real files in a temporary folder. The executable is
// named VorloFix.<something>, so the report's caption is the program's own.
#include "ReportingApplication.h"
#include "VorloFixUnit.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <map>
#include <memory>

namespace {

// The three form fields that a click on RG changes, held together so that one QCOMPARE checks them
// all. The defaulted == compares them member by member.
struct Mode {
  int32_t xydiv;
  int32_t zdiv;
  std::u16string tname;
  bool operator==(const Mode&) const = default;
};

Mode ModeOf(const TForm1& form) {
  return {form.xydiv, form.zdiv, form.tname};
}

// QCOMPARE finds this by argument-dependent lookup, so it has to stay in the namespace of Mode;
// without it a mismatch would print no values. Mode{10, 5, u"KK"} prints as "10/5 KK". QTest frees
// the returned array itself.
char* toString(const Mode& mode) {
  return QTest::toString(
      u"%1/%2 %3"_qs.arg(mode.xydiv).arg(mode.zdiv).arg(QString::fromStdU16String(mode.tname)));
}

// The last line gets its CR LF too: {"a", "b"} becomes "a\r\nb\r\n".
QByteArray CrLfLines(const QStringList& lines) {
  return (lines.join(u"\r\n"_qs) + u"\r\n"_qs).toUtf8();
}

// Memo1's text after the given lines were appended to it, each one a line.
QString MemoText(const QStringList& lines) {
  // The text ends with a line break because the memo keeps an empty last line after the appended
  // ones.
  return lines.join(u'\n') + u'\n';
}

// The translation in the sixth line stands after the closing stones tag and has to come out
// unchanged, although 0.96 would snap to 1 elsewhere. ExpectedOutput and ExpectedLog rely on the
// positions and the number of these lines, so a change here needs one there.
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
  // sn holds six texts: m41, m42 and m43 of the first stone, then those of the second. Only the
  // lines at index 2 and 3 are rebuilt; the others are expected byte for byte as they went in.
  QStringList lines = kInput;
  lines[2] = u"<stone id=\"1\"><translation m41=\"%1\" m42=\"%2\" m43=\"%3\"/></stone>"_qs.arg(
      sn[0], sn[1], sn[2]);
  lines[3] = u"<stone id=\"2\"><translation m41=\"%1\" m42=\"%2\" m43=\"%3\"/></stone>"_qs.arg(
      sn[3], sn[4], sn[5]);
  return CrLfLines(lines);
}

QStringList ExpectedLog(const QString& inputPath, const QStringList& sn) {
  // Line numbers in the log count from 1, so index 2 of kInput is "Found: 3". The originals are
  // logged as numbers written anew, not as the file's text: 1.50 appears as 1.5.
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

// Steps of 1/10 for m41 and m43 and of 1/5 for m42: 0.96 is 9.6 steps and goes to 10, which is 1;
// 0.29 is 1.45 steps of 1/5 and goes to 1, which is 0.2. The m42 of 0.1 lies midway between 0 and
// 0.2 and is expected back as it was.
const QStringList kSnappedKK = {u"1"_qs, u"0.2"_qs, u"-0.3"_qs, u"1.5"_qs, u"0.1"_qs, u"12"_qs};
const QStringList kSnappedGK = {u"1"_qs,   u"0.25"_qs,  u"-0.375"_qs,
                                u"1.5"_qs, u"0.125"_qs, u"12"_qs};

// A file that cannot be opened reads as empty, so a missing output shows up as a failed
// comparison. Opened without the Text flag, so that CR LF is compared as it is on disk.
QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed check here marks the test as failed but returns only from this function; the calling
// test runs on. The file is closed on return, so the bytes are written out before the form reads
// them.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  QCOMPARE(file.write(bytes), bytes.size());
}

// What the error report showed.
struct Report {
  // The defaults differ from what a real report is expected to show, so a report that never came
  // fails the comparisons.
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
  // The defaults for the modes are not the ones the tests expect, so a view that was never filled
  // cannot pass for a dialog that was shown.
  QString nameBox;
  QString directory;
  QFileDialog::FileMode fileMode = QFileDialog::Directory;
  QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptSave;
  QWidget* owner = nullptr;
  bool modal = false;
};

} // namespace

// Qt Test calls each private slot as a test, once per row of its _data function if it has one,
// with init before and cleanup after every call. A test first arms the answers to the dialogs it
// expects and then clicks, because ClickOpen returns only when the whole run, dialogs included, is
// over.
class WindowTest : public QObject {
  Q_OBJECT

private:
  // Calls answer with the next dialog of type Box once it is the modal one.
  // Dialogs run their own event loop inside the click, so a timer polls.
  template <class Box, class Answer> void WhenShown(Answer answer) {
    // Owned by pollers_, so a timer whose dialog never comes, as that of AnswerReport in a run
    // without errors, ends with its test and cannot answer a dialog of the next one.
    auto* poll = new QTimer(pollers_.get());
    connect(poll, &QTimer::timeout, poll, [poll, answer] {
      // The cast keeps pollers for different dialogs apart: while the file dialog is open, the one
      // waiting for a message box lets it be.
      if (auto* box = qobject_cast<Box*>(QApplication::activeModalWidget())) {
        // Stopped before the answer, which may let events run: the timer would otherwise fire
        // again and answer twice.
        poll->stop();
        answer(box);
      }
    });
    poll->start(5);
  }

  // Answers the next open-file dialog by typing fileName into its name box
  // and pressing Return.
  std::shared_ptr<DialogView> ChooseFile(const QString& fileName) {
    // Shared with the lambda, which runs after this function has returned. A caller may drop the
    // result, as RunOn does, or read it once ClickOpen is done.
    auto view = std::make_shared<DialogView>();
    WhenShown<QFileDialog>([view, fileName](QFileDialog* dialog) {
      // This is the object name of the name box in Qt's own file dialog; a native dialog has no
      // such child.
      auto* nameBox = dialog->findChild<QLineEdit*>(u"fileNameEdit"_qs);
      *view = {nameBox->text(),        dialog->directory().absolutePath(),
               dialog->fileMode(),     dialog->acceptMode(),
               dialog->parentWidget(), dialog->isModal()};
      // Typed in one piece, as if pasted: key by key would open the name
      // completer's popup, which takes the Return for itself.
      nameBox->setText(fileName);
      // Return closes the dialog, so the view has to be filled before this.
      QTest::keyClick(nameBox, Qt::Key_Return);
    });
    return view;
  }

  // Closes the next error report with its OK button, keeping what it showed.
  std::shared_ptr<Report> AnswerReport() {
    // The text stays empty when no report comes, which is how RunOn tells a run without errors.
    auto report = std::make_shared<Report>();
    WhenShown<QMessageBox>([report](QMessageBox* box) {
      *report = {
          box->windowTitle(),         box->text(),         box->icon(),   box->standardButtons(),
          int(box->buttons().size()), box->parentWidget(), box->isModal()};
      QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    return report;
  }

  // Clicks the open button and waits for its handler, which the click queues,
  // to return.
  static void ClickOpen(TForm1& form) {
    QTest::mouseClick(form.OpenB, Qt::LeftButton);
    // Delivers the queued call at once and only to the form, without waiting for the event loop.
    // The dialogs run their loops inside this call, and the pollers fire there.
    QCoreApplication::sendPostedEvents(&form, QEvent::MetaCall);
  }

  // Clicks the open button of form and answers the dialog with fileName; a
  // report that should not come is closed and shows up in the result.
  QString RunOn(TForm1& form, const QString& fileName) {
    ChooseFile(fileName);
    auto report = AnswerReport();
    // Both answers have to be armed by now: the dialog blocks inside this call, and nothing after
    // it would run to answer it.
    ClickOpen(form);
    return report->text;
  }

  // Key presses and focus checks need an active window. A failed wait returns only from here; the
  // test is marked failed but goes on.
  void ShowAndActivate(TForm1& form) {
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
  }

  QString InDir(const QString& name) const { return dir_->filePath(name); }

  // Sorted by name, so that tests can compare whole lists: "house.ztq" comes before
  // "house_updated_KK_1.ztq", as '.' sorts before '_'.
  QStringList Files() const { return QDir(dir_->path()).entryList(QDir::Files, QDir::Name); }

  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<QObject> pollers_;
  QString startDir_;

private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    pollers_ = std::make_unique<QObject>();
    // Taken before the change of directory below, so that cleanup can go back to it.
    startDir_ = QDir::currentPath();
    // The open-file dialog is expected to start in the current directory, which
    // cancelledDialogChangesNothing checks against dir_.
    QVERIFY(QDir::setCurrent(dir_->path()));
  }

  void cleanup() {
    // The timers go first, then the process leaves the folder, and only then is the folder
    // deleted: some platforms refuse to remove a current directory.
    pollers_.reset();
    QDir::setCurrent(startDir_);
    dir_.reset();
  }

  // Nothing is shown or clicked here, so these values have to come from the constructor alone.
  void startsInModeKK() {
    TForm1 form;
    QCOMPARE(ModeOf(form), (Mode{10, 5, u"KK"}));
    QCOMPARE(form.RG->ItemIndex(), 0);
    QVERIFY(form.RG->Item(0)->isChecked());
    QCOMPARE(form.trc, 0);
    QCOMPARE(form.fs.DecimalSeparator, u'.');
    QCOMPARE(form.fs.ThousandSeparator, u' ');
  }

  void controlGeometry_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("OpenB") << u"OpenB"_qs << QRect(8, 9, 105, 51);
    QTest::newRow("RG") << u"RG"_qs << QRect(430, 3, 86, 57);
    QTest::newRow("IFN") << u"IFN"_qs << QRect(217, 12, 207, 19);
    QTest::newRow("OFN") << u"OFN"_qs << QRect(217, 40, 207, 19);
    QTest::newRow("Memo1") << u"Memo1"_qs << QRect(8, 66, 510, 470);
  }
  void controlGeometry() {
    QFETCH(QString, control);
    QFETCH(QRect, geometry);
    TForm1 form;
    // The data rows are made before any form exists, so they carry names that are turned into
    // widgets here. A name missing from the map makes at() throw.
    const std::map<QString, QWidget*> controls = {{u"OpenB"_qs, form.OpenB},
                                                  {u"RG"_qs, form.RG},
                                                  {u"IFN"_qs, form.IFN},
                                                  {u"OFN"_qs, form.OFN},
                                                  {u"Memo1"_qs, form.Memo1}};
    QCOMPARE(controls.at(control)->geometry(), geometry);
  }

  // The captions of the two names end just before their fields and show whole
  // in whatever face stands in for Tahoma.
  void labelsShowWholeBesideTheirFields_data() {
    QTest::addColumn<int>("label");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("Label1") << 1 << u"Input Filename:"_qs << QRect(134, 14, 75, 13);
    QTest::newRow("Label2") << 2 << u"Output Filename:"_qs << QRect(128, 42, 83, 13);
  }
  void labelsShowWholeBesideTheirFields() {
    QFETCH(int, label);
    QFETCH(QString, caption);
    QFETCH(QRect, geometry);
    TForm1 form;
    const QLabel* shown = label == 1 ? form.Label1 : form.Label2;
    QCOMPARE(shown->text(), caption);
    QCOMPARE(shown->geometry().top(), geometry.top());
    QCOMPARE(shown->geometry().height(), geometry.height());
    // The right edge is fixed and a wider text grows to the left. Label1 ends at 134 + 75 - 1 =
    // 208; if its caption needs 90 pixels, it has to start at 119 instead of 134.
    QCOMPARE(shown->geometry().right(), geometry.right());
    const int needed = shown->fontMetrics().horizontalAdvance(caption);
    QCOMPARE(shown->width(), qMax(geometry.width(), needed));
    QVERIFY(shown->geometry().right() < form.IFN->x());
  }

  void windowAndControlSettings() {
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.windowTitle(), u"Vorlo ZTQ File fixer. v.1.2"_qs);
    QCOMPARE(form.size(), QSize(524, 544));
    // Minimum and maximum equal the size, so the user cannot resize the window.
    QCOMPARE(form.minimumSize(), QSize(524, 544));
    QCOMPARE(form.maximumSize(), QSize(524, 544));
    QVERIFY(form.windowFlags().testFlags(Qt::WindowMinMaxButtonsHint | Qt::WindowSystemMenuHint));
    QVERIFY(form.isWindow());
    QVERIFY(!form.parentWidget());
    QCOMPARE(form.palette().color(QPalette::Window), QColor(239, 239, 211));
    QVERIFY(form.autoFillBackground());
    QCOMPARE(form.font().pixelSize(), 11);
    // QFontInfo tells about the font really in use, which may differ from the one asked for.
    QVERIFY(!QFontInfo(form.font()).fixedPitch());

    const QImage icon(u":/VorloFix-32.png"_qs);
    QCOMPARE(icon.size(), QSize(32, 32));
    QVERIFY(!icon.hasAlphaChannel());
    QVERIFY(form.windowIcon().availableSizes().contains(QSize(32, 32)));

    QCOMPARE(form.OpenB->text(), u"Open ZTQ File..."_qs);
    QCOMPARE(form.RG->title(), u"Mode Selector"_qs);
    QCOMPARE(form.RG->Item(0)->text(), u"KK"_qs);
    QCOMPARE(form.RG->Item(1)->text(), u"GK"_qs);
    // The items stand one below the other inside the box, under its caption.
    QVERIFY(form.RG->rect().contains(form.RG->Item(0)->geometry()));
    QVERIFY(form.RG->rect().contains(form.RG->Item(1)->geometry()));
    QVERIFY(form.RG->Item(0)->y() >= form.RG->fontMetrics().height());
    QVERIFY(form.RG->Item(0)->geometry().bottom() < form.RG->Item(1)->y());

    for (const QLineEdit* name : {form.IFN, form.OFN}) {
      QVERIFY(!name->isEnabled());
      QVERIFY(name->isReadOnly());
      QVERIFY(name->text().isEmpty());
    }

    QVERIFY(form.Memo1->toPlainText().isEmpty());
    QVERIFY(!form.Memo1->isReadOnly());
    QCOMPARE(form.Memo1->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(form.Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(form.Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(form.Memo1->font().pixelSize(), 11);
    QVERIFY(QFontInfo(form.Memo1->font()).fixedPitch());
  }

  void tabOrderStartsAtTheLog() {
    TForm1 form;
    ShowAndActivate(form);
    QCOMPARE(QApplication::focusWidget(), form.Memo1);

    const QList<QWidget*> expected = {form.Memo1,       form.OpenB, form.RG->Item(0),
                                      form.RG->Item(1), form.IFN,   form.OFN};
    QList<QWidget*> chain;
    QWidget* next = form.Memo1;
    do {
      // The focus chain is a ring through all widgets of the window, containers and inner parts
      // included, so only the six expected ones are kept. The walk ends when it is back at Memo1.
      if (expected.contains(next)) chain.append(next);
      next = next->nextInFocusChain();
    } while (next != form.Memo1);
    QCOMPARE(chain, expected);

    // Tab leaves the log instead of typing into it.
    QTest::keyClick(form.Memo1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form.OpenB);
    QVERIFY(form.Memo1->toPlainText().isEmpty());
  }

  void modeSwitchesBothWays() {
    TForm1 form;
    ShowAndActivate(form);
    // A point on the round mark at the left edge of an item; a click in the middle of a wide item
    // could land beside its text, where a radio button need not react.
    const QPoint indicator(6, form.RG->Item(0)->height() / 2);
    QTest::mouseClick(form.RG->Item(1), Qt::LeftButton, {}, indicator);
    QCOMPARE(form.RG->ItemIndex(), 1);
    QCOMPARE(ModeOf(form), (Mode{8, 8, u"GK"}));
    QTest::mouseClick(form.RG->Item(0), Qt::LeftButton, {}, indicator);
    QCOMPARE(form.RG->ItemIndex(), 0);
    QCOMPARE(ModeOf(form), (Mode{10, 5, u"KK"}));
  }

  // A whole run through the dialog, in the mode left by clicks on RG.
  void wholeRun_data() {
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QStringList>("snapped");
    QTest::newRow("KK right after start") << QList<int>{} << u"KK"_qs << kSnappedKK;
    QTest::newRow("GK") << QList<int>{1} << u"GK"_qs << kSnappedGK;
    // Going back to KK has to restore both divisors and the tag, not just the selected item.
    QTest::newRow("GK and back to KK") << QList<int>{1, 0} << u"KK"_qs << kSnappedKK;
  }
  void wholeRun() {
    QFETCH(QList<int>, clicks);
    QFETCH(QString, tag);
    QFETCH(QStringList, snapped);
    const QString input = InDir(u"house.ztq"_qs);
    WriteFile(input, CrLfLines(kInput));
    TForm1 form;
    ShowAndActivate(form);
    for (int item : clicks)
      QTest::mouseClick(form.RG->Item(item), Qt::LeftButton, {},
                        QPoint(6, form.RG->Item(item)->height() / 2));

    // An empty text means that no error report came up.
    QCOMPARE(RunOn(form, input), QString());

    const QString output = u"house_updated_%1_1.ztq"_qs.arg(tag);
    QCOMPARE(form.IFN->text(), u"house.ztq"_qs);
    QCOMPARE(form.OFN->text(), output);
    QCOMPARE(form.Memo1->toPlainText(), MemoText(ExpectedLog(input, snapped)));
    // Two lines were snapped, one per stone; the translation after the stones does not count.
    QCOMPARE(form.trc, 2);
    QCOMPARE(ReadFile(InDir(output)), ExpectedOutput(snapped));
    QCOMPARE(ReadFile(input), CrLfLines(kInput));
    QCOMPARE(Files(), (QStringList{u"house.ztq"_qs, output}));
  }

  void cancelledDialogChangesNothing() {
    const QString input = InDir(u"house.ztq"_qs);
    WriteFile(input, CrLfLines(kInput));
    TForm1 form;
    ShowAndActivate(form);
    // A whole run first, so that the cancelled one below meets a filled log, a count and two
    // names.
    QCOMPARE(RunOn(form, input), QString());

    auto view = std::make_shared<DialogView>();
    // ChooseFile would accept the dialog with Return, so this answer is armed by hand and ends
    // with Escape.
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

    // Opening the dialog and cancelling it still empties the log and sets the count to 0; the
    // names and files of the earlier run stay.
    QVERIFY(form.Memo1->toPlainText().isEmpty());
    QCOMPARE(form.trc, 0);
    QCOMPARE(form.IFN->text(), u"house.ztq"_qs);
    QCOMPARE(form.OFN->text(), u"house_updated_KK_1.ztq"_qs);
    QCOMPARE(Files(), (QStringList{u"house.ztq"_qs, u"house_updated_KK_1.ztq"_qs}));
  }

  // Clicks that arrive before the handler has started, as they do after a
  // long run, open one dialog between them.
  void clicksPilingUpOpenOneDialog() {
    TForm1 form;
    ShowAndActivate(form);
    int dialogs = 0;
    // Unlike those of WhenShown, this timer is not stopped by its first dialog, as it has to count
    // every one that opens. Escape closes a dialog at once, so each is counted once.
    auto* poll = new QTimer(pollers_.get());
    connect(poll, &QTimer::timeout, poll, [&dialogs] {
      if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
        ++dialogs;
        QTest::keyClick(dialog, Qt::Key_Escape);
      }
    });
    poll->start(5);
    QTest::mouseClick(form.OpenB, Qt::LeftButton);
    QTest::mouseClick(form.OpenB, Qt::LeftButton);
    // Both clicks are queued by now and are delivered together; the second must not open a dialog
    // of its own.
    QCoreApplication::sendPostedEvents(&form, QEvent::MetaCall);
    QCOMPARE(dialogs, 1);
    // A click after the handler has returned opens a dialog again, so the merging of clicks lasts
    // no longer than one delivery.
    ClickOpen(form);
    QCOMPARE(dialogs, 2);
  }

  void missingFileIsReported() {
    TForm1 form;
    ShowAndActivate(form);
    const QString missing = InDir(u"absent.ztq"_qs);
    // The dialog accepts a name that does not exist because it is in AnyFile mode; in ExistingFile
    // mode it would complain itself and the form would never see the name.
    ChooseFile(missing);
    auto report = AnswerReport();
    ClickOpen(form);

    QCOMPARE(report->text, u"The specified file was not found."_qs);
    QCOMPARE(report->caption, u"Vorlofix"_qs);
    QCOMPARE(report->icon, QMessageBox::Critical);
    QCOMPARE(report->buttons, QMessageBox::Ok);
    QCOMPARE(report->buttonCount, 1);
    QCOMPARE(report->owner, &form);
    QVERIFY(report->modal);

    // The log line and both names are already set when opening fails, but no output file has been
    // created.
    QCOMPARE(form.Memo1->toPlainText(), MemoText({u"Opened: "_qs + missing}));
    QCOMPARE(form.IFN->text(), u"absent.ztq"_qs);
    QCOMPARE(form.OFN->text(), u"absent_updated_KK_1.ztq"_qs);
    QVERIFY(Files().isEmpty());

    // The window goes on working: the next run is a whole one.
    const QString input = InDir(u"house.ztq"_qs);
    WriteFile(input, CrLfLines(kInput));
    QCOMPARE(RunOn(form, input), QString());
    QCOMPARE(form.Memo1->toPlainText(), MemoText(ExpectedLog(input, kSnappedKK)));
  }

  // A value the run cannot read ends it; the report shows the conversion
  // error and the log keeps every line written before it.
  void logKeepsLinesBeforeAnError() {
    const QString input = InDir(u"broken.ztq"_qs);
    // The comma makes m42 unreadable, as the decimal separator is '.'. m41 before it is fine and
    // gets its log line first.
    WriteFile(input, CrLfLines({u"<stones>"_qs, u"<translation m41=\"0.31\" m42=\"0,5\"/>"_qs}));
    TForm1 form;
    ShowAndActivate(form);
    QCOMPARE(RunOn(form, input), u"'0,5' is not a valid floating point value."_qs);
    QCOMPARE(form.Memo1->toPlainText(),
             MemoText({u"Opened: "_qs + input, u"Found: 2"_qs,
                       u"  Value: m41, Original: 0.31, Updated: 0.3"_qs}));
    // The line counts only once all its values are through, so a snapped m41 alone leaves the
    // count at 0.
    QCOMPARE(form.trc, 0);
  }

  void secondRunTakesNextNumber() {
    const QString input = InDir(u"house.ztq"_qs);
    WriteFile(input, CrLfLines(kInput));
    TForm1 form;
    ShowAndActivate(form);
    QCOMPARE(RunOn(form, input), QString());
    QCOMPARE(RunOn(form, input), QString());

    // The number 1 is taken by the file of the first run, so the second run moves on to 2 and
    // leaves that file alone.
    QCOMPARE(form.OFN->text(), u"house_updated_KK_2.ztq"_qs);
    // The log and the count start anew with each run: one log, not two in a row, and 2 lines, not
    // 4.
    QCOMPARE(form.Memo1->toPlainText(), MemoText(ExpectedLog(input, kSnappedKK)));
    QCOMPARE(form.trc, 2);
    QCOMPARE(ReadFile(InDir(u"house_updated_KK_1.ztq"_qs)), ExpectedOutput(kSnappedKK));
    QCOMPARE(ReadFile(InDir(u"house_updated_KK_2.ztq"_qs)), ExpectedOutput(kSnappedKK));
  }
};

int main(int argc, char** argv) {
  // Written out instead of using QTEST_MAIN, which would create a plain QApplication in place of
  // this one.
  vorlo::ReportingApplication application(argc, argv);
  WindowTest test;
  // qExec returns 0 when all tests pass, which makes it the exit code of the program.
  return QTest::qExec(&test, argc, argv);
}

#include "WindowTest.moc"
