// The file services of a fix run. Paths are UTF-16 here, in the system's own
// form there. Failures throw FileError with the code and message that the
// system's error means.
#pragma once

#include "platform/ByteSource.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace vorlo {

// Whether a candidate output name is taken: by any entry at all.
bool FileExists(std::u16string_view path);

// Where a staged file waits for its name: unnamed where the system has such
// files, else under a hidden temporary name; or under such a name always, so
// that tests try that way on any system.
enum class Staging { UnnamedWherePossible, UnderHiddenName };

// A regular file opened for reading only; anything else (a device, a FIFO)
// is refused with NotARegularFile, a folder as access denied.
class InputFile final : public ByteSource {
public:
  explicit InputFile(std::u16string_view path);
  ~InputFile();
  size_t Read(char* into, size_t size) override;
  // Its size when it was opened.
  uint64_t Size() const;
  // Whether its size, time of last write or time of last status change
  // differ from those it had when it was opened; the last moves also when
  // only its metadata changes (its permissions, links, attributes), which
  // counts too. Asked of the open file, not its path: renaming or replacing
  // the path meanwhile is no change to what is read.
  bool ChangedSinceOpened() const;
  // Up to size of its first bytes, wherever reading stands.
  size_t Peek(char* into, size_t size);

private:
  friend class StagedFile;
  struct State;
  std::unique_ptr<State> state_;
};

// A new file, written unnamed (or, where the system cannot, under a hidden
// temporary name) in its folder and given its own name only once complete, so
// that no half-written file ever carries it and nothing already there is
// replaced or written through.
class StagedFile {
public:
  // Fails as creating folder + name would: a name too long, no right to
  // create in the folder. The file gets the access rights of modelledOn,
  // never more (on Windows, its folder's, as every new file there).
  StagedFile(std::u16string_view folder, std::u16string_view name, const InputFile& modelledOn,
             Staging staging);
  // Closes the file and removes it unless it was published.
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  void Write(const char* data, size_t size);

  // Makes the content durable and links it under name in the folder; false,
  // with nothing changed there, when that name is taken by now, by a file or
  // a folder.
  bool Publish(std::u16string_view name);

private:
  struct State;
  std::unique_ptr<State> state_;
};

} // namespace vorlo
