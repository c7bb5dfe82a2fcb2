/*
 * Gives each test a uniquely named folder and deletes it with its contents afterwards, so tests
 * run side by side do not share paths.
 */
#include "VOQHostTempFolder.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

void VOQHostTempFolder::SetUp() {
  std::string pattern = (std::filesystem::temp_directory_path() / "voq-host-test-XXXXXX").string();
  // mkdtemp fills in the X's in place, so the pattern holds the real name only after this.
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  folder_ = pattern;
}

void VOQHostTempFolder::TearDown() {
  std::error_code ignored;
  // Empty when SetUp was skipped or failed.
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

std::vector<std::string> VOQHostTempFolder::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder_))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string VOQHostTempFolder::ReadFile(const std::string& path) {
  // A file that cannot be opened reads as empty.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void VOQHostTempFolder::WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}
