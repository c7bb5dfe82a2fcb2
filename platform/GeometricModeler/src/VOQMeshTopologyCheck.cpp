#include "VOQMeshTopologyCheck.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <stdexcept>
#include <string>

namespace {

// Disjoint sets over 0..n-1 as a parent array, with path halving.
int Find(std::vector<int>& parent, int x) {
  while (parent[static_cast<std::size_t>(x)] != x) {
    int& p = parent[static_cast<std::size_t>(x)];
    p = parent[static_cast<std::size_t>(p)];
    x = p;
  }
  return x;
}

void Unite(std::vector<int>& parent, int a, int b) {
  a = Find(parent, a);
  b = Find(parent, b);
  // The smaller root wins, which keeps the result independent of the order of the unions.
  if (a < b) parent[static_cast<std::size_t>(b)] = a;
  else if (b < a) parent[static_cast<std::size_t>(a)] = b;
}

// One side of a triangle, in 12 bytes (three sides a triangle are the check's largest
// array): the undirected edge as its smaller and larger vertex, and the triangle, the corner
// the side starts at and whether the triangle runs from the smaller vertex to the larger one,
// packed as triangle * 8 + corner * 2 + ascending. Sorted by edge, then triangle.
struct Side {
  std::uint32_t lo, hi;
  std::uint32_t packed;
  std::uint64_t Key() const { return static_cast<std::uint64_t>(lo) << 32 | hi; }
  int Triangle() const { return static_cast<int>(packed >> 3); }
  int Corner() const { return static_cast<int>((packed >> 1) & 3); }
  bool Ascending() const { return (packed & 1) != 0; }
};
static_assert(sizeof(Side) == 12);

}  // namespace

VOQMeshTopologyCheck::VOQMeshTopologyCheck(const VOQTriangleSoup& mesh) {
  const std::string fault = mesh.Validate();
  if (!fault.empty()) throw std::invalid_argument("mesh topology check: " + fault);
  const std::size_t nt = mesh.triangles.size();
  const std::size_t nv = mesh.vertices.size();
  if (nt > (std::size_t(1) << 29))
    throw std::invalid_argument("mesh topology check: more than 2^29 triangles (" + std::to_string(nt) + ")");

  std::vector<Side> sides;
  sides.reserve(3 * nt);
  std::vector<bool> used(nv, false);
  for (std::size_t t = 0; t < nt; ++t) {
    const auto& tri = mesh.triangles[t];
    if (tri[0] == tri[1] || tri[1] == tri[2] || tri[2] == tri[0]) {
      degenerateTriangles_.push_back(static_cast<int>(t));
      continue;
    }
    for (int k = 0; k < 3; ++k) {
      const int u = tri[static_cast<std::size_t>(k)], w = tri[static_cast<std::size_t>((k + 1) % 3)];
      sides.push_back({static_cast<std::uint32_t>(std::min(u, w)), static_cast<std::uint32_t>(std::max(u, w)),
                       static_cast<std::uint32_t>(t << 3 | static_cast<std::size_t>(k) << 1 | (u < w ? 1 : 0))});
      used[static_cast<std::size_t>(u)] = true;
    }
  }
  isolatedVertexCount_ = static_cast<std::size_t>(std::count(used.begin(), used.end(), false));
  // A triangle has one side on an edge (degenerate ones are left out), so edge and packed
  // triangle order the sides fully.
  std::sort(sides.begin(), sides.end(), [](const Side& a, const Side& b) {
    return a.lo != b.lo ? a.lo < b.lo : a.hi != b.hi ? a.hi < b.hi : a.packed < b.packed;
  });

  // Triangles joined by edges, and the corners at each vertex joined by the edges at it:
  // corner 3t + k is corner k of triangle t.
  std::vector<int> triangleSet(nt), cornerSet(3 * nt);
  std::iota(triangleSet.begin(), triangleSet.end(), 0);
  std::iota(cornerSet.begin(), cornerSet.end(), 0);
  for (std::size_t i = 0; i < sides.size();) {
    std::size_t j = i;
    while (j < sides.size() && sides[j].Key() == sides[i].Key()) ++j;
    const int count = static_cast<int>(j - i);
    const Edge edge{static_cast<int>(sides[i].lo), static_cast<int>(sides[i].hi), count};
    ++edgeCount_;
    if (count == 1) boundaryEdges_.push_back(edge);
    if (count >= 3) nonManifoldEdges_.push_back(edge);
    if (count == 2 && sides[i].Ascending() == sides[i + 1].Ascending()) inconsistentEdges_.push_back(edge);
    for (std::size_t k = i + 1; k < j; ++k) {
      Unite(triangleSet, sides[i].Triangle(), sides[k].Triangle());
      // The side from corner c runs from corner c to corner c + 1: the corners at the edge's
      // two ends are c and c + 1, in the order the triangle runs.
      auto cornerAt = [](const Side& s, bool start) {
        return 3 * s.Triangle() + (start ? s.Corner() : (s.Corner() + 1) % 3);
      };
      const bool sameWay = sides[i].Ascending() == sides[k].Ascending();
      Unite(cornerSet, cornerAt(sides[i], true), cornerAt(sides[k], sameWay));
      Unite(cornerSet, cornerAt(sides[i], false), cornerAt(sides[k], !sameWay));
    }
    i = j;
  }

  // A vertex whose corners fall in more than one set has more than one fan. Corners on a
  // non-manifold edge were joined through it, so those vertices are left to the edge.
  std::vector<int> firstSet(nv, -1);
  std::vector<bool> split(nv, false);
  for (std::size_t t = 0; t < nt; ++t) {
    const auto& tri = mesh.triangles[t];
    if (tri[0] == tri[1] || tri[1] == tri[2] || tri[2] == tri[0]) continue;
    for (int k = 0; k < 3; ++k) {
      const auto v = static_cast<std::size_t>(tri[static_cast<std::size_t>(k)]);
      const int set = Find(cornerSet, 3 * static_cast<int>(t) + k);
      if (firstSet[v] < 0) firstSet[v] = set;
      else if (firstSet[v] != set) split[v] = true;
    }
  }
  for (std::size_t v = 0; v < nv; ++v)
    if (split[v]) nonManifoldVertices_.push_back(static_cast<int>(v));

  // Components numbered in the order of their first triangle.
  component_.assign(nt, -1);
  std::vector<int> label(nt, -1);
  std::size_t degenerate = 0;
  for (std::size_t t = 0; t < nt; ++t) {
    if (degenerate < degenerateTriangles_.size() && degenerateTriangles_[degenerate] == static_cast<int>(t)) {
      ++degenerate;
      continue;
    }
    const auto root = static_cast<std::size_t>(Find(triangleSet, static_cast<int>(t)));
    if (label[root] < 0) label[root] = componentCount_++;
    component_[t] = label[root];
  }
  closed_ = componentCount_ > 0 && boundaryEdges_.empty();
}
