#include "VOQSttZoneClassifier.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "VOQBody.h"
#include "VOQBodySolidCache.h"
#include "VOQCivilTopoServices.h"
#include "VOQMeshTopologyCheck.h"
#include "VOQTriangleSoup.h"

namespace {

constexpr std::uint32_t kLeafSize = 4;
// Band indexes hold at most this many edge entries per edge, whatever the outline's shape.
constexpr double kEntriesPerEdge = 16.0;

// The squared distance from (x, y) to the segment (ax, ay)-(bx, by), computed from the
// segment's first end so that large coordinates keep their precision.
double SquaredDistance(double x, double y, const std::array<double, 4>& e) {
  const double dx = e[2] - e[0], dy = e[3] - e[1];
  const double px = x - e[0], py = y - e[1];
  const double length2 = dx * dx + dy * dy;
  double t = length2 > 0.0 ? (px * dx + py * dy) / length2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  const double qx = px - t * dx, qy = py - t * dy;
  return qx * qx + qy * qy;
}

}  // namespace

bool VOQSttZoneClassifier::MakeZone(VOQBody* body, int position, Zone& zone) {
  if (!body || !body->IsPolyhedral()) return false;
  // The closed shells and the resolution that PointInBody's index takes.
  VOQTriangleSoup soup;
  double resolution = 0.0;
  if (!VOQBodySolidCache::ClosedShellMesh(body, soup, resolution)) return false;
  try {
    if (!VOQMeshTopologyCheck(soup).IsClosedOrientedManifold()) return false;
  } catch (const std::invalid_argument&) {
    return false;
  }

  zone.body = body;
  zone.position = position;
  std::array<double, 3> lo{HUGE_VAL, HUGE_VAL, HUGE_VAL}, hi{-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  double magnitude = 0.0;
  for (const auto& p : soup.vertices)
    for (int i = 0; i < 3; ++i) {
      lo[i] = std::min(lo[i], p[i]);
      hi[i] = std::max(hi[i], p[i]);
      magnitude = std::max(magnitude, std::fabs(p[i]));
    }
  zone.resolution = resolution;
  // Rounding of a distance computed from coordinates of this magnitude: a few units of the
  // last place of the largest coordinate, with a wide margin. Points nearer than this to
  // the resolution's edge go to PointInBody.
  zone.slop = 64.0 * DBL_EPSILON * std::max(magnitude, 1.0);
  zone.reach = zone.resolution + zone.slop;
  for (int i = 0; i < 3; ++i) {
    zone.lo[static_cast<std::size_t>(i)] = lo[static_cast<std::size_t>(i)] - zone.reach;
    zone.hi[static_cast<std::size_t>(i)] = hi[static_cast<std::size_t>(i)] + zone.reach;
  }

  // A prism: two heights, caps flat at them, every other triangle standing on two plan
  // places (a wall of an extrusion).
  zone.bottom = lo[2];
  zone.top = hi[2];
  if (!(zone.bottom < zone.top)) return true;
  for (const auto& p : soup.vertices)
    if (p[2] != zone.bottom && p[2] != zone.top) return true;
  std::vector<std::pair<int, int>> topEdges, bottomEdges;
  const auto place = [&](int v) { return std::pair(soup.vertices[static_cast<std::size_t>(v)][0], soup.vertices[static_cast<std::size_t>(v)][1]); };
  for (const auto& t : soup.triangles) {
    const double z0 = soup.vertices[static_cast<std::size_t>(t[0])][2];
    const bool flat = soup.vertices[static_cast<std::size_t>(t[1])][2] == z0 && soup.vertices[static_cast<std::size_t>(t[2])][2] == z0;
    if (flat) {
      auto& edges = z0 == zone.top ? topEdges : bottomEdges;
      for (int k = 0; k < 3; ++k) {
        const int a = t[static_cast<std::size_t>(k)], b = t[static_cast<std::size_t>((k + 1) % 3)];
        edges.push_back({std::min(a, b), std::max(a, b)});
      }
    } else if (place(t[0]) != place(t[1]) && place(t[1]) != place(t[2]) && place(t[2]) != place(t[0])) {
      return true;
    }
  }
  // The outline of the caps: their edges used an odd number of times.
  const auto outline = [&](std::vector<std::pair<int, int>>& edges) {
    std::sort(edges.begin(), edges.end());
    std::vector<std::array<double, 4>> odd;
    for (std::size_t i = 0; i < edges.size();) {
      std::size_t j = i;
      while (j < edges.size() && edges[j] == edges[i]) ++j;
      if ((j - i) % 2 == 1) {
        const auto a = place(edges[i].first), b = place(edges[i].second);
        odd.push_back(a < b ? std::array{a.first, a.second, b.first, b.second}
                            : std::array{b.first, b.second, a.first, a.second});
      }
      i = j;
    }
    std::sort(odd.begin(), odd.end());
    return odd;
  };
  zone.edges = outline(topEdges);
  if (zone.edges.empty() || outline(bottomEdges) != zone.edges) {
    zone.edges.clear();
    return true;
  }
  zone.prism = true;

  // Bands over y: as many as edges, fewer when long edges would fill too many of them.
  const double y0 = lo[1], height = std::max(hi[1] - lo[1], 1e-300);
  double spans = 0.0;
  for (const auto& e : zone.edges) spans += (std::fabs(e[3] - e[1]) + 2.0 * zone.reach) / height;
  double bands = static_cast<double>(zone.edges.size());
  if (bands * spans > kEntriesPerEdge * bands) bands = std::max(1.0, kEntriesPerEdge * bands / spans);
  bands = std::min(bands, 1048576.0);
  const auto count = static_cast<std::uint32_t>(bands);
  zone.bandY = y0;
  zone.bandHeight = height / count;
  const auto band = [&](double y) {
    const double b = std::floor((y - zone.bandY) / zone.bandHeight);
    return static_cast<std::uint32_t>(std::clamp(b, 0.0, static_cast<double>(count - 1)));
  };
  zone.bandFirst.assign(count + 1, 0);
  for (const auto& e : zone.edges)
    for (std::uint32_t b = band(std::min(e[1], e[3]) - zone.reach); b <= band(std::max(e[1], e[3]) + zone.reach); ++b)
      ++zone.bandFirst[b + 1];
  for (std::uint32_t b = 0; b < count; ++b) zone.bandFirst[b + 1] += zone.bandFirst[b];
  zone.bandEdges.resize(zone.bandFirst[count]);
  std::vector<std::uint32_t> next(zone.bandFirst.begin(), zone.bandFirst.end() - 1);
  for (std::uint32_t k = 0; k < zone.edges.size(); ++k) {
    const auto& e = zone.edges[k];
    for (std::uint32_t b = band(std::min(e[1], e[3]) - zone.reach); b <= band(std::max(e[1], e[3]) + zone.reach); ++b)
      zone.bandEdges[next[b]++] = k;
  }
  return true;
}

VOQSttZoneClassifier::VOQSttZoneClassifier(const std::vector<VOQBody*>& zones) {
  for (std::size_t k = 0; k < zones.size(); ++k) {
    Zone zone;
    if (MakeZone(zones[k], static_cast<int>(k), zone)) zones_.push_back(std::move(zone));
  }
  order_.resize(zones_.size());
  for (std::uint32_t k = 0; k < order_.size(); ++k) order_[k] = k;
  if (!zones_.empty()) Build(0, static_cast<std::uint32_t>(order_.size()), 0);
}

std::uint32_t VOQSttZoneClassifier::Build(std::uint32_t begin, std::uint32_t end, int depth) {
  const std::uint32_t at = static_cast<std::uint32_t>(nodes_.size());
  nodes_.push_back({{HUGE_VAL, HUGE_VAL}, {-HUGE_VAL, -HUGE_VAL}, begin, end, kNone, kNone});
  for (std::uint32_t k = begin; k < end; ++k)
    for (int i = 0; i < 2; ++i) {
      nodes_[at].lo[i] = std::min(nodes_[at].lo[i], zones_[order_[k]].lo[static_cast<std::size_t>(i)]);
      nodes_[at].hi[i] = std::max(nodes_[at].hi[i], zones_[order_[k]].hi[static_cast<std::size_t>(i)]);
    }
  if (end - begin <= kLeafSize) return at;
  // Split at the median of the box centres along the node's longer side.
  const int axis = (nodes_[at].hi[0] - nodes_[at].lo[0]) >= (nodes_[at].hi[1] - nodes_[at].lo[1]) ? 0 : 1;
  const std::uint32_t middle = begin + (end - begin) / 2;
  std::nth_element(order_.begin() + begin, order_.begin() + middle, order_.begin() + end,
                   [&](std::uint32_t a, std::uint32_t b) {
                     const auto i = static_cast<std::size_t>(axis);
                     return zones_[a].lo[i] + zones_[a].hi[i] < zones_[b].lo[i] + zones_[b].hi[i];
                   });
  const std::uint32_t left = Build(begin, middle, depth + 1);
  const std::uint32_t right = Build(middle, end, depth + 1);
  nodes_[at].left = left;
  nodes_[at].right = right;
  return at;
}

int VOQSttZoneClassifier::HoldsInPlan(const Zone& zone, double x, double y, double z) {
  const double below = std::max({0.0, zone.bottom - z, z - zone.top});
  if (below > zone.reach) return 0;
  const std::uint32_t count = static_cast<std::uint32_t>(zone.bandFirst.size() - 1);
  const double b = std::clamp(std::floor((y - zone.bandY) / zone.bandHeight), 0.0, static_cast<double>(count - 1));
  const auto band = static_cast<std::uint32_t>(b);
  bool inside = false;
  double nearest2 = HUGE_VAL;
  for (std::uint32_t k = zone.bandFirst[band]; k < zone.bandFirst[band + 1]; ++k) {
    const auto& e = zone.edges[zone.bandEdges[k]];
    // Crossings of the ray towards +x, each end counted on its upper side only.
    if ((e[1] > y) != (e[3] > y) && x < e[0] + (y - e[1]) * (e[2] - e[0]) / (e[3] - e[1])) inside = !inside;
    nearest2 = std::min(nearest2, SquaredDistance(x, y, e));
  }
  if (nearest2 > zone.reach * zone.reach) {
    // Far from the outline in plan: its side is sure; only the height can be in doubt.
    if (!inside) return 0;
    if (below <= zone.resolution - zone.slop) return 1;
    return below > zone.reach ? 0 : -1;
  }
  // Near the outline: within the resolution of a wall or a cap's edge for sure, or in doubt.
  const double limit = zone.resolution - zone.slop;
  if (limit > 0.0 && nearest2 + below * below <= limit * limit) return 1;
  return -1;
}

bool VOQSttZoneClassifier::Holds(const Zone& zone, double x, double y, double z) const {
  if (z < zone.lo[2] || z > zone.hi[2]) return false;
  if (zone.prism) {
    const int sure = HoldsInPlan(zone, x, y, z);
    if (sure >= 0) return sure == 1;
  }
  const int where = VOQCivilTopoServices::PointInBody(nullptr, nullptr, VOQMathPoint(x, y, z), zone.body);
  return where == VOQCivilTopoServices::PointInBodyInside || where == VOQCivilTopoServices::PointInBodyBoundary;
}

int VOQSttZoneClassifier::Classify(double x, double y, double z) const {
  if (nodes_.empty() || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return -1;
  // The zones whose boxes hold the point, in zone order; the first that holds it wins.
  std::uint32_t best = kNone;
  std::uint32_t stack[64];
  int top = 0;
  stack[top++] = 0;
  std::uint32_t candidates[64];
  int found = 0;
  std::vector<std::uint32_t> many;
  while (top > 0) {
    const Node& node = nodes_[stack[--top]];
    if (x < node.lo[0] || x > node.hi[0] || y < node.lo[1] || y > node.hi[1]) continue;
    if (node.left == kNone) {
      for (std::uint32_t k = node.begin; k < node.end; ++k) {
        const Zone& zone = zones_[order_[k]];
        if (x < zone.lo[0] || x > zone.hi[0] || y < zone.lo[1] || y > zone.hi[1]) continue;
        if (found < 64) candidates[found++] = order_[k];
        else many.push_back(order_[k]);
      }
      continue;
    }
    stack[top++] = node.left;
    stack[top++] = node.right;
  }
  // Zones are kept in zone order, so the smallest index that holds the point wins.
  std::uint32_t* first = candidates;
  std::uint32_t* last = candidates + found;
  if (!many.empty()) {
    many.insert(many.end(), candidates, candidates + found);
    first = many.data();
    last = many.data() + many.size();
  }
  std::sort(first, last);
  for (const std::uint32_t* k = first; k != last; ++k)
    if (Holds(zones_[*k], x, y, z)) {
      best = *k;
      break;
    }
  return best == kNone ? -1 : zones_[best].position;
}

std::size_t VOQSttZoneClassifier::GetNbPrisms() const {
  return static_cast<std::size_t>(std::count_if(zones_.begin(), zones_.end(), [](const Zone& z) { return z.prism; }));
}
