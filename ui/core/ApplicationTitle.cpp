#include "core/ApplicationTitle.h"

namespace vorlo {

namespace {

// Simple (one to one) lower-case mappings of the alphabets an executable's
// name is likely to be written in.
char16_t ToLower(char16_t c) {
  if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
  // Latin Extended-A pairs upper and lower case as even and odd, but for two
  // runs that pair them the other way round.
  const bool oddPairs = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
  if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x138 && c != 0x149 && c != 0x17F) {
    if (c == 0x178) return 0xFF;
    return (c % 2 == 1) == oddPairs ? c + 1 : c;
  }
  if (c == 0x130) return u'i';
  if ((c >= 0x391 && c <= 0x3AB && c != 0x3A2) || (c >= 0x410 && c <= 0x42F)) return c + 0x20;
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  return c;
}

} // namespace

std::u16string ApplicationTitle(std::u16string_view executablePath) {
  std::u16string_view name = executablePath;
  if (const size_t slash = name.find_last_of(u"/\\"); slash != name.npos) {
    name.remove_prefix(slash + 1);
  }
  name = name.substr(0, name.find(u'.'));
  std::u16string title(name);
  for (size_t i = 1; i < title.size(); ++i) title[i] = ToLower(title[i]);
  return title;
}

} // namespace vorlo
