// The raster file services: drivers by extension, descriptions of georeferenced and plain
// images, the colour-range test, 16-bit images loaded as 8-bit pixel images (and which files
// go afterwards), created rasters and the resolution floor.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "VOQAssertionCount.h"
#include "VOQPixelImage.h"
#include "VOQSysTemporaryDirectory.h"
#include "VOQTerrainTestFiles.h"
#include "VOQTestRasters.h"
#include "VOQTrnGdalPrivateServices.h"
#include "VOQTrnGdalServices.h"

// Each test writes a small raster whose samples and placement it knows, hands its path to one of
// the raster services and compares the answer with figures worked out by hand. The fixture brings
// GDAL up before each test and holds the directory where most of these files go. Failures are
// checked twice over: by the returned code or null, and in several tests by the number of
// assertions the services recorded. That record is static and outlives a test, so it is emptied on
// both sides of each one.
class VOQTrnGdalPrivateServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Several tests provoke GDAL errors on purpose, and the quiet handler keeps them off the
    // output. It goes on a stack, so the pop in TearDown must stay paired with this push.
    CPLPushErrorHandler(CPLQuietErrorHandler);
    VOQTrnGdalServices::InitRegisters();
    VOQAssertionRecord::Clear();
  }
  void TearDown() override {
    CPLPopErrorHandler();
    VOQAssertionRecord::Clear();
  }
  // Each TEST_F body is a class derived from the fixture, and C++ friendship is not inherited, so
  // access granted to the fixture would not reach the bodies. They call the resolution check
  // through this member instead.
  static HRESULT CheckMergeResolution(std::vector<double>& extent, eTrnImageMappingInfo& info) {
    return VOQTrnGdalPrivateServices::CheckMergeResolution(extent, info);
  }
  VOQTerrainTestFiles files_;
};

namespace {

// The key under which the assertions are counted. It has to match the path the services record, or
// the exact counts below no longer hold.
constexpr const char* kServices = "VOQTrnImageServices.m/src/VOQTrnGdalPrivateServices";

// A loaded image is given back through Release, not delete, so the smart pointer needs a deleter
// of its own. It also covers the early return of a failed ASSERT.
struct Released {
  void operator()(VOQPixelImage* image) const {
    if (image) image->Release();
  }
};
using ImagePtr = std::unique_ptr<VOQPixelImage, Released>;
// The caller owns the description that GetInfo returns; this deleter frees it when a test ends or
// when reset replaces it.
struct InfoDeleter {
  void operator()(t_info* info) const { delete info; }
};
using InfoPtr = std::unique_ptr<t_info, InfoDeleter>;

// The table fixes three rules: case does not matter, .TIFF comes back as .tif, and only the end of
// the last path component counts, so "maps.tif.d/out.png" is a PNG and "x.png/noextension" has no
// known extension. An unknown extension still answers .bmp, but with an empty driver.
TEST_F(VOQTrnGdalPrivateServicesTest, DriversByExtension) {
  struct Case {
    const char* path;
    HRESULT hr;
    const char* extension;
    const char* driver;
  } cases[] = {
      {"/data/a.tif", S_OK, ".tif", "GTiff"},
      {"/data/A.TIFF", S_OK, ".tif", "GTiff"},
      {"b.JPG", S_OK, ".jpg", "JPEG"},
      {"c.png", S_OK, ".png", "PNG"},
      {"d.Bmp", S_OK, ".bmp", "BMP"},
      {"/data/maps.tif.d/out.png", S_OK, ".png", "PNG"},
      {"e.jpeg", E_UNEXPECTED, ".bmp", ""},
      {"/data/x.png/noextension", E_UNEXPECTED, ".bmp", ""},
      {"", E_FAIL, "", ""},
  };
  for (const Case& c : cases) {
    // Both outputs start as "old", so a call that leaves them untouched fails; even the empty path
    // has to clear them.
    VOQUnicodeString extension("old"), driver("old");
    EXPECT_EQ(VOQTrnGdalPrivateServices::GetExtensionDriverFromPath(c.path, extension, driver), c.hr) << c.path;
    EXPECT_EQ(extension, c.extension) << c.path;
    EXPECT_EQ(driver, c.driver) << c.path;
  }
  // Three of the paths are refused, yet only two assertions are recorded.
  EXPECT_EQ(VOQAssertionCount(kServices), 2);
}

TEST_F(VOQTrnGdalPrivateServicesTest, InfoOfAGeoreferencedImage) {
  const std::string path = files_.PathOf("utm.tif");
  // The origin is (500000, 5000000) with pixels of 2, rows going south. The right edge is then
  // 500000 + 640 * 2 = 501280 and the lower edge 5000000 - 480 * 2 = 4999040, the corners expected
  // below.
  VOQTestRasters::Write(path, "GTiff", 640, 480, 3, GDT_Byte, [](int, int, int) { return 1.0; },
                        {500000, 2, 0, 5000000, 0, -2}, "EPSG:32632");
  InfoPtr info(VOQTrnGdalServices::GetInfo(path.c_str(), 1));
  ASSERT_TRUE(info);
  EXPECT_EQ(info->driver, "GTiff/GeoTIFF");
  EXPECT_EQ(info->file, path.c_str());
  EXPECT_EQ(info->xSize, 640);
  EXPECT_EQ(info->ySize, 480);
  EXPECT_EQ(info->bandCount, 3);
  EXPECT_EQ(info->crsName, "WGS 84 / UTM zone 32N");
  EXPECT_NE(info->proj4.str().find("+proj=utm +zone=32"), std::string::npos) << info->proj4.str();
  EXPECT_EQ(info->geoTransform, (std::vector<double>{500000, 2, 0, 5000000, 0, -2}));
  EXPECT_EQ(info->upperLeft[0], 500000);
  EXPECT_EQ(info->upperLeft[1], 5000000);
  EXPECT_EQ(info->upperRight[0], 501280);
  EXPECT_EQ(info->lowerRight[1], 4999040);
  EXPECT_EQ(info->lowerLeft[0], 500000);
  EXPECT_EQ(info->lowerLeft[1], 4999040);

  // Geographic: latitude first.
  const std::string geographic = files_.PathOf("wgs84.tif");
  VOQTestRasters::Write(geographic, "GTiff", 10, 10, 1, GDT_Byte, [](int, int, int) { return 1.0; },
                        {6, 0.1, 0, 46, 0, -0.1}, "EPSG:4326");
  info.reset(VOQTrnGdalServices::GetInfo(geographic.c_str(), 1));
  ASSERT_TRUE(info);
  EXPECT_EQ(info->crsName, "WGS 84");
  // The geotransform keeps longitude 6 as its x origin and latitude 46 as its y origin; only the
  // reported corners swap them.
  EXPECT_EQ(info->upperLeft[0], 46);
  EXPECT_EQ(info->upperLeft[1], 6);
}

TEST_F(VOQTrnGdalPrivateServicesTest, InfoOfAnImageWithoutGeoreferencing) {
  const std::string path = files_.PathOf("plain.png");
  VOQTestRasters::Write(path, "PNG", 640, 480, 3, GDT_Byte, [](int, int, int) { return 1.0; });
  InfoPtr info(VOQTrnGdalServices::GetInfo(path.c_str(), 1));
  ASSERT_TRUE(info);
  // Without georeferencing the corners are in pixels with y pointing up: the upper left is (0,
  // 480) and the lower right (640, 0). The transform is left empty, not set to an identity, so
  // callers can tell the two kinds of image apart.
  EXPECT_EQ(info->driver, "PNG/Portable Network Graphics");
  EXPECT_TRUE(info->geoTransform.empty());
  EXPECT_TRUE(info->crsName.IsNull());
  EXPECT_TRUE(info->proj4.IsNull());
  EXPECT_EQ(info->upperLeft[0], 0);
  EXPECT_EQ(info->upperLeft[1], 480);
  EXPECT_EQ(info->lowerRight[0], 640);
  EXPECT_EQ(info->lowerRight[1], 0);
  EXPECT_EQ(info->upperRight[0], 640);
  EXPECT_EQ(info->upperRight[1], 480);

  EXPECT_FALSE(VOQTrnGdalServices::GetInfo(files_.PathOf("missing.png").c_str(), 1));
  const std::string text = files_.PathOf("text.png");
  // The name ends in .png but the content is plain text, so the extension alone must not be enough
  // for a description or a size.
  std::FILE* f = std::fopen(text.c_str(), "w");
  std::fputs("not an image", f);
  std::fclose(f);
  EXPECT_FALSE(VOQTrnGdalServices::GetInfo(text.c_str(), 1));
  std::array<int, 2> size = {0, 0};
  EXPECT_EQ(VOQTrnGdalPrivateServices::GetImageSize(path.c_str(), size), S_OK);
  EXPECT_EQ(size, (std::array<int, 2>{640, 480}));
  EXPECT_EQ(VOQTrnGdalPrivateServices::GetImageSize(text.c_str(), size), E_UNEXPECTED);
}

// The limit for 16-bit samples is a sixteenth of their range, 65536 / 16 = 4096. A maximum of 4000
// lies below it and 60000 above.
TEST_F(VOQTrnGdalPrivateServicesTest, ColorRange) {
  struct Case {
    const char* why;
    GDALDataType type;
    double maximum;
    bool fullRange;
  } cases[] = {
      {"bytes are always read as they are", GDT_Byte, 3, true},
      {"16-bit samples up to 4000 stay within a sixteenth", GDT_UInt16, 4000, false},
      {"16-bit samples up to 60000", GDT_UInt16, 60000, true},
  };
  for (const Case& c : cases) {
    const std::string path = files_.PathOf("range.tif");
    // Only the last pixel of the last row holds the maximum; the other 63 are 1. A scan that stops
    // early would miss the 60000.
    VOQTestRasters::Write(path, "GTiff", 8, 8, 3, c.type, [&](int, int x, int y) { return x == 7 && y == 7 ? c.maximum : 1.0; });
    // Starts as the opposite of the expected answer, so a call that never sets it is caught.
    bool fullRange = !c.fullRange;
    EXPECT_EQ(VOQTrnGdalPrivateServices::CheckColorRange(path.c_str(), fullRange), S_OK) << c.why;
    EXPECT_EQ(fullRange, c.fullRange) << c.why;
  }
  bool fullRange = false;
  EXPECT_EQ(VOQTrnGdalPrivateServices::CheckColorRange(files_.PathOf("missing.tif").c_str(), fullRange), E_FAIL);
  // A file that cannot be read fails, but still sets the flag to true, although it went in as
  // false.
  EXPECT_TRUE(fullRange);
}

TEST_F(VOQTrnGdalPrivateServicesTest, SixteenBitImagesLoadAsBytes) {
  // Bands of a 2 x 2 raster: the curve of the largest maximum maps it to 255.
  struct Case {
    const char* why;
    int bands;
    GDALDataType type;
    double maximum, middle;
    // The byte expected for `middle`, with fractions dropped. For maximum 4095, 8 to the power 2/3
    // is 4, and 4095 itself gives 255.9, so 255. For 65535 the square root takes 10000 to 100 and
    // 65535 to 255.
    int middleByte;
    VOQPixelImage::Format format;
  } cases[] = {
      {"maximum 255: as they are", 3, GDT_UInt16, 255, 100, 100, VOQPixelImage::Format::RGB},
      {"bytes: as they are", 3, GDT_Byte, 255, 100, 100, VOQPixelImage::Format::RGB},
      {"maximum 4095: v to the power 2/3", 3, GDT_UInt16, 4095, 8, 4, VOQPixelImage::Format::RGB},
      {"maximum 65535: the square root", 4, GDT_UInt16, 65535, 10000, 100, VOQPixelImage::Format::RGBA},
      {"one band: grey into RGB", 1, GDT_UInt16, 4095, 8, 4, VOQPixelImage::Format::RGB},
      {"two bands: grey and alpha", 2, GDT_UInt16, 65535, 10000, 100, VOQPixelImage::Format::RGBA},
      {"two bytes: grey and alpha", 2, GDT_Byte, 255, 100, 100, VOQPixelImage::Format::RGBA},
  };
  for (const Case& c : cases) {
    // File row 0: (maximum, middle); row 1: (0, 0). Every band alike.
    const std::string path = VOQSysTemporaryDirectory::MakeFile("copy.tif");
    VOQTestRasters::Write(path, "GTiff", 2, 2, c.bands, c.type,
                          [&](int, int x, int y) { return y == 1 ? 0.0 : x == 0 ? c.maximum : c.middle; });
    // A non-null dummy pointer: the load has to overwrite it, since the test would otherwise go on
    // to use and release it.
    VOQPixelImage* loaded = reinterpret_cast<VOQPixelImage*>(1);
    ASSERT_EQ(VOQTrnGdalPrivateServices::LoadImageUsingGDAL(path.c_str(), loaded), S_OK) << c.why;
    ImagePtr image(loaded);
    ASSERT_TRUE(image) << c.why;
    EXPECT_EQ(image->GetFormat(), c.format) << c.why;
    const int bpp = image->GetBytesPerPixel();
    const std::uint8_t* p = image->GetPixels();
    // The file's first row is the image's last (row 1, bytes from 2 bpp on).
    for (int k = 0; k < bpp; ++k) {
      // Pixels 2 and 3 are the image's second row, which holds the file's first; the offsets rely
      // on rows packed without padding. Every channel is compared with the same bytes, so an alpha
      // band has to go through the curve just like the colours.
      EXPECT_EQ(p[2 * bpp + k], 255) << c.why << " channel " << k;
      EXPECT_EQ(p[3 * bpp + k], c.middleByte) << c.why << " channel " << k;
      EXPECT_EQ(p[k], 0) << c.why << " channel " << k;
    }
    // MakeFile puts the raster in the temporary directory, and a load consumes such a file. That
    // is why each case makes a new one.
    EXPECT_FALSE(std::filesystem::exists(path)) << c.why << ": the copy is deleted";
  }
  EXPECT_EQ(VOQAssertionCount(kServices), 0);
}

TEST_F(VOQTrnGdalPrivateServicesTest, TheCurveIsThatOfTheLargestMaximumOfAllBands) {
  // Red 4000, green and blue 8: every band takes the 2/3 power. The last band's maximum
  // alone would take the samples as they are and wrap red's 4000 to 160.
  const std::string path = VOQSysTemporaryDirectory::MakeFile("mixed.tif");
  VOQTestRasters::Write(path, "GTiff", 1, 1, 3, GDT_UInt16, [](int b, int, int) { return b == 1 ? 4000.0 : 8.0; });
  VOQPixelImage* loaded = nullptr;
  ASSERT_EQ(VOQTrnGdalPrivateServices::LoadImageUsingGDAL(path.c_str(), loaded), S_OK);
  ImagePtr image(loaded);
  // The cube root of 4000 squared is about 251.98, cut to 251.
  EXPECT_EQ(image->GetPixels()[0], static_cast<int>(std::cbrt(4000.0 * 4000.0)));
  EXPECT_EQ(image->GetPixels()[2], 4);
}

TEST_F(VOQTrnGdalPrivateServicesTest, LoadingKeepsFilesOutsideTheTemporaryDirectoryAndRefusesFiveBands) {
  // This raster is 16-bit like the copies above and differs in where it lies: the test's own
  // directory, from which loading must not delete.
  const std::string mine = files_.PathOf("mine.tif");
  VOQTestRasters::Write(mine, "GTiff", 2, 2, 3, GDT_UInt16, [](int, int x, int) { return 1000.0 * x; });
  VOQPixelImage* image = nullptr;
  ASSERT_EQ(VOQTrnGdalPrivateServices::LoadImageUsingGDAL(mine.c_str(), image), S_OK);
  ASSERT_TRUE(image);
  image->Release();
  EXPECT_TRUE(std::filesystem::exists(mine)) << "a file of the user's is never deleted";

  const std::string five = VOQSysTemporaryDirectory::MakeFile("five.tif");
  VOQTestRasters::Write(five, "GTiff", 2, 2, 5, GDT_UInt16, [](int, int, int) { return 1.0; });
  // A refused load has to reset the pointer to null, so it starts as a dummy value that would show
  // if it were left alone.
  image = reinterpret_cast<VOQPixelImage*>(1);
  EXPECT_EQ(VOQTrnGdalPrivateServices::LoadImageUsingGDAL(five.c_str(), image), E_FAIL);
  EXPECT_EQ(image, nullptr);
  EXPECT_EQ(VOQTrnGdalPrivateServices::LoadImageUsingGDAL(files_.PathOf("missing.tif").c_str(), image),
            E_UNEXPECTED);
  // The total over all three loads.
  EXPECT_EQ(VOQAssertionCount(kServices), 2);
}

TEST_F(VOQTrnGdalPrivateServicesTest, CreatedRasters) {
  const std::string path = files_.PathOf("created.tif");
  VOQTestRasters::Write(path, "GTiff", 3, 3, 1, GDT_Byte, [](int, int, int) { return 7.0; });
  // Neither 0 nor 1, so the call has to write the flag itself.
  unsigned char usedGeoTiff = 9;
  // The extent holds left, top, right, bottom, pixel width and negative pixel height. Here that
  // gives 6 / 2 = 3 columns and 10 / 2 = 5 rows, unlike the 3 x 3 single-band file already at this
  // path.
  GDALDataset* created = VOQTrnGdalPrivateServices::CreateDataset(
      path.c_str(), ".tif", "GTiff", VOQTrnGdalFileInfo::ProjectionOfCorners(), GDT_Byte, 4, {0, 10, 6, 0, 2, -2},
      usedGeoTiff);
  ASSERT_TRUE(created) << "the raster that was there is replaced";
  EXPECT_EQ(usedGeoTiff, 0);
  EXPECT_EQ(created->GetRasterXSize(), 3);
  EXPECT_EQ(created->GetRasterYSize(), 5);
  // A new raster starts black and opaque: colour samples are 0 and the fourth band is 255, in all
  // 15 pixels.
  EXPECT_EQ(VOQTestRasters::Read(created, 1), std::vector<double>(15, 0.0));
  EXPECT_EQ(VOQTestRasters::Read(created, 4), std::vector<double>(15, 255.0));
  VOQTrnGdalPrivateServices::CloseDataset(created);
  EXPECT_EQ(created, nullptr);

  // PNG cannot be created directly, so a GeoTIFF of the same base name is made and the flag
  // becomes 1; the .png does not exist at this stage. That twin has the path of the first raster,
  // which was closed above.
  const std::string png = files_.PathOf("created.png");
  created = VOQTrnGdalPrivateServices::CreateDataset(png.c_str(), ".png", "PNG", "x", GDT_Byte, 3, {0, 1, 1, 0, 1, -1},
                                                      usedGeoTiff);
  ASSERT_TRUE(created);
  EXPECT_EQ(usedGeoTiff, 1);
  VOQTrnGdalPrivateServices::CloseDataset(created);
  EXPECT_TRUE(std::filesystem::exists(files_.PathOf("created.tif")));
  EXPECT_FALSE(std::filesystem::exists(png));

  // Each extent breaks one precondition: six values, a pixel width other than zero, and an extent
  // with some width. The last case has a good extent and fails on the driver name alone.
  struct Refused {
    const char* why;
    std::vector<double> extent;
    const char* driver;
  } refused[] = {
      {"five values", {0, 1, 1, 0, 1}, "GTiff"},
      {"no pixel width", {0, 1, 1, 0, 0, -1}, "GTiff"},
      {"an extent of no width", {0, 1, 0, 0, 1, -1}, "GTiff"},
      {"an unknown driver", {0, 1, 1, 0, 1, -1}, "NoSuchDriver"},
  };
  for (const Refused& r : refused) {
    // Cleared for each case, so the count of 1 belongs to that refusal alone.
    VOQAssertionRecord::Clear();
    EXPECT_FALSE(VOQTrnGdalPrivateServices::CreateDataset(files_.PathOf("refused.tif").c_str(), ".tif", r.driver, "x",
                                                          GDT_Byte, 1, r.extent, usedGeoTiff))
        << r.why;
    EXPECT_EQ(VOQAssertionCount(kServices), 1) << r.why;
  }
  EXPECT_TRUE(VOQTrnGdalPrivateServices::DeleteDataset(path.c_str()));
  EXPECT_FALSE(std::filesystem::exists(path));
  // The file is already gone, so a second deletion reports false.
  EXPECT_FALSE(VOQTrnGdalPrivateServices::DeleteDataset(path.c_str()));
}

// The floor is 8.5e-5 of the extent, taken separately on each axis. An extent of 100 gives 0.0085,
// below the pixel of 1, so nothing changes; 1e6 gives 85, which replaces it. The height keeps its
// negative sign, and raising either axis turns the info to Coarser.
TEST_F(VOQTrnGdalPrivateServicesTest, ResolutionFloor) {
  struct Case {
    const char* why;
    std::vector<double> extent;
    std::vector<double> after;
    eTrnImageMappingInfo info;
  } cases[] = {
      {"fine enough", {0, 100, 100, 0, 1, -1}, {0, 100, 100, 0, 1, -1}, TrnIMInfo_Done},
      {"pixel width raised", {0, 100, 1e6, 0, 1, -1}, {0, 100, 1e6, 0, 85, -1}, TrnIMInfo_Coarser},
      {"pixel height raised", {0, 1e6, 100, 0, 1, -1}, {0, 1e6, 100, 0, 1, -85}, TrnIMInfo_Coarser},
  };
  for (const Case& c : cases) {
    std::vector<double> extent = c.extent;
    eTrnImageMappingInfo info = TrnIMInfo_Done;
    EXPECT_EQ(CheckMergeResolution(extent, info), S_OK) << c.why;
    EXPECT_EQ(info, c.info) << c.why;
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(extent[k], c.after[k], 1e-9) << c.why << " " << k;
  }
  // The pixel sizes are the fifth and sixth values, so a list of five is refused.
  std::vector<double> five = {0, 1, 1, 0, 1};
  eTrnImageMappingInfo info = TrnIMInfo_Done;
  EXPECT_EQ(CheckMergeResolution(five, info), E_UNEXPECTED);
}

TEST_F(VOQTrnGdalPrivateServicesTest, DatasetsOpenOnlyFromFiles) {
  const std::string path = files_.PathOf("open.tif");
  VOQTestRasters::Write(path, "GTiff", 2, 2, 1, GDT_Byte, [](int, int, int) { return 1.0; });
  // The second argument chooses the access: 1 opens for reading only, 0 for update.
  GDALDataset* d = VOQTrnGdalPrivateServices::GetDataset(path.c_str(), 1);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->GetAccess(), GA_ReadOnly);
  VOQTrnGdalPrivateServices::CloseDataset(d);
  d = VOQTrnGdalPrivateServices::GetDataset(path.c_str(), 0);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->GetAccess(), GA_Update);
  // Freeing accepts entries that are already null, and it nulls the others in place without
  // shortening the list, so indexes still match the list of images.
  std::vector<GDALDataset*> all = {d, nullptr};
  VOQTrnGdalPrivateServices::FreeDatasets(all);
  EXPECT_EQ(all, (std::vector<GDALDataset*>{nullptr, nullptr}));
  EXPECT_FALSE(VOQTrnGdalPrivateServices::GetDataset("/vsimem/anything.tif", 1)) << "no file behind it";
  EXPECT_FALSE(VOQTrnGdalPrivateServices::GetDataset(files_.PathOf("missing.tif").c_str(), 1));
}

}  // namespace
