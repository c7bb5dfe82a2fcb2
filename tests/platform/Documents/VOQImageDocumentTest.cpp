// Documents of image files as the store names them (attributes, stream types), their copies
// into files the caller made, and the universal links that lose a document when it goes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "VOQFaultPoints.h"
#include "VOQILinkableObject.h"
#include "VOQOmbUniversalLink.h"
#include "VOQOmbUniversalLinkFactory.h"
#include "VOQPLMDmtDocument.h"
#include "VOQStreamDescriptorServices.h"

namespace {

namespace fs = std::filesystem;

// Reads in binary up to the end of the file, so zero bytes stay in the result. A file that cannot
// be opened gives an empty string.
std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class VOQImageDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's folder.
    // Tests in one process run in turn and can reuse the name because TearDown removes the folder.
    directory_ = fs::path(testing::TempDir()) / ("voq-image-document-" + std::to_string(::getpid()));
    fs::create_directories(directory_);
  }
  void TearDown() override {
    VOQFaultPoints::DisarmAll();
    fs::remove_all(directory_);
  }
  // The temporary stream is closed at the end of its statement, so the bytes are on disk before
  // the document is created. The caller owns the returned reference and must attach it to a handle
  // or release it.
  VOQPLMDmtDocument* Make(const std::string& name, const std::string& bytes) {
    const std::string path = (directory_ / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return VOQPLMDmtDocument::Create(path.c_str(), true);
  }
  // Two attributes are asked for, but a document whose type is unknown yields one value, with no
  // empty entry in place of the type.
  static VOQListValVOQUnicodeString Attributes(VOQIPLMDmtDocument* document) {
    VOQListValVOQUnicodeString values;
    EXPECT_EQ(document->GetAttributes({"PLM_ExternalID", "V_PrimaryMimetype"}, values), S_OK);
    return values;
  }
  fs::path directory_;
};

TEST_F(VOQImageDocumentTest, AFileDocumentIsNamedAfterItsFileAndTheTypeOfItsExtension) {
  struct Case {
    const char* file;
    VOQListValVOQUnicodeString values;
  };
  // Just the last extension is cut off, so "scan.2024.JPEG" keeps "scan.2024", and its case does
  // not matter for the type.
  const Case cases[] = {
      {"ortho.png", {"ortho", "image/png"}},
      {"scan.2024.JPEG", {"scan.2024", "image/jpeg"}},
      {"dem.tiff", {"dem", "image/tiff"}},
      {"plan.bmp", {"plan", "image/bmp"}},
      {"notes.txt", {"notes"}},  // a type the store does not know
      {"README", {"README"}},
  };
  for (const Case& c : cases) {
    VOQIPLMDmtDocument_var document;
    document.Attach(Make(c.file, "x"));
    EXPECT_EQ(Attributes(document), c.values) << c.file;
  }
  // The way back from type to extension does not restore the original spelling: "dem.tiff" has
  // type image/tiff, which gives "tif".
  VOQUnicodeString extension;
  for (const auto& [type, expected] : {std::pair{"image/png", "png"}, {"IMAGE/JPEG", "jpg"}, {"image/tiff", "tif"},
                                       {"image/bmp", "bmp"}}) {
    ASSERT_EQ(VOQStreamDescriptorServices::GetFileExtension(type, extension), S_OK) << type;
    EXPECT_EQ(extension, expected);
  }
  EXPECT_EQ(VOQStreamDescriptorServices::GetFileExtension("image/x-unknown", extension), E_FAIL);
}

TEST_F(VOQImageDocumentTest, ADocumentWritesItsFileIntoAnExistingRegularFileOnly) {
  VOQIPLMDmtDocument_var document;
  // The length is passed because the bytes contain a zero; without it the string would end after
  // the first four.
  document.Attach(Make("a.png", std::string("\x89PNG\0\x01\x02", 7)));
  const std::string target = (directory_ / "copy.png").string();
  std::ofstream(target) << "longer text to be replaced entirely";
  ASSERT_EQ(document->WriteFile(target.c_str()), S_OK);
  EXPECT_EQ(Contents(target), std::string("\x89PNG\0\x01\x02", 7));

  EXPECT_EQ(document->WriteFile((directory_ / "missing.png").string().c_str()), E_FAIL) << "not made by the caller";
  EXPECT_FALSE(fs::exists(directory_ / "missing.png"));
  EXPECT_EQ(document->WriteFile(directory_.string().c_str()), E_FAIL) << "a folder";
  // The link points to a regular file that was written successfully above, so the refusal is due
  // to the link itself.
  const fs::path link = directory_ / "link.png";
  fs::create_symlink(target, link);
  EXPECT_EQ(document->WriteFile(link.string().c_str()), E_FAIL) << "a link is not followed";
  {
    // The guard's block repeats the call that succeeded before, so the armed fault is the one
    // difference.
    VOQFaultGuard fault("VOQIPLMDmtDocument::WriteFile");
    EXPECT_EQ(document->WriteFile(target.c_str()), E_FAIL);
  }
}

TEST_F(VOQImageDocumentTest, AUniversalLinkFindsItsDocumentWhileItLives) {
  // Kept as a plain pointer so that the test decides when the creating reference is given up.
  VOQPLMDmtDocument* document = Make("a.png", "x");
  VOQBaseUnknown_var link;
  VOQILinkableObject_var linkable = static_cast<VOQBaseUnknown*>(document);
  ASSERT_TRUE(linkable);
  EXPECT_EQ(linkable->GetLinkableDocument(), document);
  ASSERT_EQ(VOQOmbUniversalLinkFactory::Create(linkable, link), S_OK) << "through any of its interfaces";
  const auto* universal = dynamic_cast<const VOQOmbUniversalLink*>(link.get());
  ASSERT_TRUE(universal);
  VOQBaseUnknown_var found;
  EXPECT_EQ(universal->GetElement(found), S_OK);
  EXPECT_EQ(found.get(), document);
  // Both handles hold a reference to the document. They are emptied before Release, or the
  // document would live on and the link would still resolve.
  found = nullptr;
  linkable = nullptr;
  document->Release();
  EXPECT_FALSE(universal->IsResolved());
  EXPECT_EQ(universal->GetElement(found), E_FAIL);

  VOQBaseUnknown_var none;
  EXPECT_EQ(VOQOmbUniversalLinkFactory::Create(nullptr, none), E_FAIL);
  EXPECT_EQ(VOQOmbUniversalLinkFactory::Create(link, none), E_FAIL) << "only documents";
}

}  // namespace
