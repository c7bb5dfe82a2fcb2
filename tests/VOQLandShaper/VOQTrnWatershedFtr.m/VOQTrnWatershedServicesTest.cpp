// The watershed services on meshes and terrains: area, perimeter and mean slope, overhanging
// triangles, the terrain polygon (one conversion, never stale), triangle counts, lowest
// points, and the look-ups of a feature's results.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "VOQCldPolyMesh.h"
#include "VOQCldPolygonServices.h"
#include "VOQTraceCapture.h"
#include "VOQTrnWatershedServices.h"
#include "VOQWatershedFixture.h"

namespace {

using S = VOQTrnWatershedServices;
constexpr const char* kServices = "VOQTrnWatershedServices";

// A mesh of its own (not a cell): vertices and triangles given in lists.
VOQCldPolyMesh* Mesh(const std::vector<VOQMathPoint>& vertices, const std::vector<std::array<int, 3>>& triangles) {
  // Vertices are numbered from 1 in the order given, so {1, 2, 3} names the first three. The
  // caller receives the mesh unowned and has to pass it to Own.
  VOQCldPolyMesh* mesh = VOQCldPolyMesh::Create();
  for (const VOQMathPoint& p : vertices) mesh->AddVertex(p);
  for (const auto& t : triangles) mesh->AddTriangle(t[0], t[1], t[2]);
  return mesh;
}
using MeshPtr = std::unique_ptr<VOQCldPolyMesh, void (*)(VOQCldPolyMesh*)>;
MeshPtr Own(VOQCldPolyMesh* mesh) {
  // The deleter calls Release, because the mesh is given back that way and not with delete. The
  // lambda captures nothing, which lets it convert to the plain function pointer in MeshPtr.
  return MeshPtr(mesh, [](VOQCldPolyMesh* m) { m->Release(); });
}

// A grid of n x n squares of 10 mm, each cut along its diagonal, at heights z(x, y).
template <class Height>
MeshPtr Grid(int n, Height z) {
  // The result has (n + 1) x (n + 1) vertices and 2 n n triangles: n = 4 gives 25 vertices and 32
  // triangles.
  std::vector<VOQMathPoint> vertices;
  std::vector<std::array<int, 3>> triangles;
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) vertices.emplace_back(10.0 * i, 10.0 * j, z(10.0 * i, 10.0 * j));
  // The numbering must follow the loop above, x first and then y, starting at 1. With n = 4, id(0,
  // 0) is 1, id(4, 0) is 5 and id(0, 1) is 6.
  const auto id = [n](int i, int j) { return (n + 1) * j + i + 1; };
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      // Both triangles run counter-clockwise seen from above and share the diagonal from (i, j) to
      // (i + 1, j + 1), so the whole grid faces the same way.
      triangles.push_back({id(i, j), id(i + 1, j), id(i + 1, j + 1)});
      triangles.push_back({id(i, j), id(i + 1, j + 1), id(i, j + 1)});
    }
  return Own(Mesh(vertices, triangles));
}

constexpr VOQTolerance kTolerance(0.001, 0.01);

TEST(WatershedMeshGeometry, AreaAndPerimeterOfOneAndOfTwoTriangles) {
  // Each case owns its mesh, so the meshes live until the test ends. In the tilted square z equals
  // x: the two edges along y keep their length of 10, the two others grow to 10 sqrt(2), and the
  // area grows by the same factor.
  struct Case {
    const char* what;
    MeshPtr mesh;
    double area, xyArea, perimeter;
  } cases[] = {
      {"no triangle", Own(Mesh({}, {})), 0, 0, 0},
      {"one right triangle: three boundary edges", Own(Mesh({{0, 0, 0}, {3, 0, 0}, {0, 4, 0}}, {{1, 2, 3}})), 6, 6, 12},
      {"two triangles of a square: the shared edge is not counted",
       Own(Mesh({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, {{1, 2, 3}, {1, 3, 4}})), 100, 100, 40},
      {"a tilted square: 3-D area above the plan area",
       Own(Mesh({{0, 0, 0}, {10, 0, 10}, {10, 10, 10}, {0, 10, 0}}, {{1, 2, 3}, {1, 3, 4}})), 100 * std::sqrt(2.0), 100,
       20 + 20 * std::sqrt(2.0)},
  };
  for (const Case& c : cases) {
    // Starting at -1 makes the case without triangles meaningful: its zeros must have been written
    // by the call.
    double area = -1, xyArea = -1, perimeter = -1;
    S::ComputeAreaAndPerimeterOfPolygon(*c.mesh, area, xyArea, perimeter);
    EXPECT_NEAR(area, c.area, 1e-9) << c.what;
    EXPECT_NEAR(xyArea, c.xyArea, 1e-9) << c.what;
    EXPECT_NEAR(perimeter, c.perimeter, 1e-9) << c.what;
  }
}

TEST(WatershedMeshGeometry, TheMeanSlopeOfAPlaneIsItsGradientAndAFlatMeshHasNone) {
  // z = 0.3 x - 0.4 y: a gradient of 0.5 whichever way the triangles face.
  for (double sign : {1.0, -1.0}) {
    // The slope is the length of the gradient, sqrt(0.3² + 0.4²) = 0.5. Changing the sign reverses
    // its direction and leaves its length alone.
    MeshPtr plane = Grid(4, [sign](double x, double y) { return sign * (0.3 * x - 0.4 * y); });
    double slope = -1;
    VOQTraceCapture trace;
    EXPECT_EQ(S::ComputeMeanSlope(*plane, kTolerance, slope), S_OK);
    EXPECT_NEAR(slope, 0.5, 1e-9) << sign;
    // The trace is compared to the letter, line breaks included, so rewording the printed message
    // breaks this test. 32 is 4 x 4 squares of two triangles.
    EXPECT_EQ(trace.Text(), "\nNombre de triangles: 32\nMean Slope: 0.500000\n");
  }
  MeshPtr flat = Grid(2, [](double, double) { return 7.0; });
  double slope = -1;
  {
    VOQTraceCapture trace;
    // A flat mesh gets the same code as an empty one, so a caller can't tell the two apart by the
    // result and must not read the slope after either.
    EXPECT_EQ(S::ComputeMeanSlope(*flat, kTolerance, slope), E_UNEXPECTED);
    EXPECT_EQ(trace.Text(), "") << "nothing printed";
  }
  EXPECT_EQ(slope, -1) << "untouched";
  EXPECT_EQ(S::ComputeMeanSlope(*Own(Mesh({}, {})), kTolerance, slope), E_UNEXPECTED) << "no triangle";
}

// Services on a watershed feature and its terrain.
class VOQTrnWatershedServicesTest : public VOQWatershedFixture {
 protected:
  // A terrain whose result is a cloud body holding `polygon`.
  VOQISpecObject_var CloudTerrain(VOQCldPolygon*& polygon, VOQCldBody** bodyOut = nullptr) {
    // The body receives its polygon before it becomes the terrain's result. The polygon made by
    // the fixture has two triangles, which the tests below rely on when they deactivate one and
    // expect one to remain.
    VOQCldBody* body = factory_->CreateCldBody();
    polygon = Polygon(WatershedType_Undefined, 0.0, body);
    VOQISpecObject_var terrain = Make("TrnSurface", "VeltrixPhase2.feat");
    terrain->SetResult(body);
    if (bodyOut) *bodyOut = body;
    return terrain;
  }
  // A terrain whose result is a polyhedral body: a strip of `n` triangles, `flipped` of them
  // (the last ones) facing down.
  VOQISpecObject_var PolyhedralTerrain(int n, int flipped, VOQBody** bodyOut = nullptr) {
    VOQBody* body = VOQBody::Create(factory_.get());
    // Vertices come in pairs at x = 10 i: odd numbers at y = 0, even ones at y = 10. For n = 10
    // there are seven pairs, vertices 1 to 14, while the triangles reach no further than vertex
    // 12.
    for (int i = 0; i <= n / 2 + 1; ++i) {
      body->AddVertex({10.0 * i, 0, 0});
      body->AddVertex({10.0 * i, 10, 0});
    }
    for (int t = 0; t < n; ++t) {
      // Two successive triangles fill square k, with a and b on its left side, c and d on its
      // right. For t = 8, k is 4 and the corners are 9, 10, 11 and 12.
      const int k = t / 2, a = 2 * k + 1, b = 2 * k + 2, c = 2 * k + 3, d = 2 * k + 4;
      // With n = 10 and flipped = 2, triangles t = 8 and t = 9 face down.
      const bool down = t >= n - flipped;
      // The order of the vertices decides the facing: a, c, b runs counter-clockwise seen from
      // above and faces up. Swapping the last two vertices turns the triangle over without moving
      // it.
      if (t % 2 == 0)
        down ? body->AddTriangle(a, b, c) : body->AddTriangle(a, c, b);
      else
        down ? body->AddTriangle(b, d, c) : body->AddTriangle(b, c, d);
    }
    VOQISpecObject_var terrain = Make("TrnSurface", "VeltrixPhase2.feat");
    terrain->SetResult(body);
    if (bodyOut) *bodyOut = body;
    return terrain;
  }
};

TEST_F(VOQTrnWatershedServicesTest, APolyhedralTerrainIsConvertedOnceAndNeverServedStale) {
  VOQBody* body = nullptr;
  VOQISpecObject_var terrain = PolyhedralTerrain(4, 0, &body);
  VOQCldPolygon* first = nullptr;
  ASSERT_EQ(S::GetCldPolygonFromTerrain(terrain, first), S_OK);
  ASSERT_NE(first, nullptr);
  // Counted after the first call, so the conversion body is already included and any further
  // conversion left behind would raise the number.
  const int geometries = factory_->GetNbGeometries();
  for (int call = 0; call < 4; ++call) {
    VOQCldPolygon* again = nullptr;
    ASSERT_EQ(S::GetCldPolygonFromTerrain(terrain, again), S_OK);
    EXPECT_EQ(again, first) << "call " << call + 2;
  }
  EXPECT_EQ(factory_->GetNbGeometries(), geometries) << "five calls, one conversion body";
  EXPECT_EQ(first->GetNbTriangles(0), 4) << "every triangle active";

  // One height changed between two calls: the new polygon has it.
  ASSERT_EQ(body->SetVertex(1, {0, 0, 25.0}), S_OK);
  // From here on `first` must not be read: the count checked below stays the same although a new
  // conversion was made, so the old one is gone.
  VOQCldPolygon* changed = nullptr;
  ASSERT_EQ(S::GetCldPolygonFromTerrain(terrain, changed), S_OK);
  EXPECT_EQ(S::GetMinPointOfCldPolygon(changed).GetZ(), 0.0);
  // The start value lies below every height of the strip, and vertex numbers run from 1 up to and
  // including the count. Only vertex 1 was raised, which is why the lowest point is still at 0.
  double highest = -1;
  for (int v = 1; v <= changed->GetNbPoints(0); ++v) {
    VOQMathPoint p;
    changed->GetPoint(v, p);
    highest = std::max(highest, p.GetZ());
  }
  EXPECT_EQ(highest, 25.0);
  EXPECT_EQ(factory_->GetNbGeometries(), geometries) << "the stale conversion went";

  VOQCldPolygon* none = nullptr;
  // Two failures are kept apart: a null terrain gives E_UNEXPECTED, a terrain without a body gives
  // E_FAIL.
  EXPECT_EQ(S::GetCldPolygonFromTerrain(nullptr, none), E_UNEXPECTED);
  EXPECT_EQ(S::GetCldPolygonFromTerrain(Make("TrnSurface", "VeltrixPhase2.feat"), none), E_FAIL) << "no body";
}

TEST_F(VOQTrnWatershedServicesTest, TheTerrainPolygonOfAFeatureIsItsActivePart) {
  VOQCldPolygon* polygon = nullptr;
  // CloudTerrain also fills `polygon`, which is the one compared with the result below.
  watershed_->SetTerrain(CloudTerrain(polygon));
  VOQCldPolygon* found = nullptr;
  ASSERT_EQ(S::GetCldPolygonTrnFromFeature(watershed_, found), S_OK);
  EXPECT_EQ(found, polygon) << "all active: the polygon itself";
  // With one of the two triangles inactive, the service can no longer return the terrain's own
  // polygon and gives another one holding just the active part.
  polygon->SetTriangleActive(2, false);
  ASSERT_EQ(S::GetCldPolygonTrnFromFeature(watershed_, found), S_OK);
  ASSERT_NE(found, polygon);
  EXPECT_EQ(found->GetNbTriangles(1), 1) << "the active triangle alone";

  VOQITrnWatershed_var other = Make("TrnWatershed", "Dunmere.feat");
  EXPECT_EQ(S::GetCldPolygonTrnFromFeature(other, found), E_FAIL) << "no terrain: GetTerrain's code";
  // `found` still held the polygon of the previous call, so null here shows that a failing call
  // resets it.
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(S::GetCldPolygonTrnFromFeature(nullptr, found), E_UNEXPECTED);
}

TEST_F(VOQTrnWatershedServicesTest, TriangleCountsOfTerrains) {
  int count = 0;
  EXPECT_EQ(S::GetTerrainNbTriangle(PolyhedralTerrain(6, 0), count), S_OK);
  EXPECT_EQ(count, 6);
  VOQCldPolygon* polygon = nullptr;
  VOQISpecObject_var cloud = CloudTerrain(polygon);
  polygon->SetTriangleActive(1, false);
  EXPECT_EQ(S::GetTerrainNbTriangle(cloud, count), S_OK);
  EXPECT_EQ(count, 1) << "the active triangles of its polygon";
  // Unlike the conversion to a polygon, which fails with E_FAIL here, counting treats a terrain
  // without a body as a valid one with no triangles.
  EXPECT_EQ(S::GetTerrainNbTriangle(Make("TrnSurface", "VeltrixPhase2.feat"), count), S_OK);
  EXPECT_EQ(count, 0) << "neither body";
  EXPECT_EQ(S::GetTerrainNbTriangle(nullptr, count), E_UNEXPECTED);
  // The count is overwritten on failure too: -1 marks it as invalid, as distinct from a real 0.
  EXPECT_EQ(count, -1);
}

TEST_F(VOQTrnWatershedServicesTest, TheLowestPointIsTheFirstMetOfItsActiveTriangles) {
  VOQCldBody* body = factory_->CreateCldBody();
  VOQCldPolygon* polygon = factory_->CreateCldPolygon(body);
  // Vertices 2 and 4 tie at height 2, and vertex 5 at -3 belongs to the third triangle alone. A
  // search through the vertices instead of the active triangles would wrongly return -3.
  for (const VOQMathPoint& p : {VOQMathPoint(0, 0, 5), VOQMathPoint(10, 0, 2), VOQMathPoint(10, 10, 9),
                                VOQMathPoint(0, 10, 2), VOQMathPoint(20, 0, -3)})
    polygon->AddVertex(p);
  polygon->AddTriangle(1, 2, 3);
  polygon->AddTriangle(1, 3, 4);
  polygon->AddTriangle(2, 5, 3);
  polygon->SetTriangleActive(3, false);
  const VOQMathPoint low = S::GetMinPointOfCldPolygon(polygon);
  EXPECT_EQ(low, VOQMathPoint(10, 0, 2)) << "the first of the two at 2; the inactive triangle's -3 not seen";
  // With no active triangle left the result is a point at infinite height and not an error, so a
  // caller must check Z before using it.
  for (int t = 1; t <= 2; ++t) polygon->SetTriangleActive(t, false);
  EXPECT_EQ(S::GetMinPointOfCldPolygon(polygon), VOQMathPoint(0, 0, std::numeric_limits<double>::infinity()));
}

// --- Overhanging triangles ---

class VOQTrnWatershedBadTrianglesTest : public VOQTrnWatershedServicesTest {
 protected:
  // Owns the three arrays that GetBadTriangles allocates and frees them with delete[]. Hand it on
  // by reference, since a copy would free the same arrays again. The counts and the status start
  // at values that the failing cases must overwrite.
  struct Arrays {
    float* positions = nullptr;
    float* normals = nullptr;
    int* indices = nullptr;
    int vertices = -1, triangles = -1;
    eComputationStatus status = ComputationStatus_Produced;
    ~Arrays() {
      delete[] positions;
      delete[] normals;
      delete[] indices;
    }
  };
  HRESULT Run(int n, int flipped, Arrays& a) {
    watershed_->SetTerrain(PolyhedralTerrain(n, flipped));
    return S::GetBadTriangles(watershed_, &a.positions, &a.normals, &a.indices, a.vertices, a.triangles, a.status);
  }
};

TEST_F(VOQTrnWatershedBadTrianglesTest, UpToAFifthOfTheTrianglesAreGivenWithTheirNormals) {
  Arrays a;
  ASSERT_EQ(Run(10, 2, a), S_OK) << "exactly 20 %";
  EXPECT_EQ(a.status, ComputationStatus_Produced);
  // Vertices are not shared in the output: two triangles give six vertices, though the two are
  // neighbours in the strip and have an edge in common.
  EXPECT_EQ(a.triangles, 2);
  EXPECT_EQ(a.vertices, 6);
  ASSERT_NE(a.indices, nullptr);
  // An index is the offset of a vertex's first float, not the number of the vertex, hence the
  // steps of three. The same offset serves positions and normals, 18 floats each.
  EXPECT_EQ(std::vector<int>(a.indices, a.indices + 6), (std::vector<int>{0, 3, 6, 9, 12, 15}));
  for (int k = 0; k < 18; k += 3)
    EXPECT_EQ((std::vector<float>{a.normals[k], a.normals[k + 1], a.normals[k + 2]}), (std::vector<float>{0, 0, -1}))
        << "unit normal, once per vertex";
  // Triangle 9 of the strip: vertices 9, 10, 11 at x = 40, 40, 50.
  EXPECT_EQ((std::vector<float>{a.positions[0], a.positions[1], a.positions[3], a.positions[4], a.positions[6]}),
            (std::vector<float>{40, 0, 40, 10, 50}));
}

TEST_F(VOQTrnWatershedBadTrianglesTest, TooManyOrNoneGiveNoArray) {
  struct Case {
    int n, flipped;
    eComputationStatus status;
    const char* why;
  } cases[] = {{10, 3, ComputationStatus_TooManyTriangles, "one more than 20 %"},
               {10, 0, ComputationStatus_NoTriangle, "none overhangs"}};
  for (const Case& c : cases) {
    Arrays a;
    EXPECT_EQ(Run(c.n, c.flipped, a), S_FALSE) << c.why;
    EXPECT_EQ(a.status, c.status) << c.why;
    // Both counts start at -1, so a sum of 0 shows that they were set even though no array was
    // made.
    EXPECT_EQ(a.triangles + a.vertices, 0) << c.why;
    EXPECT_EQ(a.positions, nullptr) << c.why;
    EXPECT_EQ(a.indices, nullptr) << c.why;
  }
  Arrays a;
  EXPECT_EQ(S::GetBadTriangles(nullptr, &a.positions, &a.normals, &a.indices, a.vertices, a.triangles, a.status),
            E_UNEXPECTED);
  // The status started as Produced, so the call sets it even when it rejects a null feature.
  EXPECT_EQ(a.status, ComputationStatus_NoTriangle);
  VOQITrnWatershed_var bare = Make("TrnWatershed", "Dunmere.feat");
  EXPECT_EQ(S::GetBadTriangles(bare, &a.positions, &a.normals, &a.indices, a.vertices, a.triangles, a.status), E_FAIL)
      << "a feature without terrain";
  EXPECT_EQ(a.positions, nullptr);
}

// --- Look-ups of results ---

TEST_F(VOQTrnWatershedServicesTest, CellsOfATypeFollowTheirClassThenTheirAttribute) {
  VOQListPtrVOQCldCell cells;
  EXPECT_EQ(S::GetAllCellsOfAType(watershed_, Watershed_Type_Segmentation, cells), S_OK) << "no result body";
  EXPECT_EQ(cells.Size(), 0);
  VOQCldPolygon* basin = Polygon(Watershed_Type_Segmentation);
  Polygon(Watershed_Type_Contribution);
  // A cloud counts as segmentation along with the basin polygon, so the query below expects both,
  // in the order they were made.
  VOQCldCloud* sinks = Cloud();
  Set(Watershed_Type_SegmentationBoundary);
  VOQCldVectors* slopes = Vectors();
  // The ridge attribute is there to mislead: the class of a vector cell decides first, so this one
  // is still found as a slope and not as a ridge.
  Mark(slopes, WatershedType_Ridge);
  VOQCldVectors* plain = Vectors();
  Polygon(WatershedType_Undefined);
  // A left-over entry: if the service didn't empty the list, the basin would appear twice.
  cells.Append(basin);
  EXPECT_EQ(S::GetAllCellsOfAType(watershed_, Watershed_Type_Segmentation, cells), S_OK);
  EXPECT_EQ(cells, (VOQListPtrVOQCldCell{basin, sinks})) << "emptied first; the boundaries are not the basins";
  EXPECT_EQ(S::GetAllCellsOfAType(watershed_, WatershedType_Slope, cells), S_OK);
  EXPECT_EQ(cells, (VOQListPtrVOQCldCell{slopes, plain})) << "whatever their attribute";
  EXPECT_EQ(S::GetAllCellsOfAType(watershed_, WatershedType_Ridge, cells), S_OK);
  EXPECT_EQ(cells.Size(), 0) << "a vector cell is only a slope";
  EXPECT_EQ(S::GetAllCellsOfAType(watershed_, WatershedType_Undefined, cells), E_INVALIDARG);
  EXPECT_EQ(S::GetAllCellsOfAType(nullptr, WatershedType_Ridge, cells), E_UNEXPECTED);
}

TEST_F(VOQTrnWatershedServicesTest, WaterDropsTheirPointsAndTheirStartPoints) {
  std::vector<VOQCldScan*> scans;
  EXPECT_EQ(S::GetAllWaterDropScansFromFtr(watershed_, scans), S_OK);
  EXPECT_TRUE(scans.empty());
  VOQCldScan* drop = Scan(WatershedType_Waterdrop);
  Scan(Watershed_Type_LongestPath);
  // Called twice on purpose. This service adds to the vector, unlike GetAllCellsOfAType, so a
  // caller who wants a fresh result must clear it first.
  S::GetAllWaterDropScansFromFtr(watershed_, scans);
  S::GetAllWaterDropScansFromFtr(watershed_, scans);
  EXPECT_EQ(scans, (std::vector<VOQCldScan*>{drop, drop})) << "appended at each call";

  // Five dummy points are replaced by the two of the scan, so this output is overwritten and not
  // extended.
  std::vector<VOQMathPoint> points(5);
  EXPECT_EQ(S::CreateWaterPathByScan(watershed_, drop, points), S_OK);
  EXPECT_EQ(points, (std::vector<VOQMathPoint>{{0, 0, 10}, {5, 0, 5}}));
  EXPECT_EQ(S::CreateWaterPathByScan(watershed_, nullptr, points), E_UNEXPECTED);

  // The 9 must survive: start points are appended as x, y, z. The final {9, 0, 0, 10} also shows
  // that the two calls with S_FALSE added nothing and that the path without points is skipped.
  VOQRawColldouble starts = {9};
  EXPECT_EQ(S::GetStartPointsOfExistingWaterPaths(watershed_, starts), S_FALSE) << "no water path";
  VOQTrnWaterPath path;
  watershed_->AddWaterPath(path);  // without points
  EXPECT_EQ(S::GetStartPointsOfExistingWaterPaths(watershed_, starts), S_FALSE);
  path.points = points;
  watershed_->AddWaterPath(path);
  EXPECT_EQ(S::GetStartPointsOfExistingWaterPaths(watershed_, starts), S_OK);
  EXPECT_EQ(starts, (VOQRawColldouble{9, 0, 0, 10}));
  EXPECT_EQ(S::GetStartPointsOfExistingWaterPaths(nullptr, starts), E_UNEXPECTED);
}

TEST_F(VOQTrnWatershedServicesTest, WhichResultsExist) {
  unsigned char f[11];
  // The flags are not initialised, so the service has to write all eleven at each call, even when
  // there is no result body.
  const auto Check = [&] {
    S::CheckCreatedObject(watershed_, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10]);
    return std::vector<int>(f, f + 11);
  };
  EXPECT_EQ(Check(), std::vector<int>(11, 0)) << "no result body";
  Set(WatershedType_Ridge, 0);
  Set(WatershedType_Valley, 2);
  Polygon(Watershed_Type_Segmentation);
  VOQCldVectors* slopes = Vectors();
  EXPECT_EQ(Check(), (std::vector<int>{1, 1, 0, 1, 1, 1, 1, 1, 1, 0, 0}));
  // Together these two changes turn flag 6 from 1 to 0 and flags 9 and 10 from 0 to 1, counting
  // from 0. The other flags must hold.
  slopes->SetEntryState(1, 0);
  Polygon(Watershed_Type_Contribution);
  EXPECT_EQ(Check(), (std::vector<int>{1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 1}));
  // Flag 5 was 1 with a single vector cell and falls to 0 once there is a second.
  Vectors();
  EXPECT_EQ(Check()[5], 0) << "two vector cells are no slopes";
}

TEST_F(VOQTrnWatershedServicesTest, ColoursOfTheFeatureAndOfItsResults) {
  EXPECT_EQ(S::ColorsInFeatAreDefaultColors(watershed_), 1);
  // This is the default valley colour, so the comparison goes by value and not by whether a colour
  // was ever set.
  watershed_->SetColors(WatershedType_Valley, {100, 149, 237});
  EXPECT_EQ(S::ColorsInFeatAreDefaultColors(watershed_), 1) << "set to the defaults";
  watershed_->SetColors(WatershedType_Slope, {1, 2, 3});
  EXPECT_EQ(S::ColorsInFeatAreDefaultColors(watershed_), 0);
  EXPECT_EQ(S::ColorsInFeatAreDefaultColors(nullptr), 0);

  unsigned char r = 1, g = 1, b = 1;
  // Each value is cut to a byte: 300 - 256 = 44. The vector must hold exactly three values, and
  // its size is checked before anything is written.
  EXPECT_EQ(S::GetColorFromVector({300, 1, 2}, r, g, b), S_OK);
  EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({44, 1, 2})) << "the low bytes";
  EXPECT_EQ(S::GetColorFromVector({1, 2}, r, g, b), E_FAIL);
  EXPECT_EQ(S::GetColorFromVector({1, 2, 3, 4}, r, g, b), E_FAIL);
  EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({44, 1, 2})) << "untouched";

  // Ridge colour first, then valley colour, three bytes each.
  unsigned char rv[6];
  EXPECT_EQ(S::GetRVColorsExistingFeat(watershed_, rv[0], rv[1], rv[2], rv[3], rv[4], rv[5]), S_OK);
  EXPECT_EQ(std::vector<int>(rv, rv + 6), (std::vector<int>{255, 165, 79, 100, 149, 237})) << "no body: defaults";
  EXPECT_EQ(S::GetSlopesColorsExistingFeat(watershed_, r, g, b), S_FALSE);
  // S_FALSE still writes the outputs: the 44, 1, 2 from above become black.
  EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({0, 0, 0}));

  // The valley colour sits on a scan inside a set and the ridge colour on a scan of its own, so
  // both places have to be searched. The valley is made first but still comes second in the
  // output.
  VOQCldSetOfScans* valleys = Set(WatershedType_Valley, 1);
  Mark(valleys->GetScan(1), WatershedType_Valley);
  Colour(valleys->GetScan(1), 5, 6, 7);
  VOQCldScan* ridge = Scan(WatershedType_Ridge);
  Colour(ridge, 8, 9, 10);
  Colour(Scan(WatershedType_Ridge), 11, 12, 13);
  EXPECT_EQ(S::GetRVColorsExistingFeat(watershed_, rv[0], rv[1], rv[2], rv[3], rv[4], rv[5]), S_OK);
  EXPECT_EQ(std::vector<int>(rv, rv + 6), (std::vector<int>{8, 9, 10, 5, 6, 7})) << "the first of each";
  // This vector cell has no colour and must be passed over, not taken as the answer.
  Vectors();
  Colour(Vectors(), 20, 21, 22);
  EXPECT_EQ(S::GetSlopesColorsExistingFeat(watershed_, r, g, b), S_OK);
  EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({20, 21, 22})) << "the first vector cell that has one";
}

}  // namespace
