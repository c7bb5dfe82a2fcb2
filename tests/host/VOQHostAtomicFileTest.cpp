// Writing a result in full or not at all: the target changes only at Commit, and a failure
// leaves neither a partial target nor a temporary file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "VOQHostAtomicFile.h"
#include "VOQHostError.h"
#include "VOQHostTempFolder.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class HostAtomicFileTest : public VOQHostTempFolder {};

TEST_F(HostAtomicFileTest, TargetAppearsOnlyAtCommitAndReplacesTheOldContent) {
  const std::string target = PathOf("report.txt");
  WriteFile(target, "old content");
  {
    VOQHostAtomicFile file(target);
    file.Write("new ");
    file.Write("content");
    EXPECT_EQ(ReadFile(target), "old content") << "nothing shows before Commit";
    file.Commit();
  }
  EXPECT_EQ(ReadFile(target), "new content");
  EXPECT_THAT(Names(), ElementsAre("report.txt"));
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u) << "results are readable by others, unlike mkstemp's 0600";
}

TEST_F(HostAtomicFileTest, AbandonedWriteLeavesTheTargetAsItWas) {
  const std::string target = PathOf("mesh.ply");
  WriteFile(target, "previous");
  {
    // No Commit follows: leaving the block destroys the writer, which must drop what was written.
    VOQHostAtomicFile file(target);
    file.Write("half of a mesh");
  }
  EXPECT_EQ(ReadFile(target), "previous");
  EXPECT_THAT(Names(), ElementsAre("mesh.ply"));
  {
    // The same for a target that did not exist before: abandoning it must not create it, so the
    // folder still lists mesh.ply alone.
    VOQHostAtomicFile file(PathOf("never.ply"));
    file.Write("x");
  }
  EXPECT_THAT(Names(), ElementsAre("mesh.ply"));
}

// Writes smaller than, across and larger than the 1 MiB buffer must all arrive in order.
TEST_F(HostAtomicFileTest, MixedWriteSizesArriveInOrder) {
  std::string expected;
  const std::string target = PathOf("big.bin");
  {
    VOQHostAtomicFile file(target);
    // The first two writes put 1001 bytes in the buffer, and the third brings the total to
    // 1049570, 994 past 1 MiB, so it straddles the buffer's end. Later come 3 MiB in one write,
    // and last exactly 1 MiB.
    const std::size_t sizes[] = {1, 1000, (1u << 20) - 7, 13, 3u << 20, 5, 1u << 20};
    unsigned char next = 0;
    for (std::size_t size : sizes) {
      std::string chunk(size, '\0');
      // The counter runs on from one chunk to the next instead of restarting. Being an unsigned
      // char it wraps after 255, so the bytes go 0 to 250, then 0 to 4, then from 0 again.
      for (char& c : chunk) c = static_cast<char>(next++ % 251);
      file.Write(chunk.data(), chunk.size());
      expected += chunk;
    }
    file.Commit();
  }
  // Compared inside EXPECT_TRUE so that a failure prints the two sizes, not megabytes of binary
  // content.
  EXPECT_TRUE(ReadFile(target) == expected) << "content differs; size " << ReadFile(target).size() << " vs "
                                            << expected.size();
}

TEST_F(HostAtomicFileTest, FailuresNameTheTargetAndLeaveNothing) {
  const std::string missing = PathOf("no-such-folder/out.txt");
  try {
    // The constructor itself must throw, before anything is written.
    VOQHostAtomicFile file(missing);
    ADD_FAILURE() << "a file was created in a missing folder";
  } catch (const VOQHostError& e) {
    EXPECT_THAT(e.what(), HasSubstr(missing));
  }

  // A folder in the way of the target: only the rename can find it out.
  const std::string folderTarget = PathOf("occupied");
  std::filesystem::create_directory(folderTarget);
  std::filesystem::create_directory(folderTarget + "/inside");
  // Declared outside the try so that it outlives the failed Commit. The folder is then listed
  // while the writer still exists, which shows that Commit itself removed the temporary file, not
  // the destructor. The later Write shows that a writer whose Commit failed takes no more data.
  VOQHostAtomicFile file(folderTarget);
  file.Write("data");
  try {
    file.Commit();
    ADD_FAILURE() << "a file replaced a folder";
  } catch (const VOQHostError& e) {
    EXPECT_THAT(e.what(), HasSubstr(folderTarget));
    EXPECT_THAT(e.what(), HasSubstr("cannot move it into place"));
  }
  EXPECT_THAT(Names(), ElementsAre("occupied"));
  EXPECT_THROW(file.Write("more"), VOQHostError);
  EXPECT_THROW(VOQHostAtomicFile(""), VOQHostError);
  EXPECT_THROW(VOQHostAtomicFile(Folder() + "/"), VOQHostError) << "a path ending in / names no file";
}

TEST_F(HostAtomicFileTest, CommitTwiceIsRefused) {
  VOQHostAtomicFile file(PathOf("once.txt"));
  file.Write("a");
  file.Commit();
  // A writer serves for one Commit; the refused second one must leave the committed content in
  // place.
  EXPECT_THROW(file.Commit(), VOQHostError);
  EXPECT_EQ(ReadFile(PathOf("once.txt")), "a");
}

}  // namespace
