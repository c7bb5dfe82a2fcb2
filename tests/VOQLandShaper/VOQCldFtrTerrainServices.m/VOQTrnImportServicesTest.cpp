// The import services on terrain files written at test time: the SRTM tile rule, the SRTM
// format, the option conversion, basic importers and their box, the importers of an import
// feature, and the import box and CRS of a document's file.
#include "VOQTrnImportServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "VOQCivilFeatureServices.h"
#include "VOQCldGenServices.h"
#include "VOQDocument.h"
#include "VOQFaultPoints.h"
#include "VOQGeoFactoryProtected.h"
#include "VOQLandShaperExport.h"
#include "VOQPLMDmtDocument.h"
#include "VOQParmDictionary.h"
#include "VOQTerrainTestFiles.h"
#include "VOQTraceCapture.h"

namespace {

// One row of the file name table: the name, the status that must come back, the corner that must
// be written, and the reason, which is printed when the row fails. Rows with E_FAIL hold 0, 0
// because the outputs are compared after a failure too.
struct TileCase {
  const char* path;
  HRESULT status;
  double latitude, longitude;
  const char* why;
};

class SrtmTileRule : public ::testing::TestWithParam<TileCase> {};

// Both outputs start at 99, a value no row expects, so the zeros seen after a failure must have
// been written by the function itself.
TEST_P(SrtmTileRule, GivesTheCornerOrFailsWithZeros) {
  const TileCase& c = GetParam();
  double latitude = 99.0, longitude = 99.0;
  const VOQTraceCapture trace;
  EXPECT_EQ(VOQTrnImportServices::InterpreteSRTMFile(c.path, latitude, longitude), c.status) << c.why;
  EXPECT_EQ(latitude, c.latitude) << c.why;
  EXPECT_EQ(longitude, c.longitude) << c.why;
}

// The last dot normally ends the name, and 7 characters must remain: a letter, two digits, a
// letter, three digits. So s12w077.hgt becomes s12w077, then 12 and 77, both negated. In the last
// row the accented letter is two bytes but one character, which still makes 7. Its literal is
// split because E is a hex digit and would otherwise be read as part of the escape before it.
INSTANTIATE_TEST_SUITE_P(
    Names, SrtmTileRule,
    ::testing::Values(TileCase{"N45E006.hgt", S_OK, 45.0, 6.0, "the north-east quarter"},
                      TileCase{"s12w077.hgt", S_OK, -12.0, -77.0, "south and west negate, either case"},
                      TileCase{"N45E006", S_OK, 45.0, 6.0, "no extension"},
                      TileCase{"/data/v2.1/N00W180.hgt", S_OK, 0.0, -180.0, "only the file name is examined"},
                      TileCase{"N95E200.hgt", S_OK, 95.0, 200.0, "no range check"},
                      TileCase{"N4xE006.hgt", S_OK, 4.0, 6.0, "%d reads the digits it finds"},
                      TileCase{"N45E006.hgt.zip", E_FAIL, 0.0, 0.0, "cut at the last dot: 11 characters"},
                      TileCase{"X45E006.hgt", E_FAIL, 0.0, 0.0, "no latitude hemisphere"},
                      TileCase{"N45X006.hgt", E_FAIL, 0.0, 0.0, "no longitude hemisphere"},
                      TileCase{"Nx5E006.hgt", E_FAIL, 0.0, 0.0, "latitude digits that %d cannot read"},
                      TileCase{"N45E06.hgt", E_FAIL, 0.0, 0.0, "6 characters"},
                      TileCase{"N.5E006", E_FAIL, 0.0, 0.0, "a dot at index 1 keeps the name whole; its latitude is no number"},
                      TileCase{"N4\xC3\xA9"
                               "E006.hgt",
                               S_OK, 4.0, 6.0, "characters, not bytes, are counted"}));

// The first count is that of the whole path, 6 + 7 + 4 = 17 characters, the second that of the
// name left after the cut. LonValue appears as 006, so the trace carries the digits as text and
// not the number read from them.
TEST(SrtmTileRuleOutput, WritesThePathTheBaseNameAndItsPartsToTheDebugStream) {
  double latitude = 0.0, longitude = 0.0;
  const VOQTraceCapture trace;
  VOQTrnImportServices::InterpreteSRTMFile("tiles/N45E006.hgt", latitude, longitude);
  EXPECT_EQ(trace.Text(),
            "VOQTrnImportServices::InterpreteSRTMFile : tiles/N45E006.hgt ; NbChar = 17 \n"
            "VOQTrnImportServices::InterpreteSRTMFile : N45E006 ; NbChar = 7 \n"
            "  LatName = N\n  LatValue = 45\n  LonName = E\n  LonValue = 006\n");
}

// The comparison is case-sensitive, and the spelling it accepts is the one NameOfFormat returns
// for the SRTM factory class.
TEST(SrtmFormat, IsTheDisplayNameOfTheSrtmFactoryExactly) {
  EXPECT_TRUE(VOQTrnImportServices::IsFormatSRTM("SRTM"));
  EXPECT_FALSE(VOQTrnImportServices::IsFormatSRTM("srtm"));
  EXPECT_FALSE(VOQTrnImportServices::IsFormatSRTM("GeoTIFF"));
  EXPECT_EQ(VOQTrnImportServices::NameOfFormat("VOQCloudFactorySRTM"), "SRTM");
  EXPECT_EQ(VOQTrnImportServices::NameOfFormat("VOQCloudFactoryGeoTIFF"), "GeoTIFF");
}

TEST(OptionConversion, IsTheFormatsReverseFactorys) {
  VOQRawColldouble values;
  VOQListValVOQUnicodeString names;
  EXPECT_EQ(VOQTrnImportServices::ConvertOptionsInClassicalFormat("GeoTIFF", {"ZScale"}, {"0.5"}, values, names), S_OK);
  EXPECT_EQ(values, VOQRawColldouble{0.5});
  EXPECT_EQ(names, VOQListValVOQUnicodeString{"ZScale"});
  // A known option whose text is no number gives E_INVALIDARG, kept apart from the E_FAIL of a
  // format that has no factory.
  EXPECT_EQ(VOQTrnImportServices::ConvertOptionsInClassicalFormat("GeoTIFF", {"ZScale"}, {"half"}, values, names),
            E_INVALIDARG);
  EXPECT_EQ(VOQTrnImportServices::ConvertOptionsInClassicalFormat("ASCII", {}, {}, values, names), E_FAIL)
      << "no factory for the format";
}

// Gives the tests a live import feature in a fresh document, the geometry factory reached from it,
// and helpers that write small files with boxes easy to work out by hand.
class ImportServices : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(VOQIsPlatformInternalModule(), 1);
    document_ = VOQDocument::Create();
    feature_ = VOQCivilFeatureServices::InstanciateFeature(document_->GetFeatContainer(), "TrnGeolocatedImport",
                                                           "VeltrixPhase2.feat");
    ASSERT_TRUE(feature_);
    factory_.Attach(VOQCldGenServices::GetZEKFactory(feature_));
    ASSERT_TRUE(factory_);
  }
  // Armed fault points are cleared first, so none is left for the next test. The factory and the
  // feature handles are then emptied before the document whose container holds the feature is
  // released.
  void TearDown() override {
    VOQFaultPoints::DisarmAll();
    factory_ = nullptr;
    feature_ = nullptr;
    document_->Release();
  }
  // 2 x 2 pixels of 10 m from (1000, 2000) in EPSG:32632, heights 1 to 4 m.
  std::string Raster(const std::string& name = "r.tif") {
    // The boxes expected from this raster run through pixel centres, not pixel edges: x from 1005
    // to 1015 and y from 1985 to 1995, whereas the edges would give 1000 to 1020 and 1980 to 2000.
    return files_.WriteGeoTiff(name, 2, 2, "EPSG:32632", {1000, 10, 0, 2000, 0, -10}, {1, 2, 3, 4});
  }
  std::string Tile(const std::string& name) {
    // The height is row plus column on a grid of 1201 by 1201, so heights run from 0 to 1200 +
    // 1200 = 2400. The expected boxes below are multiples of that.
    return files_.WriteTile(name, 1201, [](int r, int c) { return r + c; });
  }
  // Runs GetBox on one file with its four option lists empty and returns the box. With local false
  // the document stands for a vaulted file, which has to be copied before it can be read.
  VOQMathBox Box(const std::string& path, bool local, const char* format, double scale, const VOQIZvrUnit_var& unit,
                 const char* crs, VOQUnicodeString* fileCrs = nullptr) {
    VOQIPLMDmtDocument_var document;
    document.Attach(VOQPLMDmtDocument::Create(path.c_str(), local));
    // The box starts non-empty, so a test that finds it empty knows that GetBox emptied it.
    VOQMathBox box(0, 1, 0, 1, 0, 1);
    VOQUnicodeString found("unchanged");
    const VOQTraceCapture trace;
    VOQTrnImportServices::GetBox(feature_, document, format, scale, unit, {}, {}, {}, {}, crs, box, found);
    trace_ = trace.Text();
    if (fileCrs) *fileCrs = found;
    return box;
  }
  // Model units are a thousandth of this one: 1005 m in a file comes out as 1005000 in the box.
  static VOQIZvrUnit_var Metre() { return VOQParmDictionary::FindUnit("M"); }

  VOQTerrainTestFiles files_;
  VOQDocument* document_ = nullptr;
  VOQISpecObject_var feature_;
  VOQGeoFactoryProtected_var factory_;
  std::string trace_;  // the debug stream's lines of the last Box
};

TEST_F(ImportServices, ABasicImporterHasItsReaderInItsModeWithItsOptions) {
  const std::string tile = Tile("N45E006.hgt");
  // The importer is handed over to the caller, so a unique_ptr deletes it.
  std::unique_ptr<VOQCldImporter> importer(VOQTrnImportServices::GetBasicImporter("SRTM", tile.c_str(), {2.0}, {"ZScale"}));
  ASSERT_TRUE(importer);
  ASSERT_TRUE(importer->GetReader());
  VOQMathBox box;
  VOQUnicodeString crs("kept");
  VOQTrnImportServices::GetBasicImportBox("SRTM", tile.c_str(), {2.0}, {"ZScale"}, box, crs);
  // The tile's heights of 0 to 2400 are doubled by ZScale. X and Y stay at 0 to 1 degree: this
  // service does not add the corner, while GetBox does.
  EXPECT_EQ(box, VOQMathBox(0.0, 1.0, 0.0, 1.0, 0.0, 4800.0)) << "relative to the tile's corner, heights scaled";
  EXPECT_EQ(crs, "kept");

  // Options are optional; a missing file gives an importer without reader and no box.
  std::unique_ptr<VOQCldImporter> plain(VOQTrnImportServices::GetBasicImporter("GeoTIFF", Raster().c_str(), {}, {}));
  ASSERT_TRUE(plain && plain->GetReader());
  // The importer exists even when its file does not, so a caller has to test the reader separately
  // from the importer.
  std::unique_ptr<VOQCldImporter> none(
      VOQTrnImportServices::GetBasicImporter("GeoTIFF", files_.PathOf("missing.tif").c_str(), {}, {}));
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->GetReader());
  // The box still holds the SRTM result here, so an empty one afterwards shows that the call reset
  // it.
  VOQTrnImportServices::GetBasicImportBox("GeoTIFF", files_.PathOf("missing.tif").c_str(), {}, {}, box, crs);
  EXPECT_TRUE(box.IsEmpty());
  // An unreadable file: the reader's VOQError is caught, the box stays empty.
  VOQTrnImportServices::GetBasicImportBox("GeoTIFF", files_.WriteText("bad.tif", "no").c_str(), {}, {}, box, crs);
  EXPECT_TRUE(box.IsEmpty());
}

TEST_F(ImportServices, TheImportersOfAnImportFeatureFollowItsFiles) {
  VOQICldImport_var import = feature_;
  import->SetFormat("SRTM");
  import->SetImportParameters(25.0, 1.0, "M");
  import->SetReaderOptions({3.0}, {"ZScale"});
  import->AddFile(Tile("N45E006.hgt").c_str(), "first", true);
  import->AddFile(files_.PathOf("missing.hgt").c_str(), "", false);

  VOQListPtrVOQCldImporter importers;
  // The list of paths already holds an entry, so two files make 1 + 2 = 3. The second file has an
  // empty name and adds nothing to the names, so positions in the two lists do not correspond.
  VOQListValVOQUnicodeString paths{"before"}, names;
  VOQTrnImportServices::GetListImporter(import, importers, paths, names);
  ASSERT_EQ(importers.Size(), 2) << "an importer per file, also without reader";
  EXPECT_EQ(paths.Size(), 3) << "appended";
  EXPECT_EQ(names, VOQListValVOQUnicodeString{"first"});
  // These lists count from 1, so this is the importer of the second file, the missing one.
  EXPECT_FALSE(importers[2]->GetReader());
  VOQMathBox box;
  importers[1]->GetReader()->GetBoundingBox(box);
  // The option's factor of 3 applied to the highest point, 2400, gives 7200.
  EXPECT_EQ(box, VOQMathBox(0.0, 1.0, 0.0, 1.0, 0.0, 7200.0)) << "the feature's mode, options and sampling";
  for (VOQCldImporter* importer : importers) delete importer;

  // The pointers left in the list were deleted just above. They are dropped before the list is
  // used again, which also lets the size checks below start from 0.
  importers.RemoveAll();
  import->RemoveFiles();
  VOQTrnImportServices::GetListImporter(import, importers, paths, names);
  EXPECT_EQ(importers.Size(), 0);
  VOQTrnImportServices::GetListImporter(nullptr, importers, paths, names);
  EXPECT_EQ(importers.Size(), 0) << "the null handle's error is caught";
}

TEST_F(ImportServices, TheBoxOfARasterComesFromItsHeaderInModelUnits) {
  VOQUnicodeString fileCrs;
  const VOQMathBox box = Box(Raster(), true, "GeoTIFF", 1.0, Metre(), "EPSG:32632", &fileCrs);
  EXPECT_EQ(box, VOQMathBox(1005000.0, 1015000.0, 1985000.0, 1995000.0, 1000.0, 4000.0));
  EXPECT_EQ(fileCrs, "EPSG:32632") << "the CRS found in the file";
  EXPECT_NE(trace_.find("- FilePath : "), std::string::npos);

  EXPECT_EQ(Box(Raster(), true, "GeoTIFF", 1.0, nullptr, "EPSG:32632"), VOQMathBox(1005, 1015, 1985, 1995, 1, 4))
      << "no unit and scale 1: as the engine gives it";
  // X and Y are then degrees, which a length unit must not touch; the heights of 1 to 4 m still
  // become 1000 to 4000.
  EXPECT_EQ(Box(Raster(), true, "GeoTIFF", 1.0, Metre(), "EPSG:4326"), VOQMathBox(1005, 1015, 1985, 1995, 1000, 4000))
      << "a geographic CRS: only heights are scaled";
  // Multiplying by -2 turns 1005 and 1015 into -2010 and -2030, so the two ends trade places and
  // the lower bound must be taken again after scaling.
  EXPECT_EQ(Box(Raster(), true, "GeoTIFF", -2.0, nullptr, "EPSG:32632"), VOQMathBox(-2030, -2010, -3990, -3970, -8, -2))
      << "a negative scale mirrors the box";
}

TEST_F(ImportServices, WithoutHeaderTheBoxComesFromATrialInsertionThatLeavesNothing) {
  const int before = factory_->GetNbGeometries();
  // A text file of two points has no header to read, so the bounds come from the points
  // themselves: x from 1 to 4 m becomes 1000 to 4000.
  EXPECT_EQ(Box(files_.WriteText("p.xyz", "1 2 3\n4 6 8\n"), true, "XYZ", 1.0, Metre(), "EPSG:32632"),
            VOQMathBox(1000, 4000, 2000, 6000, 3000, 8000));
  EXPECT_EQ(factory_->GetNbGeometries(), before) << "the trial body is removed";

  // With the header read made to fail, the same raster goes the way of the point file. It must end
  // at the same box as the header gave with no unit.
  VOQFaultGuard noHeader("VOQCldImportKVEXEngine::GetDocumentHeaderInfo");
  VOQUnicodeString fileCrs;
  EXPECT_EQ(Box(Raster(), true, "GeoTIFF", 1.0, nullptr, "EPSG:32632", &fileCrs), VOQMathBox(1005, 1015, 1985, 1995, 1, 4));
  EXPECT_EQ(fileCrs, "EPSG:32632") << "the insertion's header gives the CRS too";
}

TEST_F(ImportServices, AnSrtmTileIsShiftedToItsCornerAndItsLocalCopyReleased) {
  const std::string tile = Tile("N45E006.hgt");
  const VOQMathBox box = Box(tile, false, "SRTM", 1.0, Metre(), "EPSG:4326");
  // Longitude is X and latitude is Y, so the tile's 0 to 1 is moved by 6 and by 45. The CRS is
  // geographic, so the unit scales the heights alone: 2400 m gives 2400000.
  EXPECT_EQ(box, VOQMathBox(6.0, 7.0, 45.0, 46.0, 0.0, 2400000.0));
  EXPECT_NE(trace_.find("- FileName : N45E006.hgt\n"), std::string::npos);
  const std::size_t at = trace_.find("- FilePath : ");
  ASSERT_NE(at, std::string::npos);
  // The local copy's path is known from the trace alone. It starts 13 characters on, the length of
  // the label searched for, and ends at the line break.
  const std::string copy = trace_.substr(at + 13, trace_.find('\n', at) - at - 13);
  EXPECT_NE(copy, tile) << "a vaulted file is made local";
  EXPECT_FALSE(std::filesystem::exists(copy)) << "and its local copy released";
  EXPECT_TRUE(std::filesystem::exists(tile));
}

TEST_F(ImportServices, AnEmptyBoxForWhatCannotGiveOne) {
  // This name has 4 characters, not the 7 of the tile rule, so no corner can be read from it
  // although the content is a proper tile.
  const std::string tile = Tile("Alps.hgt");
  EXPECT_TRUE(Box(tile, true, "SRTM", 1.0, Metre(), "EPSG:4326").IsEmpty()) << "the engine cannot place the tile";
  EXPECT_TRUE(Box(files_.WriteText("bad.tif", "no"), true, "GeoTIFF", 1.0, Metre(), "EPSG:32632").IsEmpty());
  VOQMathBox box(0, 1, 0, 1, 0, 1);
  VOQUnicodeString fileCrs;
  // Called directly because the helper creates a document for whatever path it gets.
  VOQTrnImportServices::GetBox(feature_, nullptr, "GeoTIFF", 1.0, Metre(), {}, {}, {}, {}, "EPSG:32632", box, fileCrs);
  EXPECT_TRUE(box.IsEmpty()) << "no document";
  VOQFaultGuard noFile("VOQIPLMDmtDocument::GetFile");
  EXPECT_TRUE(Box(Raster(), true, "GeoTIFF", 1.0, Metre(), "EPSG:32632").IsEmpty());
}

// A unit of no size, as a host could hand one.
class NoSizeUnit : public VOQIZvrUnit {
 public:
  VOQString GetName() const override { return "NOTHING"; }
  VOQUnicodeString GetSymbol() const override { return ""; }
  VOQString GetMagnitudeName() const override { return "LENGTH"; }
  // Gives 0 for whatever length comes in, so a scale of 1 combined with this unit still leaves
  // nothing to multiply by.
  double Convert(double) const override { return 0.0; }
  double AntiConvert(double value) const override { return value; }
};

// Mend: a scale or a unit of zero gives no box instead of one at the origin or at infinity.
TEST_F(ImportServices, AZeroScaleOrUnitGivesNoBox) {
  EXPECT_TRUE(Box(Raster(), true, "GeoTIFF", 0.0, Metre(), "EPSG:32632").IsEmpty());
  VOQIZvrUnit_var none;
  none.Attach(new NoSizeUnit);
  EXPECT_TRUE(Box(Raster(), true, "GeoTIFF", 1.0, none, "EPSG:32632").IsEmpty());
}

}  // namespace
