// Real files for the run's tests: a temporary folder and byte-exact contents.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vorlo::test {

// A fresh folder, removed with everything in it at the end of the test.
class TempFolder {
public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
  std::filesystem::path path_;
};

void WriteBytes(const std::filesystem::path& file, const std::string& bytes);
std::string ReadBytes(const std::filesystem::path& file);
// The names in a folder, sorted; hidden ones included.
std::vector<std::string> Entries(const std::filesystem::path& folder);
// The longest file name the folder's file system takes.
size_t NameMax(const std::filesystem::path& folder);
// Returns once a change made to a file in file's folder gets a later
// status-change time than file has now: the system stamps changes with a
// clock that ticks coarsely, so a change made right after another may carry
// the same time.
void WaitForLaterChangeTime(const std::filesystem::path& file);

} // namespace vorlo::test
