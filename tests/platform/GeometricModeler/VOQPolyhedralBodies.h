#pragma once
// Small polyhedral bodies for the tests of the geometric modeler: an axis-aligned cube, the
// same cube without its top (an open box), and their shells.
#include <array>
#include <vector>

#include "VOQBody.h"

namespace VOQPolyhedralBodies {

// Vertices of the cube [lo, hi]^3, numbered 1 to 8: bottom face 1-4 counter-clockwise seen
// from above, top face 5-8 above them.
inline void AddCubeVertices(VOQBody* body, double lo, double hi) {
  const double c[8][3] = {{lo, lo, lo}, {hi, lo, lo}, {hi, hi, lo}, {lo, hi, lo},
                          {lo, lo, hi}, {hi, lo, hi}, {hi, hi, hi}, {lo, hi, hi}};
  for (const auto& p : c) body->AddVertex({p[0], p[1], p[2]});
}

// The twelve triangles of the cube, turning counter-clockwise seen from outside; the last
// two are the top. `first` is the number of the cube's first vertex.
inline std::vector<std::array<int, 3>> CubeTriangles(int first = 1) {
  std::vector<std::array<int, 3>> t = {{1, 3, 2}, {1, 4, 3}, {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6},
                                       {3, 4, 8}, {3, 8, 7}, {4, 1, 5}, {4, 5, 8}, {5, 6, 7}, {5, 7, 8}};
  for (auto& tri : t)
    for (int& v : tri) v += first - 1;
  return t;
}

// Adds the triangles and a shell on them; `withTop` false leaves the box open.
inline VOQShell* AddCubeShell(VOQBody* body, double lo, double hi, bool withTop = true) {
  const int first = body->GetNbVertices() + 1;
  AddCubeVertices(body, lo, hi);
  std::vector<std::array<int, 3>> tris = CubeTriangles(first);
  if (!withTop) tris.resize(10);
  std::vector<int> numbers;
  for (const auto& t : tris) numbers.push_back(body->AddTriangle(t[0], t[1], t[2]));
  return body->AddShell(numbers);
}

}  // namespace VOQPolyhedralBodies
