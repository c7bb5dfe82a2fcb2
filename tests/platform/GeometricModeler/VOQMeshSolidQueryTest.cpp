/*
 * Tests a query that tells whether a point lies inside, outside or on the surface of a closed
 * triangle mesh. Small helpers build the meshes: one makes a cube, the others turn its triangles
 * over or join two meshes, and each test constructs a query from such a soup. A mesh that is open
 * or inconsistently wound is expected to give a fault text and the answer NotASolid, not an
 * exception. Exceptions are expected for an index out of range, a NaN coordinate and a negative
 * tolerance. Enclosure goes by parity, so a point within two shells counts as outside.
 */
#include "VOQMeshSolidQuery.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>

namespace {

using Side = VOQMeshSolidQuery::Side;
using Vec3 = std::array<double, 3>;

// The unit cube with outward normals, scaled by `size` and moved by `at`.
VOQTriangleSoup Cube(double size = 1, Vec3 at = {0, 0, 0}) {
  // Triangles come in pairs, one pair a face: 0 and 1 at z = 0, 2 and 3 at z = 1, then y = 0, x =
  // 1, y = 1 and x = 0. A test below removes and turns triangles by index, so it depends on this
  // order.
  VOQTriangleSoup s{{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
                    {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                     {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}}};
  for (auto& v : s.vertices)
    for (int i = 0; i < 3; ++i) v[i] = at[i] + size * v[i];
  return s;
}

// Swapping two corners reverses the winding, so the normals and the sign of the volume flip while
// the surface stays where it was.
VOQTriangleSoup Inverted(VOQTriangleSoup s) {
  for (auto& t : s.triangles) std::swap(t[1], t[2]);
  return s;
}

// Vertices are not welded even where they coincide, so two closed meshes stay two separate shells.
VOQTriangleSoup Merged(VOQTriangleSoup a, const VOQTriangleSoup& b) {
  // Must be read before the insertion below: for two cubes it is 8, and triangle {0, 2, 1} of `b`
  // becomes {8, 10, 9}.
  const int base = static_cast<int>(a.vertices.size());
  a.vertices.insert(a.vertices.end(), b.vertices.begin(), b.vertices.end());
  for (const auto& t : b.triangles) a.triangles.push_back({base + t[0], base + t[1], base + t[2]});
  return a;
}

struct Case {
  const char* why;
  Vec3 point;
  double tolerance;
  Side side;
};

TEST(VOQMeshSolidQueryTest, ClassifiesAroundACube) {
  const VOQMeshSolidQuery cube(Cube());
  ASSERT_TRUE(cube.IsSolid()) << cube.Fault();
  EXPECT_NEAR(1.0, cube.SignedVolume(), 1e-12);
  // The tolerance widens the boundary to both sides: at 0.001, z = 1.0005 is 0.0005 above the top
  // and counts as on it, while z = 1.002 is 0.002 away and is outside. With tolerance 0 even a gap
  // of 1e-9 is outside.
  const Case cases[] = {
      {"centre", {0.5, 0.5, 0.5}, 0, Side::Inside},
      {"near a corner, inside", {0.01, 0.02, 0.03}, 0, Side::Inside},
      {"beside a face", {2, 0.5, 0.5}, 0, Side::Outside},
      {"just outside a face", {-1e-9, 0.5, 0.5}, 0, Side::Outside},
      {"in line with an edge, outside", {1, 1, 3}, 0, Side::Outside},
      {"on a face", {0.5, 0.5, 1}, 0, Side::OnBoundary},
      {"on a face, on the diagonal of its triangles", {0.3, 0.3, 0}, 0, Side::OnBoundary},
      {"on an edge", {1, 1, 0.5}, 0, Side::OnBoundary},
      {"on a corner", {0, 0, 0}, 0, Side::OnBoundary},
      {"outside, within the tolerance", {0.5, 0.5, 1.0005}, 0.001, Side::OnBoundary},
      {"inside, within the tolerance", {0.5, 0.9995, 0.5}, 0.001, Side::OnBoundary},
      {"outside, beyond the tolerance", {0.5, 0.5, 1.002}, 0.001, Side::Outside},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(c.side, cube.Classify(c.point, c.tolerance));
  }
}

TEST(VOQMeshSolidQueryTest, OpenOrBrokenMeshIsNotASolid) {
  VOQTriangleSoup openBox = Cube();
  openBox.triangles.erase(openBox.triangles.begin() + 2, openBox.triangles.begin() + 4);  // no top
  VOQTriangleSoup oneTurned = Cube();
  // Triangle 7, {1, 6, 5}, becomes {1, 5, 6}, so it runs along its edges in the same direction as
  // its neighbours.
  std::swap(oneTurned.triangles[7][1], oneTurned.triangles[7][2]);
  VOQTriangleSoup twice = Cube();  // the same triangles again, over the same vertices
  twice.triangles.insert(twice.triangles.end(), twice.triangles.begin(), twice.triangles.end());
  VOQTriangleSoup pinchedTriangle = Cube();
  // Follows the cube's triangles 0 to 11, hence the 12 in the expected message. Its indices are in
  // range, so it is a fault and not an exception.
  pinchedTriangle.triangles.push_back({0, 0, 6});
  struct Case {
    const char* why;
    VOQTriangleSoup mesh;
    const char* fault;  // a part of the message
  };
  const Case cases[] = {
      {"open box", openBox, "open"},
      {"one triangle turned over", oneTurned, "orientation is inconsistent"},
      {"every triangle twice", twice, "shared by 4 triangles"},
      {"a triangle that repeats a vertex", pinchedTriangle, "triangle 12 repeats a vertex"},
      {"no triangles", VOQTriangleSoup{{{0, 0, 0}}, {}}, "no triangles"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const VOQMeshSolidQuery solid(c.mesh);
    EXPECT_FALSE(solid.IsSolid());
    EXPECT_NE(std::string::npos, solid.Fault().find(c.fault)) << solid.Fault();
    // This point is Inside for the intact cube, so the answer must come from the fault and not
    // from the geometry.
    EXPECT_EQ(Side::NotASolid, solid.Classify({0.5, 0.5, 0.5}));
  }
}

TEST(VOQMeshSolidQueryTest, CoincidentShellsEncloseTwice) {
  // Two cubes with their own vertices on top of each other are two closed shells: a solid in
  // the parity sense, in which every inner point is enclosed twice, so outside.
  const VOQMeshSolidQuery doubled(Merged(Cube(), Cube()));
  EXPECT_TRUE(doubled.IsSolid());
  EXPECT_EQ(Side::Outside, doubled.Classify({0.5, 0.5, 0.5}));
  // Parity has no say on the surface itself, even where two shells coincide.
  EXPECT_EQ(Side::OnBoundary, doubled.Classify({0.5, 0.5, 1}));
}

TEST(VOQMeshSolidQueryTest, InvertedCubeIsASolidFacingInward) {
  const VOQMeshSolidQuery inverted(Inverted(Cube()));
  ASSERT_TRUE(inverted.IsSolid()) << inverted.Fault();
  EXPECT_NEAR(-1.0, inverted.SignedVolume(), 1e-12);
  // The enclosed region does not depend on the orientation.
  EXPECT_EQ(Side::Inside, inverted.Classify({0.5, 0.5, 0.5}));
  EXPECT_EQ(Side::Outside, inverted.Classify({1.5, 0.5, 0.5}));
  EXPECT_EQ(Side::OnBoundary, inverted.Classify({1, 0.5, 0.5}));
}

TEST(VOQMeshSolidQueryTest, SeveralShells) {
  // Two cubes apart, and a cube with a cavity (an inverted inner cube).
  const VOQMeshSolidQuery apart(Merged(Cube(), Cube(1, {3, 0, 0})));
  ASSERT_TRUE(apart.IsSolid());
  EXPECT_NEAR(2.0, apart.SignedVolume(), 1e-12);
  EXPECT_EQ(Side::Inside, apart.Classify({0.5, 0.5, 0.5}));
  EXPECT_EQ(Side::Inside, apart.Classify({3.5, 0.5, 0.5}));
  // The second cube spans x from 3 to 4, so x = 2 lies in the gap.
  EXPECT_EQ(Side::Outside, apart.Classify({2, 0.5, 0.5}));

  const VOQMeshSolidQuery hollow(Merged(Cube(3), Inverted(Cube(1, {1, 1, 1}))));
  ASSERT_TRUE(hollow.IsSolid());
  // The outer shell adds 27 and the inverted inner one takes away 1.
  EXPECT_NEAR(26.0, hollow.SignedVolume(), 1e-12);
  EXPECT_EQ(Side::Inside, hollow.Classify({0.5, 0.5, 0.5}));
  EXPECT_EQ(Side::Outside, hollow.Classify({1.5, 1.5, 1.5}));  // in the cavity
}

// Inside a convex polyhedron means below every face plane: an independent answer for points
// all around an octahedron that is not aligned with the axes, far from the origin.
TEST(VOQMeshSolidQueryTest, MatchesHalfSpacesOfATiltedOctahedron) {
  // At this size neighbouring doubles are about 6e-8 apart, so every placed coordinate is rounded.
  const Vec3 origin{4.0e8, -3.0e8, 1000};
  const double r = 1000;
  const double c = std::cos(0.3), s = std::sin(0.3);
  // Maps the octahedron's own frame to the world: a turn by 0.3 radians about z, then the scale
  // `r`, then the move to `origin`.
  auto place = [&](Vec3 v) {
    return Vec3{origin[0] + r * (c * v[0] - s * v[1]), origin[1] + r * (s * v[0] + c * v[1]), origin[2] + r * v[2]};
  };
  VOQTriangleSoup octahedron;
  for (Vec3 v : {Vec3{1, 0, 0}, Vec3{-1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, -1, 0}, Vec3{0, 0, 1}, Vec3{0, 0, -1}})
    octahedron.vertices.push_back(place(v));
  octahedron.triangles = {{0, 2, 4}, {2, 1, 4}, {1, 3, 4}, {3, 0, 4}, {2, 0, 5}, {1, 2, 5}, {3, 1, 5}, {0, 3, 5}};
  const VOQMeshSolidQuery solid(octahedron);
  ASSERT_TRUE(solid.IsSolid()) << solid.Fault();
  // The octahedron with half-diagonal 1 has volume 4/3, here times r cubed; the allowance is
  // relative to that scale because of the rounded coordinates.
  EXPECT_NEAR(4.0 / 3.0 * r * r * r, solid.SignedVolume(), 1e-6 * r * r * r);

  std::mt19937 rng(3);
  std::uniform_real_distribution<double> u(-1.5, 1.5);
  // The sampled box has volume 27 against 4/3 for the octahedron, so about one point in twenty is
  // expected inside.
  for (int k = 0; k < 400; ++k) {
    const Vec3 local{u(rng), u(rng), u(rng)};
    // The octahedron is |x| + |y| + |z| <= 1 in its own frame.
    const double level = std::abs(local[0]) + std::abs(local[1]) + std::abs(local[2]);
    // So close to a face, the rounding in `place` could move the point across it and make the
    // expected side meaningless.
    if (std::abs(level - 1) < 1e-6) continue;
    const Side expected = level < 1 ? Side::Inside : Side::Outside;
    ASSERT_EQ(expected, solid.Classify(place(local))) << "point " << k;
  }
}

TEST(VOQMeshSolidQueryTest, RejectsBadInput) {
  // Only vertex 0 exists, so index 1 is out of range; that throws, unlike the repeated vertex,
  // which alone is just a fault.
  EXPECT_THROW(VOQMeshSolidQuery(VOQTriangleSoup{{{0, 0, 0}}, {{0, 0, 1}}}), std::invalid_argument);
  const VOQMeshSolidQuery cube(Cube());
  EXPECT_THROW(cube.Classify({std::numeric_limits<double>::quiet_NaN(), 0, 0}), std::invalid_argument);
  EXPECT_THROW(cube.Classify({0.5, 0.5, 0.5}, -1), std::invalid_argument);
}

}  // namespace
