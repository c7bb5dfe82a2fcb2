// The cloud-import feature behind the geolocated-import feature: its values, the local
// copies of its files, the names that go with them, and its temporary files.
#include <gtest/gtest.h>

#include <filesystem>

#include "VOQCivilFeatureServices.h"
#include "VOQDocument.h"
#include "VOQICldImport.h"
#include "VOQSysTemporaryDirectory.h"
#include "VOQTerrainFileFixture.h"

namespace {

// Each test gets a new document holding one feature. The tests reach that feature only through the
// interface variable import_, which is also what they check.
class ImportFeature : public VOQTerrainFileFixture {
 protected:
  void SetUp() override {
    VOQTerrainFileFixture::SetUp();
    document_ = VOQDocument::Create();
    VOQISpecObject_var feature = VOQCivilFeatureServices::InstanciateFeature(
        document_->GetFeatContainer(), "TrnGeolocatedImport", "VeltrixPhase2.feat");
    import_ = feature;
    ASSERT_TRUE(import_);
  }
  void TearDown() override {
    // The reference to the feature is dropped first, while the document that contains it is still
    // held.
    import_ = nullptr;
    document_->Release();
    VOQTerrainFileFixture::TearDown();
  }
  VOQDocument* document_ = nullptr;
  VOQICldImport_var import_;
};

TEST_F(ImportFeature, StartsWithTheDefaultsAndKeepsWhatIsSet) {
  // The format starts as "?" and the numbers as 0, so the expected values can only come from the
  // getters.
  VOQUnicodeString format("?"), unit;
  double sampling = 0.0, scale = 0.0;
  import_->GetFormat(format);
  import_->GetImportParameters(sampling, scale, unit);
  EXPECT_EQ(format, "");
  EXPECT_EQ(sampling, 100.0);
  EXPECT_EQ(scale, 1.0);
  EXPECT_EQ(unit, "M");

  import_->SetFormat("SRTM");
  import_->SetImportParameters(25.0, 2.0, "FT");
  // A name without a value is refused. The two setters take their lists in opposite orders: engine
  // options as names then values, reader options as values then names.
  EXPECT_EQ(import_->SetEngineOptions({"Sampling"}, {}), E_INVALIDARG);
  EXPECT_EQ(import_->SetReaderOptions({0.1}, {"ZScale"}), S_OK);
  // A second variable on the same interface reads the values back, so they belong to the feature
  // and not to the variable that set them.
  VOQICldImport_var again = import_;
  again->GetFormat(format);
  again->GetImportParameters(sampling, scale, unit);
  VOQRawColldouble values;
  VOQListValVOQUnicodeString names;
  again->GetReaderOptions(values, names);
  EXPECT_EQ(format, "SRTM");
  EXPECT_EQ(sampling, 25.0);
  EXPECT_EQ(unit, "FT");
  EXPECT_EQ(names, VOQListValVOQUnicodeString{"ZScale"});
}

TEST_F(ImportFeature, FilesReadFromACopyGetOneInTheTemporaryDirectoryUnderTheirName) {
  const std::string vaulted = WriteTile("N45E006.hgt", 3, [](int, int) { return 1; });
  const std::string local = WriteText("p.xyz", "1 2 3\n");
  // The last argument decides how the file is read: true through a copy, false in place.
  ASSERT_EQ(import_->AddFile(vaulted.c_str(), "N45E006.hgt", true), S_OK);
  ASSERT_EQ(import_->AddFile(local.c_str(), "", false), S_OK);
  // This name follows a file without one, so the three paths listed below come with a single name.
  ASSERT_EQ(import_->AddFile(local.c_str(), "named after an unnamed one", false), S_OK);
  EXPECT_EQ(import_->AddFile("", "nothing", false), E_INVALIDARG);

  VOQListValVOQUnicodeString paths, names;
  import_->GetFileList(true, paths, names);
  ASSERT_EQ(paths.Size(), 3);
  const std::string copy = paths[1].str();
  EXPECT_TRUE(VOQSysTemporaryDirectory::IsMadeHere(copy, VOQCldImportCopyOwner));
  EXPECT_EQ(std::filesystem::path(copy).filename(), "N45E006.hgt");
  EXPECT_EQ(paths[2], local.c_str()) << "read in place";
  EXPECT_EQ(names, VOQListValVOQUnicodeString{"N45E006.hgt"}) << "the names stop at the first file without one";

  import_->GetFileList(true, paths, names);
  EXPECT_EQ(paths[1], copy.c_str()) << "the copy is made once while it exists";

  VOQListValVOQUnicodeString temporaries, temporaryNames, sources;
  // No such file is written here: the path is only noted, and its listed name is the last part of
  // the path.
  import_->AddTemporaryFile("/elsewhere/made-by-a-command.tif");
  import_->GetFileList(false, temporaries, temporaryNames);
  EXPECT_EQ(temporaries, (VOQListValVOQUnicodeString{copy.c_str(), "/elsewhere/made-by-a-command.tif"}));
  EXPECT_EQ(temporaryNames, (VOQListValVOQUnicodeString{"N45E006.hgt", "made-by-a-command.tif"}));
  // The sources stay the paths given to AddFile, even for the file that is read from a copy.
  import_->GetSourcePaths(sources);
  EXPECT_EQ(sources, (VOQListValVOQUnicodeString{vaulted.c_str(), local.c_str(), local.c_str()}));

  // A copy deleted after a build is made again when the files are read next.
  ASSERT_TRUE(VOQSysTemporaryDirectory::Remove(copy));
  // With the copy gone, one of the two entries is left, and listing the temporary files does not
  // make the copy again.
  import_->GetFileList(false, temporaries, temporaryNames);
  EXPECT_EQ(temporaries.Size(), 1);
  import_->GetFileList(true, paths, names);
  EXPECT_NE(paths[1], copy.c_str());
  EXPECT_TRUE(std::filesystem::exists(paths[1].str()));

  const std::string second = paths[1].str();
  import_->RemoveFiles();
  EXPECT_FALSE(std::filesystem::exists(second)) << "removing the files deletes their copies";
  EXPECT_TRUE(std::filesystem::exists(vaulted));
  import_->GetFileList(true, paths, names);
  EXPECT_EQ(paths.Size(), 0);
}

TEST_F(ImportFeature, AFileThatCannotBeCopiedIsReadWhereItsDocumentNamesIt) {
  const std::string missing = PathOf("missing.tif");
  // Nothing can be copied, so the file list falls back to the given path and the temporary list
  // stays empty.
  import_->AddFile(missing.c_str(), "missing.tif", true);
  VOQListValVOQUnicodeString paths, names;
  import_->GetFileList(true, paths, names);
  EXPECT_EQ(paths, VOQListValVOQUnicodeString{missing.c_str()});
  import_->GetFileList(false, paths, names);
  EXPECT_EQ(paths.Size(), 0);
}

}  // namespace
