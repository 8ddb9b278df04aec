// A read-only log that may grow to millions of lines: the text stays UTF-8 in
// large blocks, and only the lines in view are decoded and drawn.
#pragma once

#include <QAbstractScrollArea>
#include <QKeySequence>
#include <QMenu>
#include <QString>
#include <compare>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace vorlo {

class LogView : public QAbstractScrollArea {
  Q_OBJECT

public:
  explicit LogView(QWidget* parent = nullptr);

  // utf8 is whole lines, each ending with '\n'; a last one without it is
  // taken as if it had it. The view then shows the last line; a selection
  // stays where it was.
  void AppendLines(std::string_view utf8);
  void Clear();

  qsizetype LineCount() const { return lineCount_; }
  // index is below LineCount(); the line without its '\n'.
  QString Line(qsizetype index) const;
  // Every line followed by '\n'.
  QString ToPlainText() const;
  // The text between the selection's ends, line breaks included.
  QString SelectedText() const;

  // The menu a right click shows, for the caller to show and delete.
  QMenu* CreateContextMenu();

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

private:
  // A place between characters, its column in UTF-16 units. Line LineCount()
  // is the empty place after the last line break, where a text box's caret
  // rests after the last line.
  struct Position {
    qsizetype line = 0;
    qsizetype column = 0;
    auto operator<=>(const Position&) const = default;
  };

  // Whole lines, each with its '\n', so that a run of lines is one copy in
  // and one decode out. Offsets are 32-bit: a line is at most 4 GiB.
  struct Block {
    std::unique_ptr<char[]> bytes;
    size_t capacity = 0;
    size_t used = 0;
    qsizetype firstLine = 0;
    // Where each line ends, just past its '\n', from the block's start.
    std::vector<uint32_t> lineEnds;
  };
  using BlockIterator = std::vector<Block>::const_iterator;

  BlockIterator BlockOf(qsizetype line) const;
  static size_t LineStart(const Block& block, qsizetype line);
  // Empty for the place after the last line.
  QString TextAt(qsizetype line) const;
  // Lines from up to before to, each followed by '\n'.
  QString LinesText(qsizetype from, qsizetype to) const;

  QRect TextArea() const;
  int RowsInView() const;
  QString Shown(qsizetype line) const;
  int Advance(const QString& text, qsizetype column) const;
  qsizetype ColumnAt(const QString& shown, int x) const;
  Position PositionAt(QPoint point) const;
  Position OnLine(qsizetype line) const;
  Position Destination(QKeySequence::StandardKey move) const;

  bool HasSelection() const { return anchor_ != caret_; }
  // keepX for moves up and down, which keep the caret's x from before.
  void MoveCaret(Position to, bool extend, bool keepX = false);
  void EnsureCaretVisible();
  void UpdateScrollBar();
  void SelectAll();
  void Copy() const;

  std::vector<Block> blocks_;
  qsizetype lineCount_ = 0;
  // The selection runs between the two; it is empty when they meet.
  Position anchor_;
  Position caret_;
  // Where the caret was last placed across the line: moves up and down stay
  // as near it as their lines allow, as in a text box.
  int caretX_ = 0;
};

} // namespace vorlo
