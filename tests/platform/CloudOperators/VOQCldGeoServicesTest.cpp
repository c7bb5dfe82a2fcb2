/*
 * Runs one orientation call over a set of four scans and compares their points with copies taken
 * before it. Points reads a scan back through its 1-based accessor, so a changed order shows as
 * unequal vectors. The closed clockwise scan must come back reversed, marks included, while the
 * other three keep their order.
 */
#include "VOQCldGeoServices.h"

#include <gtest/gtest.h>

#include "VOQCldOperFixture.h"

namespace {

using VOQCldGeoServicesTest = VOQCldOperFixture;

std::vector<VOQMathPoint> Points(const VOQCldScan* scan) {
  std::vector<VOQMathPoint> out;
  for (int i = 1; i <= scan->GetNbPoints(0); ++i) {
    VOQMathPoint p;
    scan->GetPoint(i, p);
    out.push_back(p);
  }
  return out;
}

TEST_F(VOQCldGeoServicesTest, ClosedScansTurnCounterClockwiseAndOpenOnesStayAsTheyAre) {
  VOQCldBody* body = Body();
  VOQCldSetOfScans* set = factory_->CreateCldSetOfScans(body);
  // The ends lie 0.0004 mm apart, near enough to count as closed, and going up y before x turns
  // clockwise.
  VOQCldScan* clockwise = Scan(body, {{0, 0, 5}, {0, 10, 5}, {10, 10, 5}, {10, 0, 5}, {0, 0.0004, 5}});
  clockwise->SetPointColor(2, 99, 99, 99, 99);
  VOQCldScan* counter = Scan(body, {{0, 0, 5}, {10, 0, 5}, {10, 10, 5}, {0, 0, 5}});
  VOQCldScan* open = Scan(body, {{0, 0, 5}, {0, 10, 5}, {10, 10, 5}});
  VOQCldScan* notQuite = Scan(body, {{0, 0, 5}, {0, 10, 5}, {10, 10, 5}, {0, 0.002, 5}});
  for (VOQCldScan* s : {clockwise, counter, open, notQuite}) set->AddScan(s);
  const auto before = std::vector{Points(clockwise), Points(counter), Points(open), Points(notQuite)};

  ASSERT_EQ(VOQCldGeoServices::ScansOrientation(set), S_OK);
  std::vector<VOQMathPoint> turned(before[0].rbegin(), before[0].rend());
  EXPECT_EQ(Points(clockwise), turned);
  unsigned char r, g, b, a;
  // Reversing five points sends point 2 to 6 - 2 = 4.
  EXPECT_EQ(clockwise->GetPointColor(4, r, g, b, a), S_OK) << "the mark follows its point";
  EXPECT_EQ(clockwise->GetPointColor(2, r, g, b, a), S_FALSE);
  EXPECT_EQ(Points(counter), before[1]);
  EXPECT_EQ(Points(open), before[2]);
  EXPECT_EQ(Points(notQuite), before[3]) << "its ends are 0.002 mm apart, more than TolG0";
  EXPECT_EQ(VOQCldGeoServices::ScansOrientation(nullptr), E_INVALIDARG);
}

}  // namespace
