// Documents of one file and their file objects: local files, and vaulted ones copied into
// the process's temporary directory and deleted again when their local path is released.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "VOQFaultPoints.h"
#include "VOQPLMDmtDocument.h"
#include "VOQSysTemporaryDirectory.h"

namespace {

namespace fs = std::filesystem;

// Gives every test a small file on disk and a way to the file object of a document made from it.
// The flag passed to Create decides how that file is treated: true reads it in place, false treats
// it as vaulted and copies it on demand.
class DmtDocument : public ::testing::Test {
 protected:
  // Each test has its own folder: the runner starts the tests of this fixture side by side,
  // and one test's teardown must not delete the file another is reading.
  void SetUp() override {
    folder_ = fs::path(testing::TempDir()) /
              ("voq-dmt-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) +
               "-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    path_ = (folder_ / "voq-dmt-N45E006.hgt").string();
    std::ofstream(path_) << "tile";
  }
  void TearDown() override {
    VOQFaultPoints::DisarmAll();
    fs::remove_all(folder_);
  }
  // The empty name asks for the document's own file. GetFile hands over a reference, which Attach
  // adopts without adding another, so the handle's end releases it. If the call fails the pointer
  // stays null and the handle is empty.
  VOQIPLMDmtFile_var FileOf(VOQIPLMDmtDocument* document) {
    VOQIPLMDmtFile* file = nullptr;
    EXPECT_EQ(document->GetFile(file, ""), S_OK);
    VOQIPLMDmtFile_var held;
    held.Attach(file);
    return held;
  }
  fs::path folder_;
  std::string path_;
};

TEST_F(DmtDocument, ALocalFileIsReadInPlace) {
  VOQIPLMDmtDocument_var document;
  document.Attach(VOQPLMDmtDocument::Create(path_.c_str(), true));
  VOQUnicodeString name;
  ASSERT_EQ(document->GetFileName(name), S_OK);
  EXPECT_EQ(name, "voq-dmt-N45E006.hgt");
  VOQIPLMDmtFile_var file = FileOf(document);
  ASSERT_TRUE(file);
  VOQUnicodeString local;
  EXPECT_EQ(file->GetLocalPath(local), S_OK);
  EXPECT_EQ(local, path_.c_str());
  // S_FALSE is a success code, so a FAILED check would not notice it: the path names the original
  // file and there is no copy to release.
  EXPECT_EQ(file->ReleaseLocalPath(local), S_FALSE);
  EXPECT_TRUE(fs::exists(path_)) << "a document's own file is never deleted";
}

TEST_F(DmtDocument, AVaultedFileIsCopiedWhenMadeLocalAndTheCopyGoesOnRelease) {
  VOQIPLMDmtDocument_var document;
  document.Attach(VOQPLMDmtDocument::Create(path_.c_str(), false));
  VOQIPLMDmtFile_var file = FileOf(document);
  // Starts with a visible value, so the empty string below proves that GetLocalPath cleared it.
  VOQUnicodeString local("?");
  EXPECT_EQ(file->GetLocalPath(local), S_FALSE);
  EXPECT_EQ(local, "");
  // The same call with 0 succeeds next, so the refusal comes from the second argument and leaves
  // the file object usable.
  EXPECT_EQ(file->MakeLocal(local, 1), E_FAIL);
  ASSERT_EQ(file->MakeLocal(local, 0), S_OK);
  EXPECT_NE(local, path_.c_str());
  EXPECT_EQ(fs::path(local.str()).filename(), "voq-dmt-N45E006.hgt");
  EXPECT_TRUE(VOQSysTemporaryDirectory::IsMadeHere(local.str()));
  VOQUnicodeString again;
  EXPECT_EQ(file->GetLocalPath(again), S_OK);
  EXPECT_EQ(again, local) << "one copy while it is kept";
  // The original's path is not that of the copy, so nothing is released and the copy is still
  // there for the next call.
  EXPECT_EQ(file->ReleaseLocalPath(path_.c_str()), S_FALSE);
  EXPECT_EQ(file->ReleaseLocalPath(local), S_OK);
  EXPECT_FALSE(fs::exists(local.str()));
  EXPECT_TRUE(fs::exists(path_));
}

TEST_F(DmtDocument, FailuresOnDemand) {
  VOQIPLMDmtDocument_var document;
  document.Attach(VOQPLMDmtDocument::Create(path_.c_str(), true));
  VOQIPLMDmtFile* file = nullptr;
  EXPECT_EQ(document->GetFile(file, "other.hgt"), E_FAIL);
  EXPECT_EQ(file, nullptr);
  {
    VOQFaultGuard failing("VOQIPLMDmtDocument::GetFile");
    EXPECT_EQ(document->GetFile(file, ""), E_FAIL);
    EXPECT_EQ(file, nullptr);
  }
  VOQFaultGuard failing("VOQIPLMDmtDocument::GetFileName");
  // Unlike GetLocalPath, which empties its output when there is no local path, a failing
  // GetFileName leaves the caller's string as it was.
  VOQUnicodeString name("kept");
  EXPECT_EQ(document->GetFileName(name), E_FAIL);
  EXPECT_EQ(name, "kept");
}

}  // namespace
