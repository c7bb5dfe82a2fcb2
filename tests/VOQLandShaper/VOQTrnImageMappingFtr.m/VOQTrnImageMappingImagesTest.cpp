// The images of an image mapping: documents of PNG files added, listed, removed and
// reordered, and the temporary copies of their files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "VOQAssertionCount.h"
#include "VOQComCmp.h"
#include "VOQFaultPoints.h"
#include "VOQISpecAttrAccess.h"
#include "VOQImageMappingParts.h"
#include "VOQLandShaperExport.h"
#include "VOQOsmExternalServices.h"
#include "VOQSysTemporaryDirectory.h"

namespace {

// Works on one image mapping and three PNG documents, and checks the list through Names() and
// Count() after each change. Images are addressed by a position that starts at 1, or by file name
// when reordering. The later tests turn to GetImageFilePath, which without extract only tells the
// path of a copy and with extract writes the copy to the temporary directory; TemporaryFiles()
// taken before and after shows what a failed call leaves behind. Loops over cases clear the
// assertion record in each pass, so the expected report counts are per case.
constexpr const char* kSource = "VOQTrnImageMappingFtr.m/src/VOQTrnImageMappingImpl";

int Reports() { return VOQAssertionCount(kSource); }

std::string Contents(const std::string& path) {
  // Binary mode keeps the bytes as they are, so comparing two images compares them byte for byte.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every path under the process's temporary directory, and every file beside it that a copy
// escaping it could have made (named after the identifiers "x" and "a/b", or an image file).
// Other files beside it are not counted: other programs write there while the tests run.
std::vector<std::string> TemporaryFiles() {
  std::vector<std::string> found;
  const std::filesystem::path directory = VOQSysTemporaryDirectory::GetPath();
  // The recursive walk yields folders as well as files, so an empty folder left behind by a failed
  // copy shows up too.
  for (const auto& e : std::filesystem::recursive_directory_iterator(directory)) found.push_back(e.path());
  for (const auto& e : std::filesystem::directory_iterator(directory.parent_path())) {
    const std::string name = e.path().filename().string();
    // An identifier such as "../x" would put a file whose name starts with "x" beside the
    // directory, and one that ends up empty could give a name starting with a dot.
    const bool escaped = name.starts_with("x") || name.starts_with("b") || name.starts_with(".") ||
                         name.ends_with(".png");
    if (e.is_regular_file() && escaped) found.push_back(e.path());
  }
  // Directory iterators promise no order; without sorting, two snapshots of the same files could
  // compare as different.
  std::sort(found.begin(), found.end());
  return found;
}

class VOQTrnImageMappingImagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(VOQIsPlatformInternalModule(), 1);
    mapping_ = parts_.AddMapping(parts_.AddPart("EPSG:32632", {500000000.0, 5000000000.0}));
    ASSERT_TRUE(mapping_);
    for (const char* name : {"a.png", "b.png", "c.png"}) documents_.push_back(parts_.AddDocument(name));
    VOQAssertionRecord::Clear();
  }
  void TearDown() override {
    // Emptied before the record is cleared, so that anything reported while the handle lets go
    // does not reach the next test.
    mapping_ = nullptr;
    VOQAssertionRecord::Clear();
  }

  void AddAll() {
    for (VOQPLMDmtDocument* d : documents_) ASSERT_EQ(mapping_->AddImage(VOQIPLMDmtDocument_var(d)), S_OK);
  }
  int Count() {
    // Starts at -1 so that a call that writes nothing is not taken for an empty list.
    int n = -1;
    mapping_->GetNbImages(n, false);
    return n;
  }
  // The file names of the documents the mapping lists, in order.
  std::string Names() {
    VOQListValVOQBaseUnknown_var documents;
    EXPECT_EQ(mapping_->GetImageDocuments(documents), S_OK);
    std::string names;
    for (const VOQBaseUnknown_var& d : documents) {
      VOQUnicodeString name;
      VOQIPLMDmtDocument_var(d)->GetFileName(name);
      // The space goes in front of each name but the first, so three images give "a.png b.png
      // c.png" and an empty list gives an empty string.
      names += (names.empty() ? "" : " ") + name.str();
    }
    return names;
  }

  VOQImageMappingParts parts_;
  VOQITrnImageMapping_var mapping_;
  // Counted from 0 while the mapping counts from 1: documents_[1] is b.png, the mapping's image 2.
  std::vector<VOQPLMDmtDocument*> documents_;
};

TEST_F(VOQTrnImageMappingImagesTest, ImagesAreAddedAsLinksToTheirDocumentsAndListedInOrder) {
  AddAll();
  EXPECT_EQ(Count(), 3);
  VOQListValVOQBaseUnknown_var listed;
  ASSERT_EQ(mapping_->GetImageDocuments(listed), S_OK);
  ASSERT_EQ(listed.Size(), 3);
  for (int k = 1; k <= 3; ++k) EXPECT_TRUE(VOQComCmp(listed[k], documents_[k - 1])) << k;

  // The image's file attribute is an external link in step with its document.
  VOQISpecAttrAccess_var own = VOQISpecObject_var(mapping_);
  VOQISpecAttrKey_var list;
  list.Attach(own->GetAttrKey("ImageInternal"));
  VOQISpecAttrAccess_var image = own->GetSpecObject(list, 2);
  VOQISpecAttrKey_var file;
  file.Attach(image->GetAttrKey("ImageFile"));
  int status = -1;
  EXPECT_EQ(VOQOsmExternalServices::SynchronizeStatus(status, image, file), S_OK);
  EXPECT_EQ(status, VOQOsmExternalServices::InSync);
  EXPECT_EQ(Reports(), 0);

  // A null document is refused with one report, and the three images already listed stay.
  EXPECT_EQ(mapping_->AddImage(nullptr), E_FAIL);
  EXPECT_EQ(Count(), 3);
  EXPECT_EQ(Reports(), 1);
}

TEST_F(VOQTrnImageMappingImagesTest, AnImageThatCannotBeLinkedIsNotListed) {
  // Each fault breaks a different step of adding an image, yet the outcome must be the same:
  // E_FAIL, one report and nothing listed. All passes share one mapping, so the count of 0 also
  // shows that a failed pass leaves no half-made image for the next.
  for (const char* fault : {"VOQOmbUniversalLinkFactory::Create", "VOQOsmExternalServices::Synchronize",
                            "VOQIContainer::Instanciate", "VOQCivilFtrAttrManager::AddSpecObjectInList"}) {
    VOQAssertionRecord::Clear();
    VOQFaultGuard guard(fault);
    EXPECT_EQ(mapping_->AddImage(VOQIPLMDmtDocument_var(documents_[0])), E_FAIL) << fault;
    EXPECT_EQ(Count(), 0) << fault;
    EXPECT_EQ(Reports(), 1) << fault;
  }
}

TEST_F(VOQTrnImageMappingImagesTest, RemovingAnImageThatIsNotThereIsRefused) {
  AddAll();
  struct Case {
    int index;
    HRESULT status;
    const char* left;
  };
  // The cases run in this order on one shrinking list. Removing 3 leaves a.png and b.png; removing
  // 1 then moves b.png up to position 1, so index 2, valid a step earlier, is now past the end.
  const Case cases[] = {
      {0, E_UNEXPECTED, "a.png b.png c.png"},
      {4, E_UNEXPECTED, "a.png b.png c.png"},  // N + 1
      {3, S_OK, "a.png b.png"},                // N
      {1, S_OK, "b.png"},
      {2, E_UNEXPECTED, "b.png"},
  };
  for (const Case& c : cases) {
    VOQAssertionRecord::Clear();
    EXPECT_EQ(mapping_->RemoveImage(c.index), c.status) << c.index;
    EXPECT_EQ(Names(), c.left) << c.index;
    EXPECT_EQ(Reports(), c.status == S_OK ? 0 : 1) << c.index;
  }
}

TEST_F(VOQTrnImageMappingImagesTest, AnImageWhoseDocumentIsGoneIsPassedOver) {
  AddAll();
  // Only the document goes. The image keeps its position, so Count() stays at 3 while Names()
  // gives two names, and c.png is still reached as image 3 rather than 2.
  parts_.DropDocument(documents_[1]);
  EXPECT_EQ(Count(), 3) << "the image stays";
  EXPECT_EQ(Names(), "a.png c.png");
  // Filled beforehand, so the check below proves that the call empties both strings and does not
  // merely leave them alone. The answer is still S_OK: an image without its document is not an
  // error here.
  VOQUnicodeString path = "x", name = "x";
  EXPECT_EQ(mapping_->GetImageFilePath(2, false, path, name, false), S_OK);
  EXPECT_TRUE(path.IsNull() && name.IsNull());
  EXPECT_EQ(mapping_->GetImageFilePath(3, false, path, name, false), S_OK);
  EXPECT_EQ(name, "c.png");
}

TEST_F(VOQTrnImageMappingImagesTest, ImagesTakeTheOrderOfTheirNamesOrStayWhenTheNamesAreNotTheirs) {
  AddAll();
  struct Case {
    VOQListValVOQUnicodeString names;
    HRESULT status;
    const char* order;
    int reports;
  };
  // Each case starts from the order the one before it left, so the rows cannot be rearranged
  // freely. The last accepted order is c, b, a, and the refused rows must all keep it. A list of
  // names that does not match the images answers S_OK and is only reported; the empty list alone
  // answers E_UNEXPECTED.
  const std::vector<Case> cases = {
      {{"c.png", "a.png", "b.png"}, S_OK, "c.png a.png b.png", 0},
      {{"b.png", "c.png", "a.png"}, S_OK, "b.png c.png a.png", 0},
      {{"a.png", "b.png", "c.png"}, S_OK, "a.png b.png c.png", 0},
      {{"c.png", "b.png", "a.png"}, S_OK, "c.png b.png a.png", 0},
      {{"a.png", "b.png"}, S_OK, "c.png b.png a.png", 1},             // too few names
      {{"a.png", "a.png", "b.png"}, S_OK, "c.png b.png a.png", 1},    // a name twice, one missing
      {{"a.png", "b.png", "x.png"}, S_OK, "c.png b.png a.png", 1},    // a name of no image
      {{}, E_UNEXPECTED, "c.png b.png a.png", 1},
  };
  for (const Case& c : cases) {
    VOQAssertionRecord::Clear();
    EXPECT_EQ(mapping_->ReorderImages(c.names), c.status) << c.order;
    EXPECT_EQ(Names(), c.order);
    EXPECT_EQ(Reports(), c.reports) << c.order;
  }
}

TEST_F(VOQTrnImageMappingImagesTest, ImagesOfOneNameKeepTheirOrderAmongThemselves) {
  VOQTerrainTestFiles elsewhere;
  // A different document whose file is also called a.png, written to another folder.
  VOQPLMDmtDocument* second = VOQPLMDmtDocument::Create(
      elsewhere.WriteImage("a.png", "PNG", 2, 2, 1, [](int, int, int) { return 7; }), true);
  ASSERT_EQ(mapping_->AddImage(VOQIPLMDmtDocument_var(documents_[0])), S_OK);
  ASSERT_EQ(mapping_->AddImage(VOQIPLMDmtDocument_var(documents_[1])), S_OK);
  ASSERT_EQ(mapping_->AddImage(VOQIPLMDmtDocument_var(second)), S_OK);
  // The list is already a, b, a. The first "a.png" must take documents_[0] and the last one the
  // second document; pairing both names with the first match would list one document twice and
  // lose the other.
  EXPECT_EQ(mapping_->ReorderImages({"a.png", "b.png", "a.png"}), S_OK);
  VOQListValVOQBaseUnknown_var listed;
  mapping_->GetImageDocuments(listed);
  ASSERT_EQ(listed.Size(), 3);
  // Compared as objects, since Names() gives the same text whichever a.png comes first.
  EXPECT_TRUE(VOQComCmp(listed[1], documents_[0]));
  EXPECT_TRUE(VOQComCmp(listed[2], documents_[1]));
  EXPECT_TRUE(VOQComCmp(listed[3], second));
  EXPECT_EQ(Reports(), 0);
  // The test releases the second document itself, so the handles it holds on the list and on the
  // mapping go first.
  listed.RemoveAll();
  mapping_ = nullptr;
  second->Release();
}

TEST_F(VOQTrnImageMappingImagesTest, AFilePathNamesTheCopyAfterTheDocumentAndOnlyAnExtractWritesIt) {
  AddAll();
  const std::string source = documents_[0]->GetPath().str();
  const std::string directory = VOQSysTemporaryDirectory::GetPath();
  VOQUnicodeString path, name;

  for (bool timeStamp : {false, true}) {
    ASSERT_EQ(mapping_->GetImageFilePath(1, false, path, name, timeStamp), S_OK);
    EXPECT_EQ(path, (directory + "/a.png").c_str()) << "no time stamp without extract";
    EXPECT_EQ(name, "a.png");
    EXPECT_FALSE(std::filesystem::exists(path.str())) << "nothing written";
  }

  // The copy's file name: "a.png", or with a time stamp "a_TMP_" and twelve digits before ".png".
  const auto namesTheCopy = [](const std::string& file, bool timeStamp) {
    if (!timeStamp) return file == "a.png";
    // 22 is 6 for "a_TMP_", 12 for the digits and 4 for ".png", so the digits are characters 6 to
    // 17. A name of another length leaves digits empty and fails the size check; this also keeps
    // substr away from names under 6 characters, where it would throw.
    const std::string digits = file.size() == 22 ? file.substr(6, 12) : "";
    return file.starts_with("a_TMP_") && file.ends_with(".png") && digits.size() == 12 &&
           std::all_of(digits.begin(), digits.end(), [](unsigned char d) { return std::isdigit(d); });
  };
  struct Case {
    bool timeStamp;
  };
  for (const Case& c : {Case{false}, Case{true}}) {
    std::vector<std::string> copies;
    // Both copies stay on disk until they have been compared, so the second cannot simply reuse a
    // path freed by the first. Without a time stamp both files are called a.png, and only their
    // folders tell them apart.
    for (int twice = 0; twice < 2; ++twice) {
      ASSERT_EQ(mapping_->GetImageFilePath(1, true, path, name, c.timeStamp), S_OK);
      EXPECT_EQ(name, "a.png");
      const std::filesystem::path copy = path.str();
      EXPECT_TRUE(namesTheCopy(copy.filename().string(), c.timeStamp)) << copy;
      EXPECT_EQ(copy.parent_path().parent_path(), directory) << "a folder of its own in the temporary directory";
      EXPECT_TRUE(VOQSysTemporaryDirectory::IsMadeHere(copy, "VOQTrnImageMapping"));
      EXPECT_EQ(Contents(copy), Contents(source));
      copies.push_back(copy);
    }
    EXPECT_NE(copies[0], copies[1]) << "two copies made at once never share a path";
    for (const std::string& copy : copies) EXPECT_TRUE(VOQSysTemporaryDirectory::Remove(copy));
  }
  EXPECT_EQ(Reports(), 0);
}

TEST_F(VOQTrnImageMappingImagesTest, ADocumentThatCannotNameACopyGivesEmptyPathsAndLeavesNothing) {
  AddAll();
  // Taken after the images are added, so it holds whatever the fixture itself has written.
  const std::vector<std::string> before = TemporaryFiles();
  struct Case {
    const char* why;
    const char* attribute;  // null: the fault point below
    std::string value;      // empty with remove: the attribute taken away
    bool remove;
    const char* fault;
  };
  // Three kinds of case: an attribute removed, an attribute given a bad value, or a fault point
  // set with the attributes intact. The string with a NUL states its length of 3, because a plain
  // literal would end at the NUL and become just "x".
  const std::vector<Case> cases = {
      {"no MIME type", "V_PrimaryMimetype", "", true, nullptr},
      {"a MIME type of no extension", "V_PrimaryMimetype", "image/x-unknown", false, nullptr},
      {"no identifier", "PLM_ExternalID", "", true, nullptr},
      {"climbs out", "PLM_ExternalID", "../x", false, nullptr},
      {"a folder", "PLM_ExternalID", "a/b", false, nullptr},
      {"a folder the other way", "PLM_ExternalID", "a\\b", false, nullptr},
      {"the parent", "PLM_ExternalID", "..", false, nullptr},
      {"the directory", "PLM_ExternalID", ".", false, nullptr},
      {"empty", "PLM_ExternalID", "", false, nullptr},
      {"a NUL inside", "PLM_ExternalID", std::string("x\0y", 3), false, nullptr},
      {"the document cannot write", nullptr, "", false, "VOQIPLMDmtDocument::WriteFile"},
      {"the attributes cannot be read", nullptr, "", false, "VOQIPLMDmtDocument::GetAttributes"},
  };
  for (const Case& c : cases) {
    VOQPLMDmtDocument* document = documents_[1];
    if (c.attribute && c.remove) document->RemoveAttribute(c.attribute);
    else if (c.attribute) document->SetAttribute(c.attribute, c.value);
    // Without extract nothing is written, so a writing failure cannot show.
    const bool writes = c.fault && std::string(c.fault) == "VOQIPLMDmtDocument::WriteFile";
    for (bool extract : {false, true}) {
      if (writes && !extract) continue;
      VOQAssertionRecord::Clear();
      // Old text in both strings, so the test sees them emptied on failure, even though the status
      // is S_OK.
      VOQUnicodeString path = "old", name = "old";
      HRESULT hr = S_OK;
      if (c.fault) {
        // The guard covers the call alone; the checks that follow run without the fault.
        VOQFaultGuard guard(c.fault);
        hr = mapping_->GetImageFilePath(2, extract, path, name, true);
      } else {
        hr = mapping_->GetImageFilePath(2, extract, path, name, true);
      }
      EXPECT_EQ(hr, S_OK) << c.why;
      EXPECT_TRUE(path.IsNull() && name.IsNull()) << c.why << ": " << path.str();
      // One report with or without extract: a document that cannot name a copy is noticed even
      // when only the path is asked for.
      EXPECT_EQ(Reports(), 1) << c.why << (extract ? " (extract)" : "");
    }
    // All cases use the same document, so both attributes are put back; otherwise the missing MIME
    // type of the first case would make the later ones fail for the wrong reason.
    document->SetAttribute("PLM_ExternalID", "b");
    document->SetAttribute("V_PrimaryMimetype", "image/png");
    EXPECT_EQ(TemporaryFiles(), before) << c.why;
  }
}

// With three images, 4 is one past the end and 0 one before the start. Both answer E_UNEXPECTED,
// unlike an existing image whose document is gone, which answers S_OK.
TEST_F(VOQTrnImageMappingImagesTest, AFilePathNeedsItsImage) {
  AddAll();
  VOQUnicodeString path, name;
  EXPECT_EQ(mapping_->GetImageFilePath(4, true, path, name, true), E_UNEXPECTED);
  EXPECT_EQ(mapping_->GetImageFilePath(0, true, path, name, true), E_UNEXPECTED);
  EXPECT_TRUE(path.IsNull() && name.IsNull());
}

}  // namespace
