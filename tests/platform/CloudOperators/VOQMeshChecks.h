#pragma once

// Small meshes and the invariants that every mesh edit must keep, shared by the tests of the
// mesh editing kernels.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "VOQEditableMesh.h"

namespace voqtest {

// A (cols x rows) grid of squares of side `step` from the origin, each split by its
// lower-left to upper-right diagonal, counter-clockwise; z = f(x, y).
template <class F>
VOQEditableMesh gridMesh(int cols, int rows, double step, F f) {
  VOQEditableMesh m;
  for (int j = 0; j <= rows; ++j)
    for (int i = 0; i <= cols; ++i) m.vertices.push_back({i * step, j * step, f(i * step, j * step)});
  const auto id = [cols](int i, int j) { return j * (cols + 1) + i; };
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < cols; ++i) {
      m.triangles.push_back({id(i, j), id(i + 1, j), id(i + 1, j + 1)});
      m.triangles.push_back({id(i, j), id(i + 1, j + 1), id(i, j + 1)});
    }
  return m;
}

inline VOQEditableMesh flatGrid(int cols, int rows, double step) {
  return gridMesh(cols, rows, step, [](double, double) { return 0.0; });
}

inline double cross(const std::array<double, 3>& a, const std::array<double, 3>& b, const std::array<double, 3>& c) {
  return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
}

// Sum of the signed plan areas of the triangles.
inline double planArea(const VOQEditableMesh& m) {
  double s = 0.0;
  for (const auto& t : m.triangles) s += 0.5 * cross(m.vertices[t[0]], m.vertices[t[1]], m.vertices[t[2]]);
  return s;
}

inline std::pair<int, int> undirected(int a, int b) { return {std::min(a, b), std::max(a, b)}; }

// Undirected edge -> the triangles using it.
inline std::map<std::pair<int, int>, std::vector<int>> edgeUse(const VOQEditableMesh& m) {
  std::map<std::pair<int, int>, std::vector<int>> use;
  for (int t = 0; t < static_cast<int>(m.triangles.size()); ++t)
    for (int k = 0; k < 3; ++k) use[undirected(m.triangles[t][k], m.triangles[t][(k + 1) % 3])].push_back(t);
  return use;
}

inline bool hasEdge(const VOQEditableMesh& m, int a, int b) { return edgeUse(m).count(undirected(a, b)) != 0; }

// Manifold (each edge used by at most two triangles, in opposite directions), every triangle
// counter-clockwise in plan with a positive area, and the plan area equal to `area`: together
// these say the triangles tile the same region without overlap.
inline void expectValidTiling(const VOQEditableMesh& m, double area, const std::string& what) {
  std::set<std::pair<int, int>> directed;
  for (int t = 0; t < static_cast<int>(m.triangles.size()); ++t) {
    const auto& T = m.triangles[t];
    for (int k = 0; k < 3; ++k) {
      ASSERT_TRUE(T[k] >= 0 && T[k] < static_cast<int>(m.vertices.size())) << what << ": triangle " << t;
      EXPECT_TRUE(directed.insert({T[k], T[(k + 1) % 3]}).second)
          << what << ": directed edge " << T[k] << "-" << T[(k + 1) % 3] << " used twice";
    }
    EXPECT_GT(cross(m.vertices[T[0]], m.vertices[T[1]], m.vertices[T[2]]), 0.0)
        << what << ": triangle " << t << " is not counter-clockwise in plan";
  }
  for (const auto& [e, ts] : edgeUse(m)) EXPECT_LE(ts.size(), 2u) << what << ": edge " << e.first << "-" << e.second;
  EXPECT_NEAR(planArea(m), area, 1e-9 * std::fabs(area)) << what << ": plan area changed";
}

// Every interior edge that is not constrained is locally Delaunay in plan: the vertex across
// it is not strictly inside the circumcircle of the triangle (relative tolerance for ties).
inline void expectDelaunay(const VOQEditableMesh& m, const std::string& what) {
  std::set<std::pair<int, int>> constrained;
  for (const auto& e : m.constrainedEdges) constrained.insert(undirected(e[0], e[1]));
  for (const auto& [e, ts] : edgeUse(m)) {
    if (ts.size() != 2 || constrained.count(e)) continue;
    const auto& T = m.triangles[ts[0]];
    const auto& N = m.triangles[ts[1]];
    int d = -1;
    for (int k = 0; k < 3; ++k)
      if (N[k] != e.first && N[k] != e.second) d = N[k];
    const auto &a = m.vertices[T[0]], &b = m.vertices[T[1]], &c = m.vertices[T[2]], &p = m.vertices[d];
    const double adx = a[0] - p[0], ady = a[1] - p[1], bdx = b[0] - p[0], bdy = b[1] - p[1];
    const double cdx = c[0] - p[0], cdy = c[1] - p[1];
    const double ad = adx * adx + ady * ady, bd = bdx * bdx + bdy * bdy, cd = cdx * cdx + cdy * cdy;
    const double det = adx * (bdy * cd - bd * cdy) - ady * (bdx * cd - bd * cdx) + ad * (bdx * cdy - bdy * cdx);
    const double scale = std::max({ad, bd, cd});
    EXPECT_LE(det, 1e-9 * scale * scale) << what << ": edge " << e.first << "-" << e.second << " is not Delaunay";
  }
}

}  // namespace voqtest
