#include "VOQMeshDistanceQuery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Vec3 = std::array<double, 3>;
using Feature = VOQMeshDistanceQuery::Feature;
constexpr double kTol = 1e-9;

VOQTriangleSoup OneTriangle() { return {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}}; }

// The plane z = x / 2 over [-10, 10]^2, triangles counter-clockwise seen from above, so the
// normal (-1/2, 0, 1) / sqrt(5/4) points up.
VOQTriangleSoup TiltedPlane() {
  return {{{-10, -10, -5}, {10, -10, 5}, {10, 10, 5}, {-10, 10, -5}}, {{0, 1, 2}, {0, 2, 3}}};
}

// Four steep faces up to the apex (0, 0, 10) over the square [-1, 1]^2, open at the base;
// the +x face comes first.
VOQTriangleSoup Spike() {
  return {{{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}, {0, 0, 10}}, {{1, 2, 4}, {2, 3, 4}, {3, 0, 4}, {0, 1, 4}}};
}

// A roof: two faces rising from the eaves x = -1 and x = 1 (z = 0) to the ridge x = 0 (z = 1).
VOQTriangleSoup Roof() {
  return {{{-1, 0, 0}, {0, 0, 1}, {0, 2, 1}, {-1, 2, 0}, {1, 0, 0}, {1, 2, 0}},
          {{0, 1, 2}, {0, 2, 3}, {1, 4, 5}, {1, 5, 2}}};
}

// A sharp ridge: two faces rising steeply (10 in height per 1 across) from the eaves x = -1
// and x = 1 (z = 0) to the ridge x = 0 (z = 10), which they share; left face first.
VOQTriangleSoup SharpRidge() {
  return {{{-1, 0, 0}, {0, 0, 10}, {0, 2, 10}, {-1, 2, 0}, {1, 0, 0}, {1, 2, 0}},
          {{0, 1, 2}, {0, 2, 3}, {1, 4, 5}, {1, 5, 2}}};
}

// The unit cube [0, 1]^3 with outward normals.
VOQTriangleSoup Cube() {
  return {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
          {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
           {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}}};
}

void ExpectPoint(const Vec3& expected, const Vec3& actual) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(expected[i], actual[i], kTol) << "coordinate " << i;
}

// Distance from p to triangle abc written independently of the kernel: the projection when
// it falls inside (by the signs of three edge orientations), else the nearest of the edges.
double BruteDistance(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c) {
  auto sub = [](const Vec3& u, const Vec3& v) { return Vec3{u[0] - v[0], u[1] - v[1], u[2] - v[2]}; };
  auto dot = [](const Vec3& u, const Vec3& v) { return u[0] * v[0] + u[1] * v[1] + u[2] * v[2]; };
  auto cross = [](const Vec3& u, const Vec3& v) {
    return Vec3{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
  };
  auto segment = [&](const Vec3& s, const Vec3& e) {
    const Vec3 d = sub(e, s);
    const double t = std::clamp(dot(sub(p, s), d) / dot(d, d), 0.0, 1.0);
    const Vec3 q{s[0] + t * d[0], s[1] + t * d[1], s[2] + t * d[2]};
    return std::sqrt(dot(sub(p, q), sub(p, q)));
  };
  const Vec3 n = cross(sub(b, a), sub(c, a));
  const double h = dot(sub(p, a), n) / std::sqrt(dot(n, n));
  const Vec3 unit{n[0] / std::sqrt(dot(n, n)), n[1] / std::sqrt(dot(n, n)), n[2] / std::sqrt(dot(n, n))};
  const Vec3 f{p[0] - h * unit[0], p[1] - h * unit[1], p[2] - h * unit[2]};
  const bool inside = dot(cross(sub(b, a), sub(f, a)), n) >= 0 && dot(cross(sub(c, b), sub(f, b)), n) >= 0 &&
                      dot(cross(sub(a, c), sub(f, c)), n) >= 0;
  if (inside) return std::abs(h);
  return std::min({segment(a, b), segment(b, c), segment(c, a)});
}

struct NearestCase {
  const char* why;
  Vec3 point;
  double distance;
  double signedDistance;
  Vec3 nearest;
  Feature feature;
};

TEST(VOQMeshDistanceQueryTest, NearestOnOneTriangleByRegion) {
  const VOQMeshDistanceQuery query(OneTriangle());
  const NearestCase cases[] = {
      {"above the face", {0.25, 0.25, 1}, 1, 1, {0.25, 0.25, 0}, Feature::Face},
      {"below the face", {0.25, 0.25, -2}, 2, -2, {0.25, 0.25, 0}, Feature::Face},
      {"beside edge ab, in its plane: side undecided, positive", {0.5, -1, 0}, 1, 1, {0.5, 0, 0}, Feature::Edge},
      {"beyond edge bc, above", {1, 1, 1}, std::sqrt(1.5), std::sqrt(1.5), {0.5, 0.5, 0}, Feature::Edge},
      {"beyond corner a, below", {-1, -1, -1}, std::sqrt(3.0), -std::sqrt(3.0), {0, 0, 0}, Feature::Vertex},
      {"on the face", {0.1, 0.2, 0}, 0, 0, {0.1, 0.2, 0}, Feature::Face},
  };
  for (const NearestCase& c : cases) {
    SCOPED_TRACE(c.why);
    const VOQMeshDistanceQuery::Hit hit = query.Nearest(c.point);
    ASSERT_TRUE(hit.measured);
    EXPECT_EQ(0, hit.triangle);
    EXPECT_NEAR(c.distance, hit.distance, kTol);
    EXPECT_NEAR(c.signedDistance, hit.signedDistance, kTol);
    ExpectPoint(c.nearest, hit.point);
    EXPECT_EQ(c.feature, hit.feature);
  }
}

TEST(VOQMeshDistanceQueryTest, NearestToTiltedPlane) {
  const VOQMeshDistanceQuery query(TiltedPlane());
  // Distance of (x, y, z) to z = x / 2 is (z - x / 2) / sqrt(5 / 4); the foot lies along the
  // normal (-1/2, 0, 1).
  const double root = std::sqrt(1.25);
  const NearestCase cases[] = {
      {"above the origin", {0, 0, 2}, 2 / root, 2 / root, {0.8, 0, 0.4}, Feature::Face},
      {"below the origin", {0, 0, -2}, 2 / root, -2 / root, {-0.8, 0, -0.4}, Feature::Face},
      {"over the diagonal, foot in the first triangle", {2, 2, 3}, 2 / root, 2 / root, {2.8, 2, 1.4}, Feature::Face},
  };
  for (const NearestCase& c : cases) {
    SCOPED_TRACE(c.why);
    const VOQMeshDistanceQuery::Hit hit = query.Nearest(c.point);
    ASSERT_TRUE(hit.measured);
    EXPECT_NEAR(c.distance, hit.distance, kTol);
    EXPECT_NEAR(c.signedDistance, hit.signedDistance, kTol);
    ExpectPoint(c.nearest, hit.point);
    EXPECT_EQ(c.feature, hit.feature);
  }
}

TEST(VOQMeshDistanceQueryTest, SignAtAVertexFollowsThePseudoNormal) {
  // Above the apex and a little to -x, the nearest point is the apex. All four faces are at
  // that distance; the +x face, which is reported (lowest index), has the point on its back
  // side, but the angle-weighted normal at the apex points up, so the point is outside.
  const VOQMeshDistanceQuery query(Spike());
  const VOQMeshDistanceQuery::Hit hit = query.Nearest({-0.5, 0, 11});
  ASSERT_TRUE(hit.measured);
  EXPECT_EQ(Feature::Vertex, hit.feature);
  ExpectPoint({0, 0, 10}, hit.point);
  EXPECT_NEAR(std::sqrt(1.25), hit.signedDistance, kTol);
  // Equal distances go to the lowest triangle index.
  EXPECT_EQ(0, hit.triangle);
  // Inside the spike, under the apex, the sign is negative.
  EXPECT_LT(query.Nearest({0, 0, 9}).signedDistance, 0);
}

TEST(VOQMeshDistanceQueryTest, SignAtASharedEdgeFollowsTheSumOfTheTwoNormals) {
  // Above a sharp ridge, half a unit to either side: the nearest point is on the ridge, and
  // each point lies behind the plane of the face on its far side. Only the sum of the two
  // faces' normals puts both points outside, whichever face is reported.
  const VOQMeshDistanceQuery query(SharpRidge());
  for (const double x : {-0.5, 0.5}) {
    const VOQMeshDistanceQuery::Hit hit = query.Nearest({x, 1, 11});
    ASSERT_TRUE(hit.measured) << "x = " << x;
    EXPECT_EQ(Feature::Edge, hit.feature) << "x = " << x;
    ExpectPoint({0, 1, 10}, hit.point);
    EXPECT_NEAR(std::sqrt(1.25), hit.signedDistance, kTol) << "x = " << x;
  }
  // Under the ridge, inside the roof, the sign is negative.
  EXPECT_LT(query.Nearest({0, 1, 9}).signedDistance, 0);
}

// A query filtered by `options` either keeps the plain query's answer for `point` (its
// distance and triangle) or, when `measured` is false, drops the point (no triangle, NaN
// distances).
void ExpectKeptAsPlainOrDropped(const VOQTriangleSoup& mesh, const Vec3& point,
                                const VOQMeshDistanceQuery::Options& options, bool measured) {
  const VOQMeshDistanceQuery query(mesh);
  const VOQMeshDistanceQuery::Hit plain = query.Nearest(point);
  const VOQMeshDistanceQuery::Hit hit = query.Nearest(point, options);
  ASSERT_TRUE(plain.measured);
  EXPECT_EQ(measured, hit.measured);
  if (measured) {
    EXPECT_DOUBLE_EQ(plain.distance, hit.distance);
    EXPECT_EQ(plain.triangle, hit.triangle);
  } else {
    EXPECT_EQ(-1, hit.triangle);
    EXPECT_TRUE(std::isnan(hit.distance));
    EXPECT_TRUE(std::isnan(hit.signedDistance));
  }
}

TEST(VOQMeshDistanceQueryTest, OrthogonalOnlyRejectsClampedProjections) {
  VOQMeshDistanceQuery::Options ortho;
  ortho.orthogonalOnly = true;
  struct Case {
    const char* why;
    VOQTriangleSoup mesh;
    Vec3 point;
    bool measured;
  };
  const Case cases[] = {
      {"projection inside a face", OneTriangle(), {0.2, 0.2, 3}, true},
      {"projection clamped to an edge", OneTriangle(), {0.5, -0.5, 1}, false},
      {"projection clamped to a corner", OneTriangle(), {-1, -1, 1}, false},
      {"over the shared edge of two coplanar triangles", TiltedPlane(), {1.5, 2, 2}, true},  // foot (2, 2, 1)
      {"above the ridge of the roof", Roof(), {0.1, 1, 1.5}, false},
      {"beside the ridge, over the right face", Roof(), {0.9, 1, 1.05}, true},
      {"on the mesh, on an edge", OneTriangle(), {0.5, 0, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ExpectKeptAsPlainOrDropped(c.mesh, c.point, ortho, c.measured);
  }
}

// Within a tolerance the offset from the foot may lean off the normal; a foot on an edge or
// a vertex also passes when the offset lies along the normal of another triangle holding it.
TEST(VOQMeshDistanceQueryTest, OrthogonalToleranceAcceptsOffsetsAlongANormalWithinIt) {
  // Off the spike's apex along the -x face's unit normal (-20, 0, 2) / sqrt 404, and 0.01 on
  // up that face's slope (1, 0, 10) / sqrt 101, beyond the apex: every face's nearest point is
  // the apex itself, at one distance, so the +x face (the first) is hit; only the -x face's
  // normal is followed, 0.01 off.
  const double n = std::sqrt(404.0), u = std::sqrt(101.0);
  const Vec3 offApex{-20 / n + 0.01 / u, 0, 10 + 2 / n + 0.1 / u};
  struct Case {
    const char* why;
    VOQTriangleSoup mesh;
    Vec3 point;
    double tolerance;
    bool measured;
  };
  const Case cases[] = {
      {"foot inside a face", OneTriangle(), {0.2, 0.2, 3}, 0.0, true},
      {"foot clamped to an edge, 0.5 across the normal", OneTriangle(), {0.5, -0.5, 1}, 0.4, false},
      {"the same within 0.6", OneTriangle(), {0.5, -0.5, 1}, 0.6, true},
      {"foot clamped to a corner, sqrt 2 across the normal", OneTriangle(), {-1, -1, 1}, 1.4, false},
      {"the same within 1.5", OneTriangle(), {-1, -1, 1}, 1.5, true},
      {"above the ridge, 0.35 across either face's normal", Roof(), {0, 1, 1.5}, 0.3, false},
      {"the same within 0.4", Roof(), {0, 1, 1.5}, 0.4, true},
      {"off the apex along a neighbour's normal, within 0.1", Spike(), offApex, 0.1, true},
      {"the same within 0.005", Spike(), offApex, 0.005, false},
      {"above the apex of the spike", Spike(), {0, 0, 11}, 0.1, false},
      {"on the mesh, on an edge", OneTriangle(), {0.5, 0, 0}, 0.0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    VOQMeshDistanceQuery::Options options;
    options.orthogonalTolerance = c.tolerance;
    ExpectKeptAsPlainOrDropped(c.mesh, c.point, options, c.measured);
  }
  const VOQMeshDistanceQuery::Hit apex = VOQMeshDistanceQuery(Spike()).Nearest(offApex);
  EXPECT_EQ(0, apex.triangle) << "the neighbour's normal decides, not the hit's";
  EXPECT_EQ(Feature::Vertex, apex.feature);
}

TEST(VOQMeshDistanceQueryTest, ThresholdDropsFartherPoints) {
  const VOQMeshDistanceQuery query(OneTriangle());
  struct Case {
    double threshold;
    double height;
    bool measured;
  };
  const Case cases[] = {
      {-1, 100, true},  // negative: no limit
      {1, 1, true},     // equal to the threshold is measured
      {1, 1.000001, false},
      {0, 0, true},  // zero keeps the points on the mesh
      {0, 1e-6, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("threshold " + std::to_string(c.threshold) + ", height " + std::to_string(c.height));
    VOQMeshDistanceQuery::Options o;
    o.threshold = c.threshold;
    const VOQMeshDistanceQuery::Hit hit = query.Nearest({0.2, 0.2, c.height}, o);
    EXPECT_EQ(c.measured, hit.measured);
    if (!c.measured) {
      EXPECT_EQ(-1, hit.triangle);
    }
  }
}

TEST(VOQMeshDistanceQueryTest, NotFinitePointIsNotMeasured) {
  const VOQMeshDistanceQuery query(OneTriangle());
  const VOQMeshDistanceQuery::Hit hit = query.Nearest({std::numeric_limits<double>::quiet_NaN(), 0, 0});
  EXPECT_FALSE(hit.measured);
  EXPECT_EQ(-1, hit.triangle);
  EXPECT_TRUE(std::isnan(hit.point[0]));
}

// The hierarchy prunes with float boxes relative to the mesh's centre: far from the origin
// (projected coordinates in millimetres) and for points well off the mesh it must still find
// the nearest triangle that a search of all triangles finds.
TEST(VOQMeshDistanceQueryTest, NearestMatchesExhaustiveSearch) {
  for (double offset : {0.0, 5.0e9}) {
    SCOPED_TRACE("offset " + std::to_string(offset));
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> noise(-400, 400);
    VOQTriangleSoup soup;
    const int n = 12;
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) soup.vertices.push_back({offset + i * 1000.0, offset + j * 1000.0, noise(rng)});
    for (int j = 0; j + 1 < n; ++j)
      for (int i = 0; i + 1 < n; ++i) {
        const int a = j * n + i;
        soup.triangles.push_back({a, a + 1, a + n + 1});
        soup.triangles.push_back({a, a + n + 1, a + n});
      }
    const VOQMeshDistanceQuery query(soup);
    std::uniform_real_distribution<double> xy(-3000, 14000), z(-5000, 5000);
    std::vector<double> packed;
    for (int k = 0; k < 300; ++k) {
      const Vec3 p{offset + xy(rng), offset + xy(rng), z(rng)};
      packed.insert(packed.end(), p.begin(), p.end());
      double best = std::numeric_limits<double>::infinity();
      for (const auto& t : soup.triangles)
        best = std::min(best, BruteDistance(p, soup.vertices[t[0]], soup.vertices[t[1]], soup.vertices[t[2]]));
      const VOQMeshDistanceQuery::Hit hit = query.Nearest(p);
      ASSERT_TRUE(hit.measured);
      ASSERT_NEAR(best, hit.distance, 1e-6 * (1 + best)) << "point " << k;
      const auto& t = soup.triangles[static_cast<std::size_t>(hit.triangle)];
      ASSERT_NEAR(hit.distance, BruteDistance(p, soup.vertices[t[0]], soup.vertices[t[1]], soup.vertices[t[2]]),
                  1e-6 * (1 + best));
    }
    // The batch answers each point as the single query does, whatever the order it uses.
    const std::size_t count = packed.size() / 3;
    std::vector<double> distance(count), signedDistance(count), point(3 * count);
    std::vector<int> triangle(count);
    std::vector<Feature> feature(count);
    const std::size_t measured = query.NearestBatch(packed, {}, {distance, signedDistance, point, triangle, feature});
    EXPECT_EQ(count, measured);
    for (std::size_t k = 0; k < count; ++k) {
      const VOQMeshDistanceQuery::Hit hit = query.Nearest({packed[3 * k], packed[3 * k + 1], packed[3 * k + 2]});
      ASSERT_EQ(hit.distance, distance[k]) << "point " << k;
      ASSERT_EQ(hit.signedDistance, signedDistance[k]);
      ASSERT_EQ(hit.triangle, triangle[k]);
      ASSERT_EQ(hit.point[2], point[3 * k + 2]);
      ASSERT_EQ(hit.feature, feature[k]);
    }
  }
}

// A soup that is nothing like a grid, to exercise the hierarchy's splits where the triangles
// crowd (a cluster of small ones, copies of one triangle whose codes tie) and where they are
// sparse and long: the nearest distance is still the exhaustive one.
TEST(VOQMeshDistanceQueryTest, NearestMatchesExhaustiveSearchOnScatteredTriangles) {
  std::mt19937 rng(17);
  std::uniform_real_distribution<double> wide(-50000, 50000), unit(-1, 1);
  VOQTriangleSoup soup;
  auto add = [&soup](const Vec3& a, const Vec3& b, const Vec3& c) {
    const int base = static_cast<int>(soup.vertices.size());
    soup.vertices.insert(soup.vertices.end(), {a, b, c});
    soup.triangles.push_back({base, base + 1, base + 2});
  };
  for (int k = 0; k < 150; ++k) {  // small triangles crowded within 10 mm of (100, 200, 300)
    const Vec3 c{100 + 10 * unit(rng), 200 + 10 * unit(rng), 300 + 10 * unit(rng)};
    add(c, {c[0] + unit(rng), c[1] + unit(rng), c[2]}, {c[0], c[1] + unit(rng), c[2] + unit(rng)});
  }
  for (int k = 0; k < 9; ++k) add({0, 0, 0}, {5, 0, 0}, {0, 5, 1});  // the same triangle again and again
  for (int k = 0; k < 120; ++k) {  // large and long triangles anywhere
    const Vec3 a{wide(rng), wide(rng), wide(rng)};
    add(a, {a[0] + 20000 * unit(rng), a[1] + 20000 * unit(rng), a[2] + 500 * unit(rng)},
        {a[0] + 300 * unit(rng), a[1] + 300 * unit(rng), a[2] + 9000 * unit(rng)});
  }
  const VOQMeshDistanceQuery query(soup);
  std::uniform_real_distribution<double> nearCluster(-30, 30);
  for (int k = 0; k < 400; ++k) {
    const Vec3 p = k % 2 ? Vec3{wide(rng), wide(rng), wide(rng)}
                         : Vec3{100 + nearCluster(rng), 200 + nearCluster(rng), 300 + nearCluster(rng)};
    double best = std::numeric_limits<double>::infinity();
    for (const auto& t : soup.triangles)
      best = std::min(best, BruteDistance(p, soup.vertices[t[0]], soup.vertices[t[1]], soup.vertices[t[2]]));
    const VOQMeshDistanceQuery::Hit hit = query.Nearest(p);
    ASSERT_TRUE(hit.measured);
    ASSERT_NEAR(best, hit.distance, 1e-9 * (1 + best)) << "point " << k;
  }
}

// Apart triangles (none shares a corner), in a soup order unlike the hierarchy's, at counts
// around the four triangles a leaf holds and around the counts where the hierarchy's upper
// levels hand ranges to subtrees built apart: every triangle keeps its place, so a point above
// its centroid finds it, and a point off its corner (nearest to that vertex) is signed by the
// vertex's pseudo-normal, the triangle's own upward normal.
TEST(VOQMeshDistanceQueryTest, EveryTriangleIsFoundAtCountsAroundALeaf) {
  for (const int count : {1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 16, 17, 63, 64, 65, 300, 2000}) {
    SCOPED_TRACE("triangles " + std::to_string(count));
    std::vector<int> order(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) order[static_cast<std::size_t>(i)] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(count));
    VOQTriangleSoup soup;
    for (const int i : order) {
      const double x = 3.0 * (i / 7), y = 3.0 * (i % 7);
      const int base = static_cast<int>(soup.vertices.size());
      soup.vertices.insert(soup.vertices.end(), {{x, y, 0}, {x + 1, y, 0}, {x, y + 1, 0}});
      soup.triangles.push_back({base, base + 1, base + 2});
    }
    const VOQMeshDistanceQuery query(soup);
    ASSERT_EQ(static_cast<std::size_t>(count), query.TriangleCount());
    for (int t = 0; t < count; ++t) {
      const Vec3& a = soup.vertices[static_cast<std::size_t>(soup.triangles[static_cast<std::size_t>(t)][0])];
      const VOQMeshDistanceQuery::Hit above = query.Nearest({a[0] + 0.25, a[1] + 0.25, 0.5});
      ASSERT_EQ(t, above.triangle);
      ASSERT_EQ(Feature::Face, above.feature);
      ASSERT_NEAR(0.5, above.signedDistance, kTol);
      const VOQMeshDistanceQuery::Hit corner = query.Nearest({a[0] - 0.25, a[1] - 0.25, -0.5});
      ASSERT_EQ(t, corner.triangle);
      ASSERT_EQ(Feature::Vertex, corner.feature);
      ASSERT_NEAR(-std::sqrt(0.375), corner.signedDistance, kTol);
    }
  }
}

// Ties everywhere, on two 5 x 5 grids of unit cells whose first two triangles are given twice
// more at the end: a valley of integer corners whose slopes mirror each other (points above
// its floor are as near to one slope as to the other), and a bumpy grid whose corners round
// (a point on a vertex is at distance 0 from every triangle around it, which the bounds of
// some see a few units in the last place away). Points on the vertices, on the edges, above
// the valley floor and on a lattice around the grid. Every answer is a nearest triangle of an
// exhaustive search, never the later copy of a repeated triangle, and the same whether the
// point is asked alone (no hint) or in a batch in either order (each point then starting
// from the triangle of the one before).
TEST(VOQMeshDistanceQueryTest, TiesGoTheSameWayWhateverTheOrderOfTheQueries) {
  constexpr int kSide = 5;
  constexpr std::size_t kGridTriangles = 2 * (kSide - 1) * (kSide - 1);
  auto grid = [](auto height) {
    VOQTriangleSoup soup;
    for (int j = 0; j < kSide; ++j)
      for (int i = 0; i < kSide; ++i) soup.vertices.push_back({double(i), double(j), height(i, j)});
    for (int j = 0; j + 1 < kSide; ++j)
      for (int i = 0; i + 1 < kSide; ++i) {
        const int a = j * kSide + i, b = a + 1, c = a + kSide, d = c + 1;
        soup.triangles.push_back({a, b, d});
        soup.triangles.push_back({a, d, c});
      }
    soup.triangles.push_back(soup.triangles[0]);
    soup.triangles.push_back(soup.triangles[1]);
    return soup;
  };
  std::mt19937 rng(9);
  std::uniform_real_distribution<double> bump(-0.37, 0.37);
  const VOQTriangleSoup meshes[] = {grid([](int i, int) { return double(std::abs(i - 2)); }),
                                    grid([&](int, int) { return bump(rng); })};
  for (const VOQTriangleSoup& soup : meshes) {
    SCOPED_TRACE(&soup == &meshes[0] ? "valley" : "bumps");
    std::vector<double> packed;
    for (const Vec3& v : soup.vertices) packed.insert(packed.end(), v.begin(), v.end());
    for (const auto& t : soup.triangles)
      for (int k = 0; k < 3; ++k) {
        const Vec3& u = soup.vertices[static_cast<std::size_t>(t[k])];
        const Vec3& w = soup.vertices[static_cast<std::size_t>(t[(k + 1) % 3])];
        packed.insert(packed.end(), {(u[0] + w[0]) / 2, (u[1] + w[1]) / 2, (u[2] + w[2]) / 2});
      }
    for (double y = 0; y <= 4; y += 0.5)
      for (double z : {0.5, 1.0, 3.0}) packed.insert(packed.end(), {2.0, y, z});
    for (double x = -1; x <= 5; x += 0.5)
      for (double y = -1; y <= 5; y += 0.5)
        for (double z : {-1.0, 0.0, 1.5, 2.5}) packed.insert(packed.end(), {x, y, z});
    const std::size_t n = packed.size() / 3;

    const VOQMeshDistanceQuery query(soup);
    struct Answers {
      std::vector<double> distance, signedDistance, point;
      std::vector<int> triangle;
      std::vector<Feature> feature;
      explicit Answers(std::size_t m) : distance(m), signedDistance(m), point(3 * m), triangle(m), feature(m) {}
    };
    auto batch = [&](const std::vector<double>& points) {
      Answers a(points.size() / 3);
      query.NearestBatch(points, {}, {a.distance, a.signedDistance, a.point, a.triangle, a.feature});
      return a;
    };
    std::vector<double> reversed;
    for (std::size_t k = n; k-- > 0;) reversed.insert(reversed.end(), &packed[3 * k], &packed[3 * k + 3]);
    const Answers forward = batch(packed), backward = batch(reversed);

    for (std::size_t k = 0; k < n; ++k) {
      const Vec3 p{packed[3 * k], packed[3 * k + 1], packed[3 * k + 2]};
      SCOPED_TRACE("point " + std::to_string(k) + " (" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " +
                   std::to_string(p[2]) + ")");
      const VOQMeshDistanceQuery::Hit hit = query.Nearest(p);
      ASSERT_TRUE(hit.measured);
      double best = std::numeric_limits<double>::infinity();
      for (const auto& t : soup.triangles)
        best = std::min(best, BruteDistance(p, soup.vertices[t[0]], soup.vertices[t[1]], soup.vertices[t[2]]));
      const auto& t = soup.triangles[static_cast<std::size_t>(hit.triangle)];
      EXPECT_NEAR(best, hit.distance, 1e-12);
      EXPECT_NEAR(best, BruteDistance(p, soup.vertices[t[0]], soup.vertices[t[1]], soup.vertices[t[2]]), 1e-12);
      EXPECT_LT(static_cast<std::size_t>(hit.triangle), kGridTriangles) << "the later copy";
      for (const Answers* a : {&forward, &backward}) {
        const std::size_t i = a == &forward ? k : n - 1 - k;
        EXPECT_EQ(hit.triangle, a->triangle[i]);
        EXPECT_EQ(hit.feature, a->feature[i]);
        EXPECT_EQ(hit.distance, a->distance[i]);
        EXPECT_EQ(hit.signedDistance, a->signedDistance[i]);
        EXPECT_EQ(hit.point[0], a->point[3 * i]);
        EXPECT_EQ(hit.point[1], a->point[3 * i + 1]);
        EXPECT_EQ(hit.point[2], a->point[3 * i + 2]);
      }
    }
  }
}

TEST(VOQMeshDistanceQueryTest, BatchFillsSentinelsAndChecksSizes) {
  const VOQMeshDistanceQuery query(OneTriangle());
  const std::vector<double> points{0.2, 0.2, 1, std::numeric_limits<double>::infinity(), 0, 0, 0.2, 0.2, 5};
  VOQMeshDistanceQuery::Options o;
  o.threshold = 2;
  std::vector<double> distance(3, -7.0);
  std::vector<int> triangle(3, 7);
  std::vector<Feature> feature(3, Feature::Face);
  const std::size_t measured = query.NearestBatch(points, o, {distance, {}, {}, triangle, feature});
  EXPECT_EQ(1u, measured);
  EXPECT_NEAR(1, distance[0], kTol);
  EXPECT_EQ(0, triangle[0]);
  EXPECT_TRUE(std::isnan(distance[1]));  // not finite
  EXPECT_EQ(-1, triangle[1]);
  EXPECT_TRUE(std::isnan(distance[2]));  // beyond the threshold
  EXPECT_EQ(-1, triangle[2]);
  EXPECT_EQ((std::vector<Feature>{Feature::Face, Feature::None, Feature::None}), feature);

  std::vector<double> shortArray(2);
  EXPECT_THROW(query.NearestBatch(points, o, {shortArray, {}, {}, {}, {}}), std::invalid_argument);
  std::vector<Feature> shortFeatures(2);
  EXPECT_THROW(query.NearestBatch(points, o, {{}, {}, {}, {}, shortFeatures}), std::invalid_argument);
  const std::vector<double> ragged{1, 2, 3, 4};
  EXPECT_THROW(query.NearestBatch(ragged, o, {}), std::invalid_argument);
}

struct LineCase {
  const char* why;
  VOQTriangleSoup mesh;
  Vec3 origin;
  Vec3 direction;
  bool measured;
  double signedDistance;  // along the unit direction
  Vec3 point;
};

TEST(VOQMeshDistanceQueryTest, AlongLineTakesTheNearerHitEitherWay) {
  const LineCase cases[] = {
      {"plane below: hit behind the origin", TiltedPlane(), {0, 0, 2}, {0, 0, 1}, true, -2, {0, 0, 0}},
      {"plane ahead, direction not of unit length", TiltedPlane(), {4, 0, -1}, {0, 0, 5}, true, 3, {4, 0, 2}},
      {"oblique line", TiltedPlane(), {0, 0, 1}, {1, 0, 0}, true, 2, {2, 0, 1}},
      {"inside a cube, equal hits: the forward one", Cube(), {0.5, 0.5, 0.5}, {1, 0, 0}, true, 0.5, {1, 0.5, 0.5}},
      {"inside a cube, off centre", Cube(), {0.25, 0.5, 0.5}, {1, 0, 0}, true, -0.25, {0, 0.5, 0.5}},
      {"outside a cube, the near face", Cube(), {-2, 0.5, 0.5}, {1, 0, 0}, true, 2, {0, 0.5, 0.5}},
      {"along a face of the cube", Cube(), {-1, 0, 0.5}, {1, 0, 0}, true, 1, {0, 0, 0.5}},
      {"in the plane of a triangle: the first point of the crossing", OneTriangle(), {-1, 0.2, 0}, {1, 0, 0}, true,
       1, {0, 0.2, 0}},
      {"in the plane, starting inside the triangle", OneTriangle(), {0.2, 0.2, 0}, {1, 0, 0}, true, 0, {0.2, 0.2, 0}},
      {"parallel to the triangle, above it", OneTriangle(), {-1, 0.2, 1}, {1, 0, 0}, false, 0, {0, 0, 0}},
      {"missing the mesh", Cube(), {3, 3, 3}, {0, 0, 1}, false, 0, {0, 0, 0}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.why);
    const VOQMeshDistanceQuery query(c.mesh);
    const VOQMeshDistanceQuery::Hit hit = query.AlongLine(c.origin, c.direction);
    ASSERT_EQ(c.measured, hit.measured);
    if (!c.measured) continue;
    EXPECT_NEAR(c.signedDistance, hit.signedDistance, kTol);
    EXPECT_NEAR(std::abs(c.signedDistance), hit.distance, kTol);
    ExpectPoint(c.point, hit.point);
    EXPECT_GE(hit.triangle, 0);
  }
}

// Vertical lines through every vertex and every edge's midpoint of a noisy grid, near the
// origin and far from it: where the line only grazes the triangles that hold the point (their
// boxes share a face or an edge with the line) it still meets the mesh, at the height there.
TEST(VOQMeshDistanceQueryTest, LinesThroughVerticesAndEdgesAreNeverMissed) {
  for (double offset : {0.0, 5.0e9}) {
    SCOPED_TRACE("offset " + std::to_string(offset));
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> noise(-400, 400);
    VOQTriangleSoup soup;
    const int n = 12;
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) soup.vertices.push_back({offset + i * 1000.0, offset + j * 1000.0, noise(rng)});
    for (int j = 0; j + 1 < n; ++j)
      for (int i = 0; i + 1 < n; ++i) {
        const int a = j * n + i;
        soup.triangles.push_back({a, a + 1, a + n + 1});
        soup.triangles.push_back({a, a + n + 1, a + n});
      }
    const VOQMeshDistanceQuery query(soup);
    auto z = [&](int i, int j) { return soup.vertices[static_cast<std::size_t>(j * n + i)][2]; };
    std::vector<double> origins, heights;
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        // The vertex, and the midpoints of the edges along x, along y and of the diagonal.
        const struct {
          bool inside;
          double x, y, height;
        } spots[] = {{true, i * 1.0, j * 1.0, z(i, j)},
                     {i + 1 < n, i + 0.5, j * 1.0, i + 1 < n ? (z(i, j) + z(i + 1, j)) / 2 : 0},
                     {j + 1 < n, i * 1.0, j + 0.5, j + 1 < n ? (z(i, j) + z(i, j + 1)) / 2 : 0},
                     {i + 1 < n && j + 1 < n, i + 0.5, j + 0.5, i + 1 < n && j + 1 < n ? (z(i, j) + z(i + 1, j + 1)) / 2 : 0}};
        for (const auto& spot : spots) {
          if (!spot.inside) continue;
          origins.insert(origins.end(), {offset + spot.x * 1000.0, offset + spot.y * 1000.0, 5000.0});
          heights.push_back(spot.height);
        }
      }
    const std::size_t count = heights.size();
    std::vector<double> signedDistance(count), point(3 * count);
    std::vector<int> triangle(count);
    EXPECT_EQ(count, query.AlongLineBatch(origins, std::vector<double>{0, 0, 1}, {}, {{}, signedDistance, point, triangle, {}}));
    for (std::size_t k = 0; k < count; ++k) {
      const VOQMeshDistanceQuery::Hit hit =
          query.AlongLine({origins[3 * k], origins[3 * k + 1], origins[3 * k + 2]}, {0, 0, 1});
      ASSERT_TRUE(hit.measured) << "line " << k;
      // The hit is rounded like the coordinates: to about 1e-6 at 5e9.
      EXPECT_NEAR(heights[k], hit.point[2], 1e-6 + 1e-15 * offset) << "line " << k;
      EXPECT_EQ(hit.triangle, triangle[k]) << "line " << k;
      EXPECT_EQ(hit.signedDistance, signedDistance[k]) << "line " << k;
    }
  }
}

TEST(VOQMeshDistanceQueryTest, HitsBothWaysThroughACube) {
  const VOQMeshDistanceQuery query(Cube());
  const VOQMeshDistanceQuery::LineHits hits = query.HitsBothWays({0.25, 0.5, 0.5}, {2, 0, 0}, {});
  ASSERT_TRUE(hits.ahead.measured);
  ASSERT_TRUE(hits.behind.measured);
  EXPECT_NEAR(0.75, hits.ahead.signedDistance, kTol);
  EXPECT_NEAR(-0.25, hits.behind.signedDistance, kTol);
  EXPECT_NEAR(0.25, hits.behind.distance, kTol);
  // A face of x = 1 is ahead, one of x = 0 behind.
  EXPECT_TRUE(hits.ahead.triangle == 6 || hits.ahead.triangle == 7);
  EXPECT_TRUE(hits.behind.triangle == 10 || hits.behind.triangle == 11);

  const VOQMeshDistanceQuery::LineHits outside = query.HitsBothWays({-1, 0.5, 0.5}, {1, 0, 0}, {});
  EXPECT_TRUE(outside.ahead.measured);
  EXPECT_FALSE(outside.behind.measured);
}

TEST(VOQMeshDistanceQueryTest, FirstHitLooksForwardOnly) {
  const VOQMeshDistanceQuery query(TiltedPlane());
  const VOQMeshDistanceQuery::Hit down = query.FirstHit({0, 0, 2}, {0, 0, -1});
  ASSERT_TRUE(down.measured);
  EXPECT_NEAR(2, down.signedDistance, kTol);
  EXPECT_FALSE(query.FirstHit({0, 0, 2}, {0, 0, 1}).measured);

  VOQMeshDistanceQuery::Options o;
  o.threshold = 1.5;
  EXPECT_FALSE(query.FirstHit({0, 0, 2}, {0, 0, -1}, o).measured);
  EXPECT_FALSE(query.AlongLine({0, 0, 2}, {0, 0, 1}, o).measured);
  o.threshold = 2;
  EXPECT_TRUE(query.AlongLine({0, 0, 2}, {0, 0, 1}, o).measured);
  o.threshold = 0;
  EXPECT_TRUE(query.AlongLine({0, 0, 0}, {0, 0, 1}, o).measured);
  EXPECT_FALSE(query.AlongLine({0, 0, 0.001}, {0, 0, 1}, o).measured);
}

TEST(VOQMeshDistanceQueryTest, AlongLineBatchTakesOneOrManyDirections) {
  const VOQMeshDistanceQuery query(TiltedPlane());
  const std::vector<double> points{0, 0, 2, 4, 0, -1};
  std::vector<double> signedDistance(2);
  std::vector<double> point(6);
  EXPECT_EQ(2u, query.AlongLineBatch(points, std::vector<double>{0, 0, 1}, {}, {{}, signedDistance, point, {}, {}}));
  EXPECT_NEAR(-2, signedDistance[0], kTol);
  EXPECT_NEAR(3, signedDistance[1], kTol);
  EXPECT_NEAR(2, point[5], kTol);

  // One direction per point: the second is reversed, which flips its sign.
  EXPECT_EQ(2u, query.AlongLineBatch(points, std::vector<double>{0, 0, 1, 0, 0, -1}, {}, {{}, signedDistance, {}, {}, {}}));
  EXPECT_NEAR(-3, signedDistance[1], kTol);

  EXPECT_THROW(query.AlongLineBatch(points, std::vector<double>{0, 0, 1, 0}, {}, {}), std::invalid_argument);
}

TEST(VOQMeshDistanceQueryTest, RejectsBadInput) {
  EXPECT_THROW(VOQMeshDistanceQuery(VOQTriangleSoup{{{0, 0, 0}}, {}}), std::invalid_argument);
  EXPECT_THROW(VOQMeshDistanceQuery(VOQTriangleSoup{{{0, 0, 0}, {1, 0, 0}}, {{0, 1, 2}}}), std::invalid_argument);
  EXPECT_THROW(VOQMeshDistanceQuery(VOQTriangleSoup{{{0, 0, 0}, {1, 0, 0}, {0, std::nan(""), 0}}, {{0, 1, 2}}}),
               std::invalid_argument);
  const VOQMeshDistanceQuery query(OneTriangle());
  EXPECT_THROW(query.AlongLine({0, 0, 1}, {0, 0, 0}), std::invalid_argument);
  EXPECT_THROW(query.FirstHit({0, 0, 1}, {0, std::numeric_limits<double>::infinity(), 0}), std::invalid_argument);
}

TEST(VOQMeshDistanceQueryTest, DegenerateTrianglesAreMeasuredAsSegments) {
  // A triangle folded onto a segment and one with a repeated corner, next to a sound one.
  const VOQTriangleSoup soup{{{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {10, 0, 0}, {10, 1, 0}, {11, 0, 0}},
                             {{0, 1, 2}, {3, 3, 4}, {3, 5, 4}}};
  const VOQMeshDistanceQuery query(soup);
  const VOQMeshDistanceQuery::Hit hit = query.Nearest({1, 3, 4});
  ASSERT_TRUE(hit.measured);
  EXPECT_EQ(0, hit.triangle);
  EXPECT_NEAR(5, hit.distance, kTol);
  ExpectPoint({1, 0, 0}, hit.point);
  EXPECT_FALSE(std::isnan(hit.signedDistance));
}

TEST(VOQMeshDistanceQueryTest, TrianglesMetBySegment) {
  const VOQMeshDistanceQuery query(TiltedPlane());
  EXPECT_EQ((std::vector<int>{0, 1}), query.TrianglesMetBySegment({0, 0, -1}, {0, 0, 1}));  // through the diagonal
  EXPECT_EQ((std::vector<int>{1}), query.TrianglesMetBySegment({-5, 5, -10}, {-5, 5, 10}));
  EXPECT_EQ((std::vector<int>{}), query.TrianglesMetBySegment({-5, 5, 0}, {-5, 5, 10}));  // stops short
  EXPECT_EQ((std::vector<int>{0, 1}), query.TrianglesMetBySegment({0, 0, 0}, {0, 0, 0}));  // a point on both
}

}  // namespace
