// A code page that text files are read and written in: its bytes to UTF-16
// and back, as the system converts them.
#pragma once

#include <string>
#include <string_view>

namespace vorlo {

class CodePage {
public:
  // Bytes the code page does not define become its replacement character,
  // and characters it cannot hold its best fit or default character: never
  // an error.
  virtual std::u16string Decode(std::string_view bytes) const = 0;
  virtual std::string Encode(std::u16string_view text) const = 0;
  // False where a character may take several bytes (double-byte code pages, UTF-8).
  virtual bool OneBytePerCharacter() const = 0;

protected:
  ~CodePage() = default;
};

// Whether the lines of a code page can be worked on as bytes, giving what
// decoding, working on the text and encoding would: one byte per character,
// every byte decoding to a character that encodes back to that byte, ASCII
// as itself, and no other byte to an ASCII character.
bool WorksOnBytes(const CodePage& codePage);

} // namespace vorlo
