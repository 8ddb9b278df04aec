// The work of a run on each line, wherever the line was read: the stones
// sections that the tags open and close, and the fixing and logging of the
// translation lines inside them. Every way of running hands its lines
// through here.
#pragma once

#include "base/CodePage.h"
#include "base/LogSink.h"
#include "numbers/IntegerText.h"
#include "run/Modes.h"
#include "run/lines/WrappingCount.h"
#include "snapping/DecodedLineFixer.h"
#include "snapping/LineFixer.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace vorlo {

// Which of the three tags a line holds anywhere.
struct LineTags {
  bool stonesEnd = false;
  bool stonesStart = false;
  bool translation = false;
};

// All three tags begin with "<", so one pass over the line's "<" answers
// them together. Inline: it runs for every line.
inline LineTags FindTags(std::string_view line) {
  LineTags tags;
  const char* const end = line.data() + line.size();
  for (const char* at = line.data();;) {
    at = static_cast<const char*>(std::memchr(at, '<', static_cast<size_t>(end - at)));
    if (at == nullptr) return tags;
    const std::string_view rest(at, static_cast<size_t>(end - at));
    tags.stonesEnd |= rest.starts_with("</stones>");
    tags.stonesStart |= rest.starts_with("<stones>");
    tags.translation |= rest.starts_with("<translation");
    ++at;
  }
}

// Whether a line with these tags leaves the run in a stones section: a line
// with both tags closes it, one with neither leaves it as it was.
inline bool InStonesAfter(const LineTags& tags, bool inStones) {
  return !tags.stonesEnd && (tags.stonesStart || inStones);
}

class LineWork {
public:
  // Lines are worked on as bytes where the code page allows (WorksOnBytes),
  // else decoded.
  LineWork(const Mode& mode, const CodePage& codePage, LogSink& log);

  // The text to write for the line numbered number: the line itself, or, for
  // a translation line in a section, its fixed copy, which is logged first as
  // "Found: " and the number, then value by value. The text stays valid until
  // the next call. Throws as LineFixer::Fix does.
  std::string_view Line(std::string_view text, int32_t number) {
    if (decoded_) return DecodedLine(text, number);
    const LineTags tags = FindTags(text);
    inStones_ = InStonesAfter(tags, inStones_);
    if (!inStones_ || !tags.translation) return text;
    LogFound(number);
    line_.assign(text);
    fixer_.Fix(line_);
    translationLines_ = AddWrapping(translationLines_, 1);
    return line_;
  }

  // Whether the next line starts inside a stones section.
  bool InStones() const { return inStones_; }
  void SetInStones(bool inStones) { inStones_ = inStones; }

  // Translation lines handled so far, wrapping at 32 bits.
  int32_t TranslationLines() const { return translationLines_; }
  uint64_t ChangedValues() const {
    return decoded_ ? decoded_->ChangedValues() : fixer_.ChangedValues();
  }

private:
  static constexpr std::string_view kFound = "Found: ";

  std::string_view DecodedLine(std::string_view text, int32_t number);
  void LogFound(int32_t number) {
    log_.AppendLog({found_, kFound.size() + IntegerTo(found_ + kFound.size(), number)});
  }

  const CodePage& codePage_;
  LineFixer fixer_;
  std::optional<DecodedLineFixer> decoded_; // where the code page needs decoding
  LogSink& log_;
  bool inStones_ = false;
  int32_t translationLines_ = 0;
  std::string line_; // the fixed copy
  // "Found: " and a line number, rebuilt in place for every translation line.
  char found_[kFound.size() + kIntegerTextMax];
};

} // namespace vorlo
