// Finding in the window's log as a user does: the dialog opened by its key
// wherever the focus is and by the log's menu, a match selected and in view,
// F3 and Shift+F3 once the dialog is closed, and the message when nothing
// matches. The executable is named VorloFix.<something>, so the message's
// caption is the program's own.
#include "FindDialog.h"
#include "LogView.h"
#include "MainWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>

namespace {

constexpr int kTimeoutMs = 20000;

template <class T> T* Part(QWidget& form, const char* name) {
  T* part = form.findChild<T*>(QString::fromLatin1(name));
  if (!part) qFatal("no %s named %s", T::staticMetaObject.className(), name);
  return part;
}

std::string Numbered(int count) {
  std::string lines;
  for (int i = 0; i < count; ++i) lines += "line " + std::to_string(i) + '\n';
  return lines;
}

struct Shown {
  QString title;
  QString text;
  QMessageBox::StandardButtons buttons;
  QWidget* owner = nullptr;
};

} // namespace

class LogFindTest : public QObject {
  Q_OBJECT

private:
  // A shown, active window whose log holds "line 0" to "line 999", the caret
  // at its start.
  struct Window {
    Window() {
      form.show();
      form.activateWindow();
      active = QTest::qWaitForWindowActive(&form);
      log = Part<vorlo::LogView>(form, "logView");
      log->AppendLines(Numbered(1000));
      log->Select({0, 0}, {0, 0});
      log->setFocus();
    }
    vorlo::MainWindow form;
    bool active; // shortcuts need it
    vorlo::LogView* log;
  };

  static vorlo::FindDialog* Dialog(Window& window) {
    return window.form.findChild<vorlo::FindDialog*>(u"findDialog"_qs);
  }

  // The dialog's field holds text, and Find Next is pressed.
  static void FindNext(vorlo::FindDialog& dialog, const QString& text) {
    Part<QLineEdit>(dialog, "findWhat")->setText(text);
    QTest::mouseClick(Part<QPushButton>(dialog, "findNext"), Qt::LeftButton);
  }

  // Whether the log selects line's text from column 0 to to, caret at the
  // end, and shows the line.
  static bool SelectedInView(const vorlo::LogView& log, std::ptrdiff_t line, std::ptrdiff_t to) {
    const auto& selection = log.Log().selection;
    return selection.Anchor() == vorlo::LogPosition{line, 0} &&
           selection.Caret() == vorlo::LogPosition{line, to} && log.Top() <= line &&
           line < log.Top() + log.Log().layout.RowsInView() &&
           log.verticalScrollBar()->value() == log.Top();
  }

private slots:
  void keyOpensTheDialogWithTheSelection_data() {
    QTest::addColumn<QString>("focused");
    QTest::newRow("log") << u"logView"_qs;
    QTest::newRow("open button") << u"openButton"_qs;
  }

  void keyOpensTheDialogWithTheSelection() {
    QFETCH(QString, focused);
    Window window;
    QVERIFY(window.active);
    window.log->Select({3, 0}, {3, 6});
    QWidget* focus = Part<QWidget>(window.form, qPrintable(focused));
    focus->setFocus();
    QTest::keyClick(focus, Qt::Key_F, Qt::ControlModifier);
    vorlo::FindDialog* dialog = Dialog(window);
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QVERIFY(!dialog->isModal());
    auto* text = Part<QLineEdit>(*dialog, "findWhat");
    QCOMPARE(text->text(), u"line 3"_qs);
    QCOMPARE(text->selectedText(), u"line 3"_qs);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), text, kTimeoutMs);
    QVERIFY(!Part<QCheckBox>(*dialog, "matchCase")->isChecked());
    QVERIFY(Part<QRadioButton>(*dialog, "down")->isChecked());
  }

  // Copy and Select All, then Find..., its key shown.
  void menuOpensTheDialog() {
    Window window;
    QVERIFY(window.active);
    std::unique_ptr<QMenu> menu(window.log->CreateContextMenu());
    const QList<QAction*> actions = menu->actions();
    QCOMPARE(actions.size(), 3);
    QCOMPARE(actions[0]->text(), u"&Copy"_qs);
    QCOMPARE(actions[1]->text(), u"Select All"_qs);
    QCOMPARE(actions[2]->text(), u"Find..."_qs);
    QCOMPARE(actions[2]->shortcut(), QKeySequence(QKeySequence::Find));
    QVERIFY(!Dialog(window));
    actions[2]->trigger();
    QVERIFY(Dialog(window));
    QVERIFY(Dialog(window)->isVisible());
  }

  // Down from the caret, on from the match, then up from it; the dialog stays.
  void findNextSelectsTheMatchInView() {
    Window window;
    QVERIFY(window.active);
    QTest::keyClick(window.log, Qt::Key_F, Qt::ControlModifier);
    vorlo::FindDialog* dialog = Dialog(window);
    QVERIFY(dialog);
    FindNext(*dialog, u"LINE 50"_qs);
    QTRY_VERIFY_WITH_TIMEOUT(SelectedInView(*window.log, 50, 7), kTimeoutMs);
    QTest::mouseClick(Part<QPushButton>(*dialog, "findNext"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(SelectedInView(*window.log, 500, 7), kTimeoutMs);
    QTest::mouseClick(Part<QRadioButton>(*dialog, "up"), Qt::LeftButton);
    QTest::mouseClick(Part<QPushButton>(*dialog, "findNext"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(SelectedInView(*window.log, 50, 7), kTimeoutMs);
    QVERIFY(dialog->isVisible());
  }

  // With the last text, wherever the focus is in the window.
  void f3FindsAgainOnceTheDialogIsClosed() {
    Window window;
    QVERIFY(window.active);
    QTest::keyClick(window.log, Qt::Key_F, Qt::ControlModifier);
    vorlo::FindDialog* dialog = Dialog(window);
    QVERIFY(dialog);
    FindNext(*dialog, u"line 99"_qs);
    QTRY_VERIFY_WITH_TIMEOUT(SelectedInView(*window.log, 99, 7), kTimeoutMs);
    QTest::mouseClick(Part<QPushButton>(*dialog, "cancel"), Qt::LeftButton);
    QVERIFY(!dialog->isVisible());

    window.form.activateWindow();
    auto* open = Part<QPushButton>(window.form, "openButton");
    open->setFocus();
    QTest::keyClick(open, Qt::Key_F3);
    QTRY_VERIFY_WITH_TIMEOUT(SelectedInView(*window.log, 990, 7), kTimeoutMs);
    window.log->setFocus();
    QTest::keyClick(window.log, Qt::Key_F3);
    QTRY_VERIFY_WITH_TIMEOUT(SelectedInView(*window.log, 991, 7), kTimeoutMs);
    QTest::keyClick(window.log, Qt::Key_F3, Qt::ShiftModifier);
    QTRY_VERIFY_WITH_TIMEOUT(SelectedInView(*window.log, 990, 7), kTimeoutMs);
    QVERIFY(!dialog->isVisible());
  }

  // A message box over the window, the program's title its caption, one OK.
  void noMatchIsSaid() {
    Window window;
    QVERIFY(window.active);
    window.log->Select({2, 1}, {2, 3});
    QTest::keyClick(window.log, Qt::Key_F, Qt::ControlModifier);
    vorlo::FindDialog* dialog = Dialog(window);
    QVERIFY(dialog);
    auto shown = std::make_shared<Shown>();
    QTimer poll;
    QElapsedTimer waited;
    waited.start();
    connect(&poll, &QTimer::timeout, &poll, [&poll, &waited, shown] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        poll.stop();
        *shown = {box->windowTitle(), box->text(), box->standardButtons(), box->parentWidget()};
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
      } else if (waited.elapsed() > kTimeoutMs) {
        poll.stop();
      }
    });
    poll.start(5);
    FindNext(*dialog, u"line \u00E9"_qs);
    QTRY_VERIFY_WITH_TIMEOUT(!poll.isActive(), kTimeoutMs);
    QCOMPARE(shown->text, u"Cannot find \"line \u00E9\""_qs);
    QCOMPARE(shown->title, u"Vorlofix"_qs);
    QCOMPARE(shown->buttons, QMessageBox::Ok);
    QCOMPARE(shown->owner, &window.form);
    QCOMPARE(window.log->Log().selection.Anchor(), (vorlo::LogPosition{2, 1}));
    QCOMPARE(window.log->Log().selection.Caret(), (vorlo::LogPosition{2, 3}));
  }
};

QTEST_MAIN(LogFindTest)
#include "LogFindTest.moc"
