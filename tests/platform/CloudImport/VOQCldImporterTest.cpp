// Importers, their reader factories and readers: format names, what each format takes,
// the readers' box, mode, sampling and unit, and the option conversion.
#include <gdal_priv.h>
#include <gtest/gtest.h>

#include <cmath>

#include "VOQCldImporter.h"
#include "VOQCloudReadNLSTool.h"
#include "VOQFaultPoints.h"
#include "VOQICloudReadReverseFileFactory.h"
#include "VOQTerrainFileFixture.h"
#include "VOQTerrainReadError.h"

namespace {

// The lookup works in both directions, from factory name to format and back. An unknown or null
// name gives an empty text and no error.
TEST(CloudReadNLSTool, NamesTheReaderFactories) {
  EXPECT_EQ(VOQCloudReadNLSTool::NameOfFormat("VOQCloudFactoryGeoTIFF"), "GeoTIFF");
  EXPECT_EQ(VOQCloudReadNLSTool::NameOfFormat("VOQCloudFactorySRTM"), "SRTM");
  EXPECT_EQ(VOQCloudReadNLSTool::NameOfFormat("VOQCloudFactoryXYZ"), "XYZ");
  EXPECT_EQ(VOQCloudReadNLSTool::NameOfFormat("VOQCloudFactorysrtm"), "") << "names are exact";
  EXPECT_EQ(VOQCloudReadNLSTool::NameOfFormat(nullptr), "");
  EXPECT_EQ(VOQCloudReadNLSTool::FactoryOfFormat("SRTM"), "VOQCloudFactorySRTM");
  EXPECT_EQ(VOQCloudReadNLSTool::FactoryOfFormat("srtm"), "");
}

// The flag says whether readers of this format can state a length unit.
struct FormatCase {
  const char* format;
  bool units;
};

class ReaderFactories : public ::testing::TestWithParam<FormatCase> {};

TEST_P(ReaderFactories, SayWhatTheirReadersTake) {
  VOQCldImporter importer(GetParam().format);
  VOQICloudReadFileFactory_var factory = importer.GetFactory();
  ASSERT_TRUE(factory);
  // The factory's own name must lead back to the format it was asked for, which ties the
  // importer's choice to the naming tool.
  EXPECT_EQ(VOQCloudReadNLSTool::NameOfFormat(factory->GetName()), GetParam().format);
  // Each flag starts as the opposite of what is expected, so a getter that succeeds without
  // writing its answer is noticed.
  bool options = false, sampling = false, units = !GetParam().units;
  EXPECT_EQ(factory->GetOptionsAvailability(options), S_OK);
  EXPECT_EQ(factory->GetSamplingAvailability(sampling), S_OK);
  EXPECT_EQ(factory->GetUnitAvailability(units), S_OK);
  EXPECT_TRUE(options);
  EXPECT_TRUE(sampling);
  EXPECT_EQ(units, GetParam().units) << "a text states no unit";
  EXPECT_TRUE(VOQICloudReadReverseFileFactory_var(factory)) << "every factory converts option texts";
}

INSTANTIATE_TEST_SUITE_P(Formats, ReaderFactories,
                         ::testing::Values(FormatCase{"GeoTIFF", true}, FormatCase{"SRTM", true},
                                           FormatCase{"XYZ", false}));

class Importer : public VOQTerrainFileFixture {};

TEST_F(Importer, AnUnknownFormatHasNoFactoryNorReader) {
  // The file is readable, so only the spelling of the format can be the reason that nothing is
  // made.
  const std::string path = WriteText("p.xyz", "1 2 3\n");
  VOQCldImporter importer("Xyz");
  EXPECT_FALSE(importer.GetFactory());
  EXPECT_FALSE(importer.CreateReader(path.c_str()));
  EXPECT_FALSE(importer.GetReader());
}

TEST_F(Importer, MakesReadersOnlyForReadableLocalFiles) {
  const std::string path = WriteText("p.xyz", "1 2 3\n");
  VOQCldImporter importer("XYZ");
  VOQICloudReadFile_var reader = importer.CreateReader(path.c_str());
  ASSERT_TRUE(reader);
  // The importer keeps the reader it made last and hands out that same object.
  EXPECT_EQ(importer.GetReader(), reader);
  EXPECT_EQ(reader->GetPath(), path.c_str());
  // The failed call also drops the reader kept from the successful one, so GetReader cannot return
  // a reader for an earlier path.
  EXPECT_FALSE(importer.CreateReader(PathOf("missing.xyz").c_str()));
  EXPECT_FALSE(importer.GetReader()) << "a failed creation keeps no reader";
  // GDAL itself would take a /vsicurl/ path and fetch it over HTTP, so the importer has to refuse
  // it before a reader is made.
  EXPECT_FALSE(importer.CreateReader("/vsicurl/http://example.com/p.xyz")) << "never the network";
  VOQFaultGuard failing("VOQCldImporter::CreateReader");
  // The injected fault ends in an empty result and not in an exception.
  EXPECT_FALSE(importer.CreateReader(path.c_str()));
}

TEST_F(Importer, AnSrtmReaderReadsInTheTilesFrameOrOnTheGlobe) {
  // The file name gives the south-west corner, 12 degrees south and 77 west, hence x from -77 and
  // y from -12. The highest sample is 1200 + 1200 = 2400.
  const std::string tile = WriteTile("S12W077.hgt", 1201, [](int r, int c) { return r + c; });
  VOQCldImporter importer("SRTM");
  VOQICloudReadFile_var reader = importer.CreateReader(tile.c_str());
  ASSERT_TRUE(reader);
  ASSERT_TRUE(reader->HasLocalFrame());
  VOQMathBox box;
  ASSERT_EQ(reader->GetBoundingBox(box), S_OK);
  EXPECT_EQ(box, VOQMathBox(-77.0, -76.0, -12.0, -11.0, 0.0, 2400.0)) << "on the globe by default";
  // The frame is changed after a box has been read, so the reader must not answer with the earlier
  // one.
  ASSERT_EQ(reader->SetLocalFrame(true), S_OK);
  ASSERT_EQ(reader->GetBoundingBox(box), S_OK);
  EXPECT_EQ(box, VOQMathBox(0.0, 1.0, 0.0, 1.0, 0.0, 2400.0)) << "relative to the south-west corner";
}

TEST_F(Importer, SamplingAndTheHeightScaleShapeTheBox) {
  // Heights grow to the east; 25% keeps every other row and column, so the last column
  // (index 4) stays and column 3 goes.
  std::vector<float> z;
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c) z.push_back(static_cast<float>(c == 3 ? 1000 : c));
  const std::string raster = WriteGeoTiff("r.tif", 5, 5, "EPSG:32632", {0, 1, 0, 5, 0, -1}, z);
  VOQCldImporter importer("GeoTIFF");
  VOQICloudReadFile_var reader = importer.CreateReader(raster.c_str());
  ASSERT_TRUE(reader);
  EXPECT_EQ(reader->SetLocalFrame(true), E_INVALIDARG) << "a raster has no frame of its own";
  EXPECT_EQ(reader->SetSampling(0.0f), E_INVALIDARG);
  ASSERT_EQ(reader->SetSampling(25.0f), S_OK);
  // The option is set on the factory after the reader was made, and the reader's box still follows
  // it.
  ASSERT_EQ(importer.GetFactory()->SetOptions({-0.5}, {"ZScale"}), S_OK);
  VOQMathBox box;
  ASSERT_EQ(reader->GetBoundingBox(box), S_OK);
  // Kept rows and columns are 0, 2 and 4, with centres from 0.5 to 4.5. Their heights 0, 2 and 4
  // become 0, -1 and -2, so the negative scale swaps the lower and upper limits. Had column 3 been
  // read, the lower limit would be -500.
  EXPECT_EQ(box, VOQMathBox(0.5, 4.5, 0.5, 4.5, -2.0, 0.0));
}

TEST_F(Importer, AnUnreadableFileThrowsAVOQErrorWithGdalsText) {
  const std::string bad = WriteText("bad.tif", "not a raster");
  VOQCldImporter importer("GeoTIFF");
  // Making a reader does not look into the file, so a broken raster only shows once its box or
  // unit is asked for.
  VOQICloudReadFile_var reader = importer.CreateReader(bad.c_str());
  ASSERT_TRUE(reader);
  VOQMathBox box;
  try {
    reader->GetBoundingBox(box);
    ADD_FAILURE() << "read";
  } catch (const VOQError& e) {
    EXPECT_NE(e.GetMessageText().find("bad.tif"), std::string::npos) << e.GetMessageText();
  }
  VOQIZvrUnit_var unit;
  EXPECT_THROW(reader->GetUnit(unit), VOQTerrainReadError);
}

struct UnitCase {
  const char* why;
  const char* format;
  const char* crs;
  const char* bandUnit;
  const char* unit;  // null: none
};

// Combines the fixture that writes files with the test parameter.
class ReaderUnits : public VOQTerrainFileFixture, public ::testing::WithParamInterface<UnitCase> {};

TEST_P(ReaderUnits, AreTheFilesOwnLengthUnit) {
  const UnitCase& c = GetParam();
  std::string path;
  if (std::string(c.format) == "SRTM") {
    path = WriteTile("N45E006.hgt", 1201, [](int, int) { return 0; });
  } else if (std::string(c.format) == "XYZ") {
    path = WriteText("p.xyz", "1 2 3\n");
  } else {
    path = WriteGeoTiff("r.tif", 2, 2, c.crs, {0, 1, 0, 2, 0, -1}, {1, 2, 3, 4});
    if (*c.bandUnit) {
      // The band's unit is added to the finished file in update mode. Closing the dataset writes
      // it to disk, which must happen before the reader opens the file.
      GDALDataset* d = GDALDataset::FromHandle(GDALOpen(path.c_str(), GA_Update));
      d->GetRasterBand(1)->SetUnitType(c.bandUnit);
      GDALClose(GDALDataset::ToHandle(d));
    }
  }
  VOQCldImporter importer(c.format);
  VOQICloudReadFile_var reader = importer.CreateReader(path.c_str());
  ASSERT_TRUE(reader);
  VOQIZvrUnit_var unit;
  // A file without a unit is no failure: the status is S_FALSE and the variable stays empty, so
  // callers have to look at more than success.
  EXPECT_EQ(reader->GetUnit(unit), c.unit ? S_OK : S_FALSE) << c.why;
  if (c.unit) {
    ASSERT_TRUE(unit) << c.why;
    EXPECT_EQ(unit->GetName(), c.unit) << c.why;
  } else {
    EXPECT_FALSE(unit) << c.why;
  }
}

// A projected raster gives the unit of its plan coordinates. Geographic coordinates are in
// degrees, which are no length, so there the unit of the height band is used if it has one. A US
// survey foot is 1200/3937 m and not 0.3048 m, so it is not passed off as FT.
INSTANTIATE_TEST_SUITE_P(
    Files, ReaderUnits,
    ::testing::Values(UnitCase{"a projected raster in metres", "GeoTIFF", "EPSG:32632", "", "M"},
                      UnitCase{"a projected raster in international feet", "GeoTIFF",
                               "+proj=tmerc +lat_0=0 +lon_0=9 +k=1 +x_0=0 +y_0=0 +datum=WGS84 +units=ft", "", "FT"},
                      UnitCase{"US survey feet are no unit of the dictionary", "GeoTIFF", "EPSG:2263", "", nullptr},
                      UnitCase{"a geographic raster gives its heights' unit", "GeoTIFF", "EPSG:4326", "metre", "M"},
                      UnitCase{"a geographic raster without a height unit", "GeoTIFF", "EPSG:4326", "", nullptr},
                      UnitCase{"SRTM heights are metres", "SRTM", "", "", "M"},
                      UnitCase{"a text states none", "XYZ", "", "", nullptr}));

struct OptionCase {
  const char* why;
  VOQListValVOQUnicodeString names, values;
  HRESULT status;
};

class OptionConversion : public ::testing::TestWithParam<OptionCase> {};

TEST_P(OptionConversion, TurnsTextsIntoClassicalOptions) {
  const OptionCase& c = GetParam();
  VOQCldImporter importer("GeoTIFF");
  VOQICloudReadReverseFileFactory_var reverse = importer.GetFactory();
  ASSERT_TRUE(reverse);
  // Both outputs start with old content, to show that a conversion replaces it and that a refused
  // one leaves the lists empty.
  VOQRawColldouble values{9.0};
  VOQListValVOQUnicodeString names{"stale"};
  EXPECT_EQ(reverse->ConvertOptionsInClassicalFormat(c.names, c.values, values, names), c.status) << c.why;
  if (SUCCEEDED(c.status)) {
    EXPECT_EQ(names, c.names) << c.why;
    ASSERT_EQ(values.Size(), c.values.Size());
    // Converted options must be accepted by the setter of the same factory, so the two apply
    // matching rules.
    EXPECT_EQ(reverse->SetOptions(values, names), S_OK) << "the classical form is what the setter takes";
  } else {
    EXPECT_EQ(values.Size(), 0) << c.why;
    EXPECT_EQ(names.Size(), 0) << c.why;
  }
}

// A number is written with a decimal point whatever the locale, so "0,1" is refused as a whole and
// not read as 0.
INSTANTIATE_TEST_SUITE_P(
    Options, OptionConversion,
    ::testing::Values(OptionCase{"nothing to convert", {}, {}, S_OK},
                      OptionCase{"a height scale", {"ZScale"}, {"0.1"}, S_OK},
                      OptionCase{"an option the format does not take", {"Band"}, {"2"}, E_INVALIDARG},
                      OptionCase{"not a number", {"ZScale"}, {"0,1"}, E_INVALIDARG},
                      OptionCase{"a scale of zero flattens everything", {"ZScale"}, {"0"}, E_INVALIDARG},
                      OptionCase{"lists of different sizes", {"ZScale"}, {}, E_INVALIDARG}));

// The setter takes numbers directly, so it has to check for itself what the text conversion would
// have stopped: here a value that is not a number and lists of different sizes.
TEST(ReaderFactoryOptions, TheSetterRefusesWhatTheConversionRefuses) {
  VOQCldImporter importer("XYZ");
  VOQICloudReadFileFactory_var factory = importer.GetFactory();
  EXPECT_EQ(factory->SetOptions({2.0}, {"ZScale"}), S_OK);
  EXPECT_EQ(factory->SetOptions({std::nan("")}, {"ZScale"}), E_INVALIDARG);
  EXPECT_EQ(factory->SetOptions({1.0, 2.0}, {"ZScale"}), E_INVALIDARG);
  VOQRawColldouble values;
  VOQListValVOQUnicodeString names;
  factory->GetOptions(values, names);
  EXPECT_EQ(values, VOQRawColldouble{2.0}) << "a refused setting changes nothing";
}

}  // namespace
