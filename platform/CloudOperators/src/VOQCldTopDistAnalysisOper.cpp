#include "VOQCldTopDistAnalysisOper.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <new>
#include <future>
#include <optional>
#include <span>
#include <stdexcept>
#include <unordered_set>
#include <utility>

#include "VOQBody.h"
#include "VOQCldBody.h"
#include "VOQCldCloud.h"
#include "VOQCldVectors.h"
#include "VOQCldDistanceAttr.h"
#include "VOQCldPolygon.h"
#include "VOQCldScan.h"
#include "VOQFaultPoints.h"
#include "VOQGeoFactoryProtected.h"
#include "VOQMeshDistanceQuery.h"
#include "VOQThreadPool.h"
#include "VOQTriangleSoup.h"
#include "VOQTrimHeap.h"
#include "VOQUninitialisedAllocator.h"

namespace {

using Vec = std::array<double, 3>;

Vec Sub(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double Dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double Norm(const Vec& a) { return std::sqrt(Dot(a, a)); }
bool Finite(const Vec& a) { return std::isfinite(a[0]) && std::isfinite(a[1]) && std::isfinite(a[2]); }

// The large buffers of an analysis are written whole by the threads that fill them.
using Buffer = std::vector<double, VOQUninitialisedAllocator<double>>;

std::mutex g_lastMutex;
VOQCldTopDistAnalysisOper::Settings g_lastSettings;

// Takes a geometry off its factory (results that nobody asked for).
void Discard(VOQGeometry* geometry) {
  if (geometry && geometry->GetFactory()) geometry->GetFactory()->Remove(geometry, 0);
}

// True when a polygon cell of the body has an active triangle: the search stops at the first.
bool HasActiveTriangle(const VOQCldBody& body) {
  VOQListPtrVOQCldCell cells;
  body.GetAllCells(cells, VOQCldPolygon::TypeCode, 0);
  for (VOQCldCell* cell : cells)
    if (static_cast<VOQCldPolygon*>(cell)->IsValid()) return true;
  return false;
}

// Triangles (and points) of a cloud cell read per run of their numbers on the pool's threads.
constexpr int kGatherRun = 16384;
// Points measured at a time (their feet and flags are the buffers of a run), and the pieces
// a run is cut into on the pool's threads.
constexpr std::size_t kMeasureRun = std::size_t(1) << 19;
constexpr std::size_t kPiece = 8192;

// v.resize(n) for a vector whose type the caller cannot choose (the kernels' and the result's
// arrays), its value-initialisation included, with the pages of the new elements first
// touched on the pool's threads (on huge pages where the system gives them, when the block is
// new): a fresh page's fault costs far more than writing it, and on one thread the faults of
// a large block take longer than the loops that fill it on all of them.
template <class V>
void Grow(V& v, std::size_t n, VOQThreadPool& pool) {
  using T = typename V::value_type;
  if (n <= v.size()) {
    v.resize(n);
    return;
  }
  if (n > v.capacity()) {
    // Geometric growth, as resize's own, for vectors grown cell by cell.
    v.reserve(std::max(n, 2 * v.capacity()));
    VOQAdviseHugePages(v.data(), v.capacity() * sizeof(T));
  }
  if (pool.Threads() > 1) {
    // The new elements' storage is allocated but holds no element yet: its pages are mapped
    // without writing to it.
    constexpr std::size_t kRange = std::size_t(1) << 18;
    unsigned char* const from = reinterpret_cast<unsigned char*>(v.data() + v.size());
    const std::size_t bytes = (n - v.size()) * sizeof(T);
    VOQThreadPool::ForRange(&pool, bytes, kRange, [from](std::size_t begin, std::size_t end) {
      VOQPopulatePages(from + begin, end - begin);
    });
  }
  v.resize(n);
}

// Appends the active triangles of a polygon cell to the soup; only the vertices they use,
// numbered in the order the triangles first use them. With several threads the triangles'
// vertex numbers, then the vertices' coordinates, are read on the pool's threads; only the
// numbering runs on the caller's.
void AppendPolygon(const VOQCldPolygon& polygon, VOQThreadPool& pool, VOQTriangleSoup& soup) {
  std::vector<int> index(static_cast<std::size_t>(polygon.GetNbPoints(0)) + 1, -1);
  const int nt = polygon.GetNbTriangles(1);
  const std::size_t runs = (static_cast<std::size_t>(nt) + kGatherRun - 1) / kGatherRun;
  if (runs < 2 || pool.Threads() < 2) {
    for (int t = 1; t <= nt; ++t) {
      if (!polygon.IsTriangleActive(t)) continue;
      int v[3];
      if (FAILED(polygon.GetTriangle(t, v))) continue;
      std::array<int, 3> tri{};
      for (int k = 0; k < 3; ++k) {
        int& slot = index[static_cast<std::size_t>(v[k])];
        if (slot < 0) {
          double xyz[3];
          polygon.GetPoint(v[k], xyz);
          slot = static_cast<int>(soup.vertices.size());
          soup.vertices.push_back({xyz[0], xyz[1], xyz[2]});
        }
        tri[static_cast<std::size_t>(k)] = slot;
      }
      soup.triangles.push_back(tri);
    }
    return;
  }
  auto each = [&polygon, nt](std::size_t run, auto&& take) {
    const int first = static_cast<int>(run) * kGatherRun + 1, last = std::min(nt, first + kGatherRun - 1);
    for (int t = first; t <= last; ++t) {
      if (!polygon.IsTriangleActive(t)) continue;
      std::array<int, 3> v{};
      if (SUCCEEDED(polygon.GetTriangle(t, v.data()))) take(v);
    }
  };
  std::vector<std::size_t> start(runs + 1, 0);
  pool.For(runs, [&](std::size_t run) {
    std::size_t count = 0;
    each(run, [&count](const std::array<int, 3>&) { ++count; });
    start[run + 1] = count;
  });
  for (std::size_t r = 0; r < runs; ++r) start[r + 1] += start[r];
  const std::size_t firstTriangle = soup.triangles.size();
  Grow(soup.triangles, firstTriangle + start[runs], pool);
  pool.For(runs, [&](std::size_t run) {
    std::array<int, 3>* out = soup.triangles.data() + firstTriangle + start[run];
    each(run, [&out](const std::array<int, 3>& v) { *out++ = v; });
  });
  // Point numbers become soup vertices in the order of first use: each number's first
  // corner is found (the lowest corner index that names it), then the first corners are
  // numbered in corner order, run by run, and every corner takes its number's slot.
  const std::size_t corners = 3 * (soup.triangles.size() - firstTriangle);
  if (corners == 0) return;
  auto corner = [&soup, firstTriangle](std::size_t c) -> int& { return soup.triangles[firstTriangle + c / 3][c % 3]; };
  std::vector<std::uint64_t> firstUse(index.size(), UINT64_MAX);
  const std::size_t cornerRuns = (corners + 3 * kGatherRun - 1) / (3 * kGatherRun);
  auto eachCorner = [corners](std::size_t run, auto&& f) {
    for (std::size_t c = run * 3 * kGatherRun; c < std::min(corners, (run + 1) * 3 * kGatherRun); ++c) f(c);
  };
  pool.For(cornerRuns, [&](std::size_t run) {
    eachCorner(run, [&](std::size_t c) {
      std::atomic_ref<std::uint64_t> first(firstUse[static_cast<std::size_t>(corner(c))]);
      std::uint64_t seen = first.load(std::memory_order_relaxed);
      while (c < seen && !first.compare_exchange_weak(seen, c, std::memory_order_relaxed)) {
      }
    });
  });
  std::vector<std::size_t> firstSlot(cornerRuns + 1, 0);
  pool.For(cornerRuns, [&](std::size_t run) {
    std::size_t count = 0;
    eachCorner(run, [&](std::size_t c) { count += firstUse[static_cast<std::size_t>(corner(c))] == c ? 1 : 0; });
    firstSlot[run + 1] = count;
  });
  for (std::size_t r = 0; r < cornerRuns; ++r) firstSlot[r + 1] += firstSlot[r];
  const std::size_t firstVertex = soup.vertices.size();
  std::vector<int> used(firstSlot[cornerRuns]);
  pool.For(cornerRuns, [&](std::size_t run) {
    std::size_t slot = firstSlot[run];
    eachCorner(run, [&](std::size_t c) {
      const int v = corner(c);
      if (firstUse[static_cast<std::size_t>(v)] != c) return;
      index[static_cast<std::size_t>(v)] = static_cast<int>(firstVertex + slot);
      used[slot++] = v;
    });
  });
  pool.For(cornerRuns, [&](std::size_t run) {
    eachCorner(run, [&](std::size_t c) { corner(c) = index[static_cast<std::size_t>(corner(c))]; });
  });
  Grow(soup.vertices, firstVertex + used.size(), pool);
  const std::size_t vertexRuns = (used.size() + kGatherRun - 1) / kGatherRun;
  pool.For(vertexRuns, [&](std::size_t run) {
    for (std::size_t k = run * kGatherRun; k < std::min(used.size(), (run + 1) * kGatherRun); ++k)
      polygon.GetPoint(used[k], soup.vertices[firstVertex + k].data());
  });
}

// Appends the vertices and triangles of a topological body, read per run on the pool's
// threads.
void AppendBody(const VOQBody& body, VOQThreadPool& pool, VOQTriangleSoup& soup) {
  const std::size_t base = soup.vertices.size(), firstTriangle = soup.triangles.size();
  const std::size_t nv = static_cast<std::size_t>(body.GetNbVertices());
  const std::size_t nt = static_cast<std::size_t>(body.GetNbTriangles());
  Grow(soup.vertices, base + nv, pool);
  pool.For((nv + kGatherRun - 1) / kGatherRun, [&](std::size_t run) {
    for (std::size_t v = run * kGatherRun; v < std::min(nv, (run + 1) * kGatherRun); ++v) {
      VOQMathPoint p;
      body.GetVertex(static_cast<int>(v) + 1, p);
      soup.vertices[base + v] = {p.GetX(), p.GetY(), p.GetZ()};
    }
  });
  Grow(soup.triangles, firstTriangle + nt, pool);
  std::atomic<bool> failed{false};
  pool.For((nt + kGatherRun - 1) / kGatherRun, [&](std::size_t run) {
    for (std::size_t t = run * kGatherRun; t < std::min(nt, (run + 1) * kGatherRun); ++t) {
      int v[3];
      if (FAILED(body.GetTriangle(static_cast<int>(t) + 1, v))) {
        failed.store(true, std::memory_order_relaxed);
        continue;
      }
      const int b = static_cast<int>(base);
      soup.triangles[firstTriangle + t] = {b + v[0] - 1, b + v[1] - 1, b + v[2] - 1};
    }
  });
  if (!failed.load()) return;
  // A triangle the body would not answer is left out, the others kept in order.
  soup.triangles.resize(firstTriangle);
  for (std::size_t t = 0; t < nt; ++t) {
    int v[3];
    const int b = static_cast<int>(base);
    if (SUCCEEDED(body.GetTriangle(static_cast<int>(t) + 1, v))) soup.triangles.push_back({b + v[0] - 1, b + v[1] - 1, b + v[2] - 1});
  }
}

// The cloud body of a topological target's triangles and the target's part of the soup.
struct Tessellation {
  VOQCldBody* body;
  VOQCldPolygon* polygon;
  std::size_t firstVertex, firstTriangle, vertices, triangles;
};

// Gives a tessellation's polygon its part of the soup (its coordinates handed over, its
// vertices renumbered from 1), then completes the polygon and its body. Runs on a thread of
// its own beside the measures, which read neither the soup nor the tessellations: it uses no
// pool.
void Fill(const Tessellation& t, const VOQTriangleSoup& soup) {
  const std::size_t nv = t.vertices, nt = t.triangles;
  VOQCldPointTable::Coordinates xyz(3 * nv);
  for (std::size_t v = 0; v < nv; ++v) std::copy_n(soup.vertices[t.firstVertex + v].data(), 3, &xyz[3 * v]);
  std::vector<int, VOQUninitialisedAllocator<int>> vertices(3 * nt);
  const int base = static_cast<int>(t.firstVertex) - 1;
  for (std::size_t i = 0; i < nt; ++i)
    for (std::size_t k = 0; k < 3; ++k) vertices[3 * i + k] = soup.triangles[t.firstTriangle + i][k] - base;
  t.polygon->AdoptPoints(std::move(xyz));
  t.polygon->AddTriangles(static_cast<int>(nt), vertices.data());
  t.polygon->Complete();
  t.body->AddCell(t.polygon);
  t.body->Complete();
}

// The number of points a source gives without the steps of its polylines.
std::size_t PointCount(VOQGeometry* geometry) {
  if (auto* body = dynamic_cast<VOQCldBody*>(geometry)) {
    VOQListPtrVOQCldCell cells;
    body->GetAllCells(cells, VOQCldCell::TypeCode, 0);
    std::size_t n = 0;
    for (VOQCldCell* cell : cells)
      if (auto* uni = dynamic_cast<VOQCldUniCell*>(cell)) n += static_cast<std::size_t>(uni->GetNbPoints(1));
    return n;
  }
  if (auto* solid = dynamic_cast<VOQBody*>(geometry)) return static_cast<std::size_t>(solid->GetNbVertices());
  return 0;
}

// Appends the active, finite points of a cell, in number order. With several threads each run
// of numbers is counted, then written at its own place, on the pool's threads; otherwise the
// points are read once.
void GatherCell(const VOQCldUniCell& cell, VOQThreadPool& pool, Buffer& xyz) {
  const int n = cell.GetNbPoints(0);
  const std::size_t runs = (static_cast<std::size_t>(n) + kGatherRun - 1) / kGatherRun;
  std::vector<std::size_t> start(runs + 1, 0);
  auto each = [&cell, n](std::size_t run, auto&& take) {
    const int first = static_cast<int>(run) * kGatherRun + 1, last = std::min(n, first + kGatherRun - 1);
    for (int i = first; i <= last; ++i) {
      if (!cell.IsPointActive(i)) continue;
      Vec p;
      cell.GetPoint(i, p.data());
      if (Finite(p)) take(p);
    }
  };
  if (runs < 2 || pool.Threads() < 2) {
    for (std::size_t run = 0; run < runs; ++run) each(run, [&xyz](const Vec& p) { xyz.insert(xyz.end(), p.begin(), p.end()); });
    return;
  }
  pool.For(runs, [&](std::size_t run) {
    std::size_t count = 0;
    each(run, [&count](const Vec&) { ++count; });
    start[run + 1] = count;
  });
  for (std::size_t r = 0; r < runs; ++r) start[r + 1] += start[r];
  const std::size_t base = xyz.size();
  xyz.resize(base + 3 * start[runs]);
  pool.For(runs, [&](std::size_t run) {
    double* out = xyz.data() + base + 3 * start[run];
    each(run, [&out](const Vec& p) {
      std::copy(p.begin(), p.end(), out);
      out += 3;
    });
  });
}

// The points of one source, in the order of the contract.
void GatherPoints(VOQGeometry* geometry, double step, VOQThreadPool& pool, Buffer& xyz) {
  auto push = [&xyz](const Vec& p) {
    if (Finite(p)) xyz.insert(xyz.end(), p.begin(), p.end());
  };
  if (auto* body = dynamic_cast<VOQCldBody*>(geometry)) {
    VOQListPtrVOQCldCell cells;
    body->GetAllCells(cells, VOQCldCell::TypeCode, 0);
    for (VOQCldCell* cell : cells) {
      auto* uni = dynamic_cast<VOQCldUniCell*>(cell);
      if (!uni) continue;
      const bool sampleSegments = step > 0.0 && cell->GetCellType() == VOQCldScan::TypeCode;
      if (!sampleSegments) {
        GatherCell(*uni, pool, xyz);
        continue;
      }
      bool hasPrevious = false;
      Vec previous{};
      const int n = uni->GetNbPoints(0);
      for (int i = 1; i <= n; ++i) {
        if (!uni->IsPointActive(i)) continue;
        Vec p;
        uni->GetPoint(i, p.data());
        if (sampleSegments && hasPrevious && Finite(p) && Finite(previous)) {
          const Vec d = Sub(p, previous);
          const double length = Norm(d);
          for (double s = step; s < length; s += step) {
            const double f = s / length;
            push({previous[0] + f * d[0], previous[1] + f * d[1], previous[2] + f * d[2]});
          }
        }
        push(p);
        previous = p;
        hasPrevious = true;
      }
    }
  } else if (auto* solid = dynamic_cast<VOQBody*>(geometry)) {
    for (int v = 1; v <= solid->GetNbVertices(); ++v) {
      VOQMathPoint p;
      solid->GetVertex(v, p);
      push({p.GetX(), p.GetY(), p.GetZ()});
    }
  }
}

// The cell whose points are measured where they are instead of gathered: the only cell with
// points of a single cloud source, all of them active, neither sampled along (a scan with a
// step), thinned nor classified, once AllFinite has found its points finite. Its points are
// read a run at a time, and the result takes them from it (sharing a raster's lattice rather
// than copying the points). Null when the source is not such a cell.
const VOQCldUniCell* InPlaceSource(const std::vector<VOQGeometry_var>& sources, double step, bool filtered) {
  auto* body = sources.size() == 1 && !filtered ? dynamic_cast<VOQCldBody*>(sources.front().get()) : nullptr;
  if (!body) return nullptr;
  VOQListPtrVOQCldCell cells;
  body->GetAllCells(cells, VOQCldCell::TypeCode, 0);
  const VOQCldUniCell* found = nullptr;
  for (VOQCldCell* cell : cells) {
    auto* uni = dynamic_cast<VOQCldUniCell*>(cell);
    if (!uni || uni->GetNbPoints(0) == 0) continue;
    if (found || (step > 0.0 && cell->GetCellType() == VOQCldScan::TypeCode)) return nullptr;
    found = uni;
  }
  return found && found->GetNbPoints(1) == found->GetNbPoints(0) ? found : nullptr;
}

// True when every point of the cell is finite (read on the caller's thread: it runs beside
// the targets' indexing).
bool AllFinite(const VOQCldUniCell& cell) {
  const int n = cell.GetNbPoints(0);
  for (int i = 1; i <= n; ++i) {
    Vec p;
    cell.GetPoint(i, p.data());
    if (!Finite(p)) return false;
  }
  return true;
}

// Keeps the first point of each cube of side `sampling`.
Buffer Thin(const Buffer& xyz, double sampling) {
  struct Key {
    std::int64_t i, j, k;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& c) const {
      std::uint64_t h = static_cast<std::uint64_t>(c.i) * 0x9E3779B97F4A7C15ull;
      h ^= static_cast<std::uint64_t>(c.j) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
      h ^= static_cast<std::uint64_t>(c.k) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
      return static_cast<std::size_t>(h);
    }
  };
  std::unordered_set<Key, KeyHash> seen;
  seen.reserve(xyz.size() / 3);
  Buffer kept;
  kept.reserve(xyz.size());
  // Cube numbers beyond +-2^62 are clamped; such points are no measurement of a model anyway.
  auto cube = [sampling](double v) {
    const double c = std::floor(v / sampling);
    return static_cast<std::int64_t>(std::clamp(c, -4.6e18, 4.6e18));
  };
  for (std::size_t p = 0; p + 2 < xyz.size(); p += 3) {
    if (seen.insert({cube(xyz[p]), cube(xyz[p + 1]), cube(xyz[p + 2])}).second)
      kept.insert(kept.end(), xyz.begin() + static_cast<std::ptrdiff_t>(p), xyz.begin() + static_cast<std::ptrdiff_t>(p + 3));
  }
  return kept;
}

}  // namespace

VOQCldTopDistAnalysisOper::VOQCldClassifier::~VOQCldClassifier() = default;

struct VOQCldTopDistAnalysisOper::Impl {
  std::vector<VOQGeometry_var> sources, targets;
  bool sourcesSet = false, targetsSet = false;
  VOQCldDistAnalysisRes record;
  VOQCldBody* result = nullptr;  // in its factory; ours until GetResult answers it
  bool resultTaken = false;
  std::vector<VOQCldBody*> tessel;  // likewise until GetTessel answers them
  bool tesselTaken = false;

  void DropResults() {
    if (!resultTaken) Discard(result);
    if (!tesselTaken)
      for (VOQCldBody* body : tessel) Discard(body);
    result = nullptr;
    resultTaken = false;
    tessel.clear();
    tesselTaken = false;
    record.Init();
  }
};

VOQCldTopDistAnalysisOper::VOQCldTopDistAnalysisOper() : impl_(std::make_unique<Impl>()) {}

VOQCldTopDistAnalysisOper::~VOQCldTopDistAnalysisOper() {
  impl_->DropResults();
  std::lock_guard<std::mutex> lock(g_lastMutex);
  g_lastSettings = settings_;
}

VOQCldTopDistAnalysisOper::Settings VOQCldTopDistAnalysisOper::GetLastSettings() {
  std::lock_guard<std::mutex> lock(g_lastMutex);
  return g_lastSettings;
}

void VOQCldTopDistAnalysisOper::SetClassifier(VOQCldClassifier* classifier) {
  classifier_ = classifier;
  settings_.hasClassifier = classifier != nullptr;
}
void VOQCldTopDistAnalysisOper::SetAccuracy(double accuracy) { settings_.accuracy = accuracy; }
void VOQCldTopDistAnalysisOper::SetSampling(double sampling) { settings_.sampling = sampling; }
void VOQCldTopDistAnalysisOper::SetThreshold(double threshold) { settings_.threshold = threshold; }
void VOQCldTopDistAnalysisOper::SetOnlyOrtho(int onlyOrtho) { settings_.onlyOrtho = onlyOrtho; }
void VOQCldTopDistAnalysisOper::SetAbsolute(int absolute) { settings_.absolute = absolute; }
void VOQCldTopDistAnalysisOper::SetStep(double step) { settings_.step = step; }
void VOQCldTopDistAnalysisOper::SetType(int type) { settings_.type = type; }
void VOQCldTopDistAnalysisOper::SetNormal(int normal) { settings_.normal = normal; }
void VOQCldTopDistAnalysisOper::SetThreads(std::size_t threads) { settings_.threads = threads; }
void VOQCldTopDistAnalysisOper::SetDirection(double x, double y, double z) {
  settings_.direction = {x, y, z};
  settings_.directionSet = true;
}

HRESULT VOQCldTopDistAnalysisOper::SetListSources(const VOQListPtrVOQGeometry& sources) {
  if (VOQFaultPoints::Hit("VOQCldTopDistAnalysisOper::SetListSources")) return E_FAIL;
  if (sources.Size() == 0) return E_INVALIDARG;
  std::vector<VOQGeometry_var> kept;
  for (VOQGeometry* g : sources) {
    if (!dynamic_cast<VOQCldBody*>(g) && !dynamic_cast<VOQBody*>(g)) return E_INVALIDARG;
    kept.emplace_back(g);
  }
  impl_->sources = std::move(kept);
  impl_->sourcesSet = true;
  settings_.nbSources = sources.Size();
  return S_OK;
}

HRESULT VOQCldTopDistAnalysisOper::SetListTargets(const VOQListPtrVOQGeometry& targets) {
  if (VOQFaultPoints::Hit("VOQCldTopDistAnalysisOper::SetListTargets")) return E_FAIL;
  if (targets.Size() == 0) return E_INVALIDARG;
  std::vector<VOQGeometry_var> kept;
  for (VOQGeometry* g : targets) {
    if (auto* cloud = dynamic_cast<VOQCldBody*>(g)) {
      if (!HasActiveTriangle(*cloud)) return E_INVALIDARG;
    } else if (auto* body = dynamic_cast<VOQBody*>(g)) {
      if (body->GetNbTriangles() == 0) return E_INVALIDARG;
    } else {
      return E_INVALIDARG;
    }
    kept.emplace_back(g);
  }
  impl_->targets = std::move(kept);
  impl_->targetsSet = true;
  settings_.nbTargets = targets.Size();
  return S_OK;
}

HRESULT VOQCldTopDistAnalysisOper::Compute() {
  ++settings_.nbComputes;
  Impl& m = *impl_;
  m.DropResults();
  if (!m.sourcesSet || !m.targetsSet) return E_UNEXPECTED;
  const Settings& s = settings_;
  const bool alongNormal = s.normal != 0;
  const Vec direction = s.direction;
  const double directionLength = Norm(direction);
  if (!std::isfinite(s.accuracy) || s.accuracy < 0 || !std::isfinite(s.sampling) || !std::isfinite(s.threshold) ||
      !std::isfinite(s.step) || (s.type != 1 && s.type != 2))
    return E_INVALIDARG;
  if (!alongNormal && (!Finite(direction) || !(directionLength > 0) || !std::isfinite(directionLength)))
    return E_INVALIDARG;
  if (VOQFaultPoints::Hit("VOQCldTopDistAnalysisOper::Compute")) return E_FAIL;

  VOQGeoFactoryProtected* factory =
      VOQGeoFactoryProtected::GetFactoryProtectedInterface(m.sources.front()->GetFactory());
  if (!factory) return E_FAIL;

  try {
    // The targets as one mesh; topological targets are tessellated into cloud bodies too,
    // made now and filled from the mesh while the points are measured.
    VOQThreadPool pool(s.threads);
    // Whether the points of a single source cell are all finite (so that they can be read in
    // place) is found beside the reading and indexing of the targets (pool.Beside): a pass
    // over every point that would otherwise come between the index and the measures.
    const VOQCldUniCell* inPlace = InPlaceSource(m.sources, s.step, s.sampling > 0 || classifier_);
    std::future<bool> finiteCheck;
    if (inPlace) finiteCheck = pool.Beside([inPlace] { return AllFinite(*inPlace); });
    VOQTriangleSoup soup;
    std::vector<Tessellation> tessellations;
    for (const VOQGeometry_var& target : m.targets) {
      if (auto* cloud = dynamic_cast<VOQCldBody*>(target.get())) {
        VOQListPtrVOQCldCell cells;
        cloud->GetAllCells(cells, VOQCldPolygon::TypeCode, 0);
        for (VOQCldCell* cell : cells) AppendPolygon(*static_cast<VOQCldPolygon*>(cell), pool, soup);
      } else if (auto* body = dynamic_cast<VOQBody*>(target.get())) {
        const std::size_t firstVertex = soup.vertices.size(), firstTriangle = soup.triangles.size();
        AppendBody(*body, pool, soup);
        VOQGeoFactoryProtected* own = VOQGeoFactoryProtected::GetFactoryProtectedInterface(body->GetFactory());
        VOQCldBody* tessel = own ? own->CreateCldBody(body) : nullptr;
        VOQCldPolygon* polygon = tessel ? own->CreateCldPolygon(tessel) : nullptr;
        if (!polygon) {
          Discard(tessel);
          m.DropResults();
          return E_FAIL;
        }
        m.tessel.push_back(tessel);
        tessellations.push_back({tessel, polygon, firstVertex, firstTriangle, soup.vertices.size() - firstVertex,
                                 soup.triangles.size() - firstTriangle});
      }
    }
    // The index checks the mesh (indices in range, finite coordinates) and throws
    // std::invalid_argument for a faulty one.
    if (soup.triangles.empty()) {
      m.DropResults();
      return E_FAIL;
    }
    // The index is the largest holder of the measures (about 340 bytes a triangle): it goes
    // once they are taken, before the result is built.
    std::optional<VOQMeshDistanceQuery> query(std::in_place, soup, &pool);
    // The index's build buffers, freed into the allocator's lists of the threads that built
    // it, would stay resident beside the measures' arrays, which are large enough to be
    // mapped afresh: their pages go back to the system first.
    VOQTrimHeap();

    // The candidate points: gathered, thinned, classified; or the points of one cell, read
    // where they are.
    if (inPlace && !finiteCheck.get()) inPlace = nullptr;
    Buffer points;
    if (!inPlace) {
      std::size_t expected = 0;
      for (const VOQGeometry_var& source : m.sources) expected += PointCount(source.get());
      points.reserve(3 * expected);
      for (const VOQGeometry_var& source : m.sources) GatherPoints(source.get(), s.step, pool, points);
      if (points.empty()) {
        m.DropResults();
        return E_FAIL;
      }
      if (s.sampling > 0) points = Thin(points, s.sampling);
      if (classifier_) {
        std::size_t kept = 0;
        for (std::size_t p = 0; p + 2 < points.size(); p += 3) {
          if (!classifier_->Accept(&points[p])) continue;
          std::copy_n(points.begin() + static_cast<std::ptrdiff_t>(p), 3, points.begin() + static_cast<std::ptrdiff_t>(kept));
          kept += 3;
        }
        points.resize(kept);
      }
    }
    const std::size_t n = inPlace ? static_cast<std::size_t>(inPlace->GetNbPoints(0)) : points.size() / 3;
    m.record.SetNbCandidates(static_cast<int>(n));

    // The tessellations are filled on a thread of their own while the points are measured
    // (a serial copy of each target into its polygon, a few tenths of a second for millions
    // of triangles, which would otherwise follow the measures); it is joined before the
    // result is made, whose points then draw their identifiers after the tessellations' as
    // before, and a failure in it is rethrown there. On one thread they are filled then
    // (pool.Beside). The future's destructor waits for the thread should anything below throw
    // first.
    std::future<void> filling = pool.Beside([&tessellations, &soup] {
      for (const Tessellation& t : tessellations) Fill(t, soup);
    });

    // The measures, a run of points at a time: the feet of a run are all the buffers beside
    // the points and their distances, asked for only with the deviation vectors; an
    // unmeasured point answers NaN. OnlyOrtho is the index's own test within the accuracy
    // (VOQMeshDistanceQuery::Options::orthogonalTolerance), taken while each point is
    // answered, where the triangles it reads are in cache; a point it rejects answers NaN
    // too. Each run's measured points are then moved, in order, behind those
    // of the runs before, with their distances (absolute when asked) and, for the deviation
    // vectors, each point's vector as floats and its state; the points' array and the
    // distances' become the result cloud's own. Points read in place are read into a run's
    // buffer; the numbers of the kept ones are noted from the first one dropped on, and the
    // result takes those points from the cell.
    const bool keepFeet = s.type == 2;
    const std::size_t runLength = std::min(n, kMeasureRun);
    std::vector<double> distances;
    Grow(distances, n, pool);
    Buffer foot(keepFeet ? 3 * runLength : 0);
    std::vector<float> offsets;
    std::vector<unsigned char> states;
    if (keepFeet) offsets.reserve(3 * n);
    Buffer runPoints(inPlace ? 3 * runLength : 0);
    VOQCldPointTable::Numbers numbers;
    Buffer movedPoints;
    Buffer movedDistances;
    std::vector<std::size_t> start;
    VOQMeshDistanceQuery::Options options;
    options.threshold = s.threshold < 0 ? -1.0 : s.threshold;
    if (alongNormal && s.onlyOrtho) options.orthogonalTolerance = s.accuracy;
    std::vector<double> unit;
    if (!alongNormal)
      unit = {direction[0] / directionLength, direction[1] / directionLength, direction[2] / directionLength};
    std::size_t kept = 0;
    for (std::size_t begin = 0; begin < n; begin += kMeasureRun) {
      const std::size_t count = std::min(kMeasureRun, n - begin);
      const std::size_t pieces = (count + kPiece - 1) / kPiece;
      if (inPlace)
        pool.For(pieces, [&](std::size_t piece) {
          for (std::size_t k = piece * kPiece; k < std::min(count, (piece + 1) * kPiece); ++k)
            inPlace->GetPoint(static_cast<int>(begin + k) + 1, &runPoints[3 * k]);
        });
      // The run's points, x, y, z from point `begin` on.
      const double* source = inPlace ? runPoints.data() : points.data() + 3 * begin;
      const std::span<const double> in(source, 3 * count);
      VOQMeshDistanceQuery::BatchOutput out;
      out.signedDistance = std::span<double>(distances.data() + begin, count);
      if (keepFeet) out.point = std::span<double>(foot.data(), 3 * count);
      if (alongNormal) query->NearestBatch(in, options, out, &pool);
      else query->AlongLineBatch(in, unit, options, out, &pool);
      auto measured = [&](std::size_t k) { return !std::isnan(distances[begin + k]); };
      start.assign(pieces + 1, 0);
      pool.For(pieces, [&](std::size_t piece) {
        std::size_t c = 0;
        for (std::size_t k = piece * kPiece; k < std::min(count, (piece + 1) * kPiece); ++k) c += measured(k) ? 1 : 0;
        start[piece + 1] = c;
      });
      for (std::size_t p = 0; p < pieces; ++p) start[p + 1] += start[p];
      const std::size_t runKept = start[pieces];
      // Points and distances move only when a point before them was dropped; they go
      // through a copy, as a piece's new place may overlap the one before it.
      const bool move = kept != begin || runKept != count;
      if (move) {
        if (inPlace && numbers.empty()) {
          // The first point dropped: those kept before it are the cell's first ones.
          numbers.resize(n);
          pool.For((kept + kPiece - 1) / kPiece, [&](std::size_t piece) {
            for (std::size_t k = piece * kPiece; k < std::min(kept, (piece + 1) * kPiece); ++k)
              numbers[k] = static_cast<int>(k) + 1;
          });
        }
        if (!inPlace) movedPoints.resize(3 * runKept);
        movedDistances.resize(runKept);
      }
      if (keepFeet) Grow(offsets, 3 * (kept + runKept), pool);
      pool.For(pieces, [&](std::size_t piece) {
        std::size_t to = start[piece];
        for (std::size_t k = piece * kPiece; k < std::min(count, (piece + 1) * kPiece); ++k) {
          if (!measured(k)) continue;
          const std::size_t i = begin + k;
          const double d = distances[i];
          if (keepFeet)
            for (std::size_t c = 0; c < 3; ++c)
              offsets[3 * (kept + to) + c] = static_cast<float>(foot[3 * k + c] - source[3 * k + c]);
          if (move) {
            if (inPlace)
              numbers[kept + to] = static_cast<int>(i) + 1;
            else
              std::copy_n(&points[3 * i], 3, &movedPoints[3 * to]);
            movedDistances[to] = d;
          }
          ++to;
        }
      });
      if (move)
        pool.For(pieces, [&](std::size_t piece) {
          const std::size_t first = start[piece], last = start[piece + 1];
          if (!inPlace)
            std::copy(movedPoints.begin() + static_cast<std::ptrdiff_t>(3 * first),
                      movedPoints.begin() + static_cast<std::ptrdiff_t>(3 * last),
                      points.begin() + static_cast<std::ptrdiff_t>(3 * (kept + first)));
          std::copy(movedDistances.begin() + static_cast<std::ptrdiff_t>(first),
                    movedDistances.begin() + static_cast<std::ptrdiff_t>(last),
                    distances.begin() + static_cast<std::ptrdiff_t>(kept + first));
        });
      kept += runKept;
    }
    // The index, the mesh (once in the tessellations, whose thread ends here) and the runs'
    // buffers have served.
    query.reset();
    filling.get();
    soup = VOQTriangleSoup();
    Buffer().swap(foot);
    Buffer().swap(runPoints);
    Buffer().swap(movedPoints);
    Buffer().swap(movedDistances);
    // The distances' sign and absolute value, on the kept points only, and the deviation
    // vectors' states from their sign: the line's parameter runs from the point to its hit,
    // the distance from the hit.
    const std::size_t keptPieces = (kept + kPiece - 1) / kPiece;
    if (keepFeet) Grow(states, kept, pool);
    if (keepFeet || !alongNormal || s.absolute)
      pool.For(keptPieces, [&](std::size_t piece) {
        for (std::size_t i = piece * kPiece; i < std::min(kept, (piece + 1) * kPiece); ++i) {
          const double d = alongNormal ? distances[i] : -distances[i];
          if (keepFeet) states[i] = d >= 0 ? 1 : 0;
          distances[i] = s.absolute ? std::fabs(d) : d;
        }
      });
    if (kept < n) {
      // The dropped points' room, written once, would stay resident: the kept ones move to
      // arrays of their own size (the numbers of points read in place have their room
      // written only up to the last one kept).
      if (inPlace) {
        numbers.resize(kept);
      } else {
        Buffer exact(3 * kept);
        pool.For(keptPieces, [&](std::size_t piece) {
          const std::size_t first = piece * kPiece, last = std::min(kept, (piece + 1) * kPiece);
          std::copy(points.begin() + static_cast<std::ptrdiff_t>(3 * first),
                    points.begin() + static_cast<std::ptrdiff_t>(3 * last),
                    exact.begin() + static_cast<std::ptrdiff_t>(3 * first));
        });
        points = std::move(exact);
      }
      std::vector<double> exactDistances;
      Grow(exactDistances, kept, pool);
      pool.For(keptPieces, [&](std::size_t piece) {
        const std::size_t first = piece * kPiece, last = std::min(kept, (piece + 1) * kPiece);
        std::copy(distances.begin() + static_cast<std::ptrdiff_t>(first),
                  distances.begin() + static_cast<std::ptrdiff_t>(last),
                  exactDistances.begin() + static_cast<std::ptrdiff_t>(first));
      });
      distances = std::move(exactDistances);
    }
    if (kept == 0) {
      m.record.SetFromDistances(distances.data(), 0);
      return S_OK;
    }

    // The statistics, summed in point order, are taken on a thread of their own while the
    // result is made and its boxes are computed on the pool; the distances go to the result
    // once they are taken. On one thread they are taken then (pool.Beside). The record is left alone
    // until then (a failure below drops it only after).
    std::future<void> statistics =
        pool.Beside([&m, &distances, kept] { m.record.SetFromDistances(distances.data(), static_cast<int>(kept)); });
    const auto summarised = [&statistics] {
      if (statistics.valid()) statistics.get();
    };

    // The result body: the measured points with their distances, and the deviation vectors
    // on the same points.
    VOQCldBody* body = factory->CreateCldBody(m.sources.front().get());
    m.result = body;  // dropped with the rest should anything below fail
    VOQCldCloud* cloud = body ? factory->CreateCldCloud(body) : nullptr;
    VOQCldVectors* vectors = cloud && s.type == 2 ? factory->CreateCldVectors(body) : nullptr;
    auto* attribute = cloud ? dynamic_cast<VOQCldDistanceAttr*>(VOQZEKAttribute::CreateAttribute(&VOQCldDistanceAttr::_UAID)) : nullptr;
    const auto fail = [&] {
      if (attribute) attribute->Release();
      summarised();
      m.DropResults();
      return E_FAIL;
    };
    if (!cloud || (s.type == 2 && !vectors) || !attribute) return fail();
    if ((inPlace ? cloud->SharePoints(*inPlace, std::move(numbers)) : cloud->AdoptPoints(std::move(points))) == 0)
      return fail();
    cloud->Complete(&pool);
    body->AddCell(cloud);
    if (vectors) {
      if (vectors->SetVectorsOnPoints(*cloud, std::move(offsets), std::move(states)) == 0) return fail();
      vectors->Complete(&pool);
      body->AddCell(vectors);
    }
    summarised();
    attribute->Assign(std::move(distances));
    if (!cloud->PutAttribute(attribute)) attribute->Release();
    body->Complete();
    return S_OK;

  } catch (const std::bad_alloc&) {
    m.DropResults();
    return E_FAIL;
  } catch (const std::invalid_argument&) {
    m.DropResults();
    return E_FAIL;
  }
}

VOQCldBody* VOQCldTopDistAnalysisOper::GetResult(VOQCldDistAnalysisRes& record) {
  record = impl_->record;
  impl_->resultTaken = true;
  return impl_->result;
}

void VOQCldTopDistAnalysisOper::GetTessel(VOQListPtrVOQGeometry& tessel) {
  for (VOQCldBody* body : impl_->tessel) tessel.Append(body);
  impl_->tesselTaken = true;
}
