#include "windows/Wildcards.h"

#include "platform/Path.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <windows.h>

namespace vorlo {

namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t));

constexpr std::u16string_view kWildcards = u"*?";

// Before a path the system is to take as it is, for paths beyond MAX_PATH.
constexpr std::u16string_view kVerbatim = u"\\\\?\\";

struct FindCloser {
  void operator()(HANDLE find) const { ::FindClose(find); }
};
using FindHandle = std::unique_ptr<void, FindCloser>;

int Compare(std::u16string_view a, std::u16string_view b, bool ignoreCase) {
  return ::CompareStringOrdinal(
      reinterpret_cast<const wchar_t*>(a.data()), static_cast<int>(a.size()),
      reinterpret_cast<const wchar_t*>(b.data()), static_cast<int>(b.size()), ignoreCase);
}

bool SameInAnyCase(char16_t a, char16_t b) {
  return a == b || Compare({&a, 1}, {&b, 1}, true) == CSTR_EQUAL;
}

// A pair of surrogates is one character to "?".
size_t CharacterAt(std::u16string_view text, size_t at) {
  const bool pair = at + 1 < text.size() && text[at] >= 0xD800 && text[at] <= 0xDBFF &&
                    text[at + 1] >= 0xDC00 && text[at + 1] <= 0xDFFF;
  return pair ? 2 : 1;
}

// Our own: the system's matching, in FindFirstFileExW, tries short names too,
// so that "*.ztq" would take "plan.ztqx" by its PLAN~1.ZTQ. On a mismatch the
// last "*" takes one more character and the rest is tried again.
bool Matches(std::u16string_view pattern, std::u16string_view name) {
  size_t p = 0;
  size_t n = 0;
  size_t afterStar = std::u16string_view::npos;
  size_t starTook = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == u'*') {
      afterStar = ++p;
      starTook = n;
    } else if (p < pattern.size() && pattern[p] == u'?') {
      ++p;
      n += CharacterAt(name, n);
    } else if (p < pattern.size() && SameInAnyCase(pattern[p], name[n])) {
      ++p;
      ++n;
    } else if (afterStar != std::u16string_view::npos) {
      p = afterStar;
      starTook += CharacterAt(name, starTook);
      n = starTook;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  return p == pattern.size();
}

// Names that differ only in case (a case-sensitive folder may hold both)
// still come in one order.
bool InNameOrder(const std::u16string& a, const std::u16string& b) {
  const int order = Compare(a, b, true);
  if (order != CSTR_EQUAL) return order == CSTR_LESS_THAN;
  return Compare(a, b, false) == CSTR_LESS_THAN;
}

// The names of the files in folder that pattern matches, as the system lists
// them; none when it cannot.
std::vector<std::u16string> FilesMatching(std::u16string_view folder, std::u16string_view pattern) {
  std::vector<std::u16string> names;
  const std::u16string all = JoinPath(folder, u"*");
  WIN32_FIND_DATAW found;
  const HANDLE first =
      ::FindFirstFileExW(reinterpret_cast<const wchar_t*>(all.c_str()), FindExInfoBasic, &found,
                         FindExSearchNameMatch, nullptr, 0);
  if (first == INVALID_HANDLE_VALUE) return names;
  const FindHandle find(first);
  do {
    const std::u16string_view name(reinterpret_cast<const char16_t*>(found.cFileName));
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && Matches(pattern, name)) {
      names.emplace_back(name);
    }
  } while (::FindNextFileW(find.get(), &found));
  return names;
}

} // namespace

std::vector<std::u16string> ExpandWildcards(const std::u16string& file) {
  const PathParts parts = SplitPath(file);
  if (parts.fileName.find_first_of(kWildcards) == std::u16string_view::npos) return {file};
  std::u16string_view folder = parts.folder;
  if (folder.starts_with(kVerbatim)) folder.remove_prefix(kVerbatim.size());
  if (folder.find_first_of(kWildcards) != std::u16string_view::npos) return {};
  std::vector<std::u16string> names = FilesMatching(parts.folder, parts.fileName);
  std::sort(names.begin(), names.end(), InNameOrder);
  for (std::u16string& name : names) name = JoinPath(parts.folder, name);
  return names;
}

} // namespace vorlo
