#include "TestFiles.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#ifndef _WIN32
#include <unistd.h>
#endif

namespace vorlo::test {

TempFolder::TempFolder() {
  std::random_device random;
  for (;;) {
    path_ = std::filesystem::path(::testing::TempDir()) /
            ("vorlofix-run-" + std::to_string(random()) + std::to_string(random()));
    if (std::filesystem::create_directory(path_)) return;
  }
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
}

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> Entries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

size_t NameMax(const std::filesystem::path& folder) {
#ifdef _WIN32
  // Every file system Windows writes to takes 255 UTF-16 units.
  static_cast<void>(folder);
  return 255;
#else
  const long max = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  if (max <= 0) throw std::runtime_error("pathconf failed for " + folder.string());
  return static_cast<size_t>(max);
#endif
}

} // namespace vorlo::test
