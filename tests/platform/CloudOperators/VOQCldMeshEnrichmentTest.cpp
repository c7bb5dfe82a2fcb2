// The mesh-enrichment operator over the host's structures: the seed and the cloud made from
// cells and bodies, the options, the projection modes and the arrays it hands over.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "VOQCldMeshEnrichment.h"
#include "VOQCldOperFixture.h"
#include "VOQCldPolygonServices.h"
#include "VOQFaultPoints.h"
#include "VOQMeshChecks.h"

namespace {

// What GetResult hands over, owned, and as an editable mesh for the mesh checks.
struct Output {
  // Failing defaults: a call that never writes its outputs leaves -1 counts, which cannot pass for
  // the zeros a refused run must report.
  HRESULT hr = E_FAIL;
  int nbPoints = -1, nbTriangles = -1;
  std::unique_ptr<float[]> xyz;
  std::unique_ptr<int[]> vertices;

  // The operator numbers triangle corners from 1 and the editable mesh from 0, hence the - 1 on
  // each corner.
  VOQEditableMesh Mesh() const {
    VOQEditableMesh m;
    for (int v = 0; v < nbPoints; ++v) m.vertices.push_back({xyz[3 * v], xyz[3 * v + 1], xyz[3 * v + 2]});
    for (int t = 0; t < nbTriangles; ++t)
      m.triangles.push_back({vertices[3 * t] - 1, vertices[3 * t + 1] - 1, vertices[3 * t + 2] - 1});
    return m;
  }
  // Numbers start at 1, so vertex 3 reads xyz[6] to xyz[8]. The floats are widened to double, and
  // exact comparisons work only for coordinates a float holds exactly, such as 1.5 or 0.25.
  std::array<double, 3> Vertex(int number) const {
    return {xyz[3 * (number - 1)], xyz[3 * (number - 1) + 1], xyz[3 * (number - 1) + 2]};
  }
};

// Takes ownership of both arrays at once, before any check can return early; the array form of
// unique_ptr frees them with delete[]. Pointers left null stay null, which expectNothing relies
// on.
Output Result(VOQCldMeshEnrichment& op) {
  Output o;
  float* xyz = nullptr;
  int* vertices = nullptr;
  o.hr = op.GetResult(o.nbPoints, xyz, o.nbTriangles, vertices);
  o.xyz.reset(xyz);
  o.vertices.reset(vertices);
  return o;
}

class CldMeshEnrichment : public VOQCldOperFixture {
 protected:
  // The 100 mm square of the fixture as seed, and a prepared cloud of the given points.
  void SetUp() override {
    // The base must run first: it creates the factory that Body and Square use.
    VOQCldOperFixture::SetUp();
    square_ = Square(Body());
    seed_.reset(VOQCldPolygonServices::CreateBasicMesh(square_));
    ASSERT_TRUE(seed_);
  }
  std::unique_ptr<VOQCldBasicCloud> Points(const std::vector<VOQMathPoint>& points) {
    VOQCldBody* body = Body();
    Cloud(body, points);
    std::unique_ptr<VOQCldBasicCloud> cloud(VOQCldPolygonServices::CreateBasicCloud(body));
    // SetBodyToMerge refuses an unprepared cloud, so this has to happen before the cloud is handed
    // to an operator.
    if (cloud) cloud->Prepare();
    return cloud;
  }
  // A negative threshold sets no distance limit. The cloud is declared before the operator and so
  // is destroyed after it, which keeps the raw pointer valid through GetResult.
  Output Enrich(const std::vector<VOQMathPoint>& points, double threshold = -1.0) {
    auto cloud = Points(points);
    VOQCldMeshEnrichment op;
    op.Threshold = threshold;
    EXPECT_EQ(op.SetPolygonSeed(seed_.get()), S_OK);
    EXPECT_EQ(op.SetBodyToMerge(cloud.get()), S_OK);
    return Result(op);
  }

  VOQCldPolygon* square_ = nullptr;
  std::unique_ptr<VOQCldBasicMesh> seed_;
};

}  // namespace

TEST_F(CldMeshEnrichment, TheSeedKeepsEveryVertexNumberAndOnlyTheActiveTriangles) {
  VOQCldPolygon* polygon = factory_->CreateCldPolygon(Body());
  for (const VOQMathPoint& p : {VOQMathPoint(0, 0, 1), VOQMathPoint(10, 0, 2), VOQMathPoint(10, 10, 3),
                                VOQMathPoint(0, 10, 4), VOQMathPoint(50, 50, 5)})
    polygon->AddVertex(p);
  polygon->AddTriangle(1, 2, 3);
  // The false makes this triangle inactive, so the seed holds just 1-2-3, stored from 0 as {0, 1,
  // 2}.
  polygon->AddTriangle(1, 3, 4, false);
  polygon->RemoveVertex(5);
  std::unique_ptr<VOQCldBasicMesh> seed(VOQCldPolygonServices::CreateBasicMesh(polygon));
  ASSERT_TRUE(seed);
  ASSERT_EQ(seed->GetNbVertices(), 5) << "removed vertices keep their place, so numbers survive";
  EXPECT_EQ(seed->vertices[3], (std::array<double, 3>{0, 10, 4}));
  ASSERT_EQ(seed->GetNbTriangles(), 1);
  EXPECT_EQ(seed->triangles[0], (std::array<int, 3>{0, 1, 2}));

  EXPECT_EQ(VOQCldPolygonServices::CreateBasicMesh(nullptr), nullptr);
  // The guard stays in force to the end of its scope, so it comes after the checks that need a
  // working call; the polygon that gave a seed above now gives null.
  VOQFaultGuard fail("VOQCldPolygonServices::CreateBasicMesh");
  EXPECT_EQ(VOQCldPolygonServices::CreateBasicMesh(polygon), nullptr);
}

TEST_F(CldMeshEnrichment, TheCloudHoldsTheBodyPointsAndIsUsedOncePrepared) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  VOQCldBody* body = Body();
  // The NaN point is counted until Prepare drops it: 3 points become 2, and S_FALSE reports that
  // something was left out. The point after it moves up from index 2 to 1.
  Cloud(body, {{1, 2, 3}, {nan, 0, 0}});
  Cloud(body, {{4, 5, 6}});
  std::unique_ptr<VOQCldBasicCloud> cloud(VOQCldPolygonServices::CreateBasicCloud(body));
  ASSERT_TRUE(cloud);
  EXPECT_EQ(cloud->GetNbPoints(), 3);
  EXPECT_FALSE(cloud->IsPrepared());
  VOQCldMeshEnrichment op;
  EXPECT_EQ(op.SetBodyToMerge(cloud.get()), E_INVALIDARG) << "an unprepared cloud";
  EXPECT_EQ(cloud->Prepare(), S_FALSE);
  EXPECT_EQ(cloud->GetNbDropped(), 1);
  ASSERT_EQ(cloud->GetNbPoints(), 2);
  EXPECT_EQ(cloud->GetPoints()[1], (std::array<double, 3>{4, 5, 6})) << "body order is kept";
  EXPECT_EQ(op.SetBodyToMerge(cloud.get()), S_OK);

  // A body without points gives an empty cloud, not null; null is kept for a missing body or a
  // failure.
  std::unique_ptr<VOQCldBasicCloud> empty(VOQCldPolygonServices::CreateBasicCloud(Body()));
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->GetNbPoints(), 0);
  EXPECT_EQ(VOQCldPolygonServices::CreateBasicCloud(nullptr), nullptr);
  VOQFaultGuard fail("VOQCldPolygonServices::CreateBasicCloud");
  EXPECT_EQ(VOQCldPolygonServices::CreateBasicCloud(body), nullptr);
}

TEST_F(CldMeshEnrichment, PointsBecomeVerticesOfASoundDelaunayMeshAfterTheSeedVertices) {
  // (50, 50) lies on the diagonal 1-3 and (100, 40) on the border edge 2-3, so insertion on edges
  // is covered as well as inside faces. Heights differ from the flat seed to show that points are
  // not pulled onto it.
  const std::vector<VOQMathPoint> points = {{30, 20, 1.5}, {50, 50, -2}, {80, 60, 0.25}, {100, 40, 3}};
  const Output o = Enrich(points);
  ASSERT_EQ(o.hr, S_OK);
  ASSERT_EQ(o.nbPoints, 8);
  EXPECT_EQ(o.Vertex(3), (std::array<double, 3>{100, 100, 0})) << "seed vertices keep their numbers";
  for (int k = 0; k < 4; ++k) {
    const std::array<double, 3> expected{points[k].GetX(), points[k].GetY(), points[k].GetZ()};
    EXPECT_EQ(o.Vertex(5 + k), expected) << "point " << k << " keeps its own coordinates";
  }
  // This agrees with the count for any triangulation, 2n - 2 - h, with n = 8 vertices of which h =
  // 5 are on the border: 16 - 2 - 5 = 9.
  EXPECT_EQ(o.nbTriangles, 2 + 2 * 3 + 1) << "three face splits (two triangles more each) and one edge split";
  const VOQEditableMesh m = o.Mesh();
  // No point lies outside the square, so the plan area must stay that of the seed.
  voqtest::expectValidTiling(m, 100.0 * 100.0, "enriched square");
  voqtest::expectDelaunay(m, "enriched square");
}

TEST_F(CldMeshEnrichment, TheThresholdKeepsFarPointsOutAndTheToleranceMergesNearOnes) {
  // The first two points are 4 and 40 mm off the square. The third is about 0.00058 mm in plan
  // from corner (100, 0), hence within the 0.001 tolerance although it is 7 mm higher.
  const std::vector<VOQMathPoint> points = {{30, 30, 4}, {60, 30, 40}, {99.9995, 0.0003, 7}};
  const struct {
    const char* why;
    double threshold, tolerance;
    int inserted;
  } cases[] = {
      {"no threshold: every point but the one on a corner", -1.0, 1e-3, 2},
      {"a 10 mm threshold keeps the point 40 mm off out", 10.0, 1e-3, 1},
      {"a zero tolerance inserts the point next to the corner", -1.0, 0.0, 3},
  };
  for (const auto& c : cases) {
    auto cloud = Points(points);
    VOQCldMeshEnrichment op;
    op.Threshold = c.threshold;
    op.Tolerance = c.tolerance;
    op.SetPolygonSeed(seed_.get());
    op.SetBodyToMerge(cloud.get());
    const Output o = Result(op);
    ASSERT_EQ(o.hr, S_OK) << c.why;
    EXPECT_EQ(o.nbPoints, 4 + c.inserted) << c.why;
    EXPECT_EQ(op.GetNbInsertedPoints(), c.inserted) << c.why;
    // One result per cloud point, whether it was inserted, merged or kept out.
    EXPECT_EQ(op.GetPointResults().size(), 3u);
  }
}

// A point beside the square in plan but above it along a 45 degree direction: only a
// projection along that direction puts it on the mesh.
TEST_F(CldMeshEnrichment, TheDirectionModeLocatesAlongTheDirection) {
  auto cloud = Points({{110, 50, 20}});
  VOQCldMeshEnrichment op;
  op.SetPolygonSeed(seed_.get());
  op.SetBodyToMerge(cloud.get());
  EXPECT_EQ(Result(op).nbPoints, 4) << "normal mode: outside the mesh";

  // Going back along (1, 0, 1) from (110, 50, 20) by 20 reaches (90, 50, 0), which is inside the
  // square.
  const VOQMathVector slanted(1, 0, 1);
  ASSERT_EQ(op.SetProjectionMode(1, &slanted), S_OK);
  const Output o = Result(op);
  ASSERT_EQ(o.nbPoints, 5);
  EXPECT_EQ(o.Vertex(5), (std::array<double, 3>{110, 50, 20}));

  const VOQMathVector zero(0, 0, 0), nan(std::numeric_limits<double>::quiet_NaN(), 0, 1);
  EXPECT_EQ(op.SetProjectionMode(1, nullptr), E_INVALIDARG);
  EXPECT_EQ(op.SetProjectionMode(1, &zero), E_INVALIDARG);
  EXPECT_EQ(op.SetProjectionMode(1, &nan), E_INVALIDARG);
  EXPECT_EQ(op.SetProjectionMode(2, &slanted), E_INVALIDARG);
  // The slanted mode accepted earlier is still in force; a fall back to normal mode would give 4
  // points again.
  EXPECT_EQ(Result(op).nbPoints, 5) << "refused modes change nothing";
}

TEST_F(CldMeshEnrichment, FailuresHandOverNothing) {
  auto cloud = Points({{50, 50, 0}});
  // The counts must be written as 0, since Output starts them at -1.
  const auto expectNothing = [](const Output& o, HRESULT hr, const char* why) {
    EXPECT_EQ(o.hr, hr) << why;
    EXPECT_EQ(o.nbPoints, 0) << why;
    EXPECT_EQ(o.nbTriangles, 0) << why;
    EXPECT_FALSE(o.xyz) << why;
    EXPECT_FALSE(o.vertices) << why;
  };
  {
    VOQCldMeshEnrichment op;
    op.SetBodyToMerge(cloud.get());
    expectNothing(Result(op), E_FAIL, "no seed");
  }
  {
    VOQCldMeshEnrichment op;
    op.SetPolygonSeed(seed_.get());
    expectNothing(Result(op), E_FAIL, "no cloud");
  }
  {
    // Works on a copy because seed_ is used again below. Swapping two corners turns the second
    // triangle clockwise while the first stays counter-clockwise.
    VOQCldBasicMesh folded = *seed_;
    std::swap(folded.triangles[1][1], folded.triangles[1][2]);
    VOQCldMeshEnrichment op;
    op.SetPolygonSeed(&folded);
    op.SetBodyToMerge(cloud.get());
    expectNothing(Result(op), E_FAIL, "triangles turning both ways");
  }
  {
    VOQCldMeshEnrichment op;
    op.Tolerance = -1.0;
    op.SetPolygonSeed(seed_.get());
    op.SetBodyToMerge(cloud.get());
    expectNothing(Result(op), E_FAIL, "a negative tolerance");
  }
  VOQCldMeshEnrichment op;
  op.SetPolygonSeed(seed_.get());
  op.SetBodyToMerge(cloud.get());
  {
    // The inner scope ends the fault before the next GetResult, which shows that a failed run
    // leaves the operator's seed and cloud usable.
    VOQFaultGuard fail("VOQCldMeshEnrichment::GetResult");
    expectNothing(Result(op), E_FAIL, "fault point");
  }
  EXPECT_EQ(Result(op).hr, S_OK);
  EXPECT_EQ(op.SetPolygonSeed(nullptr), E_INVALIDARG);
  EXPECT_EQ(op.SetBodyToMerge(nullptr), E_INVALIDARG);
}
