// The name of a run's output: the first free one of the numbered names beside
// the input, and the next free one when a file takes it before publishing.
#pragma once

#include "run/FixHost.h"
#include "run/output/OutputFile.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vorlo {

// The file name up to its last "."; the whole name when it has no "." after
// its first character, so that names without an extension stay apart.
std::u16string BaseName(std::u16string_view fileName);

class OutputNames {
public:
  // Chooses base name + "_updated_" + tag + "_" + number + ".ztq" in folder
  // with the first number under which no file exists, and tells the host.
  OutputNames(std::u16string_view folder, std::u16string_view inputFileName, std::string_view tag,
              FixHost& host);

  const std::u16string& Name() const { return name_; }

  // Publishes output under the chosen name, or, where a file has taken that
  // meanwhile, under the next free number, which the host is told.
  void Publish(OutputFile& output);

private:
  std::u16string NameNumbered(int64_t number) const;

  std::u16string folder_;
  std::u16string head_; // the name before its number
  FixHost& host_;
  int64_t number_ = 1;
  std::u16string name_;
};

} // namespace vorlo
