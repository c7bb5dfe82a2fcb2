/*
 * Builds a closed triangle body from a plan polygon and two heights. Make drops the vertices where
 * the polygon runs straight on, has EarClip cut the rest into cap triangles, then uses those
 * triangles for both caps and joins the caps with walls. Index triples from EarClip refer to the
 * reduced polygon, and the body's vertices are added in that same order, so caps and walls meet at
 * shared vertices. A failure after the body is created removes it from the factory before
 * throwing.
 */
#include "VOQHostZonePrism.h"

#include <cmath>
#include <string>

#include "VOQBody.h"
#include "VOQGeoFactory.h"
#include "VOQHostError.h"

namespace {

using Point = std::array<double, 2>;

// Twice the signed area of the triangle a, b, c: positive for a left turn at b, negative for a
// right turn, 0 when the three are on one line.
double Cross(const Point& a, const Point& b, const Point& c) {
  return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
}

// p in the closed triangle (a, b, c), counter-clockwise.
bool InTriangle(const Point& a, const Point& b, const Point& c, const Point& p) {
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Cap triangles of a simple counter-clockwise polygon, as index triples into it.
std::vector<std::array<int, 3>> EarClip(const std::vector<Point>& p) {
  // Indices of the vertices not yet cut off, still in counter-clockwise order. For a convex square
  // the first ear is (3, 0, 1), which leaves 1, 2, 3 as the last triangle.
  std::vector<int> left(p.size());
  for (std::size_t k = 0; k < p.size(); ++k) left[k] = static_cast<int>(k);
  std::vector<std::array<int, 3>> triangles;
  while (left.size() > 3) {
    const std::size_t n = left.size();
    bool clipped = false;
    for (std::size_t k = 0; k < n && !clipped; ++k) {
      const int a = left[(k + n - 1) % n], b = left[k], c = left[(k + 1) % n];
      if (Cross(p[a], p[b], p[c]) <= 0) continue;  // reflex or straight: no ear
      bool empty = true;
      // The corners are skipped by index because the closed test would count them as inside.
      for (int v : left)
        if (v != a && v != b && v != c && InTriangle(p[a], p[b], p[c], p[v])) {
          empty = false;
          break;
        }
      if (!empty) continue;
      triangles.push_back({a, b, c});
      left.erase(left.begin() + static_cast<std::ptrdiff_t>(k));
      clipped = true;
    }
    // A full round without an ear would repeat forever, so it ends in an error.
    if (!clipped) throw VOQHostError("a working zone could not be triangulated: its polygon is not simple");
  }
  if (Cross(p[left[0]], p[left[1]], p[left[2]]) <= 0)
    throw VOQHostError("a working zone could not be triangulated: its polygon is not simple");
  triangles.push_back({left[0], left[1], left[2]});
  return triangles;
}

}  // namespace

VOQBody* VOQHostZonePrism::Make(VOQGeoFactory* factory, const std::vector<std::array<double, 2>>& polygon,
                                double zLow, double zHigh) {
  // The negated comparison refuses equal heights too, which would give a flat body.
  if (!std::isfinite(zLow) || !std::isfinite(zHigh) || !(zLow < zHigh))
    throw VOQHostError("a working zone needs a height range, not " + std::to_string(zLow) + " to " +
                       std::to_string(zHigh) + " mm");
  std::vector<Point> p;
  for (std::size_t k = 0; k < polygon.size(); ++k) {
    // Adding the size before subtracting 1 keeps the unsigned index from wrapping below zero at k
    // = 0.
    const Point& before = polygon[(k + polygon.size() - 1) % polygon.size()];
    const Point& after = polygon[(k + 1) % polygon.size()];
    if (Cross(before, polygon[k], after) != 0) p.push_back(polygon[k]);
  }
  if (p.size() < 3) throw VOQHostError("a working zone needs 3 vertices that are not on one line");
  const std::vector<std::array<int, 3>> cap = EarClip(p);

  VOQBody* body = VOQBody::Create(factory);
  if (!body) throw VOQHostError("the geometric factory made no body for a working zone");
  const int n = static_cast<int>(p.size());
  // All bottom vertices go in before the top ones; the numbering below depends on this order.
  for (double z : {zLow, zHigh})
    for (const Point& q : p) body->AddVertex(VOQMathPoint(q[0], q[1], z));
  // Vertex numbers from 1: bottom k + 1, top n + k + 1.
  const auto bottom = [](int k) { return k + 1; };
  const auto top = [n](int k) { return n + k + 1; };
  std::vector<int> shell;
  const auto add = [&](int a, int b, int c) {
    const int t = body->AddTriangle(a, b, c);
    if (t == 0) {
      factory->Remove(body, 1);
      throw VOQHostError("the geometric factory refused a triangle of a working zone");
    }
    shell.push_back(t);
  };
  for (const auto& t : cap) {
    add(top(t[0]), top(t[1]), top(t[2]));
    // Two corners are swapped so that the bottom cap faces down.
    add(bottom(t[0]), bottom(t[2]), bottom(t[1]));
  }
  // The polygon turns counter-clockwise, so its outside lies to the right of each edge:
  // (b_k, b_k+1, t_k+1) faces that way.
  for (int k = 0; k < n; ++k) {
    // The last wall wraps to the first vertex: with n = 4 and k = 3 the triangles are (4, 1, 5)
    // and (4, 5, 8).
    const int next = (k + 1) % n;
    add(bottom(k), bottom(next), top(next));
    add(bottom(k), top(next), top(k));
  }
  if (!body->AddShell(shell)) {
    factory->Remove(body, 1);
    throw VOQHostError("the geometric factory refused the shell of a working zone");
  }
  return body;
}
