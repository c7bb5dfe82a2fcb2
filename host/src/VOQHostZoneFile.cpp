#include "VOQHostZoneFile.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "VOQHostError.h"
#include "VOQHostInputLines.h"

namespace {

using Point = std::array<double, 2>;

// A zone while it is read: its vertices with the line each came from.
struct Draft {
  VOQHostZoneFile::Zone zone;
  std::vector<int> lines;
};

// Sign of the turn a -> b -> c: +1 left (counter-clockwise), -1 right, 0 collinear.
int Turn(const Point& a, const Point& b, const Point& c) {
  const double cross = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
  return (cross > 0) - (cross < 0);
}

// p on the closed segment [a, b], p collinear with it.
bool Within(const Point& a, const Point& b, const Point& p) {
  return std::min(a[0], b[0]) <= p[0] && p[0] <= std::max(a[0], b[0]) && std::min(a[1], b[1]) <= p[1] &&
         p[1] <= std::max(a[1], b[1]);
}

// Whether the closed segments [a, b] and [c, d] share a point.
bool SegmentsMeet(const Point& a, const Point& b, const Point& c, const Point& d) {
  const int t1 = Turn(a, b, c), t2 = Turn(a, b, d), t3 = Turn(c, d, a), t4 = Turn(c, d, b);
  if (t1 * t2 < 0 && t3 * t4 < 0) return true;  // a proper crossing
  return (t1 == 0 && Within(a, b, c)) || (t2 == 0 && Within(a, b, d)) || (t3 == 0 && Within(c, d, a)) ||
         (t4 == 0 && Within(c, d, b));
}

double SignedArea(const std::vector<Point>& p) {
  double twice = 0.0;
  for (std::size_t k = 0; k < p.size(); ++k) {
    const Point& a = p[k];
    const Point& b = p[(k + 1) % p.size()];
    twice += a[0] * b[1] - a[1] * b[0];
  }
  return twice / 2.0;
}

// Checks the finished draft and puts it counter-clockwise; throws the first fault found.
void Finish(Draft& d, const std::string& name, int number) {
  std::vector<Point>& p = d.zone.polygon;
  const std::string where = name + ":" + std::to_string(d.zone.line) + ": zone " + std::to_string(number);
  if (p.size() >= 2 && p.front() == p.back()) {
    p.pop_back();
    d.lines.pop_back();
  }
  if (p.size() < 3)
    throw VOQHostError(where + " has " + std::to_string(p.size()) + " vertices, fewer than 3");

  std::vector<std::size_t> order(p.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return p[a] < p[b] || (p[a] == p[b] && a < b); });
  for (std::size_t k = 1; k < order.size(); ++k)
    if (p[order[k]] == p[order[k - 1]])
      throw VOQHostError(where + " is self-intersecting: the vertices of lines " + std::to_string(d.lines[order[k - 1]]) +
                         " and " + std::to_string(d.lines[order[k]]) + " are the same point");

  // All on one line first: a bow tie has zero signed area too, but is told apart as crossing.
  bool onOneLine = true;
  for (std::size_t k = 2; k < p.size() && onOneLine; ++k) onOneLine = Turn(p[0], p[1], p[k]) == 0;
  if (onOneLine) throw VOQHostError(where + " has zero area (its vertices are on one line)");

  const std::size_t n = p.size();
  const auto edgeLine = [&](std::size_t e) { return std::to_string(d.lines[e]); };
  for (std::size_t i = 0; i < n; ++i) {
    const Point &a = p[i], &b = p[(i + 1) % n];
    // Consecutive edges meet at their common vertex only: the next edge must not fold back
    // along this one.
    const Point& c = p[(i + 2) % n];
    if (Turn(a, b, c) == 0 && (b[0] - a[0]) * (c[0] - b[0]) + (b[1] - a[1]) * (c[1] - b[1]) < 0)
      throw VOQHostError(where + " is self-intersecting: the edges from lines " + edgeLine(i) + " and " +
                         edgeLine((i + 1) % n) + " run back along each other");
    for (std::size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;  // consecutive through the closing edge
      if (SegmentsMeet(a, b, p[j], p[(j + 1) % n]))
        throw VOQHostError(where + " is self-intersecting: the edges from lines " + edgeLine(i) + " and " +
                           edgeLine(j) + " cross or touch");
    }
  }
  const double area = SignedArea(p);
  if (area == 0.0) throw VOQHostError(where + " has zero area");
  if (area < 0) std::reverse(p.begin(), p.end());
}

}  // namespace

std::vector<VOQHostZoneFile::Zone> VOQHostZoneFile::Parse(const std::string& text, const std::string& name) {
  std::vector<Zone> zones;
  Draft draft;
  bool open = false;
  for (const VOQHostInputLines::Line& line : VOQHostInputLines::Split(text)) {
    const std::vector<std::string>& words = line.words;
    const int at = line.number;
    const std::string here = VOQHostInputLines::Where(name, at);
    if (words[0] == "zone") {
      if (open) {
        Finish(draft, name, static_cast<int>(zones.size()) + 1);
        zones.push_back(std::move(draft.zone));
      }
      if (words.size() != 2) throw VOQHostError(here + "a \"zone\" line takes one tolerance in millimetres");
      const double tolerance = VOQHostInputLines::Number(words[1], here);
      if (!(tolerance > 0.0)) throw VOQHostError(here + "the tolerance must be more than 0 mm, not " + words[1]);
      draft = Draft{};
      draft.zone.toleranceMm = tolerance;
      draft.zone.line = at;
      open = true;
      continue;
    }
    Point p{};
    for (std::size_t k = 0; k < words.size() && k < 2; ++k) p[k] = VOQHostInputLines::Coordinate(words[k], here);
    if (words.size() != 2) throw VOQHostError(here + "a vertex line takes two numbers, x and y");
    if (!open) throw VOQHostError(here + "a vertex before the first \"zone\" line");
    draft.zone.polygon.push_back(p);
    draft.lines.push_back(at);
  }
  if (open) {
    Finish(draft, name, static_cast<int>(zones.size()) + 1);
    zones.push_back(std::move(draft.zone));
  }
  if (zones.empty()) throw VOQHostError(name + ": no zone (a zone starts with a line \"zone TOLERANCE_MM\")");
  return zones;
}

std::vector<VOQHostZoneFile::Zone> VOQHostZoneFile::Read(const std::string& path) {
  return Parse(VOQHostInputLines::Read(path), path);
}
