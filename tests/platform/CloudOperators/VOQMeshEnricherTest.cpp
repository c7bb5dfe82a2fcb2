#include "VOQMeshEnricher.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <stdexcept>
#include <vector>

#include "VOQMeshChecks.h"

namespace {
using P = VOQMeshEnricher::Point;
using Outcome = VOQMeshEnricher::Outcome;
using Projection = VOQMeshEnricher::Projection;

// A tilted plane, so that the mesh's surface is known exactly everywhere.
double hill(double x, double y) { return 10.0 + 0.05 * x - 0.02 * y; }

// A 100 x 100 mm square of 4 x 4 cells on a gentle slope.
class SquareMesh : public ::testing::Test {
 protected:
  VOQEditableMesh mesh = voqtest::gridMesh(4, 4, 25.0, hill);
  const double area = 100.0 * 100.0;

  VOQMeshEnricher::Result enrich(const VOQEditableMesh& m, const std::vector<P>& cloud,
                                 VOQMeshEnricher::Options o = {}) {
    return VOQMeshEnricher(std::move(o)).run(m, cloud);
  }

  // The invariants of every enrichment: old vertices untouched and in place, each inserted
  // vertex exactly its cloud point, a tiling of the same square, Delaunay in plan.
  void expectSound(const VOQEditableMesh& before, const std::vector<P>& cloud, const VOQMeshEnricher::Result& r,
                   const char* what) {
    ASSERT_EQ(r.points.size(), cloud.size());
    ASSERT_EQ(r.oldVertexIndex.size(), before.vertices.size());
    for (std::size_t v = 0; v < before.vertices.size(); ++v) {
      EXPECT_EQ(r.oldVertexIndex[v], static_cast<int>(v)) << what;
      EXPECT_EQ(r.mesh.vertices[v], before.vertices[v]) << what << ": old vertex " << v << " moved";
    }
    std::size_t inserted = 0;
    for (std::size_t i = 0; i < cloud.size(); ++i) {
      if (r.points[i].outcome != Outcome::Inserted) {
        EXPECT_EQ(r.points[i].vertex, -1) << what << ": point " << i;
        continue;
      }
      ++inserted;
      ASSERT_GE(r.points[i].vertex, static_cast<int>(before.vertices.size())) << what << ": new vertices are appended";
      EXPECT_EQ(r.mesh.vertices[r.points[i].vertex], cloud[i]) << what << ": point " << i;
    }
    EXPECT_EQ(inserted, r.inserted) << what;
    EXPECT_EQ(r.mesh.vertices.size(), before.vertices.size() + inserted) << what;
    voqtest::expectValidTiling(r.mesh, area, what);
    voqtest::expectDelaunay(r.mesh, what);
  }
};

TEST_F(SquareMesh, TwoCloudsRefineItIntoADelaunayTilingHoldingEveryPoint) {
  const std::vector<P> first = {{12.0, 7.0, 11.0}, {60.3, 41.2, 9.5}, {88.0, 90.0, 12.0},
                                {30.0, 70.0, 10.2}, {51.0, 49.0, 10.0}, {3.0, 96.0, 9.0}};
  // On an inner edge, on a boundary edge, near a vertex of the first cloud, and a near-cluster.
  const std::vector<P> second = {{87.5, 12.5, 10.0}, {100.0, 60.0, 12.5}, {60.31, 41.21, 9.5},
                                 {70.0, 20.0, 10.0}, {70.4, 20.3, 10.1}, {69.8, 20.5, 9.9}};
  const auto r1 = enrich(mesh, first);
  expectSound(mesh, first, r1, "first cloud");
  EXPECT_EQ(r1.inserted, first.size());
  // Each point inside a face adds two triangles.
  EXPECT_EQ(r1.mesh.triangles.size(), mesh.triangles.size() + 2 * first.size());

  const auto r2 = enrich(r1.mesh, second);
  expectSound(r1.mesh, second, r2, "second cloud");
  EXPECT_EQ(r2.inserted, second.size());
  // The boundary point splits one triangle into two: one triangle fewer than for the others.
  EXPECT_EQ(r2.mesh.triangles.size(), r1.mesh.triangles.size() + 2 * second.size() - 1);
}

TEST_F(SquareMesh, ManyRandomPointsKeepTheInvariants) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(0.0, 100.0);
  std::vector<P> cloud;
  for (int i = 0; i < 400; ++i) {
    const double x = u(rng), y = u(rng);
    cloud.push_back({x, y, hill(x, y) + 0.1 * (u(rng) - 50.0)});
  }
  const auto r = enrich(mesh, cloud);
  expectSound(mesh, cloud, r, "random cloud");
  EXPECT_EQ(r.inserted, cloud.size());
}

TEST_F(SquareMesh, SkipsPointsOutsideTooFarOrOnAVertexAndSaysWhy) {
  VOQMeshEnricher::Options o;
  o.threshold = 2.0;
  o.tolerance = 0.01;
  const double z = hill(40.0, 40.0);
  const std::vector<P> cloud = {
      {40.0, 40.0, z + 1.5},        // within the threshold
      {40.0, 60.0, hill(40, 60) - 1.999},  // just within the threshold, below
      {60.0, 40.0, hill(60, 40) + 2.001},  // just beyond the threshold, above
      {60.0, 60.0, hill(60, 60) - 30.0}, // beyond the threshold below
      {120.0, 50.0, 10.0},          // outside the square
      {50.0, -0.001, 10.0},         // just outside a boundary edge
      {25.004, 50.003, 10.0},       // within the tolerance of input vertex (25, 50)
      {40.005, 40.0, z},            // within the tolerance of the first point, inserted before it
      {NAN, 1.0, 1.0},
  };
  const auto r = enrich(mesh, cloud, o);
  const Outcome expected[] = {Outcome::Inserted,   Outcome::Inserted,    Outcome::BeyondThreshold,
                              Outcome::BeyondThreshold, Outcome::OutsideMesh, Outcome::OutsideMesh,
                              Outcome::OnVertex,   Outcome::OnVertex,    Outcome::InvalidPoint};
  for (std::size_t i = 0; i < cloud.size(); ++i) EXPECT_EQ(r.points[i].outcome, expected[i]) << "point " << i;
  EXPECT_EQ(r.points[6].existingVertex, 2 * 5 + 1) << "vertex (25, 50) of the 5 x 5 grid";
  EXPECT_EQ(r.points[7].existingVertex, r.points[0].vertex);
  EXPECT_NEAR(r.points[2].distance, 2.001, 1e-9);
  EXPECT_NEAR(r.points[3].distance, 30.0, 1e-9);
  expectSound(mesh, cloud, r, "skips");

  // Without a threshold the far points go in.
  o.threshold = -1.0;
  EXPECT_EQ(enrich(mesh, cloud, o).inserted, 4u);
}

TEST(VOQMeshEnricher, NormalProjectionMeasuresAcrossTheSlope) {
  // A plane rising at 45 degrees (z = x): a point 1 mm straight above it is 1/sqrt(2) mm away
  // along the normal. A threshold of 0.8 mm keeps it in one mode and out in the other.
  const VOQEditableMesh plane = voqtest::gridMesh(2, 2, 10.0, [](double x, double) { return x; });
  const std::vector<P> cloud = {{7.0, 3.0, 8.0}};
  struct Case {
    Projection mode;
    Outcome outcome;
    double distance;
  } cases[] = {{Projection::Direction, Outcome::BeyondThreshold, 1.0},
               {Projection::Normal, Outcome::Inserted, 1.0 / std::sqrt(2.0)}};
  for (const auto& c : cases) {
    VOQMeshEnricher::Options o;
    o.projection = c.mode;
    o.threshold = 0.8;
    const auto r = VOQMeshEnricher(o).run(plane, cloud);
    EXPECT_EQ(r.points[0].outcome, c.outcome);
    EXPECT_NEAR(r.points[0].distance, c.distance, 1e-12);
  }
}

TEST(VOQMeshEnricher, ProjectsAlongAnObliqueDirection) {
  // Projected along x the mesh is its side view: the wall x = 0 of a (y, z) grid.
  VOQEditableMesh wall;
  wall.vertices = {{0, 0, 0}, {0, 10, 0}, {0, 10, 10}, {0, 0, 10}};
  wall.triangles = {{0, 1, 2}, {0, 2, 3}};
  VOQMeshEnricher::Options o;
  o.direction = {1.0, 0.0, 0.0};
  o.threshold = 5.0;
  const auto r = VOQMeshEnricher(o).run(wall, {{3.0, 4.0, 6.0}, {-7.0, 4.0, 3.0}, {1.0, 12.0, 5.0}});
  EXPECT_EQ(r.points[0].outcome, Outcome::Inserted);
  EXPECT_NEAR(r.points[0].distance, 3.0, 1e-12);
  EXPECT_EQ(r.points[1].outcome, Outcome::BeyondThreshold);
  EXPECT_EQ(r.points[2].outcome, Outcome::OutsideMesh);
  EXPECT_EQ(r.mesh.triangles.size(), 4u);
  EXPECT_THROW(VOQMeshEnricher({.direction = {0, 0, 0}}).run(wall, {}), std::invalid_argument);
}

TEST(VOQMeshEnricher, KeepsConstrainedEdgesAndTheirHalves) {
  // The long diagonal 0-2 of a flat kite is not Delaunay; constrained, no flip may take it, and
  // a point on it splits it into two constrained halves.
  VOQEditableMesh kite;
  kite.vertices = {{0, 0, 0}, {40, -10, 0}, {80, 0, 0}, {40, 10, 0}};
  kite.triangles = {{0, 1, 2}, {0, 2, 3}};
  kite.constrainedEdges = {{0, 2}};
  const std::vector<P> cloud = {{40.0, -5.0, 0.0}, {40.0, 5.0, 0.0}, {20.0, 0.0, 0.0}};
  const auto r = VOQMeshEnricher().run(kite, cloud);
  ASSERT_EQ(r.inserted, 3u);
  const int mid = r.points[2].vertex;
  EXPECT_TRUE(voqtest::hasEdge(r.mesh, 0, mid));
  EXPECT_TRUE(voqtest::hasEdge(r.mesh, mid, 2));
  EXPECT_EQ(r.mesh.constrainedEdges, (std::vector<std::array<int, 2>>{{0, mid}, {2, mid}}));
  voqtest::expectValidTiling(r.mesh, 800.0, "kite");
  voqtest::expectDelaunay(r.mesh, "kite");

  kite.constrainedEdges = {{1, 3}};
  EXPECT_THROW(VOQMeshEnricher().run(kite, cloud), std::invalid_argument) << "1-3 is not an edge";
}

TEST(VOQMeshEnricher, EnrichesANonConvexMeshAndAClockwiseOne) {
  // An L of three 10 mm squares: the notch (10..20, 10..20) is outside.
  VOQEditableMesh l;
  l.vertices = {{0, 0, 1}, {10, 0, 1}, {0, 10, 1}, {10, 10, 1}, {20, 10, 1}, {0, 20, 1}, {10, 20, 1}, {20, 0, 1}};
  l.triangles = {{0, 1, 3}, {0, 3, 2}, {1, 7, 4}, {1, 4, 3}, {2, 3, 6}, {2, 6, 5}};
  const std::vector<P> cloud = {{15, 5, 1}, {15, 15, 1}, {5, 15, 1}, {5, 5, 1}};
  for (bool clockwise : {false, true}) {
    VOQEditableMesh m = l;
    if (clockwise)
      for (auto& t : m.triangles) std::swap(t[1], t[2]);
    const auto r = VOQMeshEnricher().run(m, cloud);
    EXPECT_EQ(r.points[1].outcome, Outcome::OutsideMesh) << "the notch";
    EXPECT_EQ(r.inserted, 3u);
    VOQEditableMesh ccw = r.mesh;
    if (clockwise)
      for (auto& t : ccw.triangles) std::swap(t[1], t[2]);
    voqtest::expectValidTiling(ccw, 300.0, clockwise ? "clockwise L" : "L");
  }
}

TEST(VOQMeshEnricher, RefusesBadMeshesAndOptions) {
  const VOQEditableMesh good = voqtest::flatGrid(1, 1, 10.0);
  VOQEditableMesh folded = good;
  std::swap(folded.triangles[1][1], folded.triangles[1][2]);
  VOQEditableMesh badIndex = good;
  badIndex.triangles[0][2] = 9;
  VOQEditableMesh vertical;
  vertical.vertices = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};
  vertical.triangles = {{0, 1, 2}};
  for (const auto& m : {folded, badIndex, vertical})
    EXPECT_THROW(VOQMeshEnricher().run(m, {{5, 5, 0}}), std::invalid_argument);
  EXPECT_THROW(VOQMeshEnricher({.tolerance = -1.0}).run(good, {}), std::invalid_argument);
  EXPECT_THROW(VOQMeshEnricher({.threshold = NAN}).run(good, {}), std::invalid_argument);
}

TEST(VOQMeshEnricher, StopsWhenTheProgressCallbackSaysSo) {
  const VOQEditableMesh m = voqtest::flatGrid(2, 2, 100.0);
  std::vector<P> cloud;
  for (int i = 0; i < 5000; ++i) cloud.push_back({1.0 + (i % 100) * 1.9, 1.0 + (i / 100) * 3.9, 0.0});
  std::vector<std::size_t> calls;
  VOQMeshEnricher::Options o;
  o.progress = [&](std::size_t done, std::size_t total) {
    EXPECT_EQ(total, cloud.size());
    calls.push_back(done);
    return false;
  };
  const auto r = VOQMeshEnricher(o).run(m, cloud);
  EXPECT_TRUE(r.interrupted);
  EXPECT_EQ(calls, std::vector<std::size_t>{4096});
  EXPECT_EQ(r.inserted, 4096u);
  EXPECT_EQ(r.points[4096].outcome, Outcome::NotProcessed);
  voqtest::expectValidTiling(r.mesh, 40000.0, "interrupted");
}

}  // namespace
