/*
 * Checks how VOQCldProjectionOper projects points onto meshes, topological bodies and polylines.
 * The tests load targets, run a point, then read the projected point with GetResult and the cell,
 * element and place on it with GetInfos, so both reads describe the latest Run. Mode, parameters
 * and targets stay in the operator between runs, and the later tests rely on this: they change one
 * setting and run again on the same object.
 */
#include "VOQCldProjectionOper.h"

#include <gtest/gtest.h>

#include <limits>

#include "VOQCldOperFixture.h"

namespace {

using VOQCldProjectionOperTest = VOQCldOperFixture;

// Holds the output arguments of GetInfos. In the mesh cases type is 1 for a face, 2 for a vertex
// and 3 for an edge; where is then 0, the corner number or the side number, counted from 1 within
// the triangle.
struct Infos {
  double position[3] = {0, 0, 0};
  int element = 0, type = 0, where = 0;
  VOQCldUniCell* cell = nullptr;
};

// A failing GetInfos is recorded as a test failure but does not stop the test, so the caller may
// go on with the defaults, a null cell among them.
Infos InfosOf(const VOQCldProjectionOper& oper) {
  Infos i;
  EXPECT_EQ(oper.GetInfos(i.position, i.element, i.cell, i.type, i.where), S_OK);
  return i;
}

// The flat square of the fixture: triangles 1 (1, 2, 3) below the diagonal y = x, 2 (1, 3, 4)
// above it.
TEST_F(VOQCldProjectionOperTest, TheClosestPointTellsWhetherItLiesOnAVertexAnEdgeOrAFace) {
  VOQCldBody* body = Body();
  VOQCldPolygon* square = Square(body);
  VOQCldProjectionOper oper;
  // The flag true asks for triangles; the polyline test below passes false.
  ASSERT_EQ(oper.LoadTargets({body}, true), S_OK);

  struct Case {
    const char* name;
    VOQMathPoint point, expected;
    int triangle, type, where;
    // Weights of the element's corners, in corner order. For the first case, 0.7 * (0, 0) + 0.2 *
    // (100, 0) + 0.1 * (100, 100) gives (30, 10).
    double position[3];
  };
  const Case cases[] = {
      {"inside triangle 1", {30, 10, 5}, {30, 10, 0}, 1, 1, 0, {0.7, 0.2, 0.1}},
      {"on the diagonal, side 3 of triangle 1 (corner 3 to corner 1)", {50, 50, 5}, {50, 50, 0}, 1, 3, 3, {0.5, 0, 0.5}},
      {"on vertex 2, corner 2 of triangle 1", {100, 0, -7}, {100, 0, 0}, 1, 2, 2, {0, 1, 0}},
      {"beyond corner 4, corner 3 of triangle 2", {-20, 130, 3}, {0, 100, 0}, 2, 2, 3, {0, 0, 1}},
      {"within the tolerance of side 2 of triangle 2", {50, 99.9995, 1}, {50, 99.9995, 0}, 2, 3, 2, {0, 0.5, 0.5}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(oper.Run(c.point), S_OK) << c.name;
    VOQMathPoint p;
    ASSERT_EQ(oper.GetResult(1, p), 1) << c.name;
    // The projected point is not snapped to the side it is classified on: the last case keeps y =
    // 99.9995, although its type is already 3.
    EXPECT_NEAR(p.DistanceTo(c.expected), 0.0, 1e-9) << c.name;
    const Infos i = InfosOf(oper);
    EXPECT_EQ(i.cell, square) << c.name;
    EXPECT_EQ(i.element, c.triangle) << c.name;
    EXPECT_EQ(i.type, c.type) << c.name;
    EXPECT_EQ(i.where, c.where) << c.name;
    // The weights need a looser bound than the point: in the last case the weight of corner 1 can
    // be 1 - 99.9995 / 100 = 0.000005, where 0 is expected.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(i.position[k], c.position[k], 1e-5) << c.name << " " << k;
  }
  VOQMathPoint p;
  EXPECT_EQ(oper.GetResult(2, p), 1) << "type 2 is the projected point too";
  EXPECT_EQ(oper.GetResult(3, p), 0);
}

TEST_F(VOQCldProjectionOperTest, VerticalLinesMeetTheMeshBothWaysAndFailOffIt) {
  VOQCldBody* body = Body();
  Square(body, 20.0);
  VOQCldProjectionOper oper;
  ASSERT_EQ(oper.LoadTargets({body}, true), S_OK);
  EXPECT_EQ(oper.SetProjectionMode(2), S_OK);
  EXPECT_EQ(oper.SetProjectionDirection({0, 0, 1}), S_OK);
  // The mesh lies at z = 20, so these starts are below and above it. All must give the same hit,
  // whichever way along the direction it lies.
  for (double z : {-1000.0, 0.0, 500.0}) {
    ASSERT_EQ(oper.Run({30, 60, z}), S_OK) << z;
    VOQMathPoint p;
    ASSERT_EQ(oper.GetResult(1, p), 1);
    EXPECT_NEAR(p.DistanceTo({30, 60, 20}), 0.0, 1e-9) << z;
    // At (30, 60) y is greater than x, which puts the hit above the diagonal, in triangle 2.
    EXPECT_EQ(InfosOf(oper).element, 2);
  }
  EXPECT_EQ(oper.Run({130, 60, 0}), E_FAIL) << "the line passes beside the mesh";
  VOQMathPoint p;
  EXPECT_EQ(oper.GetResult(1, p), 0) << "a failed run leaves no result";
  double position[3];
  int element, type, where;
  VOQCldUniCell* cell;
  EXPECT_EQ(oper.GetInfos(position, element, cell, type, where), E_FAIL);

  EXPECT_EQ(oper.SetProjectionMode(1), E_INVALIDARG);
  EXPECT_EQ(oper.SetProjectionDirection({0, 0, 0}), E_INVALIDARG);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // A coordinate that is not a number is refused as an argument, unlike the E_FAIL of a line that
  // misses the mesh.
  EXPECT_EQ(oper.Run({nan, 0, 0}), E_INVALIDARG);
}

TEST_F(VOQCldProjectionOperTest, ParametersLimitTheDistanceAndTheTargetsRead) {
  VOQCldBody* body = Body();
  VOQCldPolygon* square = Square(body);
  // The triangle is switched off before LoadTargets, so the operator reads the mesh with only
  // triangle 2 active.
  square->SetTriangleActive(1, false);
  VOQCldProjectionOper oper;
  // Below the diagonal, the point is 15 mm from triangle 2 (at (20, 20, 0)), 5 mm from the
  // inactive triangle 1.
  EXPECT_EQ(oper.SetParameters(true, true, 20.0, 0.0), S_OK);
  ASSERT_EQ(oper.LoadTargets({body}, true), S_OK);
  ASSERT_EQ(oper.Run({30, 10, 5}), S_OK);
  EXPECT_EQ(InfosOf(oper).element, 2) << "triangle 1 is inactive";
  // The new limit applies to the targets already loaded: 15 mm passed under 20 and now fails under
  // 10.
  EXPECT_EQ(oper.SetParameters(true, true, 10.0, 0.0), S_OK);
  EXPECT_EQ(oper.Run({30, 10, 5}), E_FAIL) << "farther than 10 mm";

  EXPECT_EQ(oper.SetParameters(false, false, 0.0, 0.0), S_OK);
  ASSERT_EQ(oper.LoadTargets({body}, true), S_OK);
  // A distance limit of 0 means no limit, since this point is at least 50 mm from the mesh and is
  // still projected.
  EXPECT_EQ(oper.Run({30, 10, 50}), S_OK);
  double position[3];
  int element, type, where;
  VOQCldUniCell* cell;
  EXPECT_EQ(oper.GetInfos(position, element, cell, type, where), E_FAIL) << "no infos asked";

  EXPECT_EQ(oper.SetParameters(true, true, -1.0, 0.0), E_INVALIDARG);
  EXPECT_EQ(oper.SetParameters(true, true, 0.0, -0.1), E_INVALIDARG);
}

TEST_F(VOQCldProjectionOperTest, TopologicalBodiesAndPolylinesAreTargetsToo) {
  // A body of two triangles: its copy keeps the triangle numbers.
  VOQBody* solid = VOQBody::Create(factory_);
  for (const VOQMathPoint& p : {VOQMathPoint(0, 0, 0), VOQMathPoint(10, 0, 0), VOQMathPoint(10, 10, 0),
                                VOQMathPoint(0, 10, 0), VOQMathPoint(500, 500, 500)})
    solid->AddVertex(p);
  solid->AddTriangle(1, 2, 3);
  solid->AddTriangle(1, 3, 4);
  VOQCldProjectionOper oper;
  ASSERT_EQ(oper.LoadTargets({solid}, true), S_OK);
  ASSERT_EQ(oper.Run({2, 8, 3}), S_OK);
  const Infos onBody = InfosOf(oper);
  EXPECT_EQ(onBody.element, 2);
  ASSERT_NE(onBody.cell, nullptr);
  EXPECT_EQ(onBody.cell->GetCellType(), VOQCldPolygon::TypeCode);
  EXPECT_EQ(onBody.cell->GetNbPoints(0), 4) << "the vertex used by no triangle is left out";

  // Polylines: a scan and a wire; mode 2 needs triangles.
  VOQCldBody* lines = Body();
  VOQCldScan* scan = Scan(lines, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
  ASSERT_EQ(oper.LoadTargets({lines, Curve({{100, 0, 0}, {100, 10, 0}}, false)}, false), S_OK);
  // The nearest point is (4, 0, 0) on segment 1, which runs from x = 0 to x = 10, so the weight of
  // its second end is 4 / 10 = 0.4.
  ASSERT_EQ(oper.Run({4, -3, 0}), S_OK);
  VOQMathPoint p;
  ASSERT_EQ(oper.GetResult(2, p), 1);
  EXPECT_EQ(p, VOQMathPoint(4, 0, 0));
  Infos onScan = InfosOf(oper);
  EXPECT_EQ(onScan.cell, scan);
  EXPECT_EQ(onScan.element, 1);
  EXPECT_EQ(onScan.type, 3);
  EXPECT_NEAR(onScan.position[1], 0.4, 1e-12);
  ASSERT_EQ(oper.Run({12, 12, 0}), S_OK);
  onScan = InfosOf(oper);
  EXPECT_EQ(onScan.element, 2);
  EXPECT_EQ(onScan.type, 2);
  EXPECT_EQ(onScan.where, 2) << "the segment's second point, point 3";
  // The wire at x = 100 is 1 mm away and the scan about 91 mm, so the targets of one list compete
  // by distance.
  ASSERT_EQ(oper.Run({101, 4, 0}), S_OK);
  oper.GetResult(1, p);
  EXPECT_EQ(p, VOQMathPoint(100, 4, 0)) << "on the wire";
  EXPECT_NE(InfosOf(oper).cell, scan);
  EXPECT_EQ(oper.SetProjectionMode(2), S_OK);
  EXPECT_EQ(oper.Run({4, -3, 0}), E_FAIL);

  // Nothing of the kind asked: no target.
  EXPECT_EQ(oper.LoadTargets({lines}, true), E_FAIL);
  // Back to mode 0, where polylines can be hit. The next failure therefore comes from the refused
  // load, which left no target, and not from mode 2.
  EXPECT_EQ(oper.SetProjectionMode(0), S_OK);
  EXPECT_EQ(oper.Run({0, 0, 0}), E_FAIL);
  EXPECT_EQ(oper.LoadTargets({}, false), E_FAIL);
}

}  // namespace
