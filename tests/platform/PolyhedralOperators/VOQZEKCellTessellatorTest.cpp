// The cell tessellator on the faces of polyhedral bodies: points in first-use order with
// area-weighted normals, the shell's triangles, the planar flag within the sag, and the
// refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "VOQBody.h"
#include "VOQFace.h"
#include "VOQFaultPoints.h"
#include "VOQGeoFactoryProtected.h"
#include "VOQMathConstants.h"
#include "VOQZEKCellTessellator.h"
#include "VOQZEKCreateCellTessellator.h"

namespace {

// Builds small triangle bodies, runs the cell tessellator on the one face of each, and checks what
// its iterators hand back. Face makes a body and finds its face; Tessellate takes one tessellator
// through AddFace, Run and GetFace and copies the results into a Tessellation, so that tests
// compare plain vectors after the tessellator is released. The refusal test drives a tessellator
// itself, because it needs the states that Tessellate passes over. The bodies live in the
// fixture's factory, which is made anew for each test.
struct Tessellation {
  // Starts at 9, neither 0 nor 1, so a flag that GetFace never wrote fails both the planar and the
  // non-planar expectation.
  unsigned char planar = 9;
  short orientation = 0;
  std::vector<std::array<float, 3>> points;
  std::vector<std::array<float, 3>> normals;  // (9, 9, 9) for a point without normal
  std::vector<std::vector<int>> triangles;
  // Starting at -1 keeps a count that was never filled from passing for the expected 0.
  int strips = -1, fans = -1, polygons = -1;
};

// Copies each element's indices before stepping on, so the result does not depend on how long the
// iterator keeps the array it lends.
std::vector<std::vector<int>> Elements(VOQZEKTessIndexIter* it) {
  std::vector<std::vector<int>> out;
  for (it->Reset(); !it->IsExhausted(); it->GoToNext()) {
    int nb = 0;
    const int* indices = nullptr;
    EXPECT_EQ(it->GetIndices(nb, indices), S_OK);
    out.emplace_back(indices, indices + nb);
  }
  return out;
}

class VOQZEKCellTessellatorTest : public ::testing::Test {
 protected:
  void SetUp() override { factory_.Attach(VOQGeoFactoryProtected::CreateFactory()); }
  // Runs even after a failed ASSERT, so an armed fault point cannot leak into the next test.
  void TearDown() override { VOQFaultPoints::DisarmAll(); }

  // A body whose one shell holds `triangles` over `vertices`; answers its face.
  VOQFace* Face(const std::vector<VOQMathPoint>& vertices, const std::vector<std::array<int, 3>>& triangles) {
    VOQBody* body = VOQBody::Create(factory_);
    for (const VOQMathPoint& p : vertices) body->AddVertex(p);
    std::vector<int> numbers;
    for (const auto& t : triangles) numbers.push_back(body->AddTriangle(t[0], t[1], t[2]));
    body->AddShell(numbers);
    VOQListPtrVOQCell cells;
    // Dimension 2 selects the faces among the body's cells.
    body->GetAllCells(cells, 2);
    // The cell list counts from 1. Anything but exactly one face gives null, which the tests catch
    // with ASSERT_TRUE before they use it.
    return cells.Size() == 1 ? dynamic_cast<VOQFace*>(cells[1]) : nullptr;
  }

  Tessellation Tessellate(VOQFace* face, double sag = 0.1) {
    VOQZEKCellTessellator* tessellator = VOQZEKCreateCellTessellator(sag, VOQPIBY4);
    Tessellation out;
    EXPECT_EQ(tessellator->AddFace(face), S_OK);
    // Adding the same face again answers S_FALSE and must not double the output: the square test
    // still finds 4 points and 2 triangles.
    EXPECT_EQ(tessellator->AddFace(face), S_FALSE);
    EXPECT_EQ(tessellator->Run(), S_OK);
    VOQZEKTessPointIter* points = nullptr;
    VOQZEKTessStripeIter* strips = nullptr;
    VOQZEKTessFanIter* fans = nullptr;
    VOQZEKTessPolyIter* polygons = nullptr;
    VOQZEKTessTrianIter* triangles = nullptr;
    EXPECT_EQ(tessellator->GetFace(face, out.planar, points, strips, fans, polygons, triangles, out.orientation), S_OK);
    for (points->Reset(); !points->IsExhausted(); points->GoToNext()) {
      // Point indices count from 0 in iteration order, so a triangle's indices can be used
      // directly as positions in out.points.
      EXPECT_EQ(points->GetIndex(), static_cast<int>(out.points.size()));
      std::array<float, 3> p{}, n{9, 9, 9};
      EXPECT_EQ(points->GetPoint(p.data()), S_OK);
      // The result is deliberately left unchecked: a point without normal keeps the preset (9, 9,
      // 9), which no unit normal can equal.
      points->GetNormal(n.data());
      out.points.push_back(p);
      out.normals.push_back(n);
    }
    out.triangles = Elements(triangles);
    out.strips = strips->GetNbElements();
    out.fans = fans->GetNbElements();
    out.polygons = polygons->GetNbElements();
    // Released only after every iterator has been read, since they were obtained from this
    // tessellator.
    tessellator->Release();
    return out;
  }

  VOQGeoFactoryProtected_var factory_;
};

TEST_F(VOQZEKCellTessellatorTest, APlanarSquareGivesItsTrianglesWithTheUpNormal) {
  // Vertex 1 is used by no triangle: it must not become a point.
  VOQFace* face = Face({{9, 9, 9}, {0, 0, 5}, {10, 0, 5}, {10, 10, 5}, {0, 10, 5}}, {{2, 3, 4}, {2, 4, 5}});
  ASSERT_TRUE(face);
  const Tessellation t = Tessellate(face);
  EXPECT_EQ(t.planar, 1);
  EXPECT_EQ(t.orientation, -1);
  ASSERT_EQ(t.points.size(), 4u);
  EXPECT_EQ(t.points[0], (std::array<float, 3>{0, 0, 5}));
  EXPECT_EQ(t.points[3], (std::array<float, 3>{0, 10, 5}));
  for (const auto& n : t.normals) EXPECT_EQ(n, (std::array<float, 3>{0, 0, 1}));
  // Indices are positions in the point list, not vertex numbers: vertices 2, 3, 4, 5 become points
  // 0, 1, 2, 3, so triangle {2, 4, 5} reads {0, 2, 3}.
  EXPECT_EQ(t.triangles, (std::vector<std::vector<int>>{{0, 1, 2}, {0, 2, 3}}));
  EXPECT_EQ(t.strips, 0);
  EXPECT_EQ(t.fans, 0);
  EXPECT_EQ(t.polygons, 0);
}

TEST_F(VOQZEKCellTessellatorTest, AFoldedFaceIsNotPlanarAndItsCreaseAveragesTheNormals) {
  // Two right triangles of equal area meeting at a right angle along the crease from (0, 0, 0)
  // to (0, 1, 0): one in the plane z = 0 (normal +z), one in the plane x = 0 (normal +x).
  VOQFace* face = Face({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}}, {{1, 3, 2}, {1, 2, 4}});
  ASSERT_TRUE(face);
  const Tessellation t = Tessellate(face);
  EXPECT_EQ(t.planar, 0);
  ASSERT_EQ(t.points.size(), 4u);
  // Points in first-use order: the corners (0, 0, 0), (1, 0, 0), (0, 1, 0), (0, 0, 1). The two
  // ends of the crease average +z and +x.
  const float h = static_cast<float>(std::sqrt(0.5));
  // Triangle {1, 3, 2} comes first, so vertices 1 and 2, the ends of the crease, are points 0 and
  // 2. With equal areas their normals sum to (1, 0, 1), which has unit form (0.7071, 0, 0.7071).
  for (int p : {0, 2}) {
    EXPECT_NEAR(t.normals[p][0], h, 1e-6) << p;
    EXPECT_NEAR(t.normals[p][1], 0, 1e-6) << p;
    EXPECT_NEAR(t.normals[p][2], h, 1e-6) << p;
  }
  // Points 1 and 3 belong to one triangle each, so they keep its normal unaveraged and can be
  // compared exactly.
  EXPECT_EQ(t.normals[1], (std::array<float, 3>{0, 0, 1}));
  EXPECT_EQ(t.normals[3], (std::array<float, 3>{1, 0, 0}));
  EXPECT_EQ(t.triangles, (std::vector<std::vector<int>>{{0, 1, 2}, {0, 2, 3}}));
}

TEST_F(VOQZEKCellTessellatorTest, ThePlanarFlagFollowsTheSag) {
  // The fourth point lies 0.05 above the plane of the first three.
  VOQFace* face = Face({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0.05}}, {{1, 2, 3}, {1, 3, 4}});
  ASSERT_TRUE(face);
  // Each call makes its own tessellator, so the same face can be added afresh. The 0.05 offset is
  // within a sag of 0.1 but far beyond 0.001.
  EXPECT_EQ(Tessellate(face, 0.1).planar, 1);
  EXPECT_EQ(Tessellate(face, 0.001).planar, 0);
}

TEST_F(VOQZEKCellTessellatorTest, RefusalsAndFacesThatWereNotRun) {
  // NaN needs its own case because every ordered comparison with it is false, so a test such as
  // sag <= 0 would let it through.
  for (const auto& [sag, angle] : std::vector<std::pair<double, double>>{{0, 1}, {-1, 1}, {1, 0}, {NAN, 1}, {1, INFINITY}})
    EXPECT_EQ(VOQZEKCreateCellTessellator(sag, angle), nullptr) << sag << " " << angle;
  {
    // With valid arguments, only the armed fault can make creation fail. The inner block ends the
    // guard before the next tessellator is created.
    VOQFaultGuard guard("VOQZEKCreateCellTessellator");
    EXPECT_EQ(VOQZEKCreateCellTessellator(0.1, VOQPIBY4), nullptr);
  }
  VOQFace* face = Face({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{1, 2, 3}});
  VOQZEKCellTessellator* tessellator = VOQZEKCreateCellTessellator(0.1, VOQPIBY4);
  ASSERT_TRUE(tessellator);
  // The 7s and null pointers let the checks below see whether a refused GetFace writes to its
  // outputs.
  unsigned char planar = 7;
  short orientation = 7;
  VOQZEKTessPointIter* points = nullptr;
  VOQZEKTessStripeIter* strips = nullptr;
  VOQZEKTessFanIter* fans = nullptr;
  VOQZEKTessPolyIter* polygons = nullptr;
  VOQZEKTessTrianIter* triangles = nullptr;
  EXPECT_EQ(tessellator->AddFace(nullptr), E_INVALIDARG);
  EXPECT_EQ(tessellator->AddFace(face), S_OK);
  // The face is added but not yet run, so GetFace refuses it and leaves the outputs alone.
  EXPECT_EQ(tessellator->GetFace(face, planar, points, strips, fans, polygons, triangles, orientation), E_INVALIDARG);
  EXPECT_EQ(points, nullptr);
  EXPECT_EQ(planar, 7);
  tessellator->Run();
  EXPECT_EQ(tessellator->GetFace(nullptr, planar, points, strips, fans, polygons, triangles, orientation),
            E_INVALIDARG);
  ASSERT_EQ(tessellator->GetFace(face, planar, points, strips, fans, polygons, triangles, orientation), S_OK);
  // Past the end the getters answer E_FAIL.
  points->Reset();
  // The face has three points, so three steps from the first lead just past the last.
  for (int i = 0; i < 3; ++i) points->GoToNext();
  float p[3];
  EXPECT_TRUE(points->IsExhausted());
  EXPECT_EQ(points->GetIndex(), -1);
  EXPECT_EQ(points->GetPoint(p), E_FAIL);
  tessellator->Release();
}

TEST_F(VOQZEKCellTessellatorTest, TheFacesOfAClosedBodyAreTheCellsOfItsShells) {
  VOQBody* body = VOQBody::Create(factory_);
  // Bits 0, 1 and 2 of c choose x, y and z: corner 5 is (1, 0, 1).
  for (int c = 0; c < 8; ++c) body->AddVertex({c & 1 ? 1.0 : 0.0, c & 2 ? 1.0 : 0.0, c & 4 ? 1.0 : 0.0});
  // Corners count from 0 and wind counter-clockwise seen from outside: 0, 2, 3 gives a normal
  // along -z on the bottom. Vertex numbers count from 1, hence the + 1 below.
  const int faces[12][3] = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}, {0, 1, 5}, {0, 5, 4},
                            {2, 6, 7}, {2, 7, 3}, {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
  std::vector<int> shell;
  for (const auto& f : faces) shell.push_back(body->AddTriangle(f[0] + 1, f[1] + 1, f[2] + 1));
  VOQShell* s = body->AddShell(shell);
  ASSERT_TRUE(body->AddLump({s}));
  VOQListPtrVOQCell cells;
  body->GetAllCells(cells, 2);
  // Twelve triangles in one shell make one face, not one per triangle or per side of the cube.
  ASSERT_EQ(cells.Size(), 1);
  auto* face = dynamic_cast<VOQFace*>(cells[1]);
  ASSERT_TRUE(face);
  EXPECT_EQ(face->GetShell(), s);
  EXPECT_EQ(face->GetBody(), body);
  const Tessellation t = Tessellate(face);
  // Corners are shared across the cube's sides, so there are 8 points rather than 4 for each of 6
  // sides.
  EXPECT_EQ(t.points.size(), 8u);
  EXPECT_EQ(t.triangles.size(), 12u);
  EXPECT_EQ(t.planar, 0);
  // At a corner the three faces' normals cancel nowhere: every point has one.
  for (const auto& n : t.normals) EXPECT_NE(n[0], 9.0f);
}

}  // namespace
