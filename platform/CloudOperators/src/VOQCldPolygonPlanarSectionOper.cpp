#include "VOQCldPolygonPlanarSectionOper.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "VOQCldPolyMesh.h"
#include "VOQCldPolygon.h"
#include "VOQError.h"
#include "VOQFaultPoints.h"

namespace {

constexpr std::uint64_t kNoKey = ~std::uint64_t{0};

// How far ahead the cut loop asks for the memory it will read: the triangle's record, then
// its vertices once the record is there.
constexpr std::size_t kAheadRecord = 32, kAheadVertices = 16;

// The key of the edge between vertices a and b (indices over all cells).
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
  // A mesh read: its vertices and triangles stay where the cell keeps them (a counted
  // reference holds the mesh); vertex v of the cell is vertex firstVertex + v - 1 of the
  // operator, triangle t its triangle firstTriangle + t - 1.
  struct Mesh {
    VOQIPolyMesh* counted;
    const VOQCldPolyMesh* mesh;  // the same, read through its const side (reading is no edit)
    std::uint64_t revision;
    int nbVertices, nbTriangles;
    int firstVertex, firstTriangle;
  };
  // An entry of a bucket: a triangle and its z range within the bucket, rounded outwards to
  // 1/65535 of the bucket's height (0 and 65535 for a range that leaves it), so that most
  // triangles a plane does not cut are passed over without reading their vertices.
  struct Entry {
    int triangle;
    std::uint16_t low, high;
  };
  // A cut triangle: the edge the polyline enters it by and the edge it leaves it by, each as
  // (end below, end above), vertex indices, and the point on the edge it leaves by.
  struct Piece {
    int inBelow, inAbove, outBelow, outAbove;
    double out[3];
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
  std::vector<Mesh> meshes;

  // The z index: bucket b covers [base[b], base[b + 1]) and lists, in ascending order, the
  // triangles whose z range overlaps it; scale = nbBuckets / (zHigh - zLow). zLow and zHigh
  // are the z range of the meshes' vertices.
  double zLow = 0.0, zHigh = -1.0, scale = 0.0;
  int nbBuckets = 0;
  std::vector<double> base;
  std::vector<std::vector<Entry>> buckets;

  // The plane being cut.
  bool horizontal = false;
  double z0 = 0.0, sign = 1.0;
  VOQMathPoint origin;
  VOQMathVector normal;

  std::vector<std::array<int, 2>> candidates;  // (mesh, triangle number) to cut, in order
  std::vector<Piece> pieces;
  std::vector<Slot> slots;
  int slotBits = 4;
  std::vector<int> next, prev;
  std::vector<unsigned char> visited;
  std::vector<int> forward, backward;

  // The results: the points of every polyline, and where each starts (in points).
  std::vector<double> points;
  std::vector<std::size_t> chainStart;
  std::size_t cursor = 0;

  ~Impl() { Forget(); }
  void Forget() {
    for (Mesh& m : meshes) m.counted->Release();
    meshes.clear();
    buckets.clear();
    read = false;
  }
  bool Stale() const {
    for (const Mesh& m : meshes)
      if (m.mesh->GetRevision() != m.revision || m.mesh->GetNbVertices() != m.nbVertices ||
          m.mesh->GetNbTriangles() != m.nbTriangles)
        return true;
    return false;
  }
  void Read();
  void BuildIndex();
  int Bucket(double z) const {
    const auto b = static_cast<long long>((z - zLow) * scale);
    return static_cast<int>(std::min<long long>(b, nbBuckets - 1));
  }
  // The position of z in bucket b, 0 to 65535 at its ends, growing with z.
  double InBucket(double z, int b) const { return (z - base[static_cast<std::size_t>(b)]) * (65535.0 * scale); }

  VOQMathPoint Position(int mesh, int v) const {
    return meshes[static_cast<std::size_t>(mesh)].mesh->Vertices().PositionAt(v);
  }
  double Distance(const VOQMathPoint& p) const {
    if (horizontal) return sign * (p.GetZ() - z0);
    return normal.GetX() * (p.GetX() - origin.GetX()) + normal.GetY() * (p.GetY() - origin.GetY()) +
           normal.GetZ() * (p.GetZ() - origin.GetZ());
  }
  void PointOn(int mesh, int below, int above, double p[3]) const;
  void Classify(int mesh, int t);
  void Cut();
  std::size_t FindSlot(std::uint64_t key);
  void Chain();
  void PushPoint(const double p[3]);
};

void VOQCldPolygonPlanarSectionOper::Impl::Read() {
  Forget();
  read = true;
  if (!body) return;
  VOQListPtrVOQCldCell cells;
  body->GetAllCells(cells, VOQCldPolygon::TypeCode, 0);
  long long nbVertices = 0, nbTriangles = 0;
  for (VOQCldCell* cell : cells) {
    VOQIPolyMesh* counted = nullptr;
    static_cast<const VOQCldPolygon*>(cell)->GetMesh(counted);
    // The stand-in's polygons hold a VOQCldPolyMesh, whose tables the cuts read directly.
    const auto* mesh = dynamic_cast<const VOQCldPolyMesh*>(counted);
    if (!mesh) {
      if (counted) counted->Release();
      continue;
    }
    meshes.push_back({counted, mesh, mesh->GetRevision(), mesh->GetNbVertices(), mesh->GetNbTriangles(),
                      static_cast<int>(nbVertices), static_cast<int>(nbTriangles)});
    nbVertices += mesh->GetNbVertices();
    nbTriangles += mesh->GetNbTriangles();
    if (nbVertices > std::numeric_limits<int>::max() || nbTriangles > std::numeric_limits<int>::max()) {
      Forget();
      throw VOQError("planar section: the meshes hold more vertices or triangles than the section can number");
    }
  }
  BuildIndex();
}

void VOQCldPolygonPlanarSectionOper::Impl::BuildIndex() {
  // The z range of the vertices, read in order (it holds that of the active triangles), and
  // whether a vertex is not finite (then the triangles on it are looked for).
  zLow = std::numeric_limits<double>::infinity();
  zHigh = -zLow;
  bool allFinite = true;
  for (const Mesh& m : meshes) {
    const VOQCldPointTable& v = m.mesh->Vertices();
    for (int i = 1; i <= m.nbVertices; ++i) {
      const VOQMathPoint p = v.PositionAt(i);
      if (!std::isfinite(p.GetX()) || !std::isfinite(p.GetY()) || !std::isfinite(p.GetZ())) {
        allFinite = false;
        continue;
      }
      zLow = std::min(zLow, p.GetZ());
      zHigh = std::max(zHigh, p.GetZ());
    }
  }
  // Visits every active triangle of every mesh, in order, with its z range; or every
  // `step`-th of them.
  auto each = [&](int step, auto&& visit) {
    for (const Mesh& m : meshes) {
      const VOQCldPolyMesh& mesh = *m.mesh;
      const VOQCldPointTable& v = mesh.Vertices();
      for (int t = 1; t <= m.nbTriangles; t += step) {
        if (!mesh.IsTriangleActiveAt(t)) continue;
        const std::array<int, 3> c = mesh.TriangleAt(t);
        const double a = v.PositionAt(c[0]).GetZ(), b = v.PositionAt(c[1]).GetZ(), d = v.PositionAt(c[2]).GetZ();
        visit(m.firstTriangle + t - 1, std::min({a, b, d}), std::max({a, b, d}), c, v);
      }
    }
  };
  if (!allFinite)
    each(1, [&](int triangle, double, double, const std::array<int, 3>& c, const VOQCldPointTable& v) {
      for (int k : c) {
        const VOQMathPoint p = v.PositionAt(k);
        if (std::isfinite(p.GetX()) && std::isfinite(p.GetY()) && std::isfinite(p.GetZ())) continue;
        Forget();
        throw VOQError("planar section: a vertex of triangle " + std::to_string(triangle + 1) +
                       " (counting over the cells) has a coordinate that is not a finite number");
      }
    });

  // The mean z extent of the triangles, from every 16th.
  constexpr int kSample = 16;
  double spans = 0.0;
  long long sampled = 0;
  each(kSample, [&](int, double lo, double hi, const std::array<int, 3>&, const VOQCldPointTable&) {
    spans += hi - lo;
    ++sampled;
  });
  nbBuckets = 0;
  buckets.clear();
  if (sampled == 0) {
    // Only inactive triangles where the sample looked: look at them all.
    each(1, [&](int, double lo, double hi, const std::array<int, 3>&, const VOQCldPointTable&) {
      spans += hi - lo;
      ++sampled;
    });
    if (sampled == 0) return;
  }
  long long nbTriangles = 0;
  for (const Mesh& m : meshes) nbTriangles += m.nbTriangles;

  // Buckets twice as high as a triangle's mean z extent: a triangle overlaps 1.5 of them on
  // average (2.5 at most, since the extents above the mean are paid by those below), and a
  // plane reads about three times as many entries as it cuts triangles. At most one bucket
  // per triangle.
  const double extent = zHigh - zLow;
  const double width = 2.0 * spans / static_cast<double>(sampled);
  double count = 1.0;
  if (extent > 0.0) count = width > 0.0 ? std::ceil(extent / width) : static_cast<double>(nbTriangles);
  nbBuckets = static_cast<int>(std::clamp(count, 1.0, static_cast<double>(nbTriangles)));
  scale = extent > 0.0 ? nbBuckets / extent : 0.0;
  base.resize(static_cast<std::size_t>(nbBuckets));
  for (int b = 0; b < nbBuckets; ++b) base[static_cast<std::size_t>(b)] = zLow + (scale > 0.0 ? b / scale : 0.0);

  // Room for each bucket from the sample, then one pass writes the entries.
  std::vector<std::size_t> estimate(static_cast<std::size_t>(nbBuckets), 0);
  each(kSample, [&](int, double lo, double hi, const std::array<int, 3>&, const VOQCldPointTable&) {
    for (int b = Bucket(lo), e = Bucket(hi); b <= e; ++b) estimate[static_cast<std::size_t>(b)] += kSample;
  });
  buckets.resize(static_cast<std::size_t>(nbBuckets));
  for (std::size_t b = 0; b < buckets.size(); ++b) buckets[b].reserve(estimate[b] + estimate[b] / 16 + 64);
  // Rounded down and up into 0 .. 65535 (truncation is the floor there; no libm call).
  auto down = [](double q) { return static_cast<std::uint16_t>(q <= 0.0 ? 0.0 : (q >= 65535.0 ? 65535.0 : q)); };
  auto up = [](double q) {
    if (!(q > 0.0)) return std::uint16_t{0};
    if (q >= 65535.0) return std::uint16_t{65535};
    const auto t = static_cast<std::uint16_t>(q);
    return static_cast<std::uint16_t>(t < q ? t + 1 : t);
  };
  each(1, [&](int triangle, double lo, double hi, const std::array<int, 3>&, const VOQCldPointTable&) {
    for (int b = Bucket(lo), e = Bucket(hi); b <= e; ++b)
      buckets[static_cast<std::size_t>(b)].push_back({triangle, down(InBucket(lo, b)), up(InBucket(hi, b))});
  });
}

inline void VOQCldPolygonPlanarSectionOper::Impl::PointOn(int mesh, int below, int above, double p[3]) const {
  const VOQMathPoint& lo = Position(mesh, below);
  const VOQMathPoint& hi = Position(mesh, above);
  const double dAbove = Distance(hi);
  if (dAbove == 0.0) {
    p[0] = hi.GetX();
    p[1] = hi.GetY();
    p[2] = hi.GetZ();
  } else {
    const double dBelow = Distance(lo);
    const double s = dBelow / (dBelow - dAbove);
    p[0] = lo.GetX() + s * (hi.GetX() - lo.GetX());
    p[1] = lo.GetY() + s * (hi.GetY() - lo.GetY());
    p[2] = lo.GetZ() + s * (hi.GetZ() - lo.GetZ());
  }
  if (horizontal) p[2] = z0;
}

inline void VOQCldPolygonPlanarSectionOper::Impl::Classify(int mesh, int t) {
  const std::array<int, 3> v = meshes[static_cast<std::size_t>(mesh)].mesh->TriangleAt(t);
  const int mask = (Distance(Position(mesh, v[0])) >= 0.0 ? 1 : 0) | (Distance(Position(mesh, v[1])) >= 0.0 ? 2 : 0) |
                   (Distance(Position(mesh, v[2])) >= 0.0 ? 4 : 0);
  if (mask == 0 || mask == 7) return;
  // With the lone vertex k, the pieces on edges k -> k+1 (P1) and k+2 -> k (P2) make with
  // vertex k a triangle of the same turn, so vertex k lies left of P1 -> P2.
  const int k = kLone[mask];
  const int a = v[static_cast<std::size_t>(k)], b = v[static_cast<std::size_t>((k + 1) % 3)],
            c = v[static_cast<std::size_t>((k + 2) % 3)];
  // Vertex numbers of the cell, made operator-wide for the edge keys once the point is had.
  Piece piece = kLoneAbove[mask] ? Piece{b, a, c, a, {}} : Piece{a, c, a, b, {}};
  PointOn(mesh, piece.outBelow, piece.outAbove, piece.out);
  const int shift = meshes[static_cast<std::size_t>(mesh)].firstVertex - 1;
  piece.inBelow += shift;
  piece.inAbove += shift;
  piece.outBelow += shift;
  piece.outAbove += shift;
  pieces.push_back(piece);
}

void VOQCldPolygonPlanarSectionOper::Impl::Cut() {
  // The cut of each candidate waits for its memory: its record is asked for kAheadRecord
  // candidates before, its vertices kAheadVertices before.
  const std::size_t n = candidates.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (i + kAheadRecord < n) {
      const auto& c = candidates[i + kAheadRecord];
      meshes[static_cast<std::size_t>(c[0])].mesh->PrefetchTriangle(c[1]);
    }
    if (i + kAheadVertices < n) {
      const auto& c = candidates[i + kAheadVertices];
      const VOQCldPolyMesh& mesh = *meshes[static_cast<std::size_t>(c[0])].mesh;
      for (int v : mesh.TriangleAt(c[1])) mesh.Vertices().Prefetch(v);
    }
    Classify(candidates[i][0], candidates[i][1]);
  }
}

inline std::size_t VOQCldPolygonPlanarSectionOper::Impl::FindSlot(std::uint64_t key) {
  const std::size_t mask = slots.size() - 1;
  std::size_t i = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> (64 - slotBits));
  while (slots[i].key != key && slots[i].key != kNoKey) i = (i + 1) & mask;
  if (slots[i].key == kNoKey) slots[i] = {key, -1, -1};
  return i;
}

inline void VOQCldPolygonPlanarSectionOper::Impl::PushPoint(const double p[3]) {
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
  next.assign(m, -1);
  prev.assign(m, -1);
  // Pieces join as their edges come in: the piece leaving by an edge is followed by the one
  // entering by it, until a second piece enters or leaves by the same edge, which parts them.
  // `mine` is the slot's side that piece s takes, `other` the other side; `fromOther` links
  // the other side's piece to s, `toOther` links s to it.
  auto join = [](int& mine, int other, int s, std::vector<int>& fromOther, std::vector<int>& toOther) {
    if (mine == -1) {
      mine = s;
      if (other >= 0) {
        fromOther[static_cast<std::size_t>(other)] = s;
        toOther[static_cast<std::size_t>(s)] = other;
      }
    } else if (mine >= 0) {
      if (other >= 0) fromOther[static_cast<std::size_t>(other)] = -1;
      toOther[static_cast<std::size_t>(mine)] = -1;
      mine = -2;
    }
  };
  auto home = [&](std::uint64_t key) {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> (64 - slotBits));
  };
  for (std::size_t s = 0; s < m; ++s) {
    if (s + kAheadVertices < m) {
      const Piece& ahead = pieces[s + kAheadVertices];
      __builtin_prefetch(&slots[home(EdgeKey(ahead.inBelow, ahead.inAbove))]);
      __builtin_prefetch(&slots[home(EdgeKey(ahead.outBelow, ahead.outAbove))]);
    }
    const Piece& p = pieces[s];
    Slot& in = slots[FindSlot(EdgeKey(p.inBelow, p.inAbove))];
    join(in.in, in.out, static_cast<int>(s), next, prev);
    Slot& out = slots[FindSlot(EdgeKey(p.outBelow, p.outAbove))];
    join(out.out, out.in, static_cast<int>(s), prev, next);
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
    // The polyline's first point, on the edge its first piece enters by: found back from the
    // operator-wide vertex indices to the mesh that holds them.
    const Piece& first = pieces[static_cast<std::size_t>(backward.empty() ? forward.front() : backward.back())];
    std::size_t mesh = 0;
    while (mesh + 1 < meshes.size() && meshes[mesh + 1].firstVertex <= first.inBelow) ++mesh;
    double p[3];
    const int shift = meshes[mesh].firstVertex - 1;
    PointOn(static_cast<int>(mesh), first.inBelow - shift, first.inAbove - shift, p);
    PushPoint(p);
    for (auto it = backward.rbegin(); it != backward.rend(); ++it) PushPoint(pieces[static_cast<std::size_t>(*it)].out);
    for (int f : forward) PushPoint(pieces[static_cast<std::size_t>(f)].out);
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
  d.candidates.clear();
  d.pieces.clear();
  d.points.clear();
  d.chainStart.assign(1, 0);
  d.cursor = 0;
  if (VOQFaultPoints::Hit("VOQCldPolygonPlanarSectionOper::Run"))
    throw VOQError("planar section: the fault point VOQCldPolygonPlanarSectionOper::Run is armed");
  const VOQMathPoint& o = plane.GetOrigin();
  if (!plane.IsValid() || !o.IsFinite()) throw VOQError("planar section: the plane is not finite");
  if (!d.read || d.Stale()) d.Read();

  const VOQMathVector& n = plane.GetNormal();
  d.origin = o;
  d.normal = n;
  d.horizontal = n.GetX() == 0.0 && n.GetY() == 0.0 && (n.GetZ() == 1.0 || n.GetZ() == -1.0);
  d.z0 = o.GetZ();
  d.sign = n.GetZ() < 0.0 ? -1.0 : 1.0;
  if (d.horizontal) {
    if (d.nbBuckets > 0 && d.z0 >= d.zLow && d.z0 <= d.zHigh) {
      const int b = d.Bucket(d.z0);
      const double q = std::clamp(d.InBucket(d.z0, b), 0.0, 65535.0);
      std::size_t mesh = 0;
      for (const Impl::Entry& e : d.buckets[static_cast<std::size_t>(b)]) {
        if (!(e.low <= q && q <= e.high)) continue;
        while (mesh + 1 < d.meshes.size() && d.meshes[mesh + 1].firstTriangle <= e.triangle) ++mesh;
        d.candidates.push_back({static_cast<int>(mesh), e.triangle - d.meshes[mesh].firstTriangle + 1});
      }
    }
  } else {
    for (std::size_t m = 0; m < d.meshes.size(); ++m)
      for (int t = 1; t <= d.meshes[m].nbTriangles; ++t)
        if (d.meshes[m].mesh->IsTriangleActiveAt(t)) d.candidates.push_back({static_cast<int>(m), t});
  }
  d.Cut();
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
