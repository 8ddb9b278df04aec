// The log as a view holds it: its lines, where they lie in the view, and the
// caret and selection over them.
#pragma once

#include "core/log/LogLayout.h"
#include "core/log/LogSelection.h"
#include "core/log/LogStore.h"
#include "core/log/TextMeasure.h"

namespace vorlo {

struct LogModel {
  // measure must outlive the model.
  explicit LogModel(const TextMeasure& measure) : layout(lines, measure) {}
  // The layout and the selection refer to the lines: a copy would refer to
  // another model's.
  LogModel(const LogModel&) = delete;
  LogModel& operator=(const LogModel&) = delete;

  LogStore lines;
  LogLayout layout;
  LogSelection selection{lines, layout};
};

} // namespace vorlo
