/*
 * Checks that polylines inserted into a triangle mesh become chains of constrained edges. A run
 * takes a mesh and lines and returns a new mesh plus, per line, the vertex of each input point
 * (negative when outside) and the pieces, which are vertex chains inside the mesh. The tests
 * compare these chains with the geometry of the input line and check the tiling against a known
 * plan area. Shared helpers do the geometric checks, and later tests add clipping, holes,
 * crossings, random input, snapping and refused input.
 */
#include "VOQBreakLineInserter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "VOQMeshChecks.h"
#include "VOQMeshEnricher.h"

namespace {
using P = VOQBreakLineInserter::Point;
using Line = VOQBreakLineInserter::Polyline;

// The 100 mm square of two triangles, diagonal 0-2: 0 (0,0) 1 (100,0) 2 (100,100) 3 (0,100).
VOQEditableMesh twoTriangles() {
  VOQEditableMesh m;
  m.vertices = {{0, 0, 1}, {100, 0, 2}, {100, 100, 3}, {0, 100, 4}};
  m.triangles = {{0, 1, 2}, {0, 2, 3}};
  return m;
}

// A piece of a line must run along the segment from `from` to `to` (3-D, the line's z): every
// vertex on it in plan, in order along it, carrying the line's z there; consecutive vertices
// joined by a constrained mesh edge.
void expectChainAlong(const VOQEditableMesh& m, const std::vector<int>& piece, const P& from, const P& to,
                      const std::string& what) {
  // A fatal assertion leaves this helper but not the calling test.
  ASSERT_GE(piece.size(), 2u) << what;
  std::set<std::pair<int, int>> constrained;
  // Edges are stored in either direction, so both sides of the lookup go through undirected.
  for (const auto& e : m.constrainedEdges) constrained.insert(voqtest::undirected(e[0], e[1]));
  const double dx = to[0] - from[0], dy = to[1] - from[1], len2 = dx * dx + dy * dy;
  // Starting below 0 lets a first vertex at s = 0 pass the strict comparison, which also rejects a
  // vertex repeated in place.
  double last = -1.0;
  for (std::size_t k = 0; k < piece.size(); ++k) {
    const auto& v = m.vertices[piece[k]];
    // s is the position along the segment, 0 at `from` and 1 at `to`; off is the signed distance
    // from it in plan. For (50,50) on the line from (0,100,10) to (100,0,20), s = (5000 + 5000) /
    // 20000 = 0.5, so z must be 15.
    const double s = ((v[0] - from[0]) * dx + (v[1] - from[1]) * dy) / len2;
    const double off = ((v[0] - from[0]) * dy - (v[1] - from[1]) * dx) / std::sqrt(len2);
    EXPECT_NEAR(off, 0.0, 1e-9) << what << ": vertex " << piece[k] << " off the line";
    EXPECT_GT(s, last) << what << ": vertex " << piece[k] << " out of order";
    EXPECT_NEAR(v[2], from[2] + s * (to[2] - from[2]), 1e-9) << what << ": z of vertex " << piece[k];
    last = s;
    if (k > 0) {
      EXPECT_TRUE(voqtest::hasEdge(m, piece[k - 1], piece[k])) << what << ": " << piece[k - 1] << "-" << piece[k];
      EXPECT_TRUE(constrained.count(voqtest::undirected(piece[k - 1], piece[k])))
          << what << ": " << piece[k - 1] << "-" << piece[k] << " not constrained";
    }
  }
}

void expectAt(const VOQEditableMesh& m, int v, double x, double y, const std::string& what) {
  // A negative index marks a point outside the mesh and must not be used to index the vertices.
  ASSERT_GE(v, 0) << what;
  EXPECT_NEAR(m.vertices[v][0], x, 1e-9) << what;
  EXPECT_NEAR(m.vertices[v][1], y, 1e-9) << what;
}

TEST(VOQBreakLineInserter, ALineAcrossTheOtherDiagonalBecomesAChainOfEdges) {
  struct Case {
    const char* why;
    Line line;
  } cases[] = {
      {"corner to corner, through the existing vertices 3 and 1", {{0, 100, 10}, {100, 0, 20}}},
      {"inner end points, split into their faces", {{10, 90, 10}, {90, 10, 20}}},
      {"a bend at the crossing with the diagonal", {{10, 90, 10}, {50, 50, 30}, {95, 20, 20}}},
  };
  for (const auto& c : cases) {
    const VOQEditableMesh input = twoTriangles();
    // Kept to show that run works on its own copy of the mesh.
    const VOQEditableMesh copy = input;
    const auto r = VOQBreakLineInserter().run(input, {c.line});
    EXPECT_EQ(input.vertices, copy.vertices) << c.why << ": the input is untouched";
    EXPECT_EQ(input.triangles, copy.triangles) << c.why << ": the input is untouched";
    // The area stays that of the 100 x 100 square, so a lost or overlapping triangle would show.
    voqtest::expectValidTiling(r.mesh, 10000.0, c.why);
    voqtest::expectDelaunay(r.mesh, c.why);
    ASSERT_EQ(r.lines.size(), 1u);
    ASSERT_EQ(r.lines[0].pieces.size(), 1u) << c.why;
    const auto& piece = r.lines[0].pieces[0];
    // The chain runs from the first point's vertex to the last one's, through each point.
    EXPECT_EQ(piece.front(), r.lines[0].pointVertex.front()) << c.why;
    EXPECT_EQ(piece.back(), r.lines[0].pointVertex.back()) << c.why;
    // Cuts the piece at the vertices of the line's points, giving one part per segment, because
    // expectChainAlong checks against a single straight segment.
    std::size_t at = 0;
    for (std::size_t k = 0; k + 1 < c.line.size(); ++k) {
      std::vector<int> part;
      while (part.empty() || part.back() != r.lines[0].pointVertex[k + 1]) {
        // Stops the walk when a point's vertex is missing from the piece, before reading past its
        // end.
        ASSERT_LT(at, piece.size()) << c.why;
        part.push_back(piece[at++]);
      }
      // Steps back so that the shared bend vertex also begins the next part.
      --at;
      expectChainAlong(r.mesh, part, c.line[k], c.line[k + 1], std::string(c.why) + ", segment " + std::to_string(k));
    }
    for (std::size_t k = 0; k < c.line.size(); ++k)
      expectAt(r.mesh, r.lines[0].pointVertex[k], c.line[k][0], c.line[k][1], c.why);
  }
}

TEST(VOQBreakLineInserter, ClipsTheLineToTheMesh) {
  struct Case {
    const char* why;
    Line line;
    // The z at a clipped end is interpolated on the whole line. Coming in from x = -100 with z 0
    // towards x = 50 with z 15, the side x = 0 lies at 100/150 of the way, so z is 10. Equal
    // `from` and `to` mark a line that only touches the mesh.
    P from, to;  // the part inside, with the line's z
    std::vector<bool> pointsInside;
  } cases[] = {
      {"leaving through the right side", {{50, 30, 0}, {150, 30, 10}}, {50, 30, 0}, {100, 30, 5}, {true, false}},
      {"coming in from the left", {{-100, 30, 0}, {50, 30, 15}}, {0, 30, 10}, {50, 30, 15}, {false, true}},
      {"crossing it from outside to outside", {{-50, 20, 0}, {150, 70, 20}}, {0, 32.5, 5}, {100, 57.5, 15}, {false, false}},
      {"through the corner 1 and out", {{50, -50, 0}, {150, 50, 10}}, {100, 0, 5}, {100, 0, 5}, {false, false}},
  };
  for (const auto& c : cases) {
    const auto r = VOQBreakLineInserter().run(twoTriangles(), {c.line});
    voqtest::expectValidTiling(r.mesh, 10000.0, c.why);
    for (std::size_t k = 0; k < c.line.size(); ++k)
      EXPECT_EQ(r.lines[0].pointVertex[k] >= 0, c.pointsInside[k]) << c.why << ": point " << k;
    if (c.from == c.to) {
      EXPECT_TRUE(r.lines[0].pieces.empty()) << c.why << ": touching a corner makes no edge";
      continue;
    }
    ASSERT_EQ(r.lines[0].pieces.size(), 1u) << c.why;
    const auto& piece = r.lines[0].pieces[0];
    // Compared with the unclipped line, so s may start above 0 and end below 1, while the heights
    // must still follow the original slope.
    expectChainAlong(r.mesh, piece, c.line.front(), c.line.back(), c.why);
    expectAt(r.mesh, piece.front(), c.from[0], c.from[1], c.why);
    expectAt(r.mesh, piece.back(), c.to[0], c.to[1], c.why);
    EXPECT_NEAR(r.mesh.vertices[piece.front()][2], c.from[2], 1e-9) << c.why;
    EXPECT_NEAR(r.mesh.vertices[piece.back()][2], c.to[2], 1e-9) << c.why;
  }

  // This line passes at x = -10, to the left of the square, over its full height.
  const auto outside = VOQBreakLineInserter().run(twoTriangles(), {{{-10, -10, 0}, {-10, 200, 0}}});
  EXPECT_TRUE(outside.lines[0].pieces.empty());
  EXPECT_EQ(outside.mesh.triangles.size(), 2u) << "a line that misses the mesh changes nothing";
}

TEST(VOQBreakLineInserter, ALineOverANotchGivesOnePiecePerPartInside) {
  // 3 x 2 cells of 10 mm without the upper middle cell: a U. The line y = 15 crosses both arms.
  VOQEditableMesh u = voqtest::flatGrid(3, 2, 10.0);
  // With two triangles per cell, row by row, the upper middle cell is number 4 and owns triangles
  // 8 and 9. Five cells of 100 square mm remain, hence the area of 500 below.
  u.triangles.erase(u.triangles.begin() + 8, u.triangles.begin() + 10);
  const Line line = {{-5, 15, 0}, {35, 15, 40}};
  const auto r = VOQBreakLineInserter().run(u, {line});
  voqtest::expectValidTiling(r.mesh, 500.0, "U");
  ASSERT_EQ(r.lines[0].pieces.size(), 2u);
  for (const auto& piece : r.lines[0].pieces) expectChainAlong(r.mesh, piece, line[0], line[1], "U arm");
  // Pieces are expected in the order in which the line meets them, the left arm before the right.
  expectAt(r.mesh, r.lines[0].pieces[0].front(), 0, 15, "left arm");
  expectAt(r.mesh, r.lines[0].pieces[0].back(), 10, 15, "left arm");
  expectAt(r.mesh, r.lines[0].pieces[1].front(), 20, 15, "right arm");
  expectAt(r.mesh, r.lines[0].pieces[1].back(), 30, 15, "right arm");
}

TEST(VOQBreakLineInserter, CrossingLinesOnAGridStayChainsAndConstrainedDelaunay) {
  const VOQEditableMesh grid = voqtest::flatGrid(6, 6, 10.0);
  const std::vector<Line> lines = {
      {{3, 4, 1}, {31, 27, 5}, {57, 13, 2}},  // a bend
      {{5, 55, 0}, {45, 2, 8}},               // crosses the first line's first segment
      {{20, 0, 3}, {20, 60, 3}},              // along grid edges, through vertices, boundary to boundary
  };
  // The lines go in together, so the second and third cross edges already constrained by earlier
  // ones. The pieces are read after the whole run and must include the vertices such crossings
  // add.
  const auto r = VOQBreakLineInserter().run(grid, lines);
  voqtest::expectValidTiling(r.mesh, 3600.0, "grid");
  voqtest::expectDelaunay(r.mesh, "grid");
  ASSERT_EQ(r.lines.size(), 3u);
  for (std::size_t l = 0; l < lines.size(); ++l) {
    ASSERT_EQ(r.lines[l].pieces.size(), 1u) << "line " << l;
    const auto& piece = r.lines[l].pieces[0];
    EXPECT_EQ(piece.front(), r.lines[l].pointVertex.front());
    EXPECT_EQ(piece.back(), r.lines[l].pointVertex.back());
    // Every consecutive pair is a constrained edge, even where a later line split it.
    std::set<std::pair<int, int>> constrained;
    for (const auto& e : r.mesh.constrainedEdges) constrained.insert(voqtest::undirected(e[0], e[1]));
    for (std::size_t k = 1; k < piece.size(); ++k) {
      EXPECT_TRUE(voqtest::hasEdge(r.mesh, piece[k - 1], piece[k])) << "line " << l;
      EXPECT_TRUE(constrained.count(voqtest::undirected(piece[k - 1], piece[k]))) << "line " << l;
    }
  }
  // The last line runs along the grid line x = 20 through its existing vertices.
  expectChainAlong(r.mesh, r.lines[2].pieces[0], lines[2][0], lines[2][1], "x = 20");
}

TEST(VOQBreakLineInserter, RandomLinesOverARefinedMeshWithAHoleKeepTheMeshSound) {
  // Lines in and out of the mesh, over its hole, through vertices (points on the 10 mm
  // lattice) and across each other; the result must stay a constrained Delaunay tiling of the
  // same region in which every piece is a chain of constrained edges.
  for (unsigned seed = 1; seed <= 12; ++seed) {
    // A fixed seed per round makes a failure repeatable, and the seed is named in the messages.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(-20.0, 120.0), z(0.0, 10.0);
    VOQEditableMesh mesh = voqtest::flatGrid(5, 5, 20.0);
    // Cell 12 of the 25 is the middle one, with triangles 24 and 25.
    mesh.triangles.erase(mesh.triangles.begin() + 24, mesh.triangles.begin() + 26);  // the middle cell
    // Measured after the hole is cut, since neither enrichment nor insertion may fill it or change
    // the outline.
    const double area = voqtest::planArea(mesh);
    std::vector<P> cloud;
    // Scaling maps -20..120 to 1..99, so the cloud stays within the outer square, though points
    // may fall in the hole.
    for (int i = 0; i < 60; ++i) cloud.push_back({u(rng) * 0.7 + 15.0, u(rng) * 0.7 + 15.0, z(rng)});
    mesh = VOQMeshEnricher().run(mesh, cloud).mesh;
    std::vector<Line> lines(3);
    for (Line& line : lines)
      for (int k = 0; k < 4; ++k) {
        // Puts one or two of a line's four points on the lattice: for seed 3 these are k = 0 and k
        // = 3. Multiples of 20 there can coincide with grid vertices.
        const bool lattice = (seed + k) % 3 == 0;
        const double x = u(rng), y = u(rng);
        line.push_back({lattice ? std::round(x / 10) * 10 : x, lattice ? std::round(y / 10) * 10 : y, z(rng)});
      }
    const auto r = VOQBreakLineInserter().run(mesh, lines);
    const std::string what = "seed " + std::to_string(seed);
    voqtest::expectValidTiling(r.mesh, area, what);
    voqtest::expectDelaunay(r.mesh, what);
    std::set<std::pair<int, int>> constrained;
    for (const auto& e : r.mesh.constrainedEdges) constrained.insert(voqtest::undirected(e[0], e[1]));
    // The number of pieces is left open, because a random line may miss the mesh or be split by
    // the hole.
    for (const auto& line : r.lines)
      for (const auto& piece : line.pieces)
        for (std::size_t k = 1; k < piece.size(); ++k) {
          EXPECT_TRUE(voqtest::hasEdge(r.mesh, piece[k - 1], piece[k])) << what;
          EXPECT_TRUE(constrained.count(voqtest::undirected(piece[k - 1], piece[k]))) << what;
        }
    // A later enrichment keeps every break line.
    for (P& p : cloud) p = {u(rng) * 0.7 + 15.0, u(rng) * 0.7 + 15.0, z(rng)};
    const auto again = VOQMeshEnricher().run(r.mesh, cloud);
    // Without new vertices the edge check below would prove nothing.
    EXPECT_GT(again.inserted, 0u) << what;
    // Looks up the old index pairs in the enriched mesh, so existing vertices must keep their
    // numbers and constrained edges must not be flipped away.
    for (const auto& e : r.mesh.constrainedEdges) EXPECT_TRUE(voqtest::hasEdge(again.mesh, e[0], e[1])) << what;
  }
}

TEST(VOQBreakLineInserter, EndPointsSnapToNearVerticesAndTakeTheLinesZ) {
  // The first point lies 0.005 from vertex 3, since the offsets are 0.004 and 0.003, which is
  // within the tolerance of 0.01. The vertex takes z 7 in place of its own 4.
  const auto r = VOQBreakLineInserter({.tolerance = 0.01}).run(twoTriangles(), {{{0.004, 99.997, 7}, {60, 30, 9}}});
  EXPECT_EQ(r.lines[0].pointVertex[0], 3);
  EXPECT_EQ(r.mesh.vertices[3][2], 7.0);
  EXPECT_EQ(r.mesh.vertices[3][0], 0.0) << "a snapped vertex keeps its plan position";
  ASSERT_EQ(r.lines[0].pieces.size(), 1u);
  EXPECT_EQ(r.lines[0].pieces[0].front(), 3);
}

TEST(VOQBreakLineInserter, ShortOrEmptyLinesAndBadInput) {
  // An empty line, a single point and two points at one plan position. The last two still give
  // vertices, but with no length there is no edge and so no piece.
  const auto r = VOQBreakLineInserter().run(twoTriangles(), {{}, {{30, 60, 5}}, {{70, 20, 1}, {70, 20, 2}}});
  EXPECT_TRUE(r.lines[0].pointVertex.empty());
  ASSERT_EQ(r.lines[1].pointVertex.size(), 1u);
  expectAt(r.mesh, r.lines[1].pointVertex[0], 30, 60, "one point");
  EXPECT_EQ(r.lines[2].pointVertex[0], r.lines[2].pointVertex[1]) << "a segment of no length";
  EXPECT_EQ(r.mesh.vertices[r.lines[2].pointVertex[0]][2], 2.0) << "the later point's z";
  for (const auto& l : r.lines) EXPECT_TRUE(l.pieces.empty());

  EXPECT_THROW(VOQBreakLineInserter().run(twoTriangles(), {{{0, 0, 0}, {NAN, 1, 1}}}), std::invalid_argument);
  VOQEditableMesh folded = twoTriangles();
  // Turns the second triangle from 0-2-3 into 0-3-2, which runs clockwise while the first runs
  // counter-clockwise.
  std::swap(folded.triangles[1][1], folded.triangles[1][2]);
  // The line list is empty here and in the next call, so the mesh and the tolerance are checked
  // even when there is nothing to insert.
  EXPECT_THROW(VOQBreakLineInserter().run(folded, {}), std::invalid_argument);
  EXPECT_THROW(VOQBreakLineInserter({.tolerance = -1}).run(twoTriangles(), {}), std::invalid_argument);
}

}  // namespace
