// How wide text is in the log's font: each toolkit's face supplies it, so that
// the log's rules place the caret where the face draws the text.
#pragma once

#include <string_view>

namespace vorlo {

class TextMeasure {
public:
  // The width in pixels of text drawn on its own from x 0 to where the next
  // character would start.
  virtual int Advance(std::u16string_view text) const = 0;
  // From one row's top to the next one's.
  virtual int LineHeight() const = 0;

protected:
  ~TextMeasure() = default;
};

} // namespace vorlo
