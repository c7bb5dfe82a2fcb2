#include "VOQTinLatticeStore.h"

#include <algorithm>

#include "VOQHugePages.h"
#include "VOQTinTuning.h"

namespace {
using T = VOQTinTuning;
}

VOQTinLatticeStore::VOQTinLatticeStore(VOQTinTriangulation& tin, VOQTinQueue& queue, VOQThreadPool& threads, bool spin)
    : VOQTinSampleStore(tin, queue, threads), spin_(spin) {}

VOQTinLatticeStore::~VOQTinLatticeStore() = default;

bool VOQTinLatticeStore::Load(std::span<const double> x, std::span<const double> y, std::span<const double> h,
                              std::span<const double> tolerance, std::span<const std::uint8_t> imposed, double x0,
                              double x1, double y0, double y1) {
  const VOQTinLattice::Parallel parallel = [this](std::size_t count, const std::function<void(std::size_t)>& f) {
    threads_.For(count, f);
  };
  if (!grid_.Build(x, y, h, tolerance, imposed, x0, x1, y0, y1, parallel, VOQHugePages::Advise)) return false;
  // The input heights read in place are read at random, a node or so per triangle of every
  // insertion: on pages of 4 KiB nearly every read would miss the TLB.
  if (grid_.HeightsInPlace() && h.size() * sizeof(double) >= T::kCollapseBytes)
    VOQHugePages::Collapse(h.data(), h.size() * sizeof(double));
  const bool whole = grid_.Aspect() == 1.0;  // sides below 2^24 nodes
  const bool small = whole && grid_.Width() <= (1 << 14) && grid_.Height() <= (1 << 14);
  tin_.SetLattice(static_cast<std::int32_t>(grid_.Width()), grid_.Aspect(), whole, small);
  const std::size_t nodes = grid_.Nodes();
  VOQHugePages::Reserve(state_, nodes);  // read at random, by the insertions
  state_.resize(nodes);
  T::ForChunks(threads_, T::Chunks(nodes), [&](std::size_t c) {
    for (std::size_t q = c * T::kChunk, hi = std::min(nodes, q + T::kChunk); q < hi; ++q)
      state_[q] = grid_.Sample(q) < 0 ? kDuplicate : (grid_.IsImposed(q) ? kImposed : 0);
  });
  return true;
}

VOQTinTriangulation::Vertex VOQTinLatticeStore::MakeVertex(std::int32_t s) {
  const auto width = static_cast<std::int32_t>(grid_.Width());
  const std::int32_t j = tin_.NodeRow(s);
  return {U(s), V(s), grid_.MarkVertex(static_cast<std::size_t>(s)), s - j * width, j};
}

std::vector<std::int32_t> VOQTinLatticeStore::Hull() {
  const std::int64_t width = grid_.Width(), height = grid_.Height();
  std::vector<std::int32_t> cand;
  for (std::int64_t j = 0; j < height; ++j) {
    const std::uint8_t* row = state_.data() + j * width;
    std::int64_t lo = 0, hi = width - 1;
    while (lo < width && (row[lo] & kDuplicate)) ++lo;
    if (lo == width) continue;
    while (row[hi] & kDuplicate) --hi;
    cand.push_back(static_cast<std::int32_t>(j * width + lo));
    if (hi > lo) cand.push_back(static_cast<std::int32_t>(j * width + hi));
  }
  if (cand.size() < 3) return cand;
  // By u, then v: column first, then row.
  std::sort(cand.begin(), cand.end(), [&](std::int32_t a, std::int32_t b) {
    const std::int32_t ia = a % static_cast<std::int32_t>(width), ib = b % static_cast<std::int32_t>(width);
    return ia < ib || (ia == ib && a < b);
  });
  return VOQTinTriangulation::MonotoneChain(cand, [&](std::int32_t a, std::int32_t b, std::int32_t c) {
    return tin_.Turn(U(a), V(a), U(b), V(b), U(c), V(c));
  });
}

VOQTinLattice::Prepared VOQTinLatticeStore::PreparedOf(std::int32_t t, bool withHeights) const {
  const VOQTinTriangulation::Triangle& d = tin_.Record(t);
  const auto width = static_cast<std::int32_t>(grid_.Width());
  VOQTinLattice::Triangle g;
  for (int k = 0; k < 3; ++k) {
    const std::int32_t j = tin_.NodeRow(d.node[k]);
    g.i[k] = d.node[k] - j * width;
    g.j[k] = j;
    g.h[k] = withHeights ? tin_.Height(d.vert[k]) : 0.0;
  }
  return VOQTinLattice::Prepare(g, withHeights);
}

std::size_t VOQTinLatticeStore::ScanTriangle(std::int32_t t, const VOQTinLattice::Prepared& p) {
  VOQTinLattice::Worst w;
  ScanBands(p, false, w);
  return ApplyScan(t, p, w);
}

void VOQTinLatticeStore::ScanBands(const VOQTinLattice::Prepared& p, bool exact, VOQTinLattice::Worst& w) {
  const auto scan = [&](std::int64_t j0, std::int64_t j1, VOQTinLattice::Worst& out) {
    if (exact) grid_.ExactRows(p, j0, j1, out);
    else grid_.ScanRows(p, j0, j1, out);
  };
  const std::int64_t width = p.i1 - p.i0 + 1, rows = p.j1 - p.j0 + 1;
  if (width * rows <= T::kParallelNodes) scan(p.j0, p.j1, w);
  else {
    const std::int64_t per = std::max<std::int64_t>(1, static_cast<std::int64_t>(T::kChunk) / width);
    const auto chunks = static_cast<std::size_t>((rows + per - 1) / per);
    bands_.assign(chunks, VOQTinLattice::Worst{});
    T::ForChunks(threads_, chunks, [&](std::size_t c) {
      const std::int64_t j0 = p.j0 + static_cast<std::int64_t>(c) * per;
      scan(j0, std::min(p.j1, j0 + per - 1), bands_[c]);
    });
    for (const VOQTinLattice::Worst& b : bands_) VOQTinLattice::Merge(w, b);
  }
}

std::size_t VOQTinLatticeStore::ApplyScan(std::int32_t t, const VOQTinLattice::Prepared& p, VOQTinLattice::Worst& w) {
  // The float scans' worst and count are decided in doubles before they are used: the
  // worst node's own error, or the whole triangle again when another node is as bad
  // within their rounding.
  if (grid_.Tied(w)) {
    VOQTinLattice::Worst exact;
    ScanBands(p, true, exact);
    exact.scanned += w.scanned;
    w = exact;
  } else grid_.Decide(p, w);
  Apply(t, static_cast<std::int32_t>(w.node), w.err, static_cast<std::int32_t>(w.above));
  return w.scanned;
}

bool VOQTinLatticeStore::AssignAll(const Poll& poll) {
  for (std::size_t u = 0; u < tin_.TriangleCount(); ++u) Rescan(static_cast<std::int32_t>(u));
  return !poll(0.1);
}

void VOQTinLatticeStore::PrefetchInsertion(std::int32_t t, std::int32_t s) const {
  // The nodes of t are mostly those of the triangles about to be scanned: their rows are
  // fetched while the triangulation is updated. Then the heights of the node about to
  // become a vertex, and the vertices of t, which stay in the star of the new vertex.
  grid_.Prefetch(PreparedOf(t, false));
  grid_.PrefetchNode(static_cast<std::size_t>(s));
  __builtin_prefetch(&state_[static_cast<std::size_t>(s)]);
  for (int k = 0; k < 3; ++k) __builtin_prefetch(tin_.HeightAddress(tin_.Record(t).vert[k]));
}

void VOQTinLatticeStore::BeginInsertions() {
  // Spinning helpers need cores of their own: none on a run of few threads.
  if (!spin_ || grid_.Nodes() < T::kScanTeamNodes || threads_.Threads() <= T::kScanHelpers || team_) return;
  team_ = std::make_unique<VOQThreadPool>(T::kScanHelpers + 1, VOQThreadPool::Wait::Spin);
  team_->Start();
  if (team_->Helpers() == 0) team_.reset();
}

std::size_t VOQTinLatticeStore::Distribute(std::int32_t) {
  tin_.Star();
  const std::vector<std::int32_t>& fan = tin_.Fan();
  // The heights of the star's outer vertices, then the rows of its triangles (those across
  // the flipped edges are rarely in cache): their misses overlap when all are asked for first.
  for (const std::int32_t t : fan) {
    __builtin_prefetch(tin_.HeightAddress(tin_.Record(t).vert[0]));
    queue_.PrefetchPosition(t);
  }
  __builtin_prefetch(tin_.HeightAddress(tin_.Record(fan.back()).vert[1]));
  prepared_.resize(fan.size());
  for (std::size_t k = 0; k < fan.size(); ++k) {
    prepared_[k] = PreparedOf(fan[k]);
    grid_.Prefetch(prepared_[k]);
  }
  // The queue entries of the triangles rewritten in place, which their evaluation updates.
  for (const std::int32_t t : fan) queue_.PrefetchEntry(t);
  std::int64_t boxes = 0;
  for (const VOQTinLattice::Prepared& q : prepared_) boxes += q.flat ? 0 : (q.i1 - q.i0 + 1) * (q.j1 - q.j0 + 1);
  if (!team_ || fan.size() > T::kMaxBands || boxes < T::kTeamStarNodes) {
    // Every triangle scanned first, the heights of the worst nodes to decide in doubles
    // fetched meanwhile, then decided and applied.
    scans_.assign(fan.size(), VOQTinLattice::Worst{});
    for (std::size_t k = 0; k < fan.size(); ++k) {
      ScanBands(prepared_[k], false, scans_[k]);
      if (scans_[k].err > grid_.Limit() && scans_[k].node >= 0) grid_.PrefetchNode(static_cast<std::size_t>(scans_[k].node));
    }
    std::size_t scanned = 0;
    for (std::size_t k = 0; k < fan.size(); ++k) scanned += ApplyScan(fan[k], prepared_[k], scans_[k]);
    return scanned + fan.size();
  }
  return ScanStarOnTeam() + fan.size();
}

// Every triangle is cut into bands for the team, a large one (its box over kParallelNodes)
// into larger bands: waking the sleeping helpers of the run's pool would cost more than the
// team's fewer threads lose on it.
std::size_t VOQTinLatticeStore::ScanStarOnTeam() {
  const std::vector<std::int32_t>& fan = tin_.Fan();
  teamBands_.clear();
  for (std::size_t k = 0; k < fan.size(); ++k) {
    const VOQTinLattice::Prepared& q = prepared_[k];
    const std::int64_t width = q.i1 - q.i0 + 1, rows = q.j1 - q.j0 + 1;
    if (q.flat) continue;
    const std::int64_t per =
        std::max<std::int64_t>(1, (width * rows > T::kParallelNodes ? T::kLargeBandNodes : T::kBandNodes) / width);
    if (teamBands_.size() + static_cast<std::size_t>((rows + per - 1) / per) > T::kMaxBands) continue;
    for (std::int64_t j = q.j0; j <= q.j1; j += per)
      teamBands_.push_back({static_cast<std::uint32_t>(k), j, std::min(q.j1, j + per - 1)});
  }
  teamOut_.resize(teamBands_.size());
  team_->For(teamBands_.size(), [&](std::size_t c) {
    const Band& b = teamBands_[c];
    VOQTinLattice::Worst w;
    grid_.ScanRows(prepared_[b.k], b.j0, b.j1, w);
    teamOut_[c] = w;
  });
  // Merged (or scanned alone) first, the heights of the worst nodes to decide in doubles
  // fetched meanwhile, then decided and applied.
  scans_.assign(fan.size(), VOQTinLattice::Worst{});
  std::size_t b = 0;
  for (std::size_t k = 0; k < fan.size(); ++k) {
    if (b == teamBands_.size() || teamBands_[b].k != k) ScanBands(prepared_[k], false, scans_[k]);
    else
      for (; b < teamBands_.size() && teamBands_[b].k == k; ++b) VOQTinLattice::Merge(scans_[k], teamOut_[b]);
    if (scans_[k].err > grid_.Limit() && scans_[k].node >= 0) grid_.PrefetchNode(static_cast<std::size_t>(scans_[k].node));
  }
  std::size_t scanned = 0;
  for (std::size_t k = 0; k < fan.size(); ++k) scanned += ApplyScan(fan[k], prepared_[k], scans_[k]);
  return scanned;
}

VOQTinSampleStore::Errors VOQTinLatticeStore::Measure() {
  constexpr std::size_t kBlock = 256;
  const std::size_t triangles = tin_.TriangleCount();
  if (Above() == 0 && grid_.OneTolerance()) {
    // No node is above the tolerance (each triangle's count is settled in doubles), and with
    // one tolerance the largest relative and absolute errors are those of one node: of a
    // triangle whose recorded worst error is within twice the scans' bound of the largest
    // one. Only those triangles are measured.
    double top = 0.0;
    for (std::size_t t = 0; t < triangles; ++t) top = std::max(top, tin_.Record(static_cast<std::int32_t>(t)).worstErr);
    const double least = top - 2.0 * grid_.ScanBound();
    const bool owned[3] = {true, true, true};
    VOQTinLattice::Errors e;
    for (std::size_t t = 0; t < triangles; ++t)
      if (tin_.Record(static_cast<std::int32_t>(t)).worstErr >= least) {
        const VOQTinLattice::Prepared p = PreparedOf(static_cast<std::int32_t>(t));
        grid_.MeasureRows(p, owned, p.j0, p.j1, e);
      }
    return {e.maxRelative, e.maxAbsolute, 0};
  }
  // The triangles in the order of their lowest row (a counting sort): the rows of heights are
  // then read about once, in order, where the triangles' own order, which is in no way
  // spatial, makes nearly every row of every triangle a cache miss.
  std::vector<std::int32_t> low(triangles), order(triangles);
  std::vector<std::size_t> start(static_cast<std::size_t>(grid_.Height()) + 1, 0);
  for (std::size_t t = 0; t < triangles; ++t) {
    const std::int32_t* node = tin_.Record(static_cast<std::int32_t>(t)).node;
    low[t] = tin_.NodeRow(std::min({node[0], node[1], node[2]}));
    ++start[static_cast<std::size_t>(low[t]) + 1];
  }
  for (std::size_t j = 1; j < start.size(); ++j) start[j] += start[j - 1];
  for (std::size_t t = 0; t < triangles; ++t) order[start[static_cast<std::size_t>(low[t])]++] = static_cast<std::int32_t>(t);
  low = {};
  const std::size_t blocks = (triangles + kBlock - 1) / kBlock;
  std::vector<VOQTinLattice::Errors> part(blocks);
  // The records of the triangles kAhead on are fetched while one is measured.
  constexpr std::size_t kAhead = 8;
  T::ForChunks(threads_, blocks, [&](std::size_t b) {
    VOQTinLattice::Errors e;
    for (std::size_t k = b * kBlock, hi = std::min(triangles, k + kBlock); k < hi; ++k) {
      if (k + kAhead < triangles) __builtin_prefetch(&tin_.Record(order[k + kAhead]));
      const std::int32_t t = order[k];
      bool owned[3];
      for (int q = 0; q < 3; ++q) {
        const std::int32_t h = tin_.Record(t).twin[q];
        owned[q] = h == kNone || h / 3 > t;
      }
      const VOQTinLattice::Prepared p = PreparedOf(t);
      grid_.MeasureRows(p, owned, p.j0, p.j1, e);
    }
    part[b] = e;
  });
  Errors r;
  for (const VOQTinLattice::Errors& e : part) {
    r.maxRelative = std::max(r.maxRelative, e.maxRelative);
    r.maxAbsolute = std::max(r.maxAbsolute, e.maxAbsolute);
    r.above += e.above;
  }
  return r;
}
