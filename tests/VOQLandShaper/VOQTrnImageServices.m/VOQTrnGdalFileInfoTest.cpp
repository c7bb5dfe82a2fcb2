// Raster records: index vectors of the texture copy, the band copy through a resampled
// virtual raster (16-bit strips scaled to bytes, windows clipped to the target), and the
// texture copy (opaque RGB, transparent RGBA pixels, interpolated inserted pixels).
#include <gtest/gtest.h>

#include <memory>

#include "VOQAssertionCount.h"
#include "VOQTestRasters.h"
#include "VOQTrnGdalFileInfo.h"

namespace {
// Assertions are counted by source file. The tests compare this count to prove that a refusal
// raised one, or that a valid call raised none.
constexpr const char* kRecord = "VOQTrnImageServices.m/src/VOQTrnGdalFileInfo";

// Lets a unique_ptr close the datasets that VOQTestRasters hands over open. Records only borrow
// the pointer, so the DatasetPtr must outlive them.
struct Closer {
  void operator()(GDALDataset* d) const { GDALClose(d); }
};
using DatasetPtr = std::unique_ptr<GDALDataset, Closer>;
}  // namespace

// Silences GDAL's messages for the length of a test and clears the assertion records on both
// sides, so the counts belong to one test. The helpers shorten the calls to the class under test.
class VOQTrnGdalFileInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CPLPushErrorHandler(CPLQuietErrorHandler);
    VOQAssertionRecord::Clear();
  }
  void TearDown() override {
    // GDAL keeps its error handlers on a stack, so the push in SetUp needs exactly one matching
    // pop.
    CPLPopErrorHandler();
    VOQAssertionRecord::Clear();
  }
  static HRESULT Sampled(int n, double target, double source, std::vector<int>& out) {
    return VOQTrnGdalFileInfo::BuildVectorSampledIndex(n, target, source, out);
  }
  static HRESULT Sampling(int percent, int n, std::vector<int>& out) {
    return VOQTrnGdalFileInfo::IndexSampling(percent, n, out);
  }
  // A record over `dataset` with its corners.
  static VOQTrnGdalFileInfo Record(GDALDataset* dataset, double x0, double y0, double x1, double y1) {
    // The corners are the upper left (x0, y0) and the lower right (x1, y1) in target units. The
    // record comes back by value and still refers to the caller's dataset.
    VOQTrnGdalFileInfo record;
    EXPECT_TRUE(record.InitFromListCorners(dataset, x0, y0, x1, y1));
    return record;
  }
};

namespace {

// The end is excluded: Range(0, 100, 2) runs 0, 2, ... 98 and has 50 entries.
std::vector<int> Range(int first, int end, int step = 1) {
  std::vector<int> v;
  for (int i = first; i < end; i += step) v.push_back(i);
  return v;
}

// An index vector lists, for each target pixel in turn, the source index to copy, or -1 for a
// pixel that is inserted between real ones and has to be interpolated.
TEST_F(VOQTrnGdalFileInfoTest, IndexVectors) {
  std::vector<int> twice;
  for (int i = 0; i < 100; ++i) twice.insert(twice.end(), {i, -1});
  // Insertions follow the indices 0 to 33 and then stop, while the indices 34 to 99 come without
  // one: 100 + 34 = 134 entries.
  std::vector<int> fourTimes;
  for (int i = 0; i < 100; ++i) {
    fourTimes.push_back(i);
    if (i <= 33) fourTimes.push_back(-1);
  }
  struct Case {
    const char* why;
    int n;
    double target, source;
    std::vector<int> expected;
  } cases[] = {
      {"a source twice as fine keeps every second index", 100, 1.0, 0.5, Range(0, 100, 2)},
      {"a source twice as coarse gets one inserted pixel after each", 100, 1.0, 2.0, twice},
      {"within 5 percent: pixel for pixel", 100, 1.0, 1.04, Range(0, 100)},
      {"four times as coarse: at most one insertion per pixel, 134 entries", 100, 1.0, 4.0, fourTimes},
      {"sizes in any unit", 10, 0.25, 0.25, Range(0, 10)},
  };
  for (const Case& c : cases) {
    // The vector starts with a stray 7, so the call must replace the old content and not append to
    // it.
    std::vector<int> out = {7};
    EXPECT_EQ(Sampled(c.n, c.target, c.source, out), S_OK) << c.why;
    EXPECT_EQ(out, c.expected) << c.why;
  }
  EXPECT_EQ(fourTimes.size(), 134u);
  EXPECT_EQ(VOQAssertionCount(kRecord), 0);

  // No pixels, a zero size, a negative size and a size that is not a number. The last needs its
  // own case because NaN compares false with everything and passes a plain test for values up to
  // zero.
  struct Refused {
    int n;
    double target, source;
  } refused[] = {{0, 1.0, 1.0}, {10, 0.0, 1.0}, {10, 1.0, -1.0}, {10, std::nan(""), 1.0}};
  for (const Refused& r : refused) {
    std::vector<int> out = {7};
    EXPECT_EQ(Sampled(r.n, r.target, r.source, out), E_UNEXPECTED) << r.n << " " << r.target << " " << r.source;
    // A refusal also empties the vector, so a caller that ignores the result finds no stale
    // indices.
    EXPECT_TRUE(out.empty());
  }
  EXPECT_EQ(VOQAssertionCount(kRecord), 4);
}

// The percentage sets how densely indices are taken: 50 percent of 6 gives 0, 2, 4 and 100 percent
// gives each index once.
TEST_F(VOQTrnGdalFileInfoTest, IndexSampling) {
  std::vector<int> out;
  EXPECT_EQ(Sampling(50, 6, out), S_OK);
  EXPECT_EQ(out, (std::vector<int>{0, 2, 4}));
  EXPECT_EQ(Sampling(100, 3, out), S_OK);
  EXPECT_EQ(out, (std::vector<int>{0, 1, 2}));
  // Above 100 percent indices repeat: the caller keeps them as a set.
  EXPECT_EQ(Sampling(200, 3, out), S_OK);
  EXPECT_EQ(out, (std::vector<int>{0, 1, 1}));
  EXPECT_EQ(Sampling(0, 6, out), E_UNEXPECTED);
  EXPECT_EQ(Sampling(50, 0, out), E_UNEXPECTED);
  // The two refusals are the zero percentage and the zero count. The 200 percent call is accepted
  // without an assertion.
  EXPECT_EQ(VOQAssertionCount(kRecord), 2);
}

// The dataset itself is georeferenced at (100, 200) with pixels of 1, unlike the corners given to
// the record, so a value taken from the file would be noticed.
TEST_F(VOQTrnGdalFileInfoTest, RecordsTakeTheirCornersNotTheFilesGeoreferencing) {
  DatasetPtr source(VOQTestRasters::Write("", "MEM", 4, 2, 3, GDT_UInt16, [](int, int, int) { return 0.0; },
                                          {100, 1, 0, 200, 0, -1}));
  GDALDataset* d = source.get();
  VOQTrnGdalFileInfo record;
  GDALDataset* none = nullptr;
  // A null dataset is refused, and the same record can still be initialised afterwards.
  EXPECT_FALSE(record.InitFromListCorners(none, 0, 0, 1, 1));
  ASSERT_TRUE(record.InitFromListCorners(d, 10.0, 20.0, 18.0, 16.0));
  EXPECT_EQ(record._xSize, 4);
  EXPECT_EQ(record._ySize, 2);
  EXPECT_EQ(record._bandCount, 3);
  EXPECT_EQ(record._dataType, GDT_UInt16);
  // Pixel sizes come from the corners and the raster size: (18 - 10) / 4 = 2 across and (16 - 20)
  // / 2 = -2 down, negative because rows run from the top.
  const double expected[6] = {10.0, 2.0, 0.0, 20.0, 0.0, -2.0};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(record._geoTransform[k], expected[k]) << k;
  EXPECT_STREQ(record._projection.ConvertToChar(), VOQTrnGdalFileInfo::ProjectionOfCorners());
  const VOQTrnGdalFileInfo copy = record;
  // Copying a record copies the pointer and not the raster, so both refer to the one dataset that
  // the DatasetPtr closes.
  EXPECT_EQ(copy._dataset, d);
}

// Samples are scaled by 255 over the largest value of their strip and then truncated. In row 1,
// 250 * 255 / 1000 = 63.75 gives 63 and 500 gives 127. Row 0 has a maximum of zero and must come
// out as zeros, replacing the fill of 9.
TEST_F(VOQTrnGdalFileInfoTest, BandCopyScalesEachSixteenBitStripByItsMaximum) {
  // Row 0 all zeros, row 1 up to 1000; the in-memory target has strips of one row.
  const double row1[4] = {0, 250, 500, 1000};
  DatasetPtr source(VOQTestRasters::Write("", "MEM", 4, 2, 1, GDT_UInt16,
                                          [&](int, int x, int y) { return y == 0 ? 0.0 : row1[x]; }));
  DatasetPtr target(VOQTestRasters::Target(4, 2, {9}, {0, 1, 0, 2, 0, -1}));
  VOQTrnGdalFileInfo record = Record(source.get(), 0, 2, 4, 0);
  eTrnImageMappingInfo info = TrnIMInfo_Coarser;
  record.CopyInto(target.get(), 1, 1, info);
  EXPECT_EQ(info, TrnIMInfo_Coarser) << "a coarser merge stays coarser";
  EXPECT_EQ(VOQTestRasters::Read(target.get(), 1), (std::vector<double>{0, 0, 0, 0, 0, 63, 127, 255}));
  // A copy that succeeds turns an earlier failure into done, while the coarser state above is kept
  // because it still describes the whole merge.
  info = TrnIMInfo_MergeFailed;
  record.CopyInto(target.get(), 1, 1, info);
  EXPECT_EQ(info, TrnIMInfo_Done);
}

// The record's corners are turned into a window of target pixels, which is then cut to the target.
// With x from 4.9 to 10.45 the offset rounds to 5 and the width of 5.55 to 6, which would end at
// 11, so the sixth column is dropped. A start at -2 loses the first two columns, and the row
// begins with 3.
TEST_F(VOQTrnGdalFileInfoTest, BandCopyWindows) {
  // Target: 10 x 2 pixels of 1.0 from (0, 2); the source's columns hold 1, 2, 3, ...
  struct Case {
    const char* why;
    int columns;
    double x0, x1;
    eTrnImageMappingInfo info;
    std::vector<double> row;
  } cases[] = {
      {"inside, pixel for pixel", 3, 2.0, 5.0, TrnIMInfo_Done, {0, 0, 1, 2, 3, 0, 0, 0, 0, 0}},
      {"offset and size rounded apart pass the right edge by a pixel: clipped", 6, 4.9, 10.45, TrnIMInfo_Done,
       {0, 0, 0, 0, 0, 1, 2, 3, 4, 5}},
      {"a record that starts before the left edge keeps its place", 5, -2.0, 3.0, TrnIMInfo_Done,
       {3, 4, 5, 0, 0, 0, 0, 0, 0, 0}},
      {"twice as coarse, resampled to the nearest", 2, 6.0, 10.0, TrnIMInfo_Done, {0, 0, 0, 0, 0, 0, 1, 1, 2, 2}},
      {"outside: nothing copied", 3, 11.0, 14.0, TrnIMInfo_MergeFailed, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"touching the edge only: outside", 3, 10.0, 13.0, TrnIMInfo_MergeFailed, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    // Columns hold x + 1 and so are never 0, which leaves 0 to mean a target pixel that was not
    // written.
    DatasetPtr source(VOQTestRasters::Write("", "MEM", c.columns, 2, 1, GDT_Byte,
                                            [](int, int x, int) { return x + 1.0; }));
    DatasetPtr target(VOQTestRasters::Target(10, 2, {0}, {0, 1, 0, 2, 0, -1}));
    VOQTrnGdalFileInfo record = Record(source.get(), c.x0, 2, c.x1, 0);
    // Starts as done, so a failed state for a record outside the target must have been set by
    // CopyInto.
    eTrnImageMappingInfo info = TrnIMInfo_Done;
    record.CopyInto(target.get(), 1, 1, info);
    EXPECT_EQ(info, c.info) << c.why;
    const std::vector<double> values = VOQTestRasters::Read(target.get(), 1);
    // The samples do not depend on the row, so checking the first ten values, the upper target
    // row, is enough.
    EXPECT_EQ(std::vector<double>(values.begin(), values.begin() + 10), c.row) << c.why;
  }
  // Missing the target is a normal outcome: it is reported through the info value and raises no
  // assertion.
  EXPECT_EQ(VOQAssertionCount(kRecord), 0);
}

// The refused calls are, in order, a null source, band 2 of a source with one band, band 3 of a
// target with one band, and a window of width 0. Each raises one assertion. A window wholly
// outside the target is valid and succeeds.
TEST_F(VOQTrnGdalFileInfoTest, RasterCopyRefusals) {
  DatasetPtr source(VOQTestRasters::Write("", "MEM", 2, 2, 1, GDT_Byte, [](int, int, int) { return 1.0; }));
  DatasetPtr target(VOQTestRasters::Target(2, 2, {0}, {0, 1, 0, 2, 0, -1}));
  EXPECT_EQ(VOQTrnGdalFileInfo::RasterCopy(nullptr, 2, 2, 1, target.get(), 0, 0, 2, 2, 1), E_UNEXPECTED);
  EXPECT_EQ(VOQTrnGdalFileInfo::RasterCopy(source.get(), 2, 2, 2, target.get(), 0, 0, 2, 2, 1), E_UNEXPECTED);
  EXPECT_EQ(VOQTrnGdalFileInfo::RasterCopy(source.get(), 2, 2, 1, target.get(), 0, 0, 2, 2, 3), E_UNEXPECTED);
  EXPECT_EQ(VOQTrnGdalFileInfo::RasterCopy(source.get(), 2, 2, 1, target.get(), 0, 0, 0, 2, 1), E_UNEXPECTED);
  EXPECT_EQ(VOQAssertionCount(kRecord), 4);
  EXPECT_EQ(VOQTrnGdalFileInfo::RasterCopy(source.get(), 2, 2, 1, target.get(), 5, 5, 2, 2, 1), S_OK)
      << "a window that misses the target writes nothing";
  EXPECT_EQ(VOQTestRasters::Read(target.get(), 1), (std::vector<double>{0, 0, 0, 0}));
}

// Colours of a test source: red 30 c + 10 r + 10, green 100, blue 5 c + 50 r at column c and
// file row r.
double Colour(int b, int c, int r) { return b == 1 ? 30 * c + 10 * r + 10 : b == 2 ? 100 : 5 * c + 50 * r; }

// Byte k (0 red .. 3 alpha) of target pixel (x, y).
int Pixel(GDALDataset* target, int x, int y, int k) {
  // Bands count from 1, hence k + 1. The whole band is read for a single sample, which is
  // affordable for rasters of a few pixels.
  return static_cast<int>(VOQTestRasters::Read(target, k + 1)[static_cast<std::size_t>(y * target->GetRasterXSize() + x)]);
}

// The target starts at 9 in all four bands, so a pixel or an alpha value that was skipped would
// still show 9. A source without alpha must produce 255 there.
TEST_F(VOQTrnGdalFileInfoTest, TextureCopyOfRgbWritesOpaquePixels) {
  DatasetPtr source(VOQTestRasters::Write("", "MEM", 3, 2, 3, GDT_Byte, Colour));
  DatasetPtr target(VOQTestRasters::Target(3, 2, {9, 9, 9, 9}, {0, 1, 0, 2, 0, -1}));
  VOQTrnGdalFileInfo record = Record(source.get(), 0, 2, 3, 0);
  eTrnImageMappingInfo info = TrnIMInfo_Done;
  // Both handles are left empty, so the copy has nobody to notify and must leave the progress
  // count at 0.
  VOQITrnImageMappingObservable_var observable;
  VOQITrnImageMapping_var mapping;
  int progress = 0;
  EXPECT_EQ(record.CopyIntoTP(target.get(), info, observable, 10, 1, "", "", mapping, progress), S_OK);
  EXPECT_EQ(info, TrnIMInfo_Done);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      for (int k = 0; k < 3; ++k) EXPECT_EQ(Pixel(target.get(), x, y, k), Colour(k + 1, x, y)) << x << y << k;
      EXPECT_EQ(Pixel(target.get(), x, y, 3), 255);
    }
  EXPECT_EQ(progress, 0) << "no progress without observable and mapping";
}

// Pixel (1, 0) has alpha 0 and must keep the fill of 9 in all four bands, its alpha included. The
// others have alpha 128 and are copied as they are, without blending: 40 stays 40.
TEST_F(VOQTrnGdalFileInfoTest, TextureCopyOfRgbaLeavesClearPixelsAtTheFill) {
  DatasetPtr source(VOQTestRasters::Write("", "MEM", 2, 2, 4, GDT_Byte, [](int b, int x, int y) {
    return b < 4 ? 40.0 * b : (x == 1 && y == 0 ? 0.0 : 128.0);
  }));
  DatasetPtr target(VOQTestRasters::Target(2, 2, {9, 9, 9, 9}, {0, 1, 0, 2, 0, -1}));
  VOQTrnGdalFileInfo record = Record(source.get(), 0, 2, 2, 0);
  eTrnImageMappingInfo info = TrnIMInfo_Coarser;
  VOQITrnImageMappingObservable_var observable;
  VOQITrnImageMapping_var mapping;
  int progress = 0;
  EXPECT_EQ(record.CopyIntoTP(target.get(), info, observable, 10, 1, "", "", mapping, progress), S_OK);
  // As in the band copy, a successful texture copy does not overwrite the coarser state.
  EXPECT_EQ(info, TrnIMInfo_Coarser);
  const int clear[4] = {9, 9, 9, 9}, copied[4] = {40, 80, 120, 128};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(Pixel(target.get(), 1, 0, k), clear[k]);
    EXPECT_EQ(Pixel(target.get(), 0, 0, k), copied[k]);
    EXPECT_EQ(Pixel(target.get(), 1, 1, k), copied[k]);
  }
}

// Even target columns and rows hold real pixels; odd ones follow an anchor pixel of the source and
// are the mean of its neighbours, without the anchor itself, cut down to an integer. Target (3, 3)
// has anchor (1, 1), whose neighbours have red 20, 70, 80 and 40: 210 / 4 = 52.5 gives 52.
TEST_F(VOQTrnGdalFileInfoTest, TextureCopyInterpolatesInsertedPixels) {
  // A 3 x 3 source of pixels 2.0 into a 6 x 6 target of pixels 1.0: columns and rows
  // 0, -1, 1, -1, 2, -1.
  DatasetPtr source(VOQTestRasters::Write("", "MEM", 3, 3, 3, GDT_Byte, Colour));
  DatasetPtr target(VOQTestRasters::Target(6, 6, {9, 9, 9, 9}, {0, 1, 0, 6, 0, -1}));
  VOQTrnGdalFileInfo record = Record(source.get(), 0, 6, 6, 0);
  eTrnImageMappingInfo info = TrnIMInfo_Done;
  VOQITrnImageMappingObservable_var observable;
  VOQITrnImageMapping_var mapping;
  int progress = 0;
  ASSERT_EQ(record.CopyIntoTP(target.get(), info, observable, 10, 1, "", "", mapping, progress), S_OK);
  // Corner anchors have two neighbours, edge anchors three and inner ones four. For the left edge
  // case blue is (0 + 55 + 100) / 3 = 51.67, so 51.
  struct Case {
    const char* why;
    int x, y;
    int red, green, blue;
  } cases[] = {
      {"a real pixel", 2, 2, 50, 100, 55},
      {"the first target row keeps its fill between real pixels", 1, 0, 9, 9, 9},
      {"corner anchor (0, 0): (1, 0) and (0, 1)", 1, 1, 30, 100, 27},
      {"left edge anchor (0, 1): (0, 0), (1, 1), (0, 2)", 0, 3, 30, 100, 51},
      {"inside anchor (1, 1): (0, 1), (2, 0), (2, 1), (1, 0)", 3, 3, 52, 100, 31},
      {"corner anchor (2, 2): (2, 1), (1, 2)", 5, 5, 70, 100, 82},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Pixel(target.get(), c.x, c.y, 0), c.red) << c.why;
    EXPECT_EQ(Pixel(target.get(), c.x, c.y, 1), c.green) << c.why;
    EXPECT_EQ(Pixel(target.get(), c.x, c.y, 2), c.blue) << c.why;
    // A red of 9 marks the case that keeps its fill, whose alpha then also stays 9. Real and
    // interpolated pixels are both opaque.
    EXPECT_EQ(Pixel(target.get(), c.x, c.y, 3), c.red == 9 ? 9 : 255) << c.why;
  }
}

// Four source pixels of 0.5 cover two target pixels of 1.0, so indices 0 and 2 are kept in each
// direction. Target (1, 1) takes source (2, 2), whose red is 60 + 20 + 10 = 90, with no averaging
// of the pixels passed over.
TEST_F(VOQTrnGdalFileInfoTest, TextureCopyOfAFinerSourceKeepsEverySecondPixel) {
  DatasetPtr source(VOQTestRasters::Write("", "MEM", 4, 4, 3, GDT_Byte, Colour));
  DatasetPtr target(VOQTestRasters::Target(2, 2, {0, 0, 0, 0}, {0, 1, 0, 2, 0, -1}));
  VOQTrnGdalFileInfo record = Record(source.get(), 0, 2, 2, 0);
  eTrnImageMappingInfo info = TrnIMInfo_Done;
  VOQITrnImageMappingObservable_var observable;
  VOQITrnImageMapping_var mapping;
  int progress = 0;
  ASSERT_EQ(record.CopyIntoTP(target.get(), info, observable, 10, 1, "", "", mapping, progress), S_OK);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) EXPECT_EQ(Pixel(target.get(), x, y, 0), Colour(1, 2 * x, 2 * y)) << x << y;
}

TEST_F(VOQTrnGdalFileInfoTest, TextureCopyRefusals) {
  DatasetPtr rgb(VOQTestRasters::Write("", "MEM", 2, 2, 3, GDT_Byte, Colour));
  DatasetPtr grey(VOQTestRasters::Write("", "MEM", 2, 2, 2, GDT_Byte, Colour));
  // The texture copy takes byte samples only, whereas the band copy accepts 16-bit sources and
  // scales them.
  DatasetPtr wide(VOQTestRasters::Write("", "MEM", 2, 2, 3, GDT_UInt16, Colour));
  DatasetPtr four(VOQTestRasters::Target(2, 2, {0, 0, 0, 0}, {0, 1, 0, 2, 0, -1}));
  DatasetPtr three(VOQTestRasters::Target(2, 2, {0, 0, 0}, {0, 1, 0, 2, 0, -1}));
  struct Case {
    const char* why;
    GDALDataset* source;
    GDALDataset* target;
  } cases[] = {
      {"a target of three bands", rgb.get(), three.get()},
      {"a source of two bands", grey.get(), four.get()},
      {"16-bit samples", wide.get(), four.get()},
      {"no target", rgb.get(), nullptr},
  };
  for (const Case& c : cases) {
    // Building the record succeeds for each of these sources, so the refusal comes from
    // CopyIntoTP.
    VOQTrnGdalFileInfo record = Record(c.source, 0, 2, 2, 0);
    eTrnImageMappingInfo info = TrnIMInfo_Done;
    VOQITrnImageMappingObservable_var observable;
    VOQITrnImageMapping_var mapping;
    int progress = 0;
    EXPECT_EQ(record.CopyIntoTP(c.target, info, observable, 10, 1, "", "", mapping, progress), E_UNEXPECTED) << c.why;
    // The state goes in as done, so a refusal must overwrite it as well as return the error.
    // Callers that look only at the info value then see the failure too.
    EXPECT_EQ(info, TrnIMInfo_MergeFailed) << c.why;
  }
  EXPECT_EQ(VOQAssertionCount(kRecord), 4);
}

}  // namespace
