/*
 * Runs the excavation operator on small hand-made clouds around a 100 mm square curve and checks
 * the heights, cells and failures that come out. The height tests go through Excavate, which
 * builds a new body, sets the parameters, runs the operator and reads the points back in the order
 * they were given, so a result can be matched to its table row by index. The tests for copied
 * cells and for failures use the operator directly, because they need its counters, its error text
 * or the state of the factory. SetParam comes before Run throughout.
 */
#include "VOQCldTopExcavationOper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "VOQCldOperFixture.h"
#include "VOQFaultPoints.h"

namespace {

// The 100 mm square curve (0,0)-(100,100) at z.
std::vector<VOQMathPoint> SquareCurve(double z = 100.0) { return {{0, 0, z}, {100, 0, z}, {100, 100, z}, {0, 100, z}}; }

class VOQCldTopExcavationOperTest : public VOQCldOperFixture {
 protected:
  // Excavates the points (one point set) along `curve` and answers their new z.
  std::vector<double> Excavate(const std::vector<VOQMathPoint>& points, VOQBody* curve, double height, double slope,
                               int mode = 0) {
    VOQCldBody* cloud = Body();
    Cloud(cloud, points);
    VOQCldTopExcavationOper oper(factory_);
    EXPECT_EQ(oper.SetParam(height, slope, 0.1, mode), S_OK);
    VOQCldBody* result = oper.Run(cloud, curve);
    std::vector<double> z;
    // Fatal ASSERT macros cannot be used in a function that returns a value, so a failed run is
    // recorded with ADD_FAILURE and answered with an empty vector. Callers that index the result
    // check its size first.
    if (!result) {
      ADD_FAILURE() << oper.GetErrorText();
      return z;
    }
    VOQListPtrVOQCldCell cells;
    result->GetAllCells(cells, VOQCldCloud::TypeCode, 1);
    // Cell lists count from 1, and the source body was given just one cloud, so cell 1 is its
    // moved copy.
    auto* moved = static_cast<VOQCldUniCell*>(cells[1]);
    for (int i = 1; i <= moved->GetNbPoints(0); ++i) {
      VOQMathPoint p;
      moved->GetPoint(i, p);
      z.push_back(p.GetZ());
    }
    return z;
  }
};

// With the curve at 100 and height 10 the bottom is 90, and slope 2 lifts the limit by half a
// millimetre per millimetre of distance: 10 mm out gives 90 + 10 / 2 = 95, 20 mm out gives 100. A
// point takes the lower of its own z and that limit. The corner row lies 6 and 8 mm off, which is
// 10 mm in a straight line, so it gives 95 again.
TEST_F(VOQCldTopExcavationOperTest, InsideGoesToTheBottomTheSlopeRisesFromItAndFarPointsStay) {
  struct Case {
    const char* why;
    VOQMathPoint p;
    double z;
  };
  // Height 10 below the curve level 100, two millimetres out for every millimetre up.
  const Case cut[] = {
      {"inside, to the bottom", {50, 50, 100}, 90},
      {"on the curve counts as inside", {0, 50, 100}, 90},
      {"already below the bottom: stays", {50, 50, 85}, 85},
      {"10 mm out, on the slope", {110, 50, 100}, 95},
      {"10 mm out from a corner, on the slope", {106, 108, 100}, 95},
      {"20 mm out: the slope meets the terrain", {120, 50, 100}, 100},
      {"below the slope: never raised", {110, 50, 80}, 80},
      {"far outside: unchanged", {300, 300, 100}, 100},
  };
  std::vector<VOQMathPoint> points;
  for (const Case& c : cut) points.push_back(c.p);
  std::vector<double> z = Excavate(points, Curve(SquareCurve()), 10.0, 2.0);
  // Stops the test on a wrong count, since the loop below uses one index for both lists.
  ASSERT_EQ(z.size(), std::size(cut));
  for (std::size_t k = 0; k < z.size(); ++k) EXPECT_NEAR(z[k], cut[k].z, 1e-9) << cut[k].why;

  // A negative height fills instead of cutting: -10 puts the top at 100 + 10 = 110 and the slope
  // falls away from it, so 10 mm out gives 110 - 10 / 2 = 105. Here a point takes the higher of
  // its own z and the limit.
  const Case fill[] = {
      {"inside, up to the top", {50, 50, 100}, 110},
      {"10 mm out, on the fill slope", {110, 50, 100}, 105},
      {"above the fill slope: never lowered", {110, 50, 120}, 120},
      {"far outside: unchanged", {300, 300, 100}, 100},
  };
  points.clear();
  for (const Case& c : fill) points.push_back(c.p);
  z = Excavate(points, Curve(SquareCurve()), -10.0, 2.0);
  ASSERT_EQ(z.size(), std::size(fill));
  for (std::size_t k = 0; k < z.size(); ++k) EXPECT_NEAR(z[k], fill[k].z, 1e-9) << fill[k].why;
}

// The corners lie at 100, 100, 120 and 120, so mode 0 starts from the lowest, 100, and mode 1 from
// the mean, 110; taking off the height of 10 gives 90 and 100. The point starts at 200, above both
// results, so its new z shows the chosen level directly.
TEST_F(VOQCldTopExcavationOperTest, TheEvaluationModeChoosesTheCurveLevel) {
  const std::vector<VOQMathPoint> tilted = {{0, 0, 100}, {100, 0, 100}, {100, 100, 120}, {0, 100, 120}};
  EXPECT_EQ(Excavate({{50, 50, 200}}, Curve(tilted), 10.0, 1.0, 0), std::vector<double>{90}) << "lowest: 100";
  EXPECT_EQ(Excavate({{50, 50, 200}}, Curve(tilted), 10.0, 1.0, 1), std::vector<double>{100}) << "mean: 110";
}

TEST_F(VOQCldTopExcavationOperTest, TheResultCopiesTheCellsAndLeavesTheCloudAlone) {
  VOQCldBody* cloud = Body();
  VOQCldPolygon* mesh = Square(cloud, 100.0);
  VOQCldCloud* points = Cloud(cloud, {{50, 50, 100}, {500, 500, 100}});
  // Point 2 is far outside and inactive, so it shows that the flag travels with the copy.
  points->SetPointActive(2, false);
  VOQCldSetOfScans* set = factory_->CreateCldSetOfScans(cloud);
  // The scan is reached only through the set, so its points move only if the operator goes down
  // into sets.
  VOQCldScan* held = factory_->CreateCldScan(cloud);
  // This point is 100 mm outside the curve; with slope 1 the limit there is 90 + 100 = 190, so it
  // keeps its z and stays out of the count of changed points.
  held->AddPoint({-100, 50, 100});
  held->AddPoint({50, 50, 100});
  set->AddScan(held);
  cloud->AddCell(set);

  VOQCldTopExcavationOper oper(factory_);
  ASSERT_EQ(oper.SetParam(10.0, 1.0, 0.1, 0), S_OK);
  VOQCldBody* result = oper.Run(cloud, Curve(SquareCurve()));
  ASSERT_NE(result, nullptr) << oper.GetErrorText();
  EXPECT_TRUE(factory_->Contains(result));
  EXPECT_TRUE(result->IsComplete());
  EXPECT_EQ(oper.GetCurveLevel(), 100.0);
  EXPECT_EQ(oper.GetBottomLevel(), 90.0);
  // Four mesh vertices, the cloud point at (50, 50) and the second point of the scan.
  EXPECT_EQ(oper.GetNbChangedPoints(), 4 + 1 + 1);

  VOQListPtrVOQCldCell cells;
  result->GetAllCells(cells, VOQCldCell::TypeCode, 1);
  // The checks below rely on the copies standing in the source order: mesh, cloud, set.
  ASSERT_EQ(cells.Size(), 3);
  ASSERT_EQ(cells[1]->GetCellType(), VOQCldPolygon::TypeCode);
  auto* moved = static_cast<VOQCldPolygon*>(cells[1]);
  EXPECT_EQ(moved->GetNbTriangles(1), 2) << "the mesh keeps its triangles";
  VOQMathPoint p;
  moved->GetPoint(3, p);
  EXPECT_EQ(p, VOQMathPoint(100, 100, 90));
  auto* movedPoints = static_cast<VOQCldUniCell*>(cells[2]);
  EXPECT_FALSE(movedPoints->IsPointActive(2)) << "active flags are kept";
  ASSERT_EQ(cells[3]->GetCellType(), VOQCldSetOfScans::TypeCode);
  auto* movedSet = static_cast<VOQCldSetOfScans*>(cells[3]);
  ASSERT_EQ(movedSet->GetNbScans(), 1);
  movedSet->GetScan(1)->GetPoint(2, p);
  EXPECT_EQ(p, VOQMathPoint(50, 50, 90));

  mesh->GetPoint(3, p);
  EXPECT_EQ(p.GetZ(), 100.0) << "the input stays untouched";
}

// The fifth point ends 0.05 mm from the first, within the 0.1 tolerance that Excavate passes to
// SetParam. The curve is made with false, like the open curve in the failure table, so the closing
// has to come from the tolerance.
TEST_F(VOQCldTopExcavationOperTest, ACurveEndingWithinTheToleranceOfItsStartIsClosed) {
  std::vector<VOQMathPoint> almost = SquareCurve();
  almost.push_back({0.05, 0, 100});
  EXPECT_EQ(Excavate({{50, 50, 100}}, Curve(almost, false), 10.0, 1.0), std::vector<double>{90});
}

TEST_F(VOQCldTopExcavationOperTest, OpenOrDegenerateCurvesAndBadInputsGiveNoResult) {
  VOQCldBody* cloud = Body();
  Cloud(cloud, {{50, 50, 100}});
  VOQCldBody* empty = Body();
  Cloud(empty, {});
  // A body with a lone vertex is not null, yet it has no polyline to follow.
  VOQBody* noWire = VOQBody::Create(factory_);
  noWire->AddVertex({0, 0, 0});

  struct Case {
    const char* why;
    VOQCldBody* cloud;
    VOQBody* curve;
    // The defaults are valid values, so a row names slope, mode or fault only when that is what
    // should fail.
    double slope = 1.0;
    int mode = 0;
    const char* fault = nullptr;
  } cases[] = {
      {"no cloud", nullptr, Curve(SquareCurve())},
      {"no curve", cloud, nullptr},
      {"a curve body without polyline", cloud, noWire},
      {"an open curve", cloud, Curve(SquareCurve(), false)},
      {"collinear points", cloud, Curve({{0, 0, 0}, {50, 50, 0}, {100, 100, 0}})},
      {"two distinct points", cloud, Curve({{0, 0, 0}, {100, 0, 0}})},
      {"a non-finite curve point", cloud, Curve({{0, 0, 0}, {100, 0, NAN}, {0, 100, 0}})},
      {"a negative slope", cloud, Curve(SquareCurve()), -1.0},
      {"an unknown evaluation mode", cloud, Curve(SquareCurve()), 1.0, 2},
      {"a cloud without points", empty, Curve(SquareCurve())},
      {"the result cannot be made", cloud, Curve(SquareCurve()), 1.0, 0, "VOQGeoFactoryProtected::CreateCldBody"},
      {"a cell of the result cannot be made", cloud, Curve(SquareCurve()), 1.0, 0,
       "VOQGeoFactoryProtected::CreateCldCloud"},
  };
  for (const Case& c : cases) {
    // Counted for each row after the table has made its curves, so a difference can only come from
    // this run.
    const int before = factory_->GetNbGeometries();
    VOQCldTopExcavationOper oper(factory_);
    const HRESULT set = oper.SetParam(10.0, c.slope, 0.1, c.mode);
    // Only the negative slope and mode 2 are refused here; the other rows must pass SetParam and
    // fail in Run. Run is still called after a refusal and must then answer null with an error
    // text too.
    EXPECT_EQ(set, c.slope >= 0 && c.mode <= 1 ? S_OK : E_INVALIDARG) << c.why;
    // Armed just before Run and cleared right after it, so a fault touches neither SetParam nor
    // the next row.
    if (c.fault) VOQFaultPoints::Arm(c.fault);
    EXPECT_EQ(oper.Run(c.cloud, c.curve), nullptr) << c.why;
    VOQFaultPoints::DisarmAll();
    EXPECT_FALSE(oper.GetErrorText().empty()) << c.why;
    EXPECT_EQ(factory_->GetNbGeometries(), before) << c.why << ": something was left in the factory";
  }
}

}  // namespace
