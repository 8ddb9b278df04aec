// A read-only log that may grow to millions of lines: a Qt face over the log's
// core, which keeps the text and the selection; only the lines in view are
// decoded and drawn.
#pragma once

#include "core/log/LogController.h"
#include "core/log/LogFind.h"
#include "core/log/LogModel.h"
#include "core/log/LogPosition.h"
#include "core/log/LogTextInView.h"
#include "core/log/TextMeasure.h"

#include <QAbstractScrollArea>
#include <QMenu>
#include <QString>
#include <QTimer>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vorlo {

class LogView : public QAbstractScrollArea, private TextMeasure {
  Q_OBJECT

public:
  explicit LogView(QWidget* parent = nullptr);

  // utf8 is whole lines, each ending with '\n'; a last one without it is
  // taken as if it had it. The view then shows the last line; a selection
  // stays where it was.
  void AppendLines(std::string_view utf8);
  void Clear();

  // The lines, the caret and the selection the view shows.
  const LogModel& Log() const { return log_.Log(); }
  // The first line in view.
  std::ptrdiff_t Top() const { return log_.Top(); }
  // How wide a selected line break is drawn.
  int LineBreakWidth() const { return log_.LineBreakWidth(); }
  // The rows in view as one text, as assistive technology reads them.
  LogTextInView TextInView() const;
  // Selects from anchor to caret, as a drag between them does.
  void Select(LogPosition anchor, LogPosition caret);

  // The menu a right click shows, for the caller to show and delete.
  QMenu* CreateContextMenu();

  // Finds as the log's controller does, a slice at a time between the
  // window's other events; FindEnded tells how it ended. A new find replaces
  // one going on.
  void Find(const LogFind& find);
  void CancelFind();
  // The selection's text when it lies within one line.
  std::optional<std::u16string> SelectionToFind() const { return log_.SelectionToFind(); }

signals:
  // "Find..." was chosen in the menu.
  void FindRequested();
  // A match is selected and in view, or there is none.
  void FindEnded(bool found);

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
  int Advance(std::u16string_view text) const override;
  int LineHeight() const override;

  QRect TextArea() const;
  // After the controller moved: the bar, the picture and assistive
  // technology follow.
  void Moved(bool hadSelection);
  // The bar's value is the first line in view.
  void UpdateScrollBar();
  void Scrolled(int value);
  void SelectAll();
  void Copy() const;
  void FindSliceEnded(LogFindOutcome outcome, bool hadSelection);

  // Assistive technology, when one listens, hears of each change to the text
  // in view and to the caret and selection.
  void TellTextInView();
  void TellSelection(bool hadSelection);

  LogController log_{*this};
  // Runs the next slice of a find.
  QTimer findSlice_;
  // The text in view that assistive technology was last told of.
  QString toldTextInView_;
};

} // namespace vorlo
