// A set of results replaces the previous set as a whole: nothing changes before Commit, a
// failure while moving files in puts every previous file back, and nothing of the staging
// folder remains either way.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "VOQFaultPoints.h"
#include "VOQHostAtomicFile.h"
#include "VOQHostError.h"
#include "VOQHostOutputSet.h"
#include "VOQHostTempFolder.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A folder holding the results of an earlier run (a.txt, b.txt) and a file of the user's.
class HostOutputSetTest : public VOQHostTempFolder {
 protected:
  void SetUp() override {
    VOQHostTempFolder::SetUp();
    WriteFile(PathOf("a.txt"), "old a");
    WriteFile(PathOf("b.txt"), "old b");
    WriteFile(PathOf("notes"), "mine");
  }
  void TearDown() override {
    VOQFaultPoints::DisarmAll();
    VOQHostTempFolder::TearDown();
  }
  // Stages new a.txt, b.txt and c.txt (c.txt had no earlier version).
  static void StageAll(VOQHostOutputSet& set) {
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
      VOQHostAtomicFile::WriteWhole(set.Stage(name), std::string("new ") + name[0]);
  }
  void ExpectPreviousSet() const {
    EXPECT_THAT(Names(), ElementsAre("a.txt", "b.txt", "notes"));
    EXPECT_EQ(ReadFile(PathOf("a.txt")), "old a");
    EXPECT_EQ(ReadFile(PathOf("b.txt")), "old b");
    EXPECT_EQ(ReadFile(PathOf("notes")), "mine");
  }
};

TEST_F(HostOutputSetTest, CommitReplacesTheSetAndLeavesNoStagingFolder) {
  VOQHostOutputSet set(Folder());
  StageAll(set);
  EXPECT_EQ(ReadFile(PathOf("a.txt")), "old a") << "nothing shows before Commit";
  set.Commit();
  EXPECT_THAT(Names(), ElementsAre("a.txt", "b.txt", "c.txt", "notes"));
  EXPECT_EQ(ReadFile(PathOf("a.txt")), "new a");
  EXPECT_EQ(ReadFile(PathOf("b.txt")), "new b");
  EXPECT_EQ(ReadFile(PathOf("c.txt")), "new c");
  EXPECT_EQ(ReadFile(PathOf("notes")), "mine") << "files outside the set are not the set's";
  EXPECT_THROW(set.Commit(), VOQHostError);
  EXPECT_THROW(set.Stage("d.txt"), VOQHostError);
}

TEST_F(HostOutputSetTest, AnAbandonedSetLeavesTheFolderAsItWas) {
  {
    VOQHostOutputSet set(Folder());
    StageAll(set);
  }
  ExpectPreviousSet();
}

// The n-th move of a new file fails: the moves before it are undone, whatever n is.
TEST_F(HostOutputSetTest, AFailedMoveRestoresEveryPreviousFile) {
  for (int failingMove : {1, 2, 3}) {
    SCOPED_TRACE("move " + std::to_string(failingMove) + " fails");
    {
      VOQHostOutputSet set(Folder());
      StageAll(set);
      VOQFaultGuard fault("VOQHostOutputSet::Place", 1, failingMove);
      try {
        set.Commit();
        ADD_FAILURE() << "committed";
      } catch (const VOQHostError& e) {
        EXPECT_THAT(e.what(), HasSubstr("cannot move it into place"));
        EXPECT_THAT(e.what(), HasSubstr("the previous results are kept"));
      }
    }
    ExpectPreviousSet();
  }
}

// A file without an earlier version is placed first, then a move fails: the undo removes it,
// so the folder holds the previous set only.
TEST_F(HostOutputSetTest, AnUndoRemovesAPlacedFileThatHadNoPreviousVersion) {
  {
    VOQHostOutputSet set(Folder());
    for (const char* name : {"c.txt", "a.txt"}) VOQHostAtomicFile::WriteWhole(set.Stage(name), std::string("new ") + name[0]);
    VOQFaultGuard fault("VOQHostOutputSet::Place", 1, 2);
    EXPECT_THROW(set.Commit(), VOQHostError);
  }
  ExpectPreviousSet();
}

// The process dies before each rename of a commit (a child killed by the crash fault point);
// the recovery of the folder then completes the replacement once its journal was written,
// and leaves the previous set before that: one whole set and no staging folder either way.
TEST_F(HostOutputSetTest, AReplacementCutByACrashIsCompletedOrUndoneByTheRecovery) {
  // Renames: the journal, then for a.txt and b.txt the previous file aside and the new one
  // in, then c.txt in; the 7th is past the end.
  for (int rename = 1; rename <= 7; ++rename) {
    SCOPED_TRACE("crash before rename " + std::to_string(rename));
    WriteFile(PathOf("a.txt"), "old a");
    WriteFile(PathOf("b.txt"), "old b");
    std::filesystem::remove(PathOf("c.txt"));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      VOQHostOutputSet set(Folder());
      StageAll(set);
      VOQFaultPoints::Arm("VOQHostOutputSet::Crash", 1, rename);
      set.Commit();
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL, rename < 7);
    if (rename < 7) {
      EXPECT_EQ(VOQHostOutputSet::Recover(Folder()), 1);
    }
    if (rename == 1) {
      ExpectPreviousSet();
    } else {
      EXPECT_THAT(Names(), ElementsAre("a.txt", "b.txt", "c.txt", "notes"));
      EXPECT_EQ(ReadFile(PathOf("a.txt")) + ReadFile(PathOf("b.txt")) + ReadFile(PathOf("c.txt")), "new anew bnew c");
    }
  }
}

// A live set's staging folder is its own: recovering the folder leaves it alone.
TEST_F(HostOutputSetTest, TheRecoveryLeavesTheStagingFolderOfALiveSet) {
  VOQHostOutputSet set(Folder());
  StageAll(set);
  EXPECT_EQ(VOQHostOutputSet::Recover(Folder()), 0);
  set.Commit();
  EXPECT_THAT(Names(), ElementsAre("a.txt", "b.txt", "c.txt", "notes"));
}

TEST_F(HostOutputSetTest, SomethingOtherThanAFileInTheWayRefusesTheWholeSet) {
  std::filesystem::create_directory(PathOf("c.txt"));
  WriteFile(PathOf("c.txt/inside"), "kept");
  {
    VOQHostOutputSet set(Folder());
    StageAll(set);
    try {
      set.Commit();
      ADD_FAILURE() << "committed";
    } catch (const VOQHostError& e) {
      EXPECT_THAT(e.what(), HasSubstr(PathOf("c.txt")));
      EXPECT_THAT(e.what(), HasSubstr("other than a file"));
    }
  }
  EXPECT_THAT(Names(), ElementsAre("a.txt", "b.txt", "c.txt", "notes"));
  EXPECT_EQ(ReadFile(PathOf("a.txt")), "old a") << "refused before any move";
  EXPECT_EQ(ReadFile(PathOf("c.txt/inside")), "kept") << "a folder in the way is never moved";
}

TEST_F(HostOutputSetTest, RefusesBadNamesUnwrittenFilesAndMissingFolders) {
  EXPECT_THROW(VOQHostOutputSet(PathOf("missing")), VOQHostError);
  VOQHostOutputSet set(Folder());
  for (const char* bad : {"", ".", "..", "sub/a.txt"}) EXPECT_THROW(set.Stage(bad), VOQHostError) << bad;
  set.Stage("a.txt");
  EXPECT_THROW(set.Stage("a.txt"), VOQHostError) << "twice";
  try {
    set.Commit();
    ADD_FAILURE() << "committed a file that was never written";
  } catch (const VOQHostError& e) {
    EXPECT_THAT(e.what(), HasSubstr("never written"));
  }
  EXPECT_EQ(ReadFile(PathOf("a.txt")), "old a");
}

}  // namespace
