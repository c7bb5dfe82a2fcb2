// The process's private temporary directory, the files it makes and the ones it refuses to
// call its own; the plain file services; the split of a path into directory and file name.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "VOQFaultPoints.h"
#include "VOQSplitPath.h"
#include "VOQSysFileAccess.h"
#include "VOQSysTemporaryDirectory.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(TemporaryDirectory, IsPrivateToTheProcessAndFreeOfLinks) {
  const std::string root = VOQSysTemporaryDirectory::GetPath();
  ASSERT_FALSE(root.empty());
  EXPECT_EQ(VOQSysTemporaryDirectory::GetPath(), root) << "one directory for the process";
  struct stat info;
  ASSERT_EQ(stat(root.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(fs::canonical(root).string(), root);
}

// The directories of processes that are gone are removed, those of live ones never: a process
// that ended without its exit handlers (a crash, a kill) left its tagged directory; a
// directory whose lock is held belongs to a live process; an untagged young one may be in the
// making.
TEST(TemporaryDirectory, TheDirectoriesOfProcessesThatAreGoneAreRemoved) {
  // The process of the dead directory is this test program run again for the statement of
  // EXPECT_EXIT, which runs the test from its start: it finds the folder in the environment.
  const char* given = getenv("VOQ_ABANDONED_TEST_FOLDER");
  std::string parent = given ? given : (fs::temp_directory_path() / "voq-abandoned-test-XXXXXX").string();
  if (!given) {
    ASSERT_NE(mkdtemp(parent.data()), nullptr);
  }
  setenv("VOQ_ABANDONED_TEST_FOLDER", parent.c_str(), 1);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("TMPDIR", parent.c_str(), 1);
        VOQSysTemporaryDirectory::MakeFile("left.tif", "test");
        _exit(3);
      },
      ::testing::ExitedWithCode(3), "");
  unsetenv("VOQ_ABANDONED_TEST_FOLDER");
  const char* saved = getenv("TMPDIR");
  const std::string previous = saved ? saved : "";
  setenv("TMPDIR", parent.c_str(), 1);
  const auto directories = [&] {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(parent)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  ASSERT_EQ(directories().size(), 1u) << "the dead process's directory";
  const std::string dead = directories()[0];
  EXPECT_TRUE(fs::exists(parent + "/" + dead + "/.owner"));

  fs::create_directory(parent + "/voq-live01");
  std::ofstream(parent + "/voq-live01/.owner") << "1\n";
  const int live = open((parent + "/voq-live01").c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(flock(live, LOCK_EX), 0);
  fs::create_directory(parent + "/voq-young1");

  EXPECT_GE(VOQSysTemporaryDirectory::RemoveAbandoned(), 1);
  EXPECT_EQ(directories(), (std::vector<std::string>{"voq-live01", "voq-young1"}));
  close(live);
  VOQSysTemporaryDirectory::RemoveAbandoned();
  EXPECT_EQ(directories(), (std::vector<std::string>{"voq-young1"})) << "its owner is gone now";

  if (saved) setenv("TMPDIR", previous.c_str(), 1);
  else unsetenv("TMPDIR");
  fs::remove_all(parent);
}

// At a signal the directory goes at once, and nothing is made in it afterwards (in a process
// of its own: the directory is the process's).
TEST(TemporaryDirectory, RemoveNowTakesTheDirectoryAndEveryLaterFile) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const std::string made = VOQSysTemporaryDirectory::MakeFile("input.tif");
        const std::string root = VOQSysTemporaryDirectory::GetPath();
        VOQSysTemporaryDirectory::RemoveNow();
        const bool gone = !made.empty() && !fs::exists(root);
        _exit(gone && VOQSysTemporaryDirectory::MakeFile("late.tif").empty() ? 4 : 5);
      },
      ::testing::ExitedWithCode(4), "");
}

TEST(TemporaryDirectory, FilesKeepTheirNameAndNeverMeet) {
  const std::string a = VOQSysTemporaryDirectory::MakeFile("dir/N45E006.hgt");
  const std::string b = VOQSysTemporaryDirectory::MakeFile("N45E006.hgt");
  ASSERT_FALSE(a.empty());
  ASSERT_FALSE(b.empty());
  EXPECT_NE(a, b);
  EXPECT_EQ(fs::path(a).filename(), "N45E006.hgt") << "only the last component of the name is taken";
  EXPECT_EQ(fs::path(a).parent_path().parent_path(), VOQSysTemporaryDirectory::GetPath());
  struct stat info;
  ASSERT_EQ(stat(a.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_TRUE(VOQSysTemporaryDirectory::Remove(a));
  EXPECT_TRUE(VOQSysTemporaryDirectory::Remove(b));
  EXPECT_FALSE(fs::exists(fs::path(a).parent_path())) << "its subdirectory goes with it";
}

TEST(TemporaryDirectory, RefusesNamesThatAreNoFileName) {
  for (const char* name : {"", ".", "..", "a/", "x/.."}) EXPECT_TRUE(VOQSysTemporaryDirectory::MakeFile(name).empty()) << name;
  VOQFaultGuard failing("VOQSysTemporaryDirectory::MakeFile");
  EXPECT_TRUE(VOQSysTemporaryDirectory::MakeFile("tile.hgt").empty());
}

TEST(TemporaryDirectory, CopiesAFileWholeUnderItsName) {
  const fs::path source = fs::path(testing::TempDir()) / "voq-copy-source.xyz";
  std::string content(200000, 'x');
  content += "1 2 3\n";
  std::ofstream(source, std::ios::binary) << content;
  const std::string copy = VOQSysTemporaryDirectory::CopyFile(source.string(), {}, "Tests");
  ASSERT_FALSE(copy.empty());
  EXPECT_EQ(fs::path(copy).filename(), "voq-copy-source.xyz");
  EXPECT_EQ(Read(copy), content);
  EXPECT_TRUE(VOQSysTemporaryDirectory::IsMadeHere(copy, "Tests"));
  EXPECT_FALSE(VOQSysTemporaryDirectory::IsMadeHere(copy, "Other")) << "made for another owner";
  EXPECT_TRUE(VOQSysTemporaryDirectory::CopyFile((source.string() + ".missing")).empty());
  EXPECT_TRUE(VOQSysTemporaryDirectory::CopyFile(fs::path(testing::TempDir()).string()).empty())
      << "a directory is no file to copy";
  EXPECT_TRUE(VOQSysTemporaryDirectory::Remove(copy));
  fs::remove(source);
}

TEST(TemporaryDirectory, OwnsOnlyTheFilesItMadeAndThatAreStillThem) {
  const std::string made = VOQSysTemporaryDirectory::MakeFile("mine.tif");
  ASSERT_FALSE(made.empty());
  EXPECT_TRUE(VOQSysTemporaryDirectory::IsMadeHere(made));
  EXPECT_TRUE(VOQSysTemporaryDirectory::IsMadeHere(fs::path(made).parent_path().string() + "/./x/../mine.tif"))
      << "another spelling of the same path";

  // A file put into the directory by someone else, and a file outside it.
  const std::string foreign = VOQSysTemporaryDirectory::GetPath() + "/foreign.tif";
  std::ofstream(foreign) << "x";
  const fs::path outside = fs::path(testing::TempDir()) / "voq-outside.tif";
  std::ofstream(outside) << "x";
  EXPECT_FALSE(VOQSysTemporaryDirectory::IsMadeHere(foreign));
  EXPECT_FALSE(VOQSysTemporaryDirectory::IsMadeHere(outside.string()));
  EXPECT_FALSE(VOQSysTemporaryDirectory::Remove(foreign));
  EXPECT_FALSE(VOQSysTemporaryDirectory::Remove(outside.string()));
  EXPECT_TRUE(fs::exists(foreign));
  EXPECT_TRUE(fs::exists(outside));

  // The made file replaced by a link to the outside file is no longer ours.
  fs::remove(made);
  fs::create_symlink(outside, made);
  EXPECT_FALSE(VOQSysTemporaryDirectory::IsMadeHere(made));
  EXPECT_FALSE(VOQSysTemporaryDirectory::Remove(made));
  EXPECT_TRUE(fs::exists(outside)) << "the link's target is never touched";

  fs::remove(made);
  fs::remove(foreign);
  fs::remove(outside);
}

TEST(FileServices, AccessAndDeletion) {
  const fs::path file = fs::path(testing::TempDir()) / "voq-access.txt";
  std::ofstream(file) << "x";
  EXPECT_EQ(_VOQFileAccess(file.c_str(), 0, 0), S_OK);
  EXPECT_EQ(_VOQFileAccess(file.c_str(), 4, 0), S_OK);
  EXPECT_EQ(_VOQFileAccess(file.c_str(), 0, 1), E_FAIL) << "no flags are defined";
  EXPECT_EQ(_VOQFileAccess(nullptr, 0, 0), E_FAIL);
  EXPECT_EQ(_VOQDeleteFile(file.c_str()), S_OK);
  EXPECT_EQ(_VOQFileAccess(file.c_str(), 0, 0), E_FAIL);
  EXPECT_EQ(_VOQDeleteFile(file.c_str()), E_FAIL);
  EXPECT_EQ(_VOQDeleteFile(testing::TempDir().c_str()), E_FAIL) << "never a directory";

  const std::string made = VOQSysTemporaryDirectory::MakeFile("made.txt");
  EXPECT_EQ(_VOQDeleteFile(made.c_str()), S_OK);
  EXPECT_FALSE(fs::exists(fs::path(made).parent_path())) << "a temporary file goes with its subdirectory";
}

struct SplitCase {
  const char* path;
  const char* directory;
  const char* file;
};

class SplitPath : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitPath, AtTheLastSlash) {
  VOQUnicodeString directory("?"), file("?");
  VOQSplitPath(GetParam().path, directory, file);
  EXPECT_EQ(directory, GetParam().directory);
  EXPECT_EQ(file, GetParam().file);
}

INSTANTIATE_TEST_SUITE_P(Paths, SplitPath,
                         ::testing::Values(SplitCase{"a/b.d/N45E006.hgt", "a/b.d", "N45E006.hgt"},
                                           SplitCase{"/N45E006.hgt", "/", "N45E006.hgt"},
                                           SplitCase{"N45E006.hgt", "", "N45E006.hgt"},
                                           SplitCase{"tiles/", "tiles", ""}, SplitCase{"", "", ""}));

}  // namespace
