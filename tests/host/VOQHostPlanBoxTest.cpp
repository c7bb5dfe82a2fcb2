// Plan boxes of voq-host drape: overlaps that need more than an edge, the outline of a box
// carried into another CRS with the bulge of its edges, and a terrain file's extent before
// its import.
#include "VOQHostPlanBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "VOQCrsDefinition.h"
#include "VOQHostError.h"
#include "VOQHostTempFolder.h"
#include "VOQHostTerrainFile.h"

namespace {

VOQHostPlanBox Box(double x0, double y0, double x1, double y1) {
  VOQHostPlanBox b;
  b.Add(x0, y0);
  b.Add(x1, y1);
  return b;
}

VOQCrsDefinition Crs(const char* text) {
  std::string error;
  return *VOQCrsDefinition::Create(text, error);
}

TEST(VOQHostPlanBoxTest, BoxesOverlapWhenTheyShareMoreThanAnEdge) {
  struct Case {
    const char* why;
    VOQHostPlanBox other;
    bool overlaps;
  };
  const VOQHostPlanBox box = Box(0, 0, 10, 10);
  const Case cases[] = {
      {"inside", Box(2, 2, 3, 3), true},          {"across a corner", Box(9, 9, 20, 20), true},
      {"an edge only", Box(10, 0, 20, 10), false}, {"a corner only", Box(10, 10, 20, 20), false},
      {"beside", Box(11, 0, 20, 10), false},       {"empty", VOQHostPlanBox{}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(box.Overlaps(c.other), c.overlaps) << c.why;
    EXPECT_EQ(c.other.Overlaps(box), c.overlaps) << c.why;
  }
}

TEST(VOQHostPlanBoxTest, AConvertedBoxHoldsItsWholeOutline) {
  // Two degrees by one in UTM 32N, centred on its central meridian (9 E): the parallels
  // bend, so the southern edge's middle lies south of its corners.
  const VOQHostPlanBox degrees = Box(8.0, 45.0, 10.0, 46.0);
  const VOQHostPlanBox utm = degrees.Converted(Crs("EPSG:4326"), Crs("EPSG:32632"));
  const VOQHostPlanBox same = degrees.Converted(Crs("EPSG:4326"), Crs("EPSG:4326"));
  EXPECT_EQ(same.minX, 8.0) << "the same CRS converts nothing";
  EXPECT_NEAR(utm.minX, 421184.697, 1e-3) << "the south-west corner";
  EXPECT_NEAR(utm.minY, 4982950.400, 1e-3) << "the southern edge's middle, 486 m south of its corners";
  EXPECT_NEAR(utm.maxX, 578815.303, 1e-3);
  EXPECT_NEAR(utm.maxY, 5094533.591, 1e-3) << "the northern corners";
  EXPECT_THROW(Box(1e9, 1e9, 2e9, 2e9).Converted(Crs("EPSG:32632"), Crs("EPSG:4326")), VOQHostError);
}

class VOQHostPlanBoxFileTest : public VOQHostTempFolder {};

TEST_F(VOQHostPlanBoxFileTest, ATextsExtentIsThatOfItsPoints) {
  WriteFile(PathOf("points.xyz"), "500010 5000020 100\n500040.5 5000001 101\nnot a point\n499990 5000030 99\n");
  const VOQHostPlanBox box = VOQHostPlanBox::OfTerrainFile(VOQHostTerrainFile::Inspect(PathOf("points.xyz")));
  EXPECT_EQ(box.minX, 499990.0);
  EXPECT_EQ(box.maxX, 500040.5);
  EXPECT_EQ(box.minY, 5000001.0);
  EXPECT_EQ(box.maxY, 5000030.0);
}

}  // namespace
