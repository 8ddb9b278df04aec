// Drives the log view as a user would: keys, clicks and drags on a real widget,
// every position taken from the view's own font, whichever face that is; and
// checks what it paints and what assistive technology reads of it.
#include "LogView.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <string>
#include <string_view>

namespace {

std::string Utf8Lines(const QStringList& lines) {
  std::string text;
  for (const QString& line : lines) text += line.toStdString() + '\n';
  return text;
}

QStringList Numbered(int count) {
  QStringList lines;
  for (int i = 0; i < count; ++i) lines.append(u"line "_qs + QString::number(i));
  return lines;
}

QString PlainText(const QStringList& lines) {
  QString text;
  for (const QString& line : lines) text += line + u'\n';
  return text;
}

// Each of the view's lines followed by '\n'.
QString PlainTextOf(const vorlo::LogView& view) {
  const vorlo::LogStore& lines = view.Log().lines;
  return QString::fromStdString(lines.Text(0, lines.LineCount()));
}

QString SelectedText(const vorlo::LogView& view) {
  return QString::fromStdString(view.Log().selection.SelectedText());
}

// Two-, three- and four-byte UTF-8, the last one a surrogate pair in UTF-16
// (columns 8 and 9 of line 2).
const QStringList kText = {
    u"first line"_qs,
    QString(),
    u"gr\u00FC\u00DFe \u20AC \U0001D11E end"_qs,
    u"last"_qs,
};

// Where column of line starts, halfway down the line's row; line LineCount()
// is the empty place after the last line.
QPoint PointOf(const vorlo::LogView& view, int line, int column) {
  const QRect area = view.viewport()->contentsRect();
  const QFontMetrics metrics = view.fontMetrics();
  const vorlo::LogStore& lines = view.Log().lines;
  const std::string_view bytes = line < lines.LineCount() ? lines.Line(line) : std::string_view();
  const QString text = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
  const int row = line - view.verticalScrollBar()->value();
  return {area.left() + metrics.horizontalAdvance(text.left(column)),
          area.top() + row * metrics.lineSpacing() + metrics.lineSpacing() / 2};
}

// A log view on screen in an 11 px monospace face, as the window has it, or
// in another size.
bool Show(vorlo::LogView& view, const QStringList& lines, int pixels = 11) {
  QFont font(u"monospace"_qs);
  font.setStyleHint(QFont::Monospace);
  font.setPixelSize(pixels);
  view.setFont(font);
  view.resize(360, 300);
  view.show();
  view.activateWindow();
  view.AppendLines(Utf8Lines(lines));
  return QTest::qWaitForWindowActive(&view);
}

// Whatever Ctrl+C puts on the clipboard, or the marker left there before.
QString CopiedText(vorlo::LogView& view) {
  const QString marker = u"nothing copied"_qs;
  QGuiApplication::clipboard()->setText(marker);
  QTest::keySequence(&view, QKeySequence::Copy);
  return QGuiApplication::clipboard()->text();
}

} // namespace

class LogViewTest : public QObject {
  Q_OBJECT

private slots:
  // Positions are (line, column); dragged, then clicked and Shift-clicked.
  void mouseSelects_data() {
    QTest::addColumn<QPoint>("from"); // column, line
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<QString>("selected");
    QTest::newRow("within a line") << QPoint(2, 0) << QPoint(7, 0) << 11 << u"rst l"_qs;
    QTest::newRow("backwards") << QPoint(7, 0) << QPoint(2, 0) << 11 << u"rst l"_qs;
    QTest::newRow("across lines") << QPoint(6, 0) << QPoint(5, 2) << 11
                                  << u"line\n\ngr\u00FC\u00DFe"_qs;
    QTest::newRow("to the start of the next line")
        << QPoint(0, 0) << QPoint(0, 1) << 11 << u"first line\n"_qs;
    QTest::newRow("beyond ASCII") << QPoint(3, 2) << QPoint(10, 2) << 11
                                  << u"\u00DFe \u20AC \U0001D11E"_qs;
    QTest::newRow("past the last line") << QPoint(2, 3) << QPoint(0, 4) << 11 << u"st\n"_qs;
    QTest::newRow("large face, across lines")
        << QPoint(6, 0) << QPoint(5, 2) << 30 << u"line\n\ngr\u00FC\u00DFe"_qs;
    QTest::newRow("large face, beyond ASCII")
        << QPoint(3, 2) << QPoint(10, 2) << 30 << u"\u00DFe \u20AC \U0001D11E"_qs;
  }
  void mouseSelects() {
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(int, pixels);
    QFETCH(QString, selected);
    vorlo::LogView view;
    QVERIFY(Show(view, kText, pixels));
    QWidget* surface = view.viewport();
    const QPoint start = PointOf(view, from.y(), from.x());
    const QPoint end = PointOf(view, to.y(), to.x());
    QVERIFY(surface->rect().contains(start) && surface->rect().contains(end));

    QTest::mousePress(surface, Qt::LeftButton, {}, start);
    QTest::mouseMove(surface, end);
    QTest::mouseRelease(surface, Qt::LeftButton, {}, end);
    QCOMPARE(SelectedText(view), selected);
    QCOMPARE(CopiedText(view), selected);

    QTest::mouseClick(surface, Qt::LeftButton, {}, start);
    QCOMPARE(SelectedText(view), QString());
    QTest::mouseClick(surface, Qt::LeftButton, Qt::ShiftModifier, end);
    QCOMPARE(SelectedText(view), selected);
  }

  // Each of Qt's key bindings the log answers reaches it, from a click at
  // start, as (column, line); what each key does is the log controller's,
  // tested in the core.
  void keysSelect_data() {
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("selected");
    const auto shift = Qt::ShiftModifier;
    QTest::newRow("right") << QPoint(1, 0)
                           << QKeySequence(shift | Qt::Key_Right, shift | Qt::Key_Right)
                           << u"ir"_qs;
    QTest::newRow("left over a line break")
        << QPoint(0, 2) << QKeySequence(shift | Qt::Key_Left) << u"\n"_qs;
    QTest::newRow("end") << QPoint(6, 0) << QKeySequence(shift | Qt::Key_End) << u"line"_qs;
    QTest::newRow("home") << QPoint(5, 2) << QKeySequence(shift | Qt::Key_Home)
                          << u"gr\u00FC\u00DFe"_qs;
    QTest::newRow("down onto an empty line")
        << QPoint(3, 0) << QKeySequence(shift | Qt::Key_Down) << u"st line\n"_qs;
    QTest::newRow("up") << QPoint(2, 3) << QKeySequence(shift | Qt::Key_Up)
                        << u"\u00FC\u00DFe \u20AC \U0001D11E end\nla"_qs;
    QTest::newRow("end of the log")
        << QPoint(11, 2) << QKeySequence(shift | Qt::ControlModifier | Qt::Key_End)
        << u"end\nlast\n"_qs;
    QTest::newRow("start of the log")
        << QPoint(0, 1) << QKeySequence(shift | Qt::ControlModifier | Qt::Key_Home)
        << u"first line\n"_qs;
    QTest::newRow("page down") << QPoint(2, 1) << QKeySequence(shift | Qt::Key_PageDown)
                               << u"\ngr\u00FC\u00DFe \u20AC \U0001D11E end\nlast\n"_qs;
    QTest::newRow("page up") << QPoint(2, 3) << QKeySequence(shift | Qt::Key_PageUp)
                             << u"rst line\n\ngr\u00FC\u00DFe \u20AC \U0001D11E end\nla"_qs;
    QTest::newRow("after moving") << QPoint(0, 0)
                                  << QKeySequence(QKeyCombination(Qt::Key_Right),
                                                  QKeyCombination(Qt::Key_Right),
                                                  shift | Qt::Key_Right)
                                  << u"r"_qs;
    QTest::newRow("dropped by a move")
        << QPoint(0, 0) << QKeySequence(shift | Qt::Key_End, QKeyCombination(Qt::Key_Home))
        << QString();
  }
  void keysSelect() {
    QFETCH(QPoint, start);
    QFETCH(QKeySequence, keys);
    QFETCH(QString, selected);
    vorlo::LogView view;
    QVERIFY(Show(view, kText));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, PointOf(view, start.y(), start.x()));
    QTest::keySequence(&view, keys);
    QCOMPARE(SelectedText(view), selected);
    QCOMPARE(CopiedText(view), selected.isEmpty() ? u"nothing copied"_qs : selected);
  }

  // Paging moves the caret and the view a page; the ends of the log bring the
  // caret into view.
  void keysKeepCaretInView() {
    const QStringList lines = Numbered(1000);
    vorlo::LogView view;
    QVERIFY(Show(view, lines));
    QScrollBar* bar = view.verticalScrollBar();
    const int page = bar->pageStep();
    QVERIFY(page > 1);

    QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(bar->value(), 0);
    QTest::keyClick(&view, Qt::Key_PageDown);
    QCOMPARE(bar->value(), page);
    QTest::keyClick(&view, Qt::Key_PageDown, Qt::ShiftModifier);
    QCOMPARE(bar->value(), 2 * page);
    QCOMPARE(SelectedText(view), PlainText(lines.mid(page, page)));
    QTest::keyClick(&view, Qt::Key_PageUp);
    QCOMPARE(bar->value(), page);
    QTest::keyClick(&view, Qt::Key_Up);
    QCOMPARE(bar->value(), page - 1);

    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(bar->value(), bar->maximum());
    QTest::keyClick(&view, Qt::Key_Up, Qt::ShiftModifier);
    QCOMPARE(SelectedText(view), u"line 999\n"_qs);
  }

  // The bar shows the view at the end after lines came; the selection and
  // the caret as the log grows are the controller's, tested in the core.
  void appendShowsTheLastLine() {
    vorlo::LogView view;
    QVERIFY(Show(view, Numbered(500)));
    QScrollBar* bar = view.verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), bar->maximum());

    bar->setValue(0);
    view.AppendLines(Utf8Lines({u"next"_qs, u"newest"_qs}));
    QCOMPARE(bar->value(), bar->maximum());
    // The last line is on a whole row of the view.
    const QPoint last = PointOf(view, int(view.Log().lines.LineCount()) - 1, 0);
    QVERIFY(view.viewport()->contentsRect().contains(last));
  }

  void selectAllTakesTheWholeLog() {
    vorlo::LogView view;
    QVERIFY(Show(view, kText));
    QTest::keySequence(&view, QKeySequence::SelectAll);
    QCOMPARE(SelectedText(view), PlainText(kText));
    QCOMPARE(CopiedText(view), PlainText(kText));
  }

  // The menu a right click opens: Copy only with a selection, Select All, and
  // Find..., which the window's finder answers.
  void contextMenuCopiesAndSelectsAll() {
    vorlo::LogView view;
    QVERIFY(Show(view, kText));
    const auto openMenu = [&view]() -> QMenu* {
      const QPoint at = PointOf(view, 0, 0);
      QContextMenuEvent click(QContextMenuEvent::Mouse, at, view.viewport()->mapToGlobal(at));
      QApplication::sendEvent(view.viewport(), &click);
      for (QMenu* menu : view.findChildren<QMenu*>()) {
        if (menu->isVisible()) return menu;
      }
      return nullptr;
    };

    QMenu* menu = openMenu();
    QVERIFY(menu);
    QList<QAction*> actions = menu->actions();
    QCOMPARE(actions.size(), 3);
    QCOMPARE(actions[0]->text(), u"&Copy"_qs);
    QCOMPARE(actions[1]->text(), u"Select All"_qs);
    QCOMPARE(actions[2]->text(), u"Find..."_qs);
    QVERIFY(!actions[0]->isEnabled());
    actions[1]->trigger();
    menu->close();
    QCOMPARE(SelectedText(view), PlainText(kText));

    menu = openMenu();
    QVERIFY(menu);
    actions = menu->actions();
    QVERIFY(actions[0]->isEnabled());
    QGuiApplication::clipboard()->setText(u"nothing copied"_qs);
    actions[0]->trigger();
    menu->close();
    QCOMPARE(QGuiApplication::clipboard()->text(), PlainText(kText));
  }

  void clearEmptiesLogAndSelection() {
    vorlo::LogView view;
    QVERIFY(Show(view, Numbered(500)));
    QTest::keySequence(&view, QKeySequence::SelectAll);
    view.Clear();
    QCOMPARE(view.Log().lines.LineCount(), 0);
    QCOMPARE(PlainTextOf(view), QString());
    QCOMPARE(SelectedText(view), QString());
    QCOMPARE(CopiedText(view), u"nothing copied"_qs);
    QCOMPARE(view.verticalScrollBar()->maximum(), 0);

    view.AppendLines(Utf8Lines({u"again"_qs}));
    QCOMPARE(PlainTextOf(view), u"again\n"_qs);
    QCOMPARE(SelectedText(view), QString());
  }

  void tabLeavesTheView_data() {
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("reached");
    QTest::newRow("tab") << Qt::KeyboardModifiers() << u"after"_qs;
    QTest::newRow("shift+tab") << Qt::KeyboardModifiers(Qt::ShiftModifier) << u"before"_qs;
  }
  void tabLeavesTheView() {
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, reached);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QPushButton(u"before"_qs));
    auto* view = new vorlo::LogView;
    layout->addWidget(view);
    layout->addWidget(new QPushButton(u"after"_qs));
    view->AppendLines(Utf8Lines(kText));
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    view->setFocus();
    QCOMPARE(QApplication::focusWidget(), view);

    QTest::keyClick(view, Qt::Key_Tab, modifiers);
    auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
    QVERIFY(button);
    QCOMPARE(button->text(), reached);
    QCOMPARE(PlainTextOf(*view), PlainText(kText));
  }

  // Keys that would edit a text box leave the log and its selection alone.
  void typingChangesNothing() {
    vorlo::LogView view;
    QVERIFY(Show(view, kText));
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, PointOf(view, 0, 1));
    QTest::mouseMove(view.viewport(), PointOf(view, 0, 4));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, PointOf(view, 0, 4));
    QTest::keyClicks(&view, u"typed"_qs);
    for (const QKeySequence::StandardKey edit :
         {QKeySequence::Cut, QKeySequence::Paste, QKeySequence::Delete, QKeySequence::Undo})
      QTest::keySequence(&view, edit);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Space})
      QTest::keyClick(&view, key);
    QCOMPARE(PlainTextOf(view), PlainText(kText));
    QCOMPARE(SelectedText(view), u"irs"_qs);
  }
  // The caret on an empty line, and a selection across three lines: each
  // row highlighted from the selection's start or the line's, to its end or,
  // where it takes the line break, a space's width past the line's end.
  void paintsSelectionAndCaret() {
    vorlo::LogView view;
    // Selected text in the highlight's own colour, so that a row's
    // selection is one block of it.
    QPalette colours = view.palette();
    colours.setColor(QPalette::HighlightedText, colours.color(QPalette::Highlight));
    view.setPalette(colours);
    QVERIFY(Show(view, kText));
    QWidget* surface = view.viewport();
    const QRgb text = colours.color(QPalette::Text).rgb();
    const QRgb highlight = colours.color(QPalette::Highlight).rgb();

    const QPoint caret = PointOf(view, 1, 0);
    QTest::mouseClick(surface, Qt::LeftButton, {}, caret);
    QImage image = surface->grab().toImage();
    QCOMPARE(image.pixel(caret), text);
    QCOMPARE(image.pixel(caret + QPoint(1, 0)), colours.color(QPalette::Base).rgb());

    QTest::mousePress(surface, Qt::LeftButton, {}, PointOf(view, 0, 2));
    QTest::mouseMove(surface, PointOf(view, 2, 5));
    QTest::mouseRelease(surface, Qt::LeftButton, {}, PointOf(view, 2, 5));
    image = surface->grab().toImage();
    const int space = view.fontMetrics().horizontalAdvance(u' ');
    const struct {
      int line;
      int from;
      int to; // past the last highlighted pixel
    } rows[] = {
        {0, PointOf(view, 0, 2).x(), PointOf(view, 0, 10).x() + space},
        {1, PointOf(view, 1, 0).x(), PointOf(view, 1, 0).x() + space},
        {2, PointOf(view, 2, 0).x(), PointOf(view, 2, 5).x()},
        {3, 0, 0},
    };
    for (const auto& [line, from, to] : rows) {
      const int y = PointOf(view, line, 0).y();
      int first = 0;
      int last = 0;
      for (int x = image.width() - 1; x >= 0; --x) {
        if (image.pixel(x, y) != highlight) continue;
        if (last == 0) last = x + 1;
        first = x;
      }
      QCOMPARE(QPoint(first, last), QPoint(from, to));
    }
  }

  // What a screen reader reads: the rows in view, each line on its own.
  void accessibleTextIsTheRowsInView() {
    const QStringList lines = Numbered(1000);
    vorlo::LogView view;
    QVERIFY(Show(view, lines));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&view);
    QVERIFY(accessible);
    QAccessibleTextInterface* text = accessible->textInterface();
    QVERIFY(text);
    QCOMPARE(accessible->role(), QAccessible::EditableText);
    QVERIFY(accessible->state().readOnly);
    QVERIFY(accessible->state().multiLine);

    // Scrolled to the end, the last row is the place after the last line.
    QScrollBar* bar = view.verticalScrollBar();
    const int rows = bar->pageStep();
    QCOMPARE(accessible->text(QAccessible::Value), PlainText(lines.mid(1001 - rows)));

    bar->setValue(10);
    const QString inView = lines.mid(10, rows).join(u'\n');
    QCOMPARE(text->characterCount(), inView.size());
    QCOMPARE(text->text(0, text->characterCount()), inView);
    int start = 0;
    int end = 0;
    QCOMPARE(text->textAtOffset(int(lines[10].size()) + 3, QAccessible::LineBoundary, &start, &end),
             lines[11] + u'\n');
  }

  // The selection and the caret as offsets into the text in view, read and
  // set by assistive technology.
  void accessibleSelectionIsTheViews() {
    vorlo::LogView view;
    QVERIFY(Show(view, kText));
    QWidget* surface = view.viewport();
    QTest::mousePress(surface, Qt::LeftButton, {}, PointOf(view, 0, 6));
    QTest::mouseMove(surface, PointOf(view, 2, 5));
    QTest::mouseRelease(surface, Qt::LeftButton, {}, PointOf(view, 2, 5));
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(&view)->textInterface();
    QCOMPARE(text->selectionCount(), 1);
    int start = 0;
    int end = 0;
    text->selection(0, &start, &end);
    QCOMPARE(QPoint(start, end), QPoint(6, 17));
    QCOMPARE(text->text(start, end), u"line\n\ngr\u00FC\u00DFe"_qs);
    QCOMPARE(text->cursorPosition(), 17);

    text->setSelection(0, 2, 5);
    QCOMPARE(CopiedText(view), u"rst"_qs);
    text->setCursorPosition(12);
    QCOMPARE(text->selectionCount(), 0);
    QCOMPARE(CopiedText(view), u"nothing copied"_qs);
    QTest::keyClick(&view, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(SelectedText(view), u"g"_qs);
  }

  // Where assistive technology finds a character is where it is drawn.
  void accessibleGeometryIsThePaintedOne() {
    vorlo::LogView view;
    QVERIFY(Show(view, kText));
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(&view)->textInterface();
    const QPoint at = view.viewport()->mapToGlobal(PointOf(view, 2, 4));
    // "first line", "" and their line breaks before line 2.
    const int offset = 12 + 4;
    QCOMPARE(text->offsetAtPoint(at), offset);
    const QRect character = text->characterRect(offset);
    QCOMPARE(character.left(), at.x());
    QVERIFY(character.contains(at));
    QCOMPARE(character.width(), view.fontMetrics().horizontalAdvance(u'e'));
    QCOMPARE(text->offsetAtPoint(view.mapToGlobal(QPoint(-5, -5))), -1);
  }
};

QTEST_MAIN(LogViewTest)
#include "LogViewTest.moc"
