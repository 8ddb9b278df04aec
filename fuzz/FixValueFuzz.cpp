// LineFixer on arbitrary byte lines against FixValue on the decoded text: the
// same bytes, the same log, the same error, for one attribute and for a whole
// line's sequence; and the line changes only where the attribute's text
// stood with the name as a name of its own, by at most half a grid step.
//
// Input: a byte choosing the divisor (10, 5, 8, or the next four bytes), a
// byte choosing the name (m41, m42, m43, or up to seven following bytes),
// then the line.
#include "base/Errors.h"
#include "base/LogSink.h"
#include "base/Utf8.h"
#include "base/Windows1252.h"
#include "numbers/ParseDecimal.h"
#include "snapping/FixValue.h"
#include "snapping/LineFixer.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace {

using namespace vorlo;

const Windows1252 kCodePage;

void Require(bool ok, const char* fault) {
  if (ok) return;
  std::fprintf(stderr, "FixValueFuzz: %s\n", fault);
  std::abort();
}

class RecordingLog final : public LogSink {
public:
  void AppendLog(std::string_view line) override { lines.emplace_back(line); }

  std::vector<std::string> lines;
};

struct Outcome {
  std::string line;
  const std::type_info* error = nullptr;
  std::u16string message;
  std::vector<std::string> log;
};

template <class Call> Outcome Run(Call call) {
  Outcome outcome;
  RecordingLog host;
  try {
    outcome.line = call(host);
  } catch (const Error& e) {
    outcome.error = &typeid(e);
    outcome.message = e.Message();
  }
  outcome.log = std::move(host.lines);
  return outcome;
}

// Whether the size bytes at at are a name of their own: not after an ASCII
// letter, digit, '_', '-', '.', ':' or a byte of 0x80 and up; not before an
// ASCII letter, digit or '_', nor before a '-', '.' or ':' followed by an
// ASCII letter, digit, '_', '-', '.' or ':'. Written here again, apart from
// the engine's, as the check of both.
bool WholeName(std::string_view line, size_t at, size_t size) {
  const auto isWordByte = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  };
  const auto isNameByte = [&](char c) { return isWordByte(c) || c == '-' || c == '.' || c == ':'; };
  if (at > 0) {
    const char before = line[at - 1];
    if (isNameByte(before) || static_cast<unsigned char>(before) >= 0x80) return false;
  }
  const size_t end = at + size;
  if (end >= line.size()) return true;
  if (isWordByte(line[end])) return false;
  return !isNameByte(line[end]) || end + 1 >= line.size() || !isNameByte(line[end + 1]);
}

size_t FindWholeName(std::string_view line, std::string_view name) {
  for (size_t at = line.find(name); at != line.npos; at = line.find(name, at + 1)) {
    if (WholeName(line, at, name.size())) return at;
  }
  return line.npos;
}

// Walks line and result side by side: every occurrence of oldText from the
// first one on where the name in it is a name of its own must have become
// newText, and every other byte stays.
bool ChangedOnlyAttributeText(std::string_view line, std::string_view result, size_t first,
                              std::string_view oldText, size_t nameSize, std::string_view newText) {
  size_t i = 0;
  size_t j = 0;
  while (i < line.size()) {
    if (i >= first && line.substr(i).starts_with(oldText) && WholeName(line, i, nameSize)) {
      if (!result.substr(j).starts_with(newText)) return false;
      i += oldText.size();
      j += newText.size();
    } else {
      if (j >= result.size() || result[j] != line[i]) return false;
      ++i;
      ++j;
    }
  }
  return j == result.size();
}

void CheckSnap(std::string_view line, std::string_view name, int32_t dv, const Outcome& outcome) {
  const size_t np = FindWholeName(line, name);
  if (np == line.npos) {
    Require(outcome.line == line && outcome.log.empty(), "a line without the name changed");
    return;
  }
  Require(outcome.log.size() == 1, "not exactly one log line");
  const std::string log = kCodePage.Encode(FromUtf8(outcome.log[0]));
  const std::string head = "  Value: " + std::string(name) + ", Original: ";
  Require(log.starts_with(head), "the log line does not begin with the name");
  const size_t split = log.find(", Updated: ", head.size());
  Require(split != log.npos, "the log line has no updated value");
  const std::string original = log.substr(head.size(), split - head.size());
  const std::string updated = log.substr(split + 11);

  const size_t qp = line.find('"', np + name.size() + 2);
  Require(qp != line.npos, "a value without its closing quote was accepted");
  const std::string newText = std::string(name) + "=\"" + updated + "\"";
  Require(ChangedOnlyAttributeText(line, outcome.line, np, line.substr(np, qp - np + 1),
                                   name.size(), newText),
          "the line changed outside the attribute's text");

  // Snapping moves a value by less than half a step; both texts carry 15
  // significant digits.
  double before = 0.0;
  double after = 0.0;
  if (!TryParseDecimal(std::string_view(original), kZtqFormat, before) ||
      !TryParseDecimal(std::string_view(updated), kZtqFormat, after)) {
    return; // the largest values write past the largest double
  }
  const double halfStep = 1.000001 * std::fabs(0.5 / dv);
  Require(std::fabs(after - before) <= halfStep + 1e-14 * (std::fabs(before) + std::fabs(after)),
          "the value moved by half a step or more");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  const uint8_t dvChoice = data[0];
  const uint8_t nameChoice = data[1];
  rest.remove_prefix(2);

  int32_t dv = dvChoice % 4 == 0 ? 10 : dvChoice % 4 == 1 ? 5 : 8;
  if (dvChoice % 4 == 3 && rest.size() >= 4) {
    std::memcpy(&dv, rest.data(), 4);
    rest.remove_prefix(4);
  }
  static constexpr const char* kNames[] = {"m41", "m42", "m43"};
  std::string_view name = nameChoice % 4 < 3 ? kNames[nameChoice % 4] : "";
  if (nameChoice % 4 == 3) {
    name = rest.substr(0, (nameChoice >> 2) % 8);
    rest.remove_prefix(name.size());
  }
  const std::string line(rest);

  const Outcome reference = Run([&](RecordingLog& log) {
    return kCodePage.Encode(
        FixValue(kCodePage.Decode(line), kCodePage.Decode(name), dv, kZtqFormat, log));
  });
  const Attribute single[] = {{name, dv}};
  const Outcome inPlace = Run([&](RecordingLog& log) {
    LineFixer fixer(single, kZtqFormat, kCodePage, log);
    // A fixer's buffers hold an earlier line when it starts on the next.
    std::string earlier = "left over " + line;
    try {
      fixer.Fix(earlier);
    } catch (const Error&) {
    }
    log.lines.clear();
    std::string bytes = line;
    fixer.Fix(bytes);
    return bytes;
  });

  Require(inPlace.error == reference.error ||
              (inPlace.error && reference.error && *inPlace.error == *reference.error),
          "the two forms fail differently");
  Require(inPlace.message == reference.message, "the two forms fail with different messages");
  Require(inPlace.log == reference.log, "the two forms log differently");
  Require(inPlace.line == reference.line, "the two forms give different bytes");

  if (reference.error) {
    Require(reference.log.empty(), "a failed attribute was logged");
  } else {
    CheckSnap(line, name, dv, reference);
  }

  // A whole line's sequence with one search carried through it: the chosen
  // name, the three of a translation line, the chosen name again. Where the
  // carried search lets a scan start must not change a thing.
  const Attribute sequence[] = {{name, dv}, {"m41", dv}, {"m42", dv}, {"m43", dv}, {name, dv}};
  const Outcome referenceChain = Run([&](RecordingLog& log) {
    std::u16string text = kCodePage.Decode(line);
    for (const Attribute& each : sequence) {
      text = FixValue(text, kCodePage.Decode(each.name), each.divisor, kZtqFormat, log);
    }
    return kCodePage.Encode(text);
  });
  const Outcome inPlaceChain = Run([&](RecordingLog& log) {
    std::string bytes = line;
    LineFixer(sequence, kZtqFormat, kCodePage, log).Fix(bytes);
    return bytes;
  });
  Require(inPlaceChain.error == referenceChain.error ||
              (inPlaceChain.error && referenceChain.error &&
               *inPlaceChain.error == *referenceChain.error),
          "the two forms of a whole line fail differently");
  Require(inPlaceChain.message == referenceChain.message &&
              inPlaceChain.log == referenceChain.log && inPlaceChain.line == referenceChain.line,
          "the two forms of a whole line differ");
  return 0;
}
