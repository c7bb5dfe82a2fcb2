// Merges of georeferenced rasters: the merged raster's size and pixel size by quality, the
// refusals (mixed types, transparency without four bands, missing files, unknown output
// extensions), the GeoTIFF twin of a format that cannot be created, the resolution floor,
// progress in band and texture modes, and interruptions from an observer.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "VOQAssertionCount.h"
#include "VOQITrnImageMappingObserver.h"
#include "VOQImageMappingParts.h"
#include "VOQLandShaperExport.h"
#include "VOQRegistrationKit.h"
#include "VOQTerrainTestFiles.h"
#include "VOQTestRasters.h"
#include "VOQTrnGdalPrivateServices.h"
#include "VOQTrnGdalServices.h"

// An observer of the merges: it keeps each progress notification and, from the
// `interruptAt`-th one on, sets the mapping's interrupt request.
class VOQMergeObserver : public VOQITrnImageMappingObserver {
  VOQDeclareModuleClass(VOQMergeObserver)
 public:
  HRESULT OnComputationDone(const VOQITrnImageMappingObservable_var&, const eTrnImageMappingInfo&, bool) override {
    return S_OK;
  }
  HRESULT OnProgress(const VOQITrnImageMappingObservable_var&, int percent, const VOQUnicodeString& text) override {
    percents.push_back(percent);
    texts.push_back(text.str());
    if (interruptAt > 0 && static_cast<int>(percents.size()) >= interruptAt) mapping->SetInterruptRequest(true);
    return S_OK;
  }
  HRESULT OnComputationFailed(const VOQITrnImageMappingObservable_var&) override { return S_OK; }
  std::vector<int> percents;
  std::vector<std::string> texts;
  int interruptAt = 0;
  VOQITrnImageMapping* mapping = nullptr;
};
VOQModuleClass(VOQMergeObserver, VOQITrnImageMappingObserver, "VOQNull", TypeOfClass_Implementation)

namespace {

constexpr const char* kServices = "VOQTrnImageServices.m/src/VOQTrnGdalPrivateServices";

// A raster file to merge, with the corners the mapping gives it.
struct Image {
  std::string path;
  double x0, y0, x1, y1;
};

class VOQTrnGdalMergeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CPLPushErrorHandler(CPLQuietErrorHandler);
    VOQTrnGdalServices::InitRegisters();
    VOQAssertionRecord::Clear();
  }
  void TearDown() override {
    if (observer_) {
      observable_->RemoveObserver(observer_);
      observer_->Release();
    }
    observable_ = nullptr;
    mapping_ = nullptr;
    CPLPopErrorHandler();
    VOQAssertionRecord::Clear();
  }

  // A file of the test directory: width x height, `bands` of `type`, the pattern below.
  Image Write(const std::string& name, int width, int height, int bands, GDALDataType type, double x0, double y0,
              double x1, double y1) {
    const std::string path = files_.PathOf(name);
    VOQTestRasters::Write(path, "GTiff", width, height, bands, type,
                          [](int b, int x, int y) { return (37 * b + 3 * x + 7 * y) % 250 + 1; });
    return {path, x0, y0, x1, y1};
  }

  // Observable and mapping of a geolocated part, observed by a new observer.
  void Observe() {
    mapping_ = parts_.AddMapping(parts_.AddPart("EPSG:32632", {500000000.0, 5000000000.0}));
    observable_ = mapping_;
    ASSERT_TRUE(observable_);
    observer_ = new VOQMergeObserver;
    observer_->mapping = mapping_.get();
    ASSERT_EQ(observable_->AddObserver(observer_), S_OK);
  }

  // The private merge of the images, opened here; `datasets_` keeps what the merge leaves.
  bool Merge(const std::vector<Image>& images, const std::string& output, int quality, bool transparency,
             eTrnImageMappingInfo& info) {
    std::vector<double> corners;
    VOQListValVOQUnicodeString names;
    datasets_.clear();
    for (const Image& image : images) {
      corners.insert(corners.end(), {image.x0, image.y0, image.x1, image.y1});
      names.Append(image.path.c_str());
      datasets_.push_back(VOQTrnGdalPrivateServices::GetDataset(image.path.c_str(), 1));
    }
    const bool answer = VOQTrnGdalPrivateServices::GdalMerge(corners.data(), nullptr, nullptr, datasets_,
                                                             output.c_str(), quality, transparency, names,
                                                             observable_, mapping_, info);
    VOQTrnGdalPrivateServices::FreeDatasets(datasets_);
    return answer;
  }

  static bool Exists(const std::string& path) { return std::filesystem::exists(path); }

  // Size and geotransform of a raster file.
  static void Describe(const std::string& path, int& width, int& height, std::vector<double>& g) {
    GDALDataset* d = GDALDataset::Open(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY);
    ASSERT_TRUE(d) << path;
    width = d->GetRasterXSize();
    height = d->GetRasterYSize();
    g.assign(6, 0.0);
    d->GetGeoTransform(g.data());
    GDALClose(d);
  }

  bool Interrupted() {
    bool request = false;
    mapping_->GetInterruptRequest(request);
    return request;
  }

  VOQTerrainTestFiles files_;
  VOQImageMappingParts parts_;
  VOQITrnImageMapping_var mapping_;
  VOQITrnImageMappingObservable_var observable_;
  VOQMergeObserver* observer_ = nullptr;
  std::vector<GDALDataset*> datasets_;
};

TEST_F(VOQTrnGdalMergeTest, OneImageKeepsItsResolutionAtQuality100AndHalvesItAt50) {
  const Image image = Write("big.tif", 1000, 1000, 1, GDT_Byte, 0, 1000, 1000, 0);
  struct Case {
    int quality;
    int size;
    double pixel;
  } cases[] = {{100, 1000, 1.0}, {50, 500, 2.0}};
  for (const Case& c : cases) {
    const std::string out = files_.PathOf("merged" + std::to_string(c.quality) + ".tif");
    eTrnImageMappingInfo info = TrnIMInfo_MergeFailed;
    EXPECT_TRUE(Merge({image}, out, c.quality, false, info)) << c.quality;
    EXPECT_EQ(info, TrnIMInfo_Done);
    EXPECT_EQ(datasets_[0], nullptr) << "the merge closes its inputs";
    int w = 0, h = 0;
    std::vector<double> g;
    Describe(out, w, h, g);
    EXPECT_EQ(w, c.size);
    EXPECT_EQ(h, c.size);
    EXPECT_EQ(g, (std::vector<double>{0, c.pixel, 0, 1000, 0, -c.pixel}));
  }
  // Pixel for pixel at quality 100.
  const std::vector<double> in = VOQTestRasters::Read(image.path, 1);
  EXPECT_EQ(VOQTestRasters::Read(files_.PathOf("merged100.tif"), 1), in);
}

TEST_F(VOQTrnGdalMergeTest, SeveralImagesTakeTheMeanPixelSizeAndLaterOnesCoverEarlierOnes) {
  // Pixels of 1.0 over (0, 0)-(10, 10) and of 3.0 over (4, 0)-(34, 30): the mean, 2.0, at
  // quality 50.
  const Image fine = Write("fine.tif", 10, 10, 3, GDT_Byte, 0, 10, 10, 0);
  const Image coarse = Write("coarse.tif", 10, 10, 3, GDT_Byte, 4, 30, 34, 0);
  const std::string out = files_.PathOf("mean.tif");
  eTrnImageMappingInfo info = TrnIMInfo_MergeFailed;
  ASSERT_TRUE(Merge({fine, coarse}, out, 50, false, info));
  EXPECT_EQ(info, TrnIMInfo_Done);
  int w = 0, h = 0;
  std::vector<double> g;
  Describe(out, w, h, g);
  EXPECT_EQ(w, 17);
  EXPECT_EQ(h, 15);
  EXPECT_EQ(g, (std::vector<double>{0, 2, 0, 30, 0, -2}));
  // Merged column 2 (x 4 to 6) of the last row lies in both: the second image's first
  // column; column 0 only in the first.
  const std::vector<double> red = VOQTestRasters::Read(out, 1);
  const std::vector<double> coarseRed = VOQTestRasters::Read(coarse.path, 1);
  const std::vector<double> fineRed = VOQTestRasters::Read(fine.path, 1);
  EXPECT_EQ(red[14 * 17 + 2], coarseRed[9 * 10 + 0]);
  EXPECT_NE(fineRed[9 * 10 + 5], coarseRed[9 * 10 + 0]) << "what the first image had there";
  EXPECT_EQ(red[14 * 17 + 0], fineRed[9 * 10 + 1]) << "the nearest of its two columns";
  EXPECT_EQ(red[0], 0) << "outside every image: the fill";
}

TEST_F(VOQTrnGdalMergeTest, Refusals) {
  const Image bytes = Write("bytes.tif", 4, 4, 3, GDT_Byte, 0, 4, 4, 0);
  const Image wide = Write("wide.tif", 4, 4, 3, GDT_UInt16, 4, 4, 8, 0);
  GDALDataset* bandless = GetGDALDriverManager()->GetDriverByName("MEM")->Create("", 4, 4, 0, GDT_Byte, nullptr);
  struct Case {
    const char* why;
    std::vector<Image> images;
    std::string output;
    int quality;
    bool transparency;
    eTrnImageMappingInfo info;
  } cases[] = {
      {"byte with 16-bit", {bytes, wide}, "mixed.tif", 100, false, TrnIMInfo_MixedDataTypes},
      {"transparency without four bands", {bytes}, "clear.tif", 100, true, TrnIMInfo_NoTransparentRaster},
      {"an output extension without driver", {bytes}, "out.jpeg", 100, false, TrnIMInfo_MergeFailed},
      {"no quality", {bytes}, "none.tif", 0, false, TrnIMInfo_MergeFailed},
      {"an output that cannot be created", {bytes}, "no/such/folder/out.tif", 100, false, TrnIMInfo_MergeFailed},
  };
  for (const Case& c : cases) {
    const std::string out = files_.PathOf(c.output);
    eTrnImageMappingInfo info = TrnIMInfo_Done;
    EXPECT_FALSE(Merge(c.images, out, c.quality, c.transparency, info)) << c.why;
    EXPECT_EQ(info, c.info) << c.why;
    EXPECT_FALSE(Exists(out)) << c.why;
    for (GDALDataset* d : datasets_) EXPECT_EQ(d, nullptr) << c.why;
  }

  // A first raster without bands: no output, a failure.
  std::vector<GDALDataset*> datasets = {bandless};
  double corners[4] = {0, 4, 4, 0};
  eTrnImageMappingInfo info = TrnIMInfo_Done;
  VOQListValVOQUnicodeString names;
  EXPECT_FALSE(VOQTrnGdalPrivateServices::GdalMerge(corners, nullptr, nullptr, datasets,
                                                    files_.PathOf("bandless.tif").c_str(), 100, false, names,
                                                    observable_, mapping_, info));
  EXPECT_EQ(info, TrnIMInfo_MergeFailed);
  EXPECT_EQ(datasets[0], nullptr);

  // No dataset, or one that did not open: false, info untouched beyond its start.
  datasets = {};
  EXPECT_FALSE(VOQTrnGdalPrivateServices::GdalMerge(corners, nullptr, nullptr, datasets, "x.tif", 100, false, names,
                                                    observable_, mapping_, info));
  EXPECT_EQ(info, TrnIMInfo_Done);
}

TEST_F(VOQTrnGdalMergeTest, AListedFileThatDoesNotExistFailsTheMerge) {
  const Image image = Write("here.tif", 4, 4, 3, GDT_Byte, 0, 4, 4, 0);
  double corners[8] = {0, 4, 4, 0, 4, 4, 8, 0};
  VOQListValVOQUnicodeString files = {image.path.c_str(), files_.PathOf("missing.tif").c_str()};
  eTrnImageMappingInfo info = TrnIMInfo_MergeFailed;
  EXPECT_FALSE(VOQTrnGdalServices::GdalMerge(corners, nullptr, nullptr, files_.PathOf("out.tif").c_str(), 100, false,
                                             files, observable_, mapping_, info));
  EXPECT_EQ(info, TrnIMInfo_Done);
  EXPECT_EQ(VOQAssertionCount(kServices), 1);
  EXPECT_FALSE(Exists(files_.PathOf("out.tif")));
}

TEST_F(VOQTrnGdalMergeTest, APngOutputGoesThroughItsGeoTiffTwin) {
  GDALDriver* png = GetGDALDriverManager()->GetDriverByName("PNG");
  ASSERT_TRUE(png);
  ASSERT_FALSE(CSLFetchBoolean(png->GetMetadata(), GDAL_DCAP_CREATE, FALSE)) << "GDAL's PNG driver only copies";
  const Image image = Write("rgb.tif", 6, 4, 3, GDT_Byte, 0, 4, 6, 0);
  double corners[4] = {0, 4, 6, 0};
  VOQListValVOQUnicodeString files = {image.path.c_str()};
  eTrnImageMappingInfo info = TrnIMInfo_MergeFailed;
  const std::string out = files_.PathOf("merged.png");
  ASSERT_TRUE(VOQTrnGdalServices::GdalMerge(corners, nullptr, nullptr, out.c_str(), 100, false, files, observable_,
                                            mapping_, info));
  EXPECT_EQ(info, TrnIMInfo_Done);
  ASSERT_TRUE(Exists(files_.PathOf("merged.tif"))) << "the twin stays for the caller to delete";
  for (int b = 1; b <= 3; ++b) {
    EXPECT_EQ(VOQTestRasters::Read(out, b), VOQTestRasters::Read(image.path, b)) << b;
    EXPECT_EQ(VOQTestRasters::Read(files_.PathOf("merged.tif"), b), VOQTestRasters::Read(image.path, b)) << b;
  }
  // A second merge replaces the first output.
  ASSERT_TRUE(VOQTrnGdalServices::GdalMerge(corners, nullptr, nullptr, out.c_str(), 50, false, files, observable_,
                                            mapping_, info));
  int w = 0, h = 0;
  std::vector<double> g;
  Describe(out, w, h, g);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
}

TEST_F(VOQTrnGdalMergeTest, TheResolutionFloorMakesTheMergeCoarser) {
  // Two images 100,000 apart of pixels 0.5: the merged pixel is raised to 8.5 (8.5e-5 of the
  // width); the rows keep theirs.
  const Image left = Write("left.tif", 40, 2, 1, GDT_Byte, 0, 1, 20, 0);
  const Image right = Write("right.tif", 40, 2, 1, GDT_Byte, 99980, 1, 100000, 0);
  const std::string out = files_.PathOf("floor.tif");
  eTrnImageMappingInfo info = TrnIMInfo_Done;
  EXPECT_TRUE(Merge({left, right}, out, 50, false, info));
  EXPECT_EQ(info, TrnIMInfo_Coarser);
  int w = 0, h = 0;
  std::vector<double> g;
  Describe(out, w, h, g);
  EXPECT_NEAR(g[1], 8.5, 1e-9);
  EXPECT_EQ(g[5], -0.5);
  EXPECT_EQ(w, 11765);
  EXPECT_EQ(h, 2);
}

TEST_F(VOQTrnGdalMergeTest, ProgressInBandMode) {
  Observe();
  // Fewer than 7 rasters: one step of 100 div 3n per band.
  const Image a = Write("a.tif", 4, 4, 3, GDT_Byte, 0, 4, 4, 0);
  const Image b = Write("b.tif", 4, 4, 3, GDT_Byte, 4, 4, 8, 0);
  eTrnImageMappingInfo info = TrnIMInfo_MergeFailed;
  ASSERT_TRUE(Merge({a, b}, files_.PathOf("two.tif"), 100, false, info));
  EXPECT_EQ(observer_->percents, (std::vector<int>{16, 32, 48, 64, 80, 96}));
  EXPECT_EQ(observer_->texts[0], "1 / 2 merging " + a.path);
  EXPECT_EQ(observer_->texts[5], "2 / 2 merging " + b.path);

  // Seven rasters: one step of 100 div n per raster.
  observer_->percents.clear();
  std::vector<Image> seven;
  for (int k = 0; k < 7; ++k)
    seven.push_back(Write("s" + std::to_string(k) + ".tif", 2, 2, 3, GDT_Byte, 2 * k, 2, 2 * k + 2, 0));
  ASSERT_TRUE(Merge(seven, files_.PathOf("seven.tif"), 100, false, info));
  EXPECT_EQ(observer_->percents, (std::vector<int>{14, 28, 42, 56, 70, 84, 98}));
  EXPECT_FALSE(Interrupted());
}

TEST_F(VOQTrnGdalMergeTest, ProgressInTextureMode) {
  Observe();
  // Two 4 x 4 RGBA rasters: ten steps of 90 div 20 per raster, one each two polls, after a
  // first notification per raster.
  const Image a = Write("a.tif", 4, 4, 4, GDT_Byte, 0, 4, 4, 0);
  const Image b = Write("b.tif", 4, 4, 4, GDT_Byte, 4, 4, 8, 0);
  eTrnImageMappingInfo info = TrnIMInfo_MergeFailed;
  ASSERT_TRUE(Merge({a, b}, files_.PathOf("clear.tif"), 50, true, info));
  EXPECT_EQ(info, TrnIMInfo_Done);
  std::vector<int> expected;
  for (int k = 0; k <= 10; ++k) expected.push_back(4 * k);
  for (int k = 10; k <= 20; ++k) expected.push_back(4 * k);
  EXPECT_EQ(observer_->percents, expected);
  EXPECT_EQ(observer_->texts.front(), "1 / 2 merging " + a.path);
  EXPECT_EQ(observer_->texts.back(), "2 / 2 merging " + b.path);
  // Four bands, the pixels of both side by side.
  const std::vector<double> alpha = VOQTestRasters::Read(files_.PathOf("clear.tif"), 4);
  const std::vector<double> alphaA = VOQTestRasters::Read(a.path, 4), alphaB = VOQTestRasters::Read(b.path, 4);
  ASSERT_EQ(alpha.size(), 32u);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(alpha[y * 8 + x], alphaA[y * 4 + x]);
      EXPECT_EQ(alpha[y * 8 + 4 + x], alphaB[y * 4 + x]);
    }
}

TEST_F(VOQTrnGdalMergeTest, AnInterruptionFromAnObserverStopsTheMergeAndStaysSet) {
  Observe();
  const Image a = Write("a.tif", 4, 4, 3, GDT_Byte, 0, 4, 4, 0);
  const Image b = Write("b.tif", 4, 4, 3, GDT_Byte, 4, 4, 8, 0);
  const Image ca = Write("ca.tif", 4, 4, 4, GDT_Byte, 0, 4, 4, 0);
  const Image cb = Write("cb.tif", 4, 4, 4, GDT_Byte, 4, 4, 8, 0);
  struct Case {
    const char* why;
    std::vector<Image> images;
    bool transparency;
    int interruptAt;
    std::size_t heard;
  } cases[] = {
      // Band 2 of the first raster is copied after the notification that interrupts; the
      // poll before band 3 stops the merge.
      {"band mode", {a, b}, false, 2, 2},
      // The texture copy stops at its next poll; the merge polls before the second raster.
      {"texture mode", {ca, cb}, true, 3, 3},
  };
  for (const Case& c : cases) {
    observer_->percents.clear();
    observer_->interruptAt = c.interruptAt;
    mapping_->SetInterruptRequest(false);
    const std::string out = files_.PathOf("stopped.tif");
    eTrnImageMappingInfo info = TrnIMInfo_MergeFailed;
    EXPECT_TRUE(Merge(c.images, out, 50, c.transparency, info)) << c.why;
    EXPECT_EQ(observer_->percents.size(), c.heard) << c.why;
    EXPECT_TRUE(Interrupted()) << c.why << ": the display reads it after the merge";
    // The second raster was never copied: its half keeps the fill.
    const std::vector<double> red = VOQTestRasters::Read(out, 1);
    EXPECT_EQ(red[4], 0) << c.why;
    EXPECT_NE(red[0], 0) << c.why;
  }

  // The public merge clears the request before it returns.
  observer_->percents.clear();
  observer_->interruptAt = 1;
  mapping_->SetInterruptRequest(false);
  double corners[8] = {0, 4, 4, 0, 4, 4, 8, 0};
  VOQListValVOQUnicodeString files = {a.path.c_str(), b.path.c_str()};
  eTrnImageMappingInfo info = TrnIMInfo_MergeFailed;
  EXPECT_TRUE(VOQTrnGdalServices::GdalMerge(corners, nullptr, nullptr, files_.PathOf("public.tif").c_str(), 50, false,
                                            files, observable_, mapping_, info));
  EXPECT_EQ(observer_->percents.size(), 1u);
  EXPECT_FALSE(Interrupted());

  // A request set before the merge stops it before any copy.
  observer_->percents.clear();
  observer_->interruptAt = 0;
  mapping_->SetInterruptRequest(true);
  EXPECT_TRUE(Merge({a, b}, files_.PathOf("never.tif"), 50, false, info));
  EXPECT_TRUE(observer_->percents.empty());
  EXPECT_TRUE(Interrupted());
}

}  // namespace
