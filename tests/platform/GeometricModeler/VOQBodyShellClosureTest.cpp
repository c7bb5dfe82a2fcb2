// The closedness of a shell: every directed edge once and its reverse once, whatever the
// order of the triangles and however many shells the body already holds.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "VOQBody.h"
#include "VOQGeoFactoryProtected.h"
#include "VOQPolyhedralBodies.h"

namespace {
using Triangles = std::vector<std::array<int, 3>>;

// Builds lists of triangles from cubes by joining, turning and reordering them, makes a shell of
// each list and compares its closedness with the expected one. Closedness depends on directed
// edges: a triangle {1, 2, 3} has 1 to 2, 2 to 3 and 3 to 1, and a neighbour must run each of them
// the other way. The body's vertices have to be added in a fixed order, because the triangles name
// them by number.
Triangles Joined(Triangles a, const Triangles& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Swapping two corners turns a triangle over but keeps its edges: {1, 2, 3} becomes {1, 3, 2},
// whose directed edges are the reverses of the old ones.
Triangles Reversed(Triangles t) {
  for (auto& tri : t) std::swap(tri[1], tri[2]);
  return t;
}

struct ClosureCase {
  std::string name;
  Triangles triangles;
  bool closed;
};
}  // namespace

TEST(VOQBodyShellClosureTest, ClosedOnlyWhenEachDirectedEdgeMeetsItsReverseExactlyOnce) {
  using VOQPolyhedralBodies::CubeTriangles;
  Triangles otherTop = CubeTriangles();
  // With {6, 7, 8} this covers the square 5, 6, 7, 8. The shared diagonal runs 6 to 8 here and 8
  // to 6 in the other triangle, so it is still paired.
  otherTop[10] = {5, 6, 8};
  otherTop[11] = {6, 7, 8};
  const Triangles cube = CubeTriangles();
  // Reverses the order of the list only; the corners within each triangle keep theirs.
  const Triangles backwards(cube.rbegin(), cube.rend());
  // A cube has 12 triangles and so 36 directed edges in 18 pairs. Joined with its inverse, each
  // edge still runs as often one way as the other, so a check of the balance alone would wrongly
  // call it closed. One more triangle makes 39 edges, an odd number that cannot pair up.
  const std::vector<ClosureCase> cases = {
      {"two disjoint cubes", Joined(CubeTriangles(1), CubeTriangles(9)), true},
      {"triangles in reverse order", backwards, true},
      {"top split along the other diagonal", otherTop, true},
      {"whole cube turned inside out", Reversed(CubeTriangles()), true},
      {"cube twice the same way: every edge twice", Joined(CubeTriangles(), CubeTriangles()), false},
      {"cube and its inverse: every directed edge twice",
       Joined(CubeTriangles(), Reversed(CubeTriangles())), false},
      {"cube and one more triangle", Joined(CubeTriangles(), {{1, 2, 3}}), false},
      {"a single triangle", {{1, 2, 3}}, false},
  };
  for (const ClosureCase& c : cases) {
    VOQGeoFactoryProtected_var factory;
    factory.Attach(VOQGeoFactoryProtected::CreateFactory());
    VOQBody* body = VOQBody::Create(factory, true);
    VOQPolyhedralBodies::AddCubeVertices(body, 0, 1);
    // The second cube gets the vertices 9 to 16, which the case with CubeTriangles(9) relies on.
    // In the other cases these vertices are unused and have no say in the result.
    VOQPolyhedralBodies::AddCubeVertices(body, 5, 6);
    std::vector<int> numbers;
    for (const auto& t : c.triangles) numbers.push_back(body->AddTriangle(t[0], t[1], t[2]));
    // A shell is made from the numbers that AddTriangle answered, not from the corners.
    VOQShell* shell = body->AddShell(numbers);
    ASSERT_NE(shell, nullptr) << c.name;
    EXPECT_EQ(shell->IsClosed(), c.closed) << c.name;
  }
}
