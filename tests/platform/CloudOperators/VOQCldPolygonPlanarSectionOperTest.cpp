#include "VOQCldPolygonPlanarSectionOper.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "VOQCldOperFixture.h"
#include "VOQError.h"
#include "VOQFaultPoints.h"

namespace {

using Polyline = std::vector<std::array<double, 3>>;

struct Mesh {
  std::vector<std::array<double, 3>> vertices;
  std::vector<std::array<int, 3>> triangles;  // from 1
};

class VOQCldPolygonPlanarSectionOperTest : public VOQCldOperFixture {
 protected:
  VOQCldPolygon* AddMesh(VOQCldBody* body, const Mesh& mesh) {
    VOQCldPolygon* polygon = factory_->CreateCldPolygon(body);
    for (const auto& v : mesh.vertices) polygon->AddVertex({v[0], v[1], v[2]});
    for (const auto& t : mesh.triangles) polygon->AddTriangle(t[0], t[1], t[2]);
    polygon->Complete();
    body->AddCell(polygon);
    return polygon;
  }
  static std::vector<Polyline> Cut(VOQCldPolygonPlanarSectionOper& oper, const VOQMathPlane& plane) {
    oper.Run(plane);
    std::vector<Polyline> out;
    EXPECT_EQ(oper.InitGetResult(), S_OK);
    int n = 0;
    while (const double* p = oper.GetResultInDouble(n)) {
      Polyline line;
      for (int i = 0; i < n; ++i) line.push_back({p[3 * i], p[3 * i + 1], p[3 * i + 2]});
      out.push_back(line);
    }
    EXPECT_EQ(n, 0);
    return out;
  }
  static VOQMathPlane Level(double z) { return VOQMathPlane({0, 0, z}, {0, 0, 1}); }
};

// Each case is a small mesh whose triangles all turn counter-clockwise seen from above, cut
// at z = 0 through vertices that lie on the level; the polylines expected are exact.
struct OnLevelCase {
  const char* name;
  Mesh mesh;
  std::vector<Polyline> expected;
};

TEST_F(VOQCldPolygonPlanarSectionOperTest, VerticesOnTheLevelGiveEachPolylineOnceWithoutZeroLengthSegments) {
  const OnLevelCase cases[] = {
      // A fan around a vertex on the level: the line crosses the fan through its centre,
      // where the two triangles below it add pieces of length 0, merged away.
      {"fan around a vertex on the level",
       {{{0, 0, 0}, {10, 0, 1}, {5, 9, 1}, {-5, 9, -1}, {-10, 0, -1}, {-5, -9, -1}, {5, -9, 1}},
        {{1, 2, 3}, {1, 3, 4}, {1, 4, 5}, {1, 5, 6}, {1, 6, 7}, {1, 7, 2}}},
       {{{0, 9, 0}, {0, 0, 0}, {0, -9, 0}}}},
      // An edge in the plane between a triangle above and one below: the edge once, from the
      // triangle below (the one above is not cut), higher ground on its left.
      {"edge in the plane", {{{0, 0, 0}, {10, 0, 0}, {5, 5, 1}, {5, -5, -1}}, {{1, 2, 3}, {2, 1, 4}}},
       {{{0, 0, 0}, {10, 0, 0}}}},
      // A flat triangle in the plane inside a ring that falls away: its border once, closed,
      // counter-clockwise, starting on the first cut triangle; the flat one is not cut.
      {"flat triangle in a falling ring",
       {{{0, 0, 0}, {12, 0, 0}, {0, 12, 0}, {-20, -10, -1}, {32, -10, -1}, {-20, 42, -1}},
        {{1, 2, 3}, {1, 4, 5}, {1, 5, 2}, {2, 5, 6}, {2, 6, 3}, {3, 6, 4}, {3, 4, 1}}},
       {{{0, 0, 0}, {12, 0, 0}, {0, 12, 0}, {0, 0, 0}}}},
      // The same in a rising ring: every vertex counts as above the level, nothing is cut.
      {"flat triangle in a rising ring",
       {{{0, 0, 0}, {12, 0, 0}, {0, 12, 0}, {-20, -10, 1}, {32, -10, 1}, {-20, 42, 1}},
        {{1, 2, 3}, {1, 4, 5}, {1, 5, 2}, {2, 5, 6}, {2, 6, 3}, {3, 6, 4}, {3, 4, 1}}},
       {}},
      // A peak exactly on the level over ground below: the polyline shrinks to one point and
      // is dropped.
      {"peak on the level",
       {{{0, 0, 0}, {10, 0, -1}, {0, 10, -1}, {-10, 0, -1}, {0, -10, -1}}, {{1, 2, 3}, {1, 3, 4}, {1, 4, 5}, {1, 5, 2}}},
       {}},
  };
  for (const OnLevelCase& c : cases) {
    VOQCldBody* body = Body();
    AddMesh(body, c.mesh);
    VOQCldPolygonPlanarSectionOper oper(body);
    const std::vector<Polyline> got = Cut(oper, Level(0.0));
    EXPECT_EQ(got, c.expected) << c.name;
    for (const Polyline& line : got)
      for (std::size_t i = 1; i < line.size(); ++i) EXPECT_NE(line[i - 1], line[i]) << c.name << ": point " << i;
  }
}

TEST_F(VOQCldPolygonPlanarSectionOperTest, APyramidGivesOneClosedSquareAndABorderGivesAnOpenPolyline) {
  VOQCldBody* pyramid = Body();
  AddMesh(pyramid, {{{-10, -10, 0}, {10, -10, 0}, {10, 10, 0}, {-10, 10, 0}, {0, 0, 10}},
                    {{1, 2, 5}, {2, 3, 5}, {3, 4, 5}, {4, 1, 5}}});
  VOQCldPolygonPlanarSectionOper around(pyramid);
  const std::vector<Polyline> square = Cut(around, Level(5.0));
  ASSERT_EQ(square.size(), 1u);
  EXPECT_EQ(square[0], (Polyline{{-5, -5, 5}, {5, -5, 5}, {5, 5, 5}, {-5, 5, 5}, {-5, -5, 5}}))
      << "closed, counter-clockwise round the summit, the first point repeated exactly";

  // The square 0..100 rising with x: the level 50 runs from border to border, with the
  // higher ground (+x) on its left.
  VOQCldBody* slope = Body();
  AddMesh(slope, {{{0, 0, 0}, {100, 0, 100}, {100, 100, 100}, {0, 100, 0}}, {{1, 2, 3}, {1, 3, 4}}});
  VOQCldPolygonPlanarSectionOper across(slope);
  EXPECT_EQ(Cut(across, Level(50.0)), (std::vector<Polyline>{{{50, 100, 50}, {50, 50, 50}, {50, 0, 50}}}));
  EXPECT_EQ(across.Run(Level(100.5)), S_FALSE) << "above the mesh";
  EXPECT_TRUE(Cut(across, Level(-1.0)).empty()) << "below the mesh";
}

TEST_F(VOQCldPolygonPlanarSectionOperTest, ASecondRunOfAPlaneGivesTheSameResultAndResultsCanBeReadAgain) {
  VOQCldBody* body = Body();
  AddMesh(body, {{{-10, -10, 0}, {10, -10, 0}, {10, 10, 0}, {-10, 10, 0}, {0, 0, 10}},
                 {{1, 2, 5}, {2, 3, 5}, {3, 4, 5}, {4, 1, 5}}});
  VOQCldPolygonPlanarSectionOper oper(body);
  EXPECT_EQ(oper.InitGetResult(), E_FAIL) << "no run yet";
  int n = -1;
  EXPECT_EQ(oper.GetResultInDouble(n), nullptr);
  EXPECT_EQ(n, 0);
  const std::vector<Polyline> first = Cut(oper, Level(2.5));
  Cut(oper, Level(7.0));
  EXPECT_EQ(Cut(oper, Level(2.5)), first);
  EXPECT_EQ(oper.InitGetResult(), S_OK);
  ASSERT_NE(oper.GetResultInDouble(n), nullptr);
  EXPECT_EQ(n, 5);
  EXPECT_EQ(oper.GetResultInDouble(n), nullptr);
  EXPECT_EQ(oper.InitGetResult(), S_OK);
  EXPECT_NE(oper.GetResultInDouble(n), nullptr) << "rewound";
}

TEST_F(VOQCldPolygonPlanarSectionOperTest, PolylinesStayInTheirCellAndEndOnNonManifoldOrFlippedEdges) {
  // Two cells with the same slope: two polylines, one per cell, in cell order.
  const Mesh slope{{{0, 0, 0}, {100, 0, 100}, {100, 100, 100}, {0, 100, 0}}, {{1, 2, 3}, {1, 3, 4}}};
  VOQCldBody* twice = Body();
  AddMesh(twice, slope);
  AddMesh(twice, slope);
  VOQCldPolygonPlanarSectionOper cells(twice);
  const std::vector<Polyline> both = Cut(cells, Level(50.0));
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[0], both[1]);

  // Three triangles on the edge 1-2 (1 below, 2 above): each piece ends on it.
  VOQCldBody* fin = Body();
  AddMesh(fin, {{{0, 0, -1}, {0, 0, 1}, {10, 0, 0}, {-5, 8, 0}, {-5, -8, 0}}, {{1, 2, 3}, {2, 1, 4}, {2, 1, 5}}});
  VOQCldPolygonPlanarSectionOper finOper(fin);
  const std::vector<Polyline> pieces = Cut(finOper, Level(0.5));
  ASSERT_EQ(pieces.size(), 3u);
  for (const Polyline& p : pieces) {
    ASSERT_EQ(p.size(), 2u);
    EXPECT_TRUE(p.front() == (std::array<double, 3>{0, 0, 0.5}) || p.back() == (std::array<double, 3>{0, 0, 0.5}));
  }

  // The second triangle of the slope turned the other way: the polyline stops at the flip.
  VOQCldBody* flipped = Body();
  AddMesh(flipped, {slope.vertices, {{1, 2, 3}, {1, 4, 3}}});
  VOQCldPolygonPlanarSectionOper flipOper(flipped);
  EXPECT_EQ(Cut(flipOper, Level(50.0)).size(), 2u);
}

TEST_F(VOQCldPolygonPlanarSectionOperTest, InactiveTrianglesAreNotCutAndTriangleEditsAreSeenByTheNextRun) {
  VOQCldBody* body = Body();
  VOQCldPolygon* polygon =
      AddMesh(body, {{{0, 0, 0}, {100, 0, 100}, {100, 100, 100}, {0, 100, 0}}, {{1, 2, 3}, {1, 3, 4}}});
  polygon->SetTriangleActive(2, false);
  VOQCldPolygonPlanarSectionOper oper(body);
  EXPECT_EQ(Cut(oper, Level(50.0)), (std::vector<Polyline>{{{50, 50, 50}, {50, 0, 50}}}));
  polygon->SetTriangleActive(2, true);
  polygon->AddTriangle(2, polygon->AddVertex({200, 0, 300}), 3);
  EXPECT_EQ(Cut(oper, Level(50.0)), (std::vector<Polyline>{{{50, 100, 50}, {50, 50, 50}, {50, 0, 50}}}));
  EXPECT_EQ(Cut(oper, Level(150.0)), (std::vector<Polyline>{{{125, 75, 150}, {125, 0, 150}}}))
      << "the new triangle rises above the old range";
  polygon->SetPoint(5, {200, 0, 100});
  EXPECT_TRUE(Cut(oper, Level(150.0)).empty()) << "a vertex moved after the first run";
}

// On a grid of integer heights cut at integer levels (many vertices on the levels), and by a
// tilted plane, the polylines must cover every cut triangle's piece once: their total length
// equals a sum over the triangles computed on its own, closed polylines repeat their first
// point, and no segment has length 0.
TEST_F(VOQCldPolygonPlanarSectionOperTest, PolylinesCoverEveryCutTriangleOnce) {
  constexpr int n = 24;
  Mesh grid;
  unsigned state = 7;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      state = state * 1103515245u + 12345u;
      grid.vertices.push_back({10.0 * i, 10.0 * j, static_cast<double>((state >> 16) % 7) - 3.0});
    }
  for (int j = 0; j + 1 < n; ++j)
    for (int i = 0; i + 1 < n; ++i) {
      const int a = j * n + i + 1, b = a + 1, c = a + n + 1, d = a + n;
      grid.triangles.push_back({a, b, c});
      grid.triangles.push_back({a, c, d});
    }
  VOQCldBody* body = Body();
  AddMesh(body, grid);
  VOQCldPolygonPlanarSectionOper oper(body);

  const std::vector<VOQMathPlane> planes = {Level(-2.0), Level(0.0), Level(1.0), Level(0.37),
                                            VOQMathPlane({100, 100, 0}, {0.02, -0.01, 1.0})};
  for (std::size_t k = 0; k < planes.size(); ++k) {
    const VOQMathPlane& plane = planes[k];
    double expected = 0.0;
    for (const auto& t : grid.triangles) {
      std::vector<std::array<double, 3>> cut;
      for (int e = 0; e < 3; ++e) {
        const auto& p = grid.vertices[static_cast<std::size_t>(t[e] - 1)];
        const auto& q = grid.vertices[static_cast<std::size_t>(t[(e + 1) % 3] - 1)];
        const double dp = plane.Distance({p[0], p[1], p[2]}), dq = plane.Distance({q[0], q[1], q[2]});
        if ((dp >= 0.0) == (dq >= 0.0)) continue;
        const double s = dp / (dp - dq);
        cut.push_back({p[0] + s * (q[0] - p[0]), p[1] + s * (q[1] - p[1]), p[2] + s * (q[2] - p[2])});
      }
      if (cut.size() == 2) expected += std::hypot(cut[0][0] - cut[1][0], cut[0][1] - cut[1][1], cut[0][2] - cut[1][2]);
    }
    double total = 0.0;
    int closed = 0;
    for (const Polyline& line : Cut(oper, plane)) {
      ASSERT_GE(line.size(), 2u);
      for (std::size_t i = 1; i < line.size(); ++i) {
        const double d = std::hypot(line[i][0] - line[i - 1][0], line[i][1] - line[i - 1][1], line[i][2] - line[i - 1][2]);
        EXPECT_GT(d, 0.0) << "plane " << k;
        total += d;
      }
      const bool onBorder = [&] {
        for (const auto* p : {&line.front(), &line.back()})
          if ((*p)[0] != 0.0 && (*p)[0] != 10.0 * (n - 1) && (*p)[1] != 0.0 && (*p)[1] != 10.0 * (n - 1)) return false;
        return true;
      }();
      if (line.front() == line.back())
        ++closed;
      else
        EXPECT_TRUE(onBorder) << "plane " << k << ": an open polyline ends inside the grid";
    }
    EXPECT_GT(expected, 0.0);
    EXPECT_NEAR(total, expected, 1e-9 * expected) << "plane " << k;
    if (k == 1) {
      EXPECT_GT(closed, 0) << "the level 0 closes round some peaks";
    }
  }
}

TEST_F(VOQCldPolygonPlanarSectionOperTest, PlanesOrVerticesThatAreNotFiniteAndTheFaultPointRaiseAnError) {
  VOQCldBody* body = Body();
  VOQCldPolygon* polygon = Square(body, 1.0);
  VOQCldPolygonPlanarSectionOper oper(body);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_THROW(oper.Run(VOQMathPlane({0, 0, nan}, {0, 0, 1})), VOQError);
  EXPECT_THROW(oper.Run(VOQMathPlane({0, 0, 0}, {0, 0, nan})), VOQError) << "a degenerate normal";
  {
    VOQFaultGuard fault("VOQCldPolygonPlanarSectionOper::Run");
    EXPECT_THROW(oper.Run(Level(1.0)), VOQError);
  }
  int n = 0;
  EXPECT_EQ(oper.GetResultInDouble(n), nullptr) << "a failed run leaves no result";

  polygon->SetPoint(3, {100, 100, nan});
  VOQCldPolygonPlanarSectionOper broken(body);
  EXPECT_THROW(broken.Run(Level(1.0)), VOQError);

  VOQCldPolygonPlanarSectionOper none(nullptr);
  EXPECT_EQ(none.Run(Level(0.0)), S_FALSE);
}

}  // namespace
