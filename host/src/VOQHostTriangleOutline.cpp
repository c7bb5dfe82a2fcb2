#include "VOQHostTriangleOutline.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <utility>

namespace {

using Vertices = std::vector<std::array<double, 3>>;

double Cross(const Vertices& v, int a, int b, int c) {
  const auto &p = v[static_cast<std::size_t>(a)], &q = v[static_cast<std::size_t>(b)], &r = v[static_cast<std::size_t>(c)];
  return (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0]);
}

// Twice the signed plan area of a ring.
double TwiceArea(const Vertices& v, const std::vector<int>& ring) {
  double twice = 0.0;
  for (std::size_t k = 0; k < ring.size(); ++k) {
    const auto& p = v[static_cast<std::size_t>(ring[k])];
    const auto& q = v[static_cast<std::size_t>(ring[(k + 1) % ring.size()])];
    twice += p[0] * q[1] - p[1] * q[0];
  }
  return twice;
}

bool Inside(const Vertices& v, const std::vector<int>& ring, double x, double y) {
  bool inside = false;
  for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    const auto& a = v[static_cast<std::size_t>(ring[i])];
    const auto& b = v[static_cast<std::size_t>(ring[j])];
    if ((a[1] > y) != (b[1] > y) && x < (b[0] - a[0]) * (y - a[1]) / (b[1] - a[1]) + a[0]) inside = !inside;
  }
  return inside;
}

// A ring from its lowest index on, its order kept.
void Rotate(std::vector<int>& ring) {
  std::rotate(ring.begin(), std::min_element(ring.begin(), ring.end()), ring.end());
}

struct Edge {
  int from, to;
  int triangle;  // the triangle the side belongs to
};

}  // namespace

double VOQHostTriangleOutline::Area(const Vertices& vertices, const std::vector<std::array<int, 3>>& triangles) {
  double twice = 0.0;
  for (const auto& t : triangles) twice += std::fabs(Cross(vertices, t[0], t[1], t[2]));
  return twice / 2.0;
}

std::vector<VOQHostTriangleOutline::Polygon> VOQHostTriangleOutline::Outline(
    const Vertices& vertices, const std::vector<std::array<int, 3>>& triangles) {
  std::vector<Edge> sides;
  sides.reserve(3 * triangles.size());
  for (std::size_t t = 0; t < triangles.size(); ++t) {
    std::array<int, 3> c = triangles[t];
    const double cross = Cross(vertices, c[0], c[1], c[2]);
    if (cross == 0.0) continue;
    if (cross < 0.0) std::swap(c[1], c[2]);
    for (int k = 0; k < 3; ++k) sides.push_back({c[k], c[(k + 1) % 3], static_cast<int>(t)});
  }
  const auto byEnds = [](const Edge& a, const Edge& b) { return std::pair(a.from, a.to) < std::pair(b.from, b.to); };
  std::sort(sides.begin(), sides.end(), byEnds);
  // The boundary: sides whose opposite no triangle has, sorted by their first vertex.
  std::vector<Edge> boundary;
  for (const Edge& e : sides)
    if (!std::binary_search(sides.begin(), sides.end(), Edge{e.to, e.from, 0}, byEnds)) boundary.push_back(e);

  // The next side of each boundary side: at its end vertex, the outgoing side reached first
  // turning clockwise from the way back, which keeps to the same corner of the region.
  const auto outgoing = [&](int vertex) {
    return std::equal_range(boundary.begin(), boundary.end(), Edge{vertex, 0, 0},
                            [](const Edge& a, const Edge& b) { return a.from < b.from; });
  };
  const auto angle = [&](int from, int to) {
    const auto& p = vertices[static_cast<std::size_t>(from)];
    const auto& q = vertices[static_cast<std::size_t>(to)];
    return std::atan2(q[1] - p[1], q[0] - p[0]);
  };
  std::vector<std::size_t> next(boundary.size());
  for (std::size_t e = 0; e < boundary.size(); ++e) {
    const auto [first, last] = outgoing(boundary[e].to);
    if (first == last) {
      next[e] = e;  // cannot happen for a set of triangles; ends the ring here
      continue;
    }
    if (last - first == 1) {
      next[e] = static_cast<std::size_t>(first - boundary.begin());
      continue;
    }
    const double back = angle(boundary[e].to, boundary[e].from);
    double best = 1e300;
    for (auto it = first; it != last; ++it) {
      double turn = back - angle(it->from, it->to);
      while (turn <= 0.0) turn += 2.0 * std::numbers::pi;
      while (turn > 2.0 * std::numbers::pi) turn -= 2.0 * std::numbers::pi;
      if (turn < best) {
        best = turn;
        next[e] = static_cast<std::size_t>(it - boundary.begin());
      }
    }
  }

  struct Ring {
    std::vector<int> vertices;
    double twiceArea;
    int triangle;  // a triangle beside it
  };
  std::vector<Ring> outers, holes;
  std::vector<bool> used(boundary.size(), false);
  for (std::size_t start = 0; start < boundary.size(); ++start) {
    if (used[start]) continue;
    // The walk, cut into simple loops wherever it comes back to a vertex it holds (a hole
    // that touches its outer ring at a corner is walked with it): each loop is a ring of its
    // own, and the triangle beside its first side goes with it.
    std::vector<int> walk;
    std::vector<int> beside;
    std::map<int, std::size_t> at;
    const auto keep = [&](std::vector<int> loop, int triangle) {
      if (loop.size() < 3) return;
      Ring ring{std::move(loop), 0.0, triangle};
      ring.twiceArea = TwiceArea(vertices, ring.vertices);
      Rotate(ring.vertices);
      (ring.twiceArea > 0.0 ? outers : holes).push_back(std::move(ring));
    };
    for (std::size_t e = start; !used[e]; e = next[e]) {
      used[e] = true;
      const int v = boundary[e].from;
      if (const auto found = at.find(v); found != at.end()) {
        const std::size_t from = found->second;
        for (std::size_t k = from + 1; k < walk.size(); ++k) at.erase(walk[k]);
        keep(std::vector<int>(walk.begin() + static_cast<std::ptrdiff_t>(from), walk.end()), beside[from]);
        walk.resize(from);
        beside.resize(from);
      }
      at[v] = walk.size();
      walk.push_back(v);
      beside.push_back(boundary[e].triangle);
    }
    keep(std::move(walk), beside.empty() ? 0 : beside.front());
  }

  const auto lowest = [](const Ring& a, const Ring& b) { return a.vertices.front() < b.vertices.front(); };
  std::sort(outers.begin(), outers.end(), lowest);
  std::sort(holes.begin(), holes.end(), lowest);
  std::vector<Polygon> polygons(outers.size());
  for (std::size_t k = 0; k < outers.size(); ++k) polygons[k].outer = outers[k].vertices;
  for (const Ring& hole : holes) {
    // The centroid of a triangle beside the hole lies in the region, so inside the outer ring
    // the hole belongs to and outside the hole; the smallest outer ring around it is that one.
    const auto& t = triangles[static_cast<std::size_t>(hole.triangle)];
    double x = 0.0, y = 0.0;
    for (int c : t) {
      x += vertices[static_cast<std::size_t>(c)][0] / 3.0;
      y += vertices[static_cast<std::size_t>(c)][1] / 3.0;
    }
    std::size_t owner = outers.size();
    for (std::size_t k = 0; k < outers.size(); ++k)
      if (Inside(vertices, outers[k].vertices, x, y) &&
          (owner == outers.size() || outers[k].twiceArea < outers[owner].twiceArea))
        owner = k;
    if (owner < outers.size()) polygons[owner].holes.push_back(hole.vertices);
  }
  return polygons;
}
