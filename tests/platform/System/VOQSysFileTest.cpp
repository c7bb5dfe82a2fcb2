// The host's plain files: open by mode, size, close, and numbers it never handed out.
#include <gtest/gtest.h>

#include <fstream>

#include "VOQSysFile.h"
#include "VOQSysTemporaryDirectory.h"

namespace {

TEST(SysFile, OpensByModeAndGivesTheSize) {
  const std::string path = VOQSysTemporaryDirectory::MakeFile("five.bin");
  ASSERT_FALSE(path.empty());
  std::ofstream(path, std::ios::binary) << "12345";
  unsigned int file = 0;
  ASSERT_EQ(VOQFOpen(path.c_str(), "rb", &file), S_OK);
  std::uint64_t size = 0;
  EXPECT_EQ(VOQFSize(file, &size), S_OK);
  EXPECT_EQ(size, 5u);
  EXPECT_EQ(VOQFClose(file), S_OK);
  // Closed: the number is no longer known, whatever the system does with it later.
  EXPECT_EQ(VOQFSize(file, &size), E_FAIL);
  EXPECT_EQ(VOQFClose(file), E_FAIL);

  // "w" truncates, "a+" creates.
  ASSERT_EQ(VOQFOpen(path.c_str(), "w", &file), S_OK);
  EXPECT_EQ(VOQFSize(file, &size), S_OK);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(VOQFClose(file), S_OK);
  const std::string created = path + ".new";
  ASSERT_EQ(VOQFOpen(created.c_str(), "a+", &file), S_OK);
  EXPECT_EQ(VOQFClose(file), S_OK);
  std::remove(created.c_str());
  VOQSysTemporaryDirectory::Remove(path);
}

TEST(SysFile, RefusesWhatItCannotOpen) {
  const std::string path = VOQSysTemporaryDirectory::MakeFile("there.txt");
  ASSERT_FALSE(path.empty());
  unsigned int file = 7;
  EXPECT_EQ(VOQFOpen("/nonexistent/dir/file", "r", &file), E_FAIL);
  EXPECT_EQ(file, 0u);
  const char* badModes[] = {"", "x", "rr", "r++", "rbb", "br"};
  for (const char* mode : badModes) EXPECT_EQ(VOQFOpen(path.c_str(), mode, &file), E_INVALIDARG) << mode;
  EXPECT_EQ(VOQFOpen(path.c_str(), nullptr, &file), E_INVALIDARG);
  EXPECT_EQ(VOQFOpen("", "r", &file), E_INVALIDARG);
  EXPECT_EQ(VOQFOpen(path.c_str(), "r", nullptr), E_INVALIDARG);
  std::uint64_t size = 0;
  // Standard input was never opened here.
  EXPECT_EQ(VOQFSize(0, &size), E_FAIL);
  EXPECT_EQ(VOQFClose(0), E_FAIL);
  VOQSysTemporaryDirectory::Remove(path);
}

}  // namespace
