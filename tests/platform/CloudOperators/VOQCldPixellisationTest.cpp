// Pixellisation of clouds: duplicate filter, partition, and the same-place look-up that
// finds single-precision mesh vertices from their double-precision originals.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "VOQCldPixellisation.h"

namespace {
// Serves both as the constructor's value and as the usual resolution of a call; the two are
// separate, and some checks pass a different resolution.
constexpr double R = 0.001;  // mm
const double kNaN = std::numeric_limits<double>::quiet_NaN();

std::vector<unsigned char> Filter(const std::vector<double>& xyz, double resolution = R) {
  // Flags start at 9, which is neither kept nor dropped, so one that is never written fails the
  // comparison.
  std::vector<unsigned char> keep(xyz.size() / 3, 9);
  EXPECT_EQ(VOQCldPixellisation(R).Filtrage(static_cast<int>(keep.size()), xyz.data(), resolution, keep.data()), S_OK);
  return keep;
}
}  // namespace

TEST(CldPixellisation, TheFilterDropsPointsThatRepeatAKeptPointInPlan) {
  const struct {
    const char* why;
    std::vector<double> xyz;
    std::vector<unsigned char> keep;
  } cases[] = {
      {"distinct points are all kept", {0, 0, 0, 1, 0, 0, 0, 1, 0}, {1, 1, 1}},
      {"a point straight above another repeats it", {5, 5, 0, 5, 5, 300}, {1, 0}},
      {"within the resolution repeats", {0, 0, 0, 0.0006, 0.0006, 0}, {1, 0}},
      {"just beyond the resolution is kept", {0, 0, 0, 0.0011, 0, 0}, {1, 1}},
      {"a dropped point drops nothing after it", {0, 0, 0, 0.0008, 0, 0, 0.0016, 0, 0}, {1, 0, 1}},
      {"across a pixel border", {0.00099, 0, 0, 0.00101, 0, 0}, {1, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(Filter(c.xyz), c.keep) << c.why;
  EXPECT_EQ(Filter({0, 0, 0, 0.5, 0, 0}, 1.0), (std::vector<unsigned char>{1, 0})) << "the resolution given is used";
}

TEST(CldPixellisation, TheFilterRefusesBadInputAndLeavesTheFlags) {
  VOQCldPixellisation pix(R);
  const double good[] = {0, 0, 0}, bad[] = {0, kNaN, 0};
  unsigned char keep[1] = {7};
  EXPECT_EQ(pix.Filtrage(-1, good, R, keep), E_INVALIDARG);
  EXPECT_EQ(pix.Filtrage(1, nullptr, R, keep), E_INVALIDARG);
  EXPECT_EQ(pix.Filtrage(1, good, R, nullptr), E_INVALIDARG);
  EXPECT_EQ(pix.Filtrage(1, good, 0.0, keep), E_INVALIDARG);
  EXPECT_EQ(pix.Filtrage(1, good, kNaN, keep), E_INVALIDARG);
  EXPECT_EQ(pix.Filtrage(1, bad, R, keep), E_INVALIDARG);
  // The refusals, including the one for a NaN found in the data, come before any flag is written.
  EXPECT_EQ(keep[0], 7);
  EXPECT_EQ(pix.Filtrage(0, nullptr, R, nullptr), S_OK) << "nothing to filter";
}

TEST(CldPixellisation, ThePartitionFindsTheNearestPointAtTheSamePlace) {
  VOQCldPixellisation pix(R);
  const double first[] = {10, 10, 0, 20, 20, 0};
  // Numbering continues, so these become 2 and 3. From x = 10.0005 both are 0.0001 away and point
  // 0 is 0.0005 away; the tie goes to 2.
  const double second[] = {10.0004, 10, 7, 10.0004, 10, 9};  // two points repeating each other in plan
  int pixels = 0;
  ASSERT_EQ(pix.AddTableOfPointsInPartition(2, first, pixels), S_OK);
  EXPECT_EQ(pixels, 2);
  ASSERT_EQ(pix.AddTableOfPointsInPartition(2, second, pixels), S_OK);
  EXPECT_EQ(pix.GetNbPoints(), 4) << "numbering goes on after the points added before";

  const struct {
    const char* why;
    double p[3];
    int found, index;
  } cases[] = {
      {"exactly on a point", {20, 20, 0}, 1, 1},
      {"heights do not matter", {20, 20, -50}, 1, 1},
      {"nearest of several within reach; ties go to the lowest", {10.0005, 10, 0}, 1, 2},
      {"just beyond the resolution", {20.0011, 20, 0}, 0, -1},
      {"far from everything", {-1000, 5, 0}, 0, -1},
  };
  for (const auto& c : cases) {
    // Starting from 99 shows that a miss really writes -1.
    int index = 99;
    EXPECT_EQ(pix.ExistePointInPartition(c.p, R, index), c.found) << c.why;
    EXPECT_EQ(index, c.index) << c.why;
  }
  int index = 99;
  // Point 1 is 0.4 mm away: inside a reach of 0.5, outside one of 0.3.
  const double p[] = {20.4, 20, 0};
  EXPECT_EQ(pix.ExistePointInPartition(p, 0.5, index), 1) << "a resolution wider than the pixels still finds it";
  EXPECT_EQ(index, 1);
  EXPECT_EQ(pix.ExistePointInPartition(p, 0.3, index), 0);
  EXPECT_EQ(pix.ExistePointInPartition(nullptr, R, index), 0);
  EXPECT_EQ(pix.ExistePointInPartition(p, -1.0, index), 0);
  EXPECT_EQ(index, -1);
}

// Mesh vertices reach the partition in single precision; points of a survey a hundred
// kilometres from the origin must still find them, and a point a metre away must not.
TEST(CldPixellisation, SinglePrecisionVerticesAreFoundFromTheirOriginals) {
  // Near 1.2e8 neighbouring floats are 8 mm apart: 123456789.123 is stored as 123456792, almost
  // 2.9 mm off and far beyond R.
  const double originals[] = {123456789.123, 98765432.456, 100.25, 123457789.5, 98766432.75, 98.0};
  std::vector<double> stored;
  for (double c : originals) stored.push_back(static_cast<float>(c));
  ASSERT_GT(std::fabs(stored[0] - originals[0]), 10 * R) << "the fixture must lose precision in floats";

  VOQCldPixellisation pix(R);
  int pixels = 0;
  ASSERT_EQ(pix.AddTableOfPointsInPartition(2, stored.data(), pixels), S_OK);
  // The pixels grow with the coordinates, as the look-up must reach across the float rounding.
  EXPECT_GT(pix.GetPixelSize(), R);
  for (int k = 0; k < 2; ++k) {
    int index = -1;
    EXPECT_EQ(pix.ExistePointInPartition(originals + 3 * k, R, index), 1) << k;
    EXPECT_EQ(index, k);
  }
  // A metre is far more than the 8 mm float spacing, so the wider reach must not match it.
  const double away[] = {originals[0] + 1000.0, originals[1], 0};
  int index = 0;
  EXPECT_EQ(pix.ExistePointInPartition(away, R, index), 0);
  // Floats near 1e15 are 2^26 = 67108864 mm apart, so a reach widened to match dwarfs the pixels,
  // yet the stored points are still about 1.4e15 mm away.
  const double huge[] = {1e15, 1e15, 0};
  EXPECT_EQ(pix.ExistePointInPartition(huge, R, index), 0) << "widened beyond the pixels: far from every point";
}

TEST(CldPixellisation, APartitionRefusesBadInput) {
  VOQCldPixellisation pix(R);
  // A NaN height is refused even though look-ups ignore heights.
  const double bad[] = {0, 0, kNaN};
  int pixels = 5;
  EXPECT_EQ(pix.AddTableOfPointsInPartition(1, bad, pixels), E_INVALIDARG);
  EXPECT_EQ(pix.AddTableOfPointsInPartition(-1, bad, pixels), E_INVALIDARG);
  EXPECT_EQ(pix.AddTableOfPointsInPartition(1, nullptr, pixels), E_INVALIDARG);
  EXPECT_EQ(pixels, 5);
  EXPECT_EQ(pix.GetNbPoints(), 0) << "nothing added";

  // The constructor reports nothing for a zero size; the calls do, by refusing points and finding
  // none, with the index still reset to -1.
  VOQCldPixellisation none(0.0);
  const double p[] = {0, 0, 0};
  EXPECT_EQ(none.AddTableOfPointsInPartition(1, p, pixels), E_INVALIDARG);
  int index = 3;
  EXPECT_EQ(none.ExistePointInPartition(p, R, index), 0);
  EXPECT_EQ(index, -1);
}
