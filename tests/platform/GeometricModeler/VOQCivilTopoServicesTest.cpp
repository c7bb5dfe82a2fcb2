// Closing polyhedral bodies into volumes, and where points lie with respect to them.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include "VOQCivilTopoServices.h"
#include "VOQGeoFactoryProtected.h"
#include "VOQPGMTopBodyTools.h"
#include "VOQPolyhedralBodies.h"
#include "VOQTopData.h"

namespace {
// Checks how polyhedral bodies are closed into volumes, how points are placed against them, and
// which bodies count as a point or a curve. The closing tests pass a body to CreateCloseBody,
// which returns a body held by the factory, or null with a message, and measure the result with
// OnlyLump and SixVolume. The position tests compare the code that PointInBody returns. Winding
// matters throughout: exchanging the last two corners of a cube's triangles turns them inward,
// which is how the inside-out cube and the voids are made.
class VOQCivilTopoServicesTest : public ::testing::Test {
 protected:
  void SetUp() override { factory_.Attach(VOQGeoFactoryProtected::CreateFactory()); }
  VOQBody* NewBody() { return VOQBody::Create(factory_); }
  // A cube whose triangles all turn inward (seen from outside clockwise).
  VOQBody* InsideOutCube(double lo, double hi) {
    VOQBody* body = NewBody();
    VOQPolyhedralBodies::AddCubeVertices(body, lo, hi);
    std::vector<int> numbers;
    // Every triangle is turned, so neighbours still agree and the shell stays closed; only its
    // facing differs.
    for (const auto& t : VOQPolyhedralBodies::CubeTriangles()) numbers.push_back(body->AddTriangle(t[0], t[2], t[1]));
    body->AddShell(numbers);
    return body;
  }
  static VOQLump* OnlyLump(VOQBody* body) {
    // Null stands for each case that is not one volume: no body, more or fewer than one domain, or
    // a domain that is a bare shell.
    return body && body->GetNbDomains() == 1 ? dynamic_cast<VOQLump*>(body->GetDomain(1)) : nullptr;
  }
  // Six times the volume enclosed by the lump's first shell, positive when it faces out.
  static double SixVolume(VOQBody* body) {
    VOQLump* lump = OnlyLump(body);
    double sum = 0.0;
    for (int t : lump->GetShell(1)->GetTriangles()) {
      int v[3];
      body->GetTriangle(t, v);
      VOQMathPoint p[3];
      for (int k = 0; k < 3; ++k) body->GetVertex(v[k], p[k]);
      const VOQMathVector a(p[0].GetX(), p[0].GetY(), p[0].GetZ()), b(p[1].GetX(), p[1].GetY(), p[1].GetZ()),
          c(p[2].GetX(), p[2].GetY(), p[2].GetZ());
      // The triple product is six times the signed volume of the tetrahedron from the origin to
      // this triangle. Over a closed shell the parts outside it cancel, so the sum does not depend
      // on where the origin lies.
      sum += a.Dot(b.Cross(c));
    }
    return sum;
  }
  VOQGeoFactoryProtected_var factory_;
  VOQTopData topData_;
};
}  // namespace

TEST_F(VOQCivilTopoServicesTest, AClosedShellBecomesAVolumeFacingOutward) {
  struct Case {
    VOQBody* body;
    const char* why;
  } cases[] = {{nullptr, "a cube facing out"}, {InsideOutCube(0, 2), "a cube facing in is turned"}};
  cases[0].body = NewBody();
  VOQPolyhedralBodies::AddCubeShell(cases[0].body, 0, 2);
  for (const Case& c : cases) {
    VOQUnicodeString message("unchanged");
    VOQBody* closed = VOQCivilTopoServices::CreateCloseBody(factory_, &topData_, c.body, message);
    ASSERT_NE(closed, nullptr) << c.why;
    EXPECT_EQ(message, "unchanged") << c.why;
    EXPECT_TRUE(factory_->Contains(closed)) << c.why;
    ASSERT_NE(OnlyLump(closed), nullptr) << c.why;
    // A cube of side 2 has volume 8, so the sum is 48. An inward shell left as it was would give
    // -48, which makes the sign the proof of the turn.
    EXPECT_DOUBLE_EQ(SixVolume(closed), 6 * 8.0) << c.why;
    VOQListPtrVOQCell volumes;
    closed->GetAllCells(volumes, 3);
    EXPECT_EQ(volumes.Size(), 1) << c.why;
    int dimension = 0;
    EXPECT_EQ(VOQPGMTopBodyTools::GetNbPolySubElementsFromBody(closed, dimension), 12) << c.why;
  }
  EXPECT_EQ(topData_.GetNbReports(), 2);
  EXPECT_STREQ(topData_.GetReportOperation(1), "CreateCloseBody");
}

TEST_F(VOQCivilTopoServicesTest, AnOpenShellOrAFlatOneGivesNoVolume) {
  VOQBody* open = NewBody();
  VOQPolyhedralBodies::AddCubeShell(open, 0, 1, false);
  // Two triangles back to back: closed, but enclosing nothing.
  VOQBody* flat = NewBody();
  flat->AddVertex({0, 0, 0});
  flat->AddVertex({1, 0, 0});
  flat->AddVertex({0, 1, 0});
  // The second triangle runs each edge the other way, 1 to 2 against 2 to 1 for example, so the
  // pair passes as watertight and consistent. Their volumes cancel to zero, and that is what has
  // to stop CreateCloseBody.
  flat->AddShell({flat->AddTriangle(1, 2, 3), flat->AddTriangle(1, 3, 2)});
  ASSERT_TRUE(dynamic_cast<VOQShell*>(flat->GetDomain(1))->IsClosed());
  VOQBody* exact = VOQBody::Create(factory_, false);
  VOQPolyhedralBodies::AddCubeShell(exact, 0, 1);

  for (VOQBody* body : {open, flat, exact, static_cast<VOQBody*>(nullptr)}) {
    const int before = factory_->GetNbGeometries();
    VOQUnicodeString message;
    EXPECT_EQ(VOQCivilTopoServices::CreateCloseBody(factory_, &topData_, body, message), nullptr);
    EXPECT_FALSE(message.IsNull()) << "the message says why";
    EXPECT_EQ(factory_->GetNbGeometries(), before) << "nothing is left in the factory";
  }
  EXPECT_EQ(topData_.GetNbReports(), 0);
}

TEST_F(VOQCivilTopoServicesTest, KeepsTheShellsOfLumpsAsTheyAreAndSharesNoVertexByAccident) {
  VOQBody* body = NewBody();
  // A lump with a void: an outer cube facing out and an inner cube facing into the void.
  VOQShell* outer = VOQPolyhedralBodies::AddCubeShell(body, 0, 10);
  // The number the next vertex will get, here 9 after the 8 of the outer cube. It has to be read
  // before the inner vertices are added, and CubeTriangles counts its corners from it.
  const int first = body->GetNbVertices() + 1;
  VOQPolyhedralBodies::AddCubeVertices(body, 4, 6);
  std::vector<int> inner;
  for (const auto& t : VOQPolyhedralBodies::CubeTriangles(first)) inner.push_back(body->AddTriangle(t[0], t[2], t[1]));
  VOQShell* cavity = body->AddShell(inner);
  ASSERT_NE(body->AddLump({outer, cavity}), nullptr);
  VOQPolyhedralBodies::AddCubeShell(body, 20, 21);  // a second, separate closed shell

  VOQUnicodeString message;
  VOQBody* closed = VOQCivilTopoServices::CreateCloseBody(factory_, nullptr, body, message);
  ASSERT_NE(closed, nullptr);
  // The lump took both its shells out of the domains and was there before the third cube, so it
  // comes out as domain 1 and the loose shell, made a lump, as domain 2.
  ASSERT_EQ(closed->GetNbDomains(), 2);
  auto* withVoid = dynamic_cast<VOQLump*>(closed->GetDomain(1));
  ASSERT_NE(withVoid, nullptr);
  EXPECT_EQ(withVoid->GetNbShells(), 2) << "the void stays a void";
  EXPECT_NE(dynamic_cast<VOQLump*>(closed->GetDomain(2)), nullptr);
  // Three cubes of 8 vertices and 12 triangles give 24 and 36; welding, dropping or repeating a
  // shell would change them.
  EXPECT_EQ(closed->GetNbVertices(), 24);
  EXPECT_EQ(closed->GetNbTriangles(), 36);
}

TEST_F(VOQCivilTopoServicesTest, PointsAreInsideOutsideOrOnTheBoundaryOfACube) {
  VOQBody* cube = NewBody();
  VOQPolyhedralBodies::AddCubeShell(cube, 0, 10);
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  // Together the rows bracket the tolerance: 1e-12 beyond a face still counts as boundary, 1e-6
  // beyond is outside. Near 10 a double resolves about 2e-15, so 10 + 1e-12 really is a different
  // number from 10.
  struct Case {
    VOQMathPoint p;
    int code;
    const char* why;
  } cases[] = {
      {{5, 5, 5}, VOQCivilTopoServices::PointInBodyInside, "the centre"},
      {{9.999, 0.001, 5}, VOQCivilTopoServices::PointInBodyInside, "near a corner edge, inside"},
      {{5, 5, 10.5}, VOQCivilTopoServices::PointInBodyOutside, "above"},
      {{-1e-6, 5, 5}, VOQCivilTopoServices::PointInBodyOutside, "just outside a face"},
      {{5, 5, 0}, VOQCivilTopoServices::PointInBodyBoundary, "on the bottom face"},
      {{10, 10, 5}, VOQCivilTopoServices::PointInBodyBoundary, "on a vertical edge"},
      {{10, 10, 10}, VOQCivilTopoServices::PointInBodyBoundary, "on a corner"},
      {{5, 5, 10 + 1e-12}, VOQCivilTopoServices::PointInBodyBoundary, "within the resolution"},
      {{kNaN, 5, 5}, VOQCivilTopoServices::PointInBodyUndetermined, "a point that is not finite"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(VOQCivilTopoServices::PointInBody(factory_, &topData_, c.p, cube), c.code) << c.why;
}

TEST_F(VOQCivilTopoServicesTest, ABodyThatBoundsNoVolumeLeavesThePositionUndetermined) {
  VOQBody* open = NewBody();
  VOQPolyhedralBodies::AddCubeShell(open, 0, 10, false);
  VOQBody* exact = VOQBody::Create(factory_, false);
  VOQPolyhedralBodies::AddCubeShell(exact, 0, 10);
  for (VOQBody* body : {open, exact, NewBody(), static_cast<VOQBody*>(nullptr)})
    EXPECT_EQ(VOQCivilTopoServices::PointInBody(factory_, &topData_, {5, 5, 5}, body),
              VOQCivilTopoServices::PointInBodyUndetermined);

  // Closing the open box gives a volume that answers.
  VOQUnicodeString message;
  VOQBody* box = NewBody();
  VOQPolyhedralBodies::AddCubeShell(box, 0, 10);
  VOQBody* closed = VOQCivilTopoServices::CreateCloseBody(factory_, &topData_, box, message);
  EXPECT_EQ(VOQCivilTopoServices::PointInBody(factory_, &topData_, {5, 5, 5}, closed),
            VOQCivilTopoServices::PointInBodyInside);
}

TEST_F(VOQCivilTopoServicesTest, AVoidIsOutsideAndATopologyChangeIsSeen) {
  VOQBody* body = NewBody();
  VOQShell* outer = VOQPolyhedralBodies::AddCubeShell(body, 0, 10);
  const int first = body->GetNbVertices() + 1;
  VOQPolyhedralBodies::AddCubeVertices(body, 4, 6);
  std::vector<int> inner;
  for (const auto& t : VOQPolyhedralBodies::CubeTriangles(first)) inner.push_back(body->AddTriangle(t[0], t[2], t[1]));
  // The outer shell faces out and the inner one into the void, so the material is the layer
  // between the cube 0 to 10 and the cube 4 to 6: (5, 5, 5) lies in the void and (2, 2, 2) in the
  // layer.
  body->AddLump({outer, body->AddShell(inner)});
  EXPECT_EQ(VOQCivilTopoServices::PointInBody(factory_, nullptr, {5, 5, 5}, body),
            VOQCivilTopoServices::PointInBodyOutside) << "in the void";
  EXPECT_EQ(VOQCivilTopoServices::PointInBody(factory_, nullptr, {2, 2, 2}, body),
            VOQCivilTopoServices::PointInBodyInside) << "in the material";
  // This query has to come before the body grows: the same point gets the other answer below,
  // which an index kept unchanged from this call could not give.
  EXPECT_EQ(VOQCivilTopoServices::PointInBody(factory_, nullptr, {25, 25, 25}, body),
            VOQCivilTopoServices::PointInBodyOutside);

  // A second cube added afterwards: the kept index is rebuilt.
  VOQPolyhedralBodies::AddCubeShell(body, 20, 30);
  EXPECT_EQ(VOQCivilTopoServices::PointInBody(factory_, nullptr, {25, 25, 25}, body),
            VOQCivilTopoServices::PointInBodyInside);
}

TEST_F(VOQCivilTopoServicesTest, AgreesWithTheSphereThatAFineMeshApproaches) {
  // An icosahedron refined twice (320 triangles) onto the unit sphere: rays from points in
  // it meet many edges and vertices, which the side test must get through.
  VOQBody* body = NewBody();
  // The golden ratio, about 1.618: the points (0, ±1, ±t) and their cyclic exchanges are the 12
  // corners of a regular icosahedron.
  const double t = (1.0 + std::sqrt(5.0)) / 2.0;
  std::vector<VOQMathPoint> pts = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                                   {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
  std::vector<std::array<int, 3>> faces = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                           {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                           {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                           {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
  auto unit = [](const VOQMathPoint& p) {
    const double n = std::sqrt(p.GetX() * p.GetX() + p.GetY() * p.GetY() + p.GetZ() * p.GetZ());
    return VOQMathPoint(p.GetX() / n, p.GetY() / n, p.GetZ() / n);
  };
  for (VOQMathPoint& p : pts) p = unit(p);
  for (int level = 0; level < 2; ++level) {
    // One midpoint per edge and level. The two faces at an edge must get the same vertex number,
    // or the refined mesh would split along that edge and the shell would not be closed.
    std::map<std::pair<int, int>, int> middle;
    auto mid = [&](int a, int b) {
      auto key = std::minmax(a, b);
      auto it = middle.find(key);
      if (it != middle.end()) return it->second;
      const VOQMathPoint& p = pts[static_cast<std::size_t>(a)];
      const VOQMathPoint& q = pts[static_cast<std::size_t>(b)];
      // p and q refer into pts, and push_back may move its elements, so they must not be used
      // after this line. The new point is complete before the vector grows.
      pts.push_back(unit({(p.GetX() + q.GetX()) / 2, (p.GetY() + q.GetY()) / 2, (p.GetZ() + q.GetZ()) / 2}));
      return middle[key] = static_cast<int>(pts.size()) - 1;
    };
    std::vector<std::array<int, 3>> finer;
    for (const auto& f : faces) {
      const int ab = mid(f[0], f[1]), bc = mid(f[1], f[2]), ca = mid(f[2], f[0]);
      // Three corner triangles and the middle one, each wound like the parent, so the orientation
      // stays consistent. Two levels take 20 faces to 80 and 320, and 12 vertices to 42 and 162.
      finer.insert(finer.end(), {{f[0], ab, ca}, {f[1], bc, ab}, {f[2], ca, bc}, {ab, bc, ca}});
    }
    faces = finer;
  }
  for (const VOQMathPoint& p : pts) body->AddVertex(p);
  std::vector<int> numbers;
  // faces holds positions in pts counted from 0, while the body numbers its vertices from 1.
  for (const auto& f : faces) numbers.push_back(body->AddTriangle(f[0] + 1, f[1] + 1, f[2] + 1));
  ASSERT_TRUE(body->AddShell(numbers)->IsClosed());

  // Points on a grid whose lines pass through the mesh's vertices (x, y, z of multiples of
  // 0.25), away from the band between the inscribed and the circumscribed spheres.
  const double inscribed = 0.98, outside = 1.0;
  int checked = 0;
  for (int i = -6; i <= 6; ++i)
    for (int j = -6; j <= 6; ++j)
      for (int k = -6; k <= 6; ++k) {
        const VOQMathPoint p(i * 0.25, j * 0.25, k * 0.25);
        const double r = std::sqrt(p.GetX() * p.GetX() + p.GetY() * p.GetY() + p.GetZ() * p.GetZ());
        // The mesh's corners lie on the unit sphere and its flat faces a little within it, so in
        // this band the distance alone cannot tell the answer. (1, 0, 0) is such a point: it is a
        // vertex of the mesh, the midpoint of the edge from (t, 0, -1) to (t, 0, 1) pushed out to
        // the sphere.
        if (r > inscribed && r < outside + 1e-9) continue;
        const int expected = r <= inscribed ? VOQCivilTopoServices::PointInBodyInside
                                            : VOQCivilTopoServices::PointInBodyOutside;
        ASSERT_EQ(VOQCivilTopoServices::PointInBody(factory_, nullptr, p, body), expected) << i << " " << j << " " << k;
        ++checked;
      }
  // The grid has 13 x 13 x 13 = 2197 points and the band takes out the 6 at distance 1 on the
  // axes, which leaves 2191. The limit catches a band grown so wide that many points go untested.
  EXPECT_GT(checked, 2000);
}

namespace {
TEST_F(VOQCivilTopoServicesTest, OnlyABodyOfOneVertexIsAPoint) {
  VOQBody* point = NewBody();
  point->AddVertex({1.5, -2.0, 300.0});
  VOQBody* twoPoints = NewBody();
  twoPoints->AddVertex({0, 0, 0});
  twoPoints->AddVertex({1, 0, 0});
  VOQBody* curve = NewBody();
  curve->AddVertex({0, 0, 0});
  curve->AddVertex({1, 0, 0});
  curve->AddWire({1, 2});
  VOQBody* cube = NewBody();
  VOQPolyhedralBodies::AddCubeShell(cube, 0, 1);
  struct Case {
    const char* why;
    const VOQBody* body;
    HRESULT expected;
  } cases[] = {
      {"one vertex", point, S_OK},
      {"no body", nullptr, E_FAIL},
      {"an empty body", NewBody(), E_FAIL},
      {"two vertices", twoPoints, E_FAIL},
      {"a polyline", curve, E_FAIL},
      {"a closed shell", cube, E_FAIL},
  };
  for (const Case& c : cases) {
    // Filled with 7s, which sum to 21, so the check on failure can tell that the point was left
    // alone.
    VOQMathPoint p(7, 7, 7);
    EXPECT_EQ(VOQCivilTopoServices::GetMathPointFromBody(c.body, p), c.expected) << c.why;
    if (c.expected == S_OK) {
      EXPECT_EQ(p.GetX(), 1.5);
      EXPECT_EQ(p.GetY(), -2.0);
      EXPECT_EQ(p.GetZ(), 300.0);
    } else {
      EXPECT_EQ(p.GetX() + p.GetY() + p.GetZ(), 21.0) << c.why << ": the point is untouched";
    }
    VOQMathPoint q(7, 7, 7);
    EXPECT_EQ(VOQCivilTopoServices::GetPointFromBody(c.body, q), c.expected) << c.why;
    EXPECT_EQ(q.GetX(), p.GetX()) << c.why;
    EXPECT_EQ(VOQCivilTopoServices::IsPoint(c.body), c.expected == S_OK) << c.why;
  }
}

TEST_F(VOQCivilTopoServicesTest, OnlyABodyOfOneWireIsACurve) {
  const auto polyline = [this](int n, bool closed) {
    VOQBody* body = NewBody();
    std::vector<int> vertices;
    for (int i = 0; i < n; ++i) vertices.push_back(body->AddVertex({double(i), double(i * i), 0}));
    // Closing repeats the first number and adds no vertex: n = 4 gives the wire 1, 2, 3, 4, 1.
    if (closed) vertices.push_back(vertices.front());
    body->AddWire(vertices);
    return body;
  };
  // Each of the next three bodies is a valid curve plus one extra thing. The second wire and the
  // triangle reuse existing vertices, so it is they, and no loose vertex, that rule the body out.
  VOQBody* twoWires = polyline(3, false);
  twoWires->AddWire({1, 2});
  VOQBody* looseVertex = polyline(2, false);
  looseVertex->AddVertex({9, 9, 9});
  VOQBody* withTriangle = polyline(3, false);
  withTriangle->AddTriangle(1, 2, 3);
  VOQBody* point = NewBody();
  point->AddVertex({1, 1, 1});
  struct Case {
    const char* why;
    const VOQBody* body;
    bool curve;
  } cases[] = {
      {"a segment", polyline(2, false), true},
      {"a polyline of five vertices", polyline(5, false), true},
      {"a closed polyline", polyline(4, true), true},
      {"two wires", twoWires, false},
      {"a vertex on no wire", looseVertex, false},
      {"a wire beside a triangle", withTriangle, false},
      {"a point", point, false},
      {"an empty body", NewBody(), false},
      {"no body", nullptr, false},
  };
  for (const Case& c : cases) EXPECT_EQ(VOQCivilTopoServices::IsCurve(c.body), c.curve) << c.why;
}
}  // namespace
