#include "VOQCldPolygonPlanarSectionOper.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "VOQCldPolygon.h"
#include "VOQError.h"
#include "VOQFaultPoints.h"

namespace {

constexpr std::uint64_t kNoKey = ~std::uint64_t{0};

// The key of the edge between vertices a and b (indices into the operator's copy).
inline std::uint64_t EdgeKey(int a, int b) {
  const auto lo = static_cast<std::uint32_t>(std::min(a, b));
  const auto hi = static_cast<std::uint32_t>(std::max(a, b));
  return (static_cast<std::uint64_t>(lo) << 32) | hi;
}

// For the mask of a cut triangle's vertices above the plane (bit k for vertex k): the vertex
// alone on its side, and whether it is the one above.
constexpr int kLone[8] = {-1, 0, 1, 2, 2, 1, 0, -1};
constexpr bool kLoneAbove[8] = {false, true, true, false, true, false, false, false};

}  // namespace

struct VOQCldPolygonPlanarSectionOper::Impl {
  // A cut triangle: the edge the polyline enters it by and the edge it leaves it by, each as
  // (end below, end above), vertex indices.
  struct Piece {
    int inBelow, inAbove, outBelow, outAbove;
  };
  // A slot of the edge hash: the piece entering by the edge and the piece leaving by it; -1
  // none, -2 more than one.
  struct Slot {
    std::uint64_t key;
    int in, out;
  };

  VOQCldBody_var body;
  bool read = false;
  bool ran = false;

  // The cells' vertices (x, y, z, cell after cell) and active triangles (vertex indices).
  std::vector<double> xyz;
  std::vector<std::array<int, 3>> triangles;

  // The z index: bucket b covers [zLow + b / scale, zLow + (b + 1) / scale) and lists, in
  // ascending order, the triangles whose z range overlaps it.
  double zLow = 0.0, zHigh = -1.0, scale = 0.0;
  int nbBuckets = 0;
  std::vector<std::size_t> bucketStart;
  std::vector<int> bucketTriangles;

  // The plane being cut.
  bool horizontal = false;
  double z0 = 0.0, sign = 1.0;
  VOQMathPoint origin;
  VOQMathVector normal;

  std::vector<Piece> pieces;
  std::vector<Slot> slots;
  int slotBits = 4;
  std::vector<std::size_t> enter, leave;  // per piece: the slots of its two edges
  std::vector<int> next, prev;
  std::vector<unsigned char> visited;
  std::vector<int> forward, backward;

  // The results: the points of every polyline, and where each starts (in points).
  std::vector<double> points;
  std::vector<std::size_t> chainStart;
  std::size_t cursor = 0;

  void Read();
  void BuildIndex();
  int Bucket(double z) const {
    const auto b = static_cast<long long>((z - zLow) * scale);
    return static_cast<int>(std::min<long long>(b, nbBuckets - 1));
  }
  double Distance(int v) const {
    const double* p = &xyz[3 * static_cast<std::size_t>(v)];
    if (horizontal) return sign * (p[2] - z0);
    return normal.GetX() * (p[0] - origin.GetX()) + normal.GetY() * (p[1] - origin.GetY()) +
           normal.GetZ() * (p[2] - origin.GetZ());
  }
  void Classify(int t);
  std::size_t FindSlot(std::uint64_t key);
  void Chain();
  void PushPoint(int below, int above);
};

void VOQCldPolygonPlanarSectionOper::Impl::Read() {
  read = true;
  if (!body) return;
  VOQListPtrVOQCldCell cells;
  body->GetAllCells(cells, VOQCldPolygon::TypeCode, 0);
  std::size_t nbVertices = 0, nbTriangles = 0;
  for (VOQCldCell* cell : cells) {
    const auto* polygon = static_cast<const VOQCldPolygon*>(cell);
    nbVertices += static_cast<std::size_t>(polygon->GetNbPoints(0));
    nbTriangles += static_cast<std::size_t>(polygon->GetNbTriangles(1));
  }
  if (nbVertices > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
      nbTriangles > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    throw VOQError("planar section: the meshes hold more vertices or triangles than the section can number");
  xyz.reserve(3 * nbVertices);
  triangles.reserve(nbTriangles);
  for (VOQCldCell* cell : cells) {
    const auto* polygon = static_cast<const VOQCldPolygon*>(cell);
    const int base = static_cast<int>(xyz.size() / 3);
    const int nv = polygon->GetNbPoints(0);
    xyz.resize(xyz.size() + 3 * static_cast<std::size_t>(nv));
    for (int v = 1; v <= nv; ++v) polygon->GetPoint(v, &xyz[3 * static_cast<std::size_t>(base + v - 1)]);
    const int nt = polygon->GetNbTriangles(1);
    for (int t = 1; t <= nt; ++t) {
      int c[3];
      if (!polygon->IsTriangleActive(t) || FAILED(polygon->GetTriangle(t, c))) continue;
      std::array<int, 3> tri{base + c[0] - 1, base + c[1] - 1, base + c[2] - 1};
      for (int v : tri) {
        const double* p = &xyz[3 * static_cast<std::size_t>(v)];
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) {
          xyz.clear();
          triangles.clear();
          read = false;
          throw VOQError("planar section: vertex " + std::to_string(v - base + 1) + " of triangle " +
                         std::to_string(t) + " has a coordinate that is not a finite number");
        }
      }
      triangles.push_back(tri);
    }
  }
  BuildIndex();
}

void VOQCldPolygonPlanarSectionOper::Impl::BuildIndex() {
  const std::size_t nt = triangles.size();
  if (nt == 0) return;
  auto range = [&](const std::array<int, 3>& t, double& lo, double& hi) {
    const double a = xyz[3 * static_cast<std::size_t>(t[0]) + 2], b = xyz[3 * static_cast<std::size_t>(t[1]) + 2],
                 c = xyz[3 * static_cast<std::size_t>(t[2]) + 2];
    lo = std::min(a, std::min(b, c));
    hi = std::max(a, std::max(b, c));
  };
  zLow = std::numeric_limits<double>::infinity();
  zHigh = -zLow;
  double spans = 0.0;
  for (const auto& t : triangles) {
    double lo, hi;
    range(t, lo, hi);
    zLow = std::min(zLow, lo);
    zHigh = std::max(zHigh, hi);
    spans += hi - lo;
  }
  // Buckets twice as wide as a triangle's mean z extent: a triangle overlaps 1.5 of them on
  // average (2.5 at most, since the extents above the mean are paid by those below), and a
  // plane reads about as many triangles as it cuts, times a small factor. At most one bucket
  // per triangle.
  const double extent = zHigh - zLow;
  const double width = 2.0 * spans / static_cast<double>(nt);
  double buckets = 1.0;
  if (extent > 0.0) buckets = width > 0.0 ? std::ceil(extent / width) : static_cast<double>(nt);
  nbBuckets = static_cast<int>(std::clamp(buckets, 1.0, static_cast<double>(nt)));
  scale = extent > 0.0 ? nbBuckets / extent : 0.0;

  bucketStart.assign(static_cast<std::size_t>(nbBuckets) + 1, 0);
  for (const auto& t : triangles) {
    double lo, hi;
    range(t, lo, hi);
    for (int b = Bucket(lo), e = Bucket(hi); b <= e; ++b) ++bucketStart[static_cast<std::size_t>(b) + 1];
  }
  for (std::size_t b = 1; b < bucketStart.size(); ++b) bucketStart[b] += bucketStart[b - 1];
  bucketTriangles.resize(bucketStart.back());
  std::vector<std::size_t> fill(bucketStart.begin(), bucketStart.end() - 1);
  for (std::size_t i = 0; i < nt; ++i) {
    double lo, hi;
    range(triangles[i], lo, hi);
    for (int b = Bucket(lo), e = Bucket(hi); b <= e; ++b)
      bucketTriangles[fill[static_cast<std::size_t>(b)]++] = static_cast<int>(i);
  }
}

void VOQCldPolygonPlanarSectionOper::Impl::Classify(int t) {
  const std::array<int, 3>& v = triangles[static_cast<std::size_t>(t)];
  const int mask = (Distance(v[0]) >= 0.0 ? 1 : 0) | (Distance(v[1]) >= 0.0 ? 2 : 0) | (Distance(v[2]) >= 0.0 ? 4 : 0);
  if (mask == 0 || mask == 7) return;
  // With the lone vertex k, the pieces on edges k -> k+1 (P1) and k+2 -> k (P2) make with
  // vertex k a triangle of the same turn, so vertex k lies left of P1 -> P2.
  const int k = kLone[mask];
  const int a = v[static_cast<std::size_t>(k)], b = v[static_cast<std::size_t>((k + 1) % 3)],
            c = v[static_cast<std::size_t>((k + 2) % 3)];
  if (kLoneAbove[mask])
    pieces.push_back({b, a, c, a});
  else
    pieces.push_back({a, c, a, b});
}

std::size_t VOQCldPolygonPlanarSectionOper::Impl::FindSlot(std::uint64_t key) {
  const std::size_t mask = slots.size() - 1;
  std::size_t i = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> (64 - slotBits));
  while (slots[i].key != key && slots[i].key != kNoKey) i = (i + 1) & mask;
  if (slots[i].key == kNoKey) slots[i] = {key, -1, -1};
  return i;
}

void VOQCldPolygonPlanarSectionOper::Impl::PushPoint(int below, int above) {
  const double* lo = &xyz[3 * static_cast<std::size_t>(below)];
  const double* hi = &xyz[3 * static_cast<std::size_t>(above)];
  double p[3];
  const double dAbove = Distance(above);
  if (dAbove == 0.0) {
    p[0] = hi[0];
    p[1] = hi[1];
    p[2] = hi[2];
  } else {
    const double dBelow = Distance(below);
    const double s = dBelow / (dBelow - dAbove);
    for (int k = 0; k < 3; ++k) p[k] = lo[k] + s * (hi[k] - lo[k]);
  }
  if (horizontal) p[2] = z0;
  const std::size_t n = points.size();
  if (n / 3 > chainStart.back() && points[n - 3] == p[0] && points[n - 2] == p[1] && points[n - 1] == p[2]) return;
  points.insert(points.end(), p, p + 3);
}

void VOQCldPolygonPlanarSectionOper::Impl::Chain() {
  const std::size_t m = pieces.size();
  if (m == 0) return;
  // At most 2m keys: a table of at least 4m slots stays at most half full.
  slotBits = 4;
  while ((std::size_t{1} << slotBits) < 4 * m) ++slotBits;
  slots.assign(std::size_t{1} << slotBits, Slot{kNoKey, -1, -1});
  enter.resize(m);
  leave.resize(m);
  for (std::size_t s = 0; s < m; ++s) {
    const Piece& p = pieces[s];
    Slot& in = slots[enter[s] = FindSlot(EdgeKey(p.inBelow, p.inAbove))];
    in.in = in.in == -1 ? static_cast<int>(s) : -2;
    Slot& out = slots[leave[s] = FindSlot(EdgeKey(p.outBelow, p.outAbove))];
    out.out = out.out == -1 ? static_cast<int>(s) : -2;
  }
  next.assign(m, -1);
  prev.assign(m, -1);
  for (std::size_t s = 0; s < m; ++s) {
    const Slot& out = slots[leave[s]];
    if (out.in >= 0 && out.out >= 0) next[s] = out.in;
    const Slot& in = slots[enter[s]];
    if (in.in >= 0 && in.out >= 0) prev[s] = in.out;
  }
  visited.assign(m, 0);
  for (std::size_t s0 = 0; s0 < m; ++s0) {
    if (visited[s0]) continue;
    forward.clear();
    backward.clear();
    int s = static_cast<int>(s0);
    do {
      visited[static_cast<std::size_t>(s)] = 1;
      forward.push_back(s);
      s = next[static_cast<std::size_t>(s)];
    } while (s >= 0 && !visited[static_cast<std::size_t>(s)]);
    if (s != static_cast<int>(s0)) {
      for (s = prev[s0]; s >= 0 && !visited[static_cast<std::size_t>(s)]; s = prev[static_cast<std::size_t>(s)]) {
        visited[static_cast<std::size_t>(s)] = 1;
        backward.push_back(s);
      }
    }
    const Piece& first = pieces[static_cast<std::size_t>(backward.empty() ? forward.front() : backward.back())];
    PushPoint(first.inBelow, first.inAbove);
    for (auto it = backward.rbegin(); it != backward.rend(); ++it) {
      const Piece& p = pieces[static_cast<std::size_t>(*it)];
      PushPoint(p.outBelow, p.outAbove);
    }
    for (int f : forward) {
      const Piece& p = pieces[static_cast<std::size_t>(f)];
      PushPoint(p.outBelow, p.outAbove);
    }
    if (points.size() / 3 - chainStart.back() < 2)
      points.resize(3 * chainStart.back());
    else
      chainStart.push_back(points.size() / 3);
  }
}

VOQCldPolygonPlanarSectionOper::VOQCldPolygonPlanarSectionOper(VOQCldBody* body) : impl_(std::make_unique<Impl>()) {
  impl_->body = body;
}

VOQCldPolygonPlanarSectionOper::~VOQCldPolygonPlanarSectionOper() = default;

HRESULT VOQCldPolygonPlanarSectionOper::Run(const VOQMathPlane& plane) {
  Impl& d = *impl_;
  d.ran = true;
  d.pieces.clear();
  d.points.clear();
  d.chainStart.assign(1, 0);
  d.cursor = 0;
  if (VOQFaultPoints::Hit("VOQCldPolygonPlanarSectionOper::Run"))
    throw VOQError("planar section: the fault point VOQCldPolygonPlanarSectionOper::Run is armed");
  const VOQMathPoint& o = plane.GetOrigin();
  if (!plane.IsValid() || !std::isfinite(o.GetX()) || !std::isfinite(o.GetY()) || !std::isfinite(o.GetZ()))
    throw VOQError("planar section: the plane is not finite");
  if (!d.read) d.Read();

  const VOQMathVector& n = plane.GetNormal();
  d.origin = o;
  d.normal = n;
  d.horizontal = n.GetX() == 0.0 && n.GetY() == 0.0 && (n.GetZ() == 1.0 || n.GetZ() == -1.0);
  d.z0 = o.GetZ();
  d.sign = n.GetZ() < 0.0 ? -1.0 : 1.0;
  if (d.horizontal) {
    if (d.nbBuckets > 0 && d.z0 >= d.zLow && d.z0 <= d.zHigh) {
      const auto b = static_cast<std::size_t>(d.Bucket(d.z0));
      for (std::size_t i = d.bucketStart[b]; i < d.bucketStart[b + 1]; ++i) d.Classify(d.bucketTriangles[i]);
    }
  } else {
    for (std::size_t t = 0; t < d.triangles.size(); ++t) d.Classify(static_cast<int>(t));
  }
  d.Chain();
  return d.chainStart.size() > 1 ? S_OK : S_FALSE;
}

HRESULT VOQCldPolygonPlanarSectionOper::InitGetResult() {
  if (!impl_->ran) return E_FAIL;
  impl_->cursor = 0;
  return S_OK;
}

const double* VOQCldPolygonPlanarSectionOper::GetResultInDouble(int& count) {
  Impl& d = *impl_;
  count = 0;
  if (!d.ran || d.cursor + 1 >= d.chainStart.size()) return nullptr;
  const std::size_t first = d.chainStart[d.cursor], end = d.chainStart[d.cursor + 1];
  ++d.cursor;
  count = static_cast<int>(end - first);
  return d.points.data() + 3 * first;
}
