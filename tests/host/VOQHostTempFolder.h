#pragma once
// A private temporary folder per test (mkdtemp), removed afterwards, for the host's
// writers to write into; Names() lists what a writer left there, hidden files included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

class VOQHostTempFolder : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  const std::string& Folder() const { return folder_; }
  std::string PathOf(const std::string& name) const { return folder_ + "/" + name; }
  // File names in the folder, sorted.
  std::vector<std::string> Names() const;
  static std::string ReadFile(const std::string& path);
  static void WriteFile(const std::string& path, const std::string& bytes);

 private:
  std::string folder_;
};
