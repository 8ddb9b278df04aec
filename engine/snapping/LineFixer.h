// Snapping the coordinate attributes of translation lines, held as bytes in a
// code page that WorksOnBytes and rewritten in place: made once per run,
// called once for every translation line.
#pragma once

#include "base/CodePage.h"
#include "base/LogSink.h"
#include "numbers/NumberFormat.h"
#include "snapping/Grid.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorlo {

// One attribute to snap: its name in the run's code page and the divisor of
// its grid step.
struct Attribute {
  std::string_view name;
  int32_t divisor;
};

class LineFixer {
public:
  // The attributes are snapped in the order given, each on the line the one
  // before left. The code page decodes what the log and messages show.
  LineFixer(std::span<const Attribute> attributes, const NumberFormat& format,
            const CodePage& codePage, LogSink& log);

  // Rewrites line exactly as FixValue does the decoded line, attribute after
  // attribute, and logs one "  Value: " line for each attribute found. Throws
  // ConversionError, FloatOverflow, InvalidOperation or DivisionByZero at the
  // attribute that fails, which is not logged.
  void Fix(std::string& line);

  // Attribute texts replaced by a different text so far, every occurrence
  // counted: the values whose text in the output differs from the input's.
  uint64_t ChangedValues() const { return changedValues_; }

private:
  struct Target {
    std::string name;
    Grid grid;
    std::string logHead; // "  Value: ", the name in UTF-8, ", Original: "
  };

  void FixAttribute(std::string& line, const Target& target);
  size_t FindName(std::string_view text, std::string_view name);

  std::vector<Target> targets_;
  NumberFormat format_;
  const CodePage& codePage_;
  LogSink& log_;
  std::string logLine_; // built here, and the replacement text with it
  std::string scratch_; // a line with several occurrences, rebuilt
  uint64_t changedValues_ = 0;

  // Where the names of the current line that begin with the same two bytes
  // can first be: m41, m42 and m43 share theirs, so the second and third
  // searches start where the first found them (npos: nowhere in the line).
  char pairFirst_ = 0;
  char pairSecond_ = 0;
  size_t pairFrom_ = 0;
};

} // namespace vorlo
