#include "VOQGreedyTinBuilder.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>

#include "VOQThreadPool.h"
#include "VOQTinFootprint.h"
#include "VOQTinLatticeStore.h"
#include "VOQTinPager.h"
#include "VOQTinQueue.h"
#include "VOQTinScatteredStore.h"
#include "VOQTinTriangulation.h"
#include "VOQTinTuning.h"
#include "VOQUninitialisedAllocator.h"

namespace {
using T = VOQTinTuning;
constexpr std::int32_t kNone = VOQTinTriangulation::kNone;
// Insertions between two reports of the arrays' use to the pager (some tens of kilobytes).
constexpr std::size_t kPublishEvery = 64;

std::invalid_argument SampleError(std::size_t i, const char* what) {
  return std::invalid_argument("VOQGreedyTinBuilder: sample " + std::to_string(i) + ": " + what);
}

// The triangulation's flips fetch the queue positions that the evaluation of the star updates.
void FetchQueuePositions(const void* queue, std::int32_t ta, std::int32_t tb) {
  static_cast<const VOQTinQueue*>(queue)->PrefetchPosition(ta);
  static_cast<const VOQTinQueue*>(queue)->PrefetchPosition(tb);
}

// Room for n elements in v, its pages mapped by the pool's threads: the resize that follows
// then writes memory already mapped instead of taking every fault on the caller's thread.
template <class Vector>
void ReserveMapped(VOQThreadPool& pool, Vector& v, std::size_t n) {
  v.reserve(n);
  const std::size_t bytes = v.capacity() * sizeof(typename Vector::value_type);
  constexpr std::size_t kPiece = std::size_t{4} << 20;
  auto* const base = reinterpret_cast<char*>(v.data());
  T::ForChunks(pool, (bytes + kPiece - 1) / kPiece, [&](std::size_t c) {
    VOQPopulatePages(base + c * kPiece, std::min(kPiece, bytes - c * kPiece));
  });
}
}  // namespace

// The state of one run: the triangulation, the queue, the store of the samples (lattice or
// scattered) and the progress. Hidden from the library's exports, as its parts are.
struct __attribute__((visibility("hidden"))) VOQGreedyTinBuilder::Work {
  const Options& options;
  Samples input;
  VOQThreadPool pool;
  VOQTinTriangulation tin;
  VOQTinQueue queue;
  std::unique_ptr<VOQTinSampleStore> store;
  bool lattice = false;
  bool footprint = false;       // the triangulation marks the triangles outside the footprint
  bool outlineCrossed = false;  // the outline's edges cross: the convex hull is kept

  // Progress.
  std::size_t work = 0;
  double reported = 0.0;
  std::size_t insertions = 0;
  std::size_t aboveInitial = 0;
  std::size_t budgetInsertions = 0;

  explicit Work(const Options& o) : options(o), pool(Threads(o.threads), VOQThreadPool::Wait::Sleep) {
    tin.SetFlipWatcher(&FetchQueuePositions, &queue);
  }

  // Polls the callback; true when it asks to stop.
  bool Poll(double fraction) {
    work = 0;
    if (!options.progress) return false;
    reported = std::max(reported, std::clamp(fraction, 0.0, 1.0));
    return options.progress(reported);
  }

  double GreedyFraction() const {
    double f = 0.0;
    if (aboveInitial > 0) f = 1.0 - static_cast<double>(store->Above()) / static_cast<double>(aboveInitial);
    if (budgetInsertions > 0) f = std::max(f, static_cast<double>(insertions) / static_cast<double>(budgetInsertions));
    return 0.1 + 0.9 * f;
  }

  // Checks the samples and keeps them in the store that fits them.
  void Load(const Samples& in);
  // Fewer than three distinct samples, or all collinear, are refused; answers the hull corners.
  std::vector<std::int32_t> Hull();
  // The hull corners, then the imposed samples in input order, as vertices.
  void Start(const std::vector<std::int32_t>& corners);
  // With an outline whose footprint is not the convex hull: the hull corners, the imposed
  // samples and the outline's samples as vertices of the constrained triangulation of the
  // outline, its triangles outside the footprint marked. False when the footprint is the
  // hull, or the outline's edges cross (nothing done).
  bool StartOnFootprint(const std::vector<std::int32_t>& corners);
  template <class Turn>
  void MergeStraightRuns(std::vector<VOQTinFootprint::Edge>& edges, const Turn& turn) const;
  // Inserts sample s, which lies in triangle t or on its boundary (sides o), as a vertex;
  // answers the vertex.
  std::int32_t Insert(std::int32_t s, std::int32_t t, const int o[3]) {
    const std::int32_t p = store->AddVertex(s);
    tin.Insert({p, s}, t, o);
    store->Gather();
    return p;
  }
  // Greedy insertion until every sample is within tolerance or the budget is spent; the store's
  // final class, so that its calls are direct.
  template <class Store>
  Status Insertions(Store& samples, std::size_t maxVertices);
  Status Refine(std::size_t maxVertices);
  void Output(Result& r);
  void OutputFootprint(Result& r) const;
};

void VOQGreedyTinBuilder::Work::Load(const Samples& in) {
  const std::size_t n = in.x.size();
  if (in.y.size() != n || in.h.size() != n)
    throw std::invalid_argument("VOQGreedyTinBuilder: x, y and h have different lengths");
  if (in.tolerance.size() != n && in.tolerance.size() != 1)
    throw std::invalid_argument("VOQGreedyTinBuilder: tolerance must have one value per sample, or one value");
  if (!in.imposed.empty() && in.imposed.size() != n)
    throw std::invalid_argument("VOQGreedyTinBuilder: imposed must be empty or have one flag per sample");
  if (n > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    throw std::length_error("VOQGreedyTinBuilder: more than 2^31 - 1 samples");

  const bool oneTol = in.tolerance.size() == 1;
  const std::size_t chunks = T::Chunks(n);
  // Checks and bounding box, per chunk; the first faulty sample is reported.
  struct Check {
    std::size_t bad = std::numeric_limits<std::size_t>::max();
    const char* why = nullptr;
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
  };
  std::vector<Check> checks(chunks);
  T::ForChunks(pool, chunks, [&](std::size_t c) {
    // Figures are kept locally and written once: chunks of neighbouring threads share cache lines.
    Check k;
    for (std::size_t i = c * T::kChunk, hi = std::min(n, i + T::kChunk); i < hi; ++i) {
      const double tol = in.tolerance[oneTol ? 0 : i];
      const char* why = nullptr;
      if (!std::isfinite(in.x[i]) || !std::isfinite(in.y[i])) why = "coordinate is not finite";
      else if (!std::isfinite(in.h[i])) why = "height is not finite";
      else if (!(tol > 0.0) || !std::isfinite(tol)) why = "tolerance must be finite and > 0";
      if (why) {
        k.bad = i;
        k.why = why;
        break;
      }
      k.x0 = std::min(k.x0, in.x[i]);
      k.x1 = std::max(k.x1, in.x[i]);
      k.y0 = std::min(k.y0, in.y[i]);
      k.y1 = std::max(k.y1, in.y[i]);
    }
    checks[c] = k;
  });
  Check box;
  for (const Check& k : checks) {
    if (k.why) throw SampleError(k.bad, k.why);
    box.x0 = std::min(box.x0, k.x0);
    box.x1 = std::max(box.x1, k.x1);
    box.y0 = std::min(box.y0, k.y0);
    box.y1 = std::max(box.y1, k.y1);
  }
  input = in;
  auto grid = std::make_unique<VOQTinLatticeStore>(tin, queue, pool, options.spinningHelpers);
  if (grid->Load(in.x, in.y, in.h, in.tolerance, in.imposed, box.x0, box.x1, box.y0, box.y1)) {
    lattice = true;
    store = std::move(grid);
    return;
  }
  grid.reset();
  store = std::make_unique<VOQTinScatteredStore>(tin, queue, pool, in.x, in.y, in.h, in.tolerance, in.imposed, box.x0,
                                                 box.x1, box.y0, box.y1);
}

std::vector<std::int32_t> VOQGreedyTinBuilder::Work::Hull() {
  const std::size_t distinct = store->Distinct();
  if (distinct < 3)
    throw std::invalid_argument("VOQGreedyTinBuilder: fewer than three distinct samples (" + std::to_string(distinct) +
                                ")");
  std::vector<std::int32_t> corners = store->Hull();
  if (corners.size() < 3) throw std::invalid_argument("VOQGreedyTinBuilder: all samples are collinear");
  // Room for a triangulation of up to v vertices (2v triangles).
  const std::size_t v = std::min(std::min(options.maxVertices, distinct), store->Count()) + 16;
  tin.Reserve(v);
  store->ReserveTriangles(2 * v);
  queue.Reserve(2 * v);
  return corners;
}

void VOQGreedyTinBuilder::Work::Start(const std::vector<std::int32_t>& corners) {
  if (!input.outline.empty() && StartOnFootprint(corners)) return;
  std::vector<std::int32_t> v;
  for (const std::int32_t s : corners) v.push_back(store->AddVertex(s));
  tin.TriangulateHull(v);
  store->Gather();
  // The imposed samples not yet vertices, found per chunk on the pool (a pass over every
  // sample), in sample order.
  const std::size_t count = store->Count(), chunks = T::Chunks(count);
  std::vector<std::vector<std::int32_t>> found(chunks);
  T::ForChunks(pool, chunks, [&](std::size_t c) {
    for (std::size_t s = c * T::kChunk, hi = std::min(count, s + T::kChunk); s < hi; ++s)
      if ((store->State(static_cast<std::int32_t>(s)) & (VOQTinSampleStore::kImposed | VOQTinSampleStore::kVertex |
                                                         VOQTinSampleStore::kDuplicate)) == VOQTinSampleStore::kImposed)
        found[c].push_back(static_cast<std::int32_t>(s));
  });
  std::vector<std::int32_t> imposed;
  for (const std::vector<std::int32_t>& f : found) imposed.insert(imposed.end(), f.begin(), f.end());
  std::sort(imposed.begin(), imposed.end(),
            [&](std::int32_t a, std::int32_t b) { return store->Input(a) < store->Input(b); });
  for (const std::int32_t s : imposed) {
    const double u = store->U(s), v = store->V(s);
    const std::int32_t t = tin.Locate(u, v, tin.LastWritten());
    int o[3];
    tin.Sides(t, u, v, o);
    Insert(s, t, o);
  }
}

bool VOQGreedyTinBuilder::Work::StartOnFootprint(const std::vector<std::int32_t>& corners) {
  // The edges between the samples kept, netted per pair of samples (opposite edges cancel),
  // in the order they first come.
  const std::size_t n = input.x.size();
  std::unordered_map<std::uint64_t, std::size_t> pairOf;
  std::vector<VOQTinFootprint::Edge> edges;
  for (const auto& e : input.outline) {
    if (e[0] >= n || e[1] >= n)
      throw std::invalid_argument("VOQGreedyTinBuilder: an edge of the outline refers to no sample");
    std::int32_t a = store->OfInput(e[0], input.x, input.y), b = store->OfInput(e[1], input.x, input.y);
    if (a == b) continue;
    const int sign = a < b ? 1 : -1;
    if (sign < 0) std::swap(a, b);
    const std::uint64_t key = static_cast<std::uint64_t>(a) << 32 | static_cast<std::uint32_t>(b);
    const auto [it, added] = pairOf.emplace(key, edges.size());
    if (added) edges.push_back({a, b, 0});
    edges[it->second].count += sign;
  }
  std::erase_if(edges, [](const VOQTinFootprint::Edge& e) { return e.count == 0; });
  for (VOQTinFootprint::Edge& e : edges)
    if (e.count < 0) {
      std::swap(e.a, e.b);
      e.count = -e.count;
    }
  const auto turn = [&](std::int32_t a, std::int32_t b, std::int32_t c) {
    return tin.Turn(store->U(a), store->V(a), store->U(b), store->V(b), store->U(c), store->V(c));
  };
  MergeStraightRuns(edges, turn);
  // The footprint is the hull when every edge runs counter-clockwise along the hull's
  // boundary: no hull corner lies on its right.
  const bool onHull = std::all_of(edges.begin(), edges.end(), [&](const VOQTinFootprint::Edge& e) {
    return std::none_of(corners.begin(), corners.end(), [&](std::int32_t c) { return turn(e.a, e.b, c) < 0; });
  });
  if (onHull) return false;

  // The vertices: hull corners, imposed samples in input order, the outline's samples.
  std::vector<std::int32_t> samples, pointOf(store->Count(), -1);
  const auto add = [&](std::int32_t s) {
    if (pointOf[static_cast<std::size_t>(s)] >= 0) return;
    pointOf[static_cast<std::size_t>(s)] = static_cast<std::int32_t>(samples.size());
    samples.push_back(s);
  };
  for (const std::int32_t s : corners) add(s);
  std::vector<std::int32_t> imposed;
  for (std::size_t s = 0; s < store->Count(); ++s)
    if ((store->State(static_cast<std::int32_t>(s)) & (VOQTinSampleStore::kImposed | VOQTinSampleStore::kDuplicate)) ==
        VOQTinSampleStore::kImposed)
      imposed.push_back(static_cast<std::int32_t>(s));
  std::sort(imposed.begin(), imposed.end(),
            [&](std::int32_t a, std::int32_t b) { return store->Input(a) < store->Input(b); });
  for (const std::int32_t s : imposed) add(s);
  for (VOQTinFootprint::Edge& e : edges) {
    add(e.a);
    add(e.b);
    e.a = pointOf[static_cast<std::size_t>(e.a)];
    e.b = pointOf[static_cast<std::size_t>(e.b)];
  }
  std::vector<VOQTinFootprint::Point> points;
  points.reserve(samples.size());
  for (const std::int32_t s : samples) points.push_back({store->U(s), store->V(s)});
  VOQTinFootprint::Start start;
  if (!VOQTinFootprint::Triangulate(points, edges, start)) {
    outlineCrossed = true;
    return false;
  }
  // Point k is vertex k.
  for (const std::int32_t s : samples) store->AddVertex(s);
  tin.Load(start.triangles, start.outside, start.fixed);
  store->Gather();
  footprint = true;
  return true;
}

// A sample where the outline goes straight on (one edge in, one edge out, of the same count,
// not imposed) is no corner: its two edges become one, which passes through it. The outline
// does not move; the sample stays a sample, on the fixed edge, and splits it if inserted.
template <class Turn>
void VOQGreedyTinBuilder::Work::MergeStraightRuns(std::vector<VOQTinFootprint::Edge>& edges, const Turn& turn) const {
  constexpr std::int32_t kMany = -2;
  std::unordered_map<std::int32_t, std::array<std::int32_t, 2>> at;  // edge in, edge out
  at.reserve(2 * edges.size());
  const auto note = [&](std::int32_t s, int side, std::int32_t e) {
    auto [it, added] = at.emplace(s, std::array<std::int32_t, 2>{kNone, kNone});
    std::int32_t& slot = it->second[static_cast<std::size_t>(side)];
    slot = slot == kNone ? e : kMany;
  };
  for (std::size_t e = 0; e < edges.size(); ++e) {
    note(edges[e].a, 1, static_cast<std::int32_t>(e));
    note(edges[e].b, 0, static_cast<std::int32_t>(e));
  }
  const auto straight = [&](std::int32_t s) {
    const auto it = at.find(s);
    if (it == at.end()) return false;
    const auto [in, out] = it->second;
    if (in < 0 || out < 0 || (store->State(s) & VOQTinSampleStore::kImposed)) return false;
    const VOQTinFootprint::Edge &ei = edges[static_cast<std::size_t>(in)], &eo = edges[static_cast<std::size_t>(out)];
    if (ei.count != eo.count || turn(ei.a, s, eo.b) != 0) return false;
    // On one line: straight on, not back.
    return (store->U(s) - store->U(ei.a)) * (store->U(eo.b) - store->U(s)) +
               (store->V(s) - store->V(ei.a)) * (store->V(eo.b) - store->V(s)) >
           0.0;
  };
  std::vector<VOQTinFootprint::Edge> merged;
  std::vector<std::uint8_t> done(edges.size(), 0);
  // Runs from a corner on; then rings without a corner, which cannot close straight.
  for (int pass = 0; pass < 2; ++pass)
    for (std::size_t e = 0; e < edges.size(); ++e) {
      if (done[e] || (pass == 0 && straight(edges[e].a))) continue;
      VOQTinFootprint::Edge run = edges[e];
      done[e] = 1;
      while (straight(run.b)) {
        const auto next = static_cast<std::size_t>(at[run.b][1]);
        if (done[next]) break;
        done[next] = 1;
        run.b = edges[next].b;
      }
      merged.push_back(run);
    }
  edges = std::move(merged);
}

VOQGreedyTinBuilder::Status VOQGreedyTinBuilder::Work::Refine(std::size_t maxVertices) {
  aboveInitial = store->Above();
  budgetInsertions = maxVertices > tin.VertexCount() ? maxVertices - tin.VertexCount() : 0;
  store->BeginInsertions();
  const Status status = lattice ? Insertions(static_cast<VOQTinLatticeStore&>(*store), maxVertices)
                                : Insertions(static_cast<VOQTinScatteredStore&>(*store), maxVertices);
  store->EndInsertions();
  return status;
}

template <class Store>
VOQGreedyTinBuilder::Status VOQGreedyTinBuilder::Work::Insertions(Store& samples, std::size_t maxVertices) {
  // With threads to spare, the pages of the growing arrays are committed ahead of the loop
  // by a pager, which changes no value (see VOQTinPager).
  std::unique_ptr<VOQTinPager> pager;
  if (pool.Threads() > 1) {
    pager = std::make_unique<VOQTinPager>();
    for (const VOQTinTriangulation::Extent& e : tin.Extents()) pager->Add(e.base, e.reserved, e.used);
    pager->Start();
  }
  for (;;) {
    if (pager && insertions % kPublishEvery == 0) {
      const auto extents = tin.Extents();
      for (std::size_t k = 0; k < extents.size(); ++k) pager->Publish(k, extents[k].used);
    }
    if (samples.Above() == 0) return Status::Converged;
    if (tin.VertexCount() >= maxVertices) return Status::BudgetReached;
    if (queue.Size() == 0) throw std::logic_error("VOQGreedyTinBuilder: samples above tolerance but none queued");
    // The top stays queued: the insertion rewrites its triangle, which is then evaluated again.
    const std::int32_t top = queue.TriangleAt(0);
    std::int32_t t = top;
    // The next top is mostly one of the root's children (one cache line of the heap): their
    // records are fetched for the next insertion.
    for (std::size_t c = 1; c <= 4; ++c)
      if (const std::int32_t n = queue.TriangleAt(c); n != kNone) __builtin_prefetch(&tin.Record(n));
    // The neighbours' records, which the insertion reads and rewrites.
    for (int k = 0; k < 3; ++k)
      if (const std::int32_t h = tin.Record(t).twin[k]; h != kNone) __builtin_prefetch(&tin.Record(h / 3));
    const std::int32_t s = tin.Record(t).worst;
    samples.PrefetchInsertion(t, s);
    tin.PrefetchAppends();
    // The sample was assigned by floating-point side tests; when it lies, exactly, outside t,
    // it leaves t and is inserted in the triangle containing it.
    const double u = samples.U(s), v = samples.V(s);
    int o[3];
    tin.Sides(t, u, v, o);
    const bool moved = o[0] < 0 || o[1] < 0 || o[2] < 0;
    if (moved) {
      samples.Leave(s, t);
      t = tin.Locate(u, v, t);
      tin.Sides(t, u, v, o);
    }
    const std::int32_t p = Insert(s, t, o);
    // The rows of the likely next top (its record was fetched above), whose scans would
    // otherwise wait for them, and its neighbours' records, which its insertion rewrites,
    // are fetched while the new star is scanned.
    if (const std::int32_t next = queue.Runner(); next != kNone) {
      samples.PrefetchNext(next);
      for (int k = 0; k < 3; ++k)
        if (const std::int32_t h = tin.Record(next).twin[k]; h != kNone) __builtin_prefetch(&tin.Record(h / 3));
    }
    work += samples.Distribute(p);
    if (moved) samples.Left(top);
    ++insertions;
    if (work >= T::kPollWork && Poll(GreedyFraction())) return Status::Interrupted;
  }
}

void VOQGreedyTinBuilder::Work::Output(Result& r) {
  r.outlineCrossed = outlineCrossed;
  if (footprint) {
    OutputFootprint(r);
    return;
  }
  // The input position and height (+ 0.0 turns -0.0 into +0.0). The vertices' samples lie
  // at random in the input: those kAhead vertices on are fetched meanwhile.
  constexpr std::size_t kAhead = 8;
  const std::size_t vertices = tin.VertexCount(), triangles = tin.TriangleCount();
  const auto inputOf = [&](std::size_t v) {
    return static_cast<std::size_t>(store->Input(tin.SampleOf(static_cast<std::int32_t>(v))));
  };
  ReserveMapped(pool, r.vertices, vertices);
  ReserveMapped(pool, r.triangles, triangles);
  r.vertices.resize(vertices);
  T::ForChunks(pool, T::Chunks(vertices), [&](std::size_t c) {
    for (std::size_t v = c * T::kChunk, hi = std::min(vertices, v + T::kChunk); v < hi; ++v) {
      if (v + kAhead < hi) {
        const std::size_t ahead = inputOf(v + kAhead);
        __builtin_prefetch(&input.x[ahead]);
        __builtin_prefetch(&input.y[ahead]);
        __builtin_prefetch(&input.h[ahead]);
      }
      const std::size_t o = inputOf(v);
      r.vertices[v] = {input.x[o] + 0.0, input.y[o] + 0.0, input.h[o], o};
    }
  });
  r.triangles.resize(triangles);
  T::ForChunks(pool, T::Chunks(triangles), [&](std::size_t c) {
    for (std::size_t t = c * T::kChunk, hi = std::min(triangles, t + T::kChunk); t < hi; ++t) {
      const VOQTinTriangulation::Triangle& d = tin.Record(static_cast<std::int32_t>(t));
      r.triangles[t] = {static_cast<std::uint32_t>(d.vert[0]), static_cast<std::uint32_t>(d.vert[1]),
                        static_cast<std::uint32_t>(d.vert[2])};
    }
  });
}

void VOQGreedyTinBuilder::Work::OutputFootprint(Result& r) const {
  // The triangles inside the footprint, and the vertices they use, renumbered in order.
  std::vector<std::int32_t> number(tin.VertexCount(), kNone);
  for (std::size_t t = 0; t < tin.TriangleCount(); ++t)
    if (!tin.IsOutside(static_cast<std::int32_t>(t)))
      for (const std::int32_t v : tin.Record(static_cast<std::int32_t>(t)).vert) number[static_cast<std::size_t>(v)] = 0;
  r.vertices.clear();
  for (std::size_t v = 0; v < tin.VertexCount(); ++v) {
    if (number[v] == kNone) continue;
    number[v] = static_cast<std::int32_t>(r.vertices.size());
    const auto o = static_cast<std::size_t>(store->Input(tin.SampleOf(static_cast<std::int32_t>(v))));
    r.vertices.push_back({input.x[o] + 0.0, input.y[o] + 0.0, input.h[o], o});
  }
  r.triangles.clear();
  for (std::size_t t = 0; t < tin.TriangleCount(); ++t) {
    if (tin.IsOutside(static_cast<std::int32_t>(t))) continue;
    const VOQTinTriangulation::Triangle& d = tin.Record(static_cast<std::int32_t>(t));
    r.triangles.push_back({static_cast<std::uint32_t>(number[static_cast<std::size_t>(d.vert[0])]),
                           static_cast<std::uint32_t>(number[static_cast<std::size_t>(d.vert[1])]),
                           static_cast<std::uint32_t>(number[static_cast<std::size_t>(d.vert[2])])});
  }
}

int VOQGreedyTinBuilder::Orientation(double ax, double ay, double bx, double by, double cx, double cy) {
  return VOQTinTriangulation::Orient(ax, ay, bx, by, cx, cy);
}

VOQGreedyTinBuilder::VOQGreedyTinBuilder() : _options() {}

VOQGreedyTinBuilder::VOQGreedyTinBuilder(Options options) : _options(std::move(options)) {}

VOQGreedyTinBuilder::~VOQGreedyTinBuilder() = default;

std::size_t VOQGreedyTinBuilder::Threads(std::size_t asked) {
  return asked > 0 ? asked : std::min(T::kMaxThreads, VOQThreadPool::HardwareThreads());
}

VOQGreedyTinBuilder::Result VOQGreedyTinBuilder::Run(const Samples& samples) const {
  Work w(_options);
  w.Load(samples);
  w.Start(w.Hull());

  Result r;
  if (!w.store->AssignAll([&w](double fraction) { return w.Poll(fraction); })) {
    r.status = Status::Interrupted;
    w.Output(r);
    r.maxRelativeError = r.maxAbsoluteError = std::numeric_limits<double>::quiet_NaN();
    r.samplesAboveTolerance = 0;
    return r;
  }
  r.status = w.Refine(_options.maxVertices);
  w.Output(r);
  const VOQTinSampleStore::Errors e = w.store->Measure();
  r.maxRelativeError = e.maxRelative;
  r.maxAbsoluteError = e.maxAbsolute;
  r.samplesAboveTolerance = e.above;
  if (r.status != Status::Interrupted && _options.progress) _options.progress(1.0);
  return r;
}
