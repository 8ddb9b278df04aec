/*
 * Picks a numbered output name by probing for existing files, then lets the publishing itself
 * decide. The probe is only a first guess, since a file can appear during the run; Publish counts
 * on from the same number until a name is accepted.
 */
#include "run/output/OutputNames.h"

#include "base/Utf8.h"
#include "numbers/IntegerText.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"

namespace vorlo {

std::u16string BaseName(std::u16string_view fileName) {
  // A leading "." hides a file, it starts no extension.
  const size_t dot = fileName.rfind(u'.');
  // "a.b.ztq" gives "a.b", while ".ztq" stays whole.
  return std::u16string(dot == fileName.npos || dot == 0 ? fileName : fileName.substr(0, dot));
}

OutputNames::OutputNames(std::u16string_view folder, std::u16string_view inputFileName,
                         std::string_view tag, FixHost& host)
    : folder_(folder), head_(BaseName(inputFileName) + u"_updated_"), host_(host) {
  // Each byte of tag becomes one UTF-16 unit, so only ASCII comes through unchanged.
  head_.append(tag.begin(), tag.end()).append(u"_");
  name_ = NameNumbered(number_);
  while (FileExists(JoinPath(folder_, name_))) name_ = NameNumbered(++number_);
  host_.SetOutputName(ToUtf8(name_));
}

std::u16string OutputNames::NameNumbered(int64_t number) const {
  std::u16string name = head_;
  AppendInteger(name, number);
  return name + u".ztq";
}

void OutputNames::Publish(OutputFile& output) {
  if (output.Publish(name_)) return;
  // A file that appeared under the chosen name stays untouched.
  do name_ = NameNumbered(++number_);
  while (!output.Publish(name_));
  host_.SetOutputName(ToUtf8(name_));
}

} // namespace vorlo
