// The step voq-host contours chooses: the smallest of 1, 2 or 5 times a power of ten whose
// multiples within the terrain's altitudes number at most 25.
#include <gtest/gtest.h>

#include "VOQHostContourMap.h"

namespace {

TEST(HostContourMapTest, TheDefaultStepIsTheSmallestRoundOneOfAtMost25Majors) {
  struct Case {
    double lowest, highest, step;  // mm
  };
  const Case cases[] = {
      {100014.0, 128000.0, 2000.0},   // 1 m: 28 majors; 2 m: 14
      {0.0, 24000.0, 1000.0},         // 25 majors, both ends on a level
      {0.0, 25000.0, 2000.0},         // 26 at 1 m
      {-500000.0, -480000.0, 1000.0},  // below the datum
      {180000.0, 870000.0, 50000.0},  // 20 m: 35 majors; 50 m: 14
      {10.0, 12.0, 1.0},              // a flat terrain: never below a millimetre
  };
  for (const Case& c : cases)
    EXPECT_EQ(VOQHostContourMap::DefaultStep(c.lowest, c.highest), c.step) << c.lowest << " to " << c.highest;
}

}  // namespace
