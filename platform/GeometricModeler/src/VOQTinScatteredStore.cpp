#include "VOQTinScatteredStore.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "VOQHugePages.h"
#include "VOQTinTuning.h"

namespace {
using T = VOQTinTuning;

// Spreads the 16 low bits of v to the even bits of the result (Morton interleaving).
inline std::uint32_t Spread(std::uint32_t v) {
  v &= 0xFFFFu;
  v = (v | v << 8) & 0x00FF00FFu;
  v = (v | v << 4) & 0x0F0F0F0Fu;
  v = (v | v << 2) & 0x33333333u;
  v = (v | v << 1) & 0x55555555u;
  return v;
}
}  // namespace

VOQTinScatteredStore::VOQTinScatteredStore(VOQTinTriangulation& tin, VOQTinQueue& queue, VOQThreadPool& pool,
                                           std::span<const double> x, std::span<const double> y,
                                           std::span<const double> h, std::span<const double> tolerance,
                                           std::span<const std::uint8_t> imposed, double x0, double x1, double y0,
                                           double y1)
    : VOQTinSampleStore(tin, queue, pool) {
  Load(x, y, h, tolerance, imposed, x0, x1, y0, y1);
  MarkDuplicates();
}

// Z order: the Morton key of the position on a 2^16 x 2^16 grid over the bounding box. Equal
// positions have equal keys and the sort is stable, so the duplicates of a sample follow it
// in input order. LSD radix sort of (key << 32 | input number), three passes of 11 bits, each
// pass counted and scattered per chunk.
void VOQTinScatteredStore::Load(std::span<const double> x, std::span<const double> y, std::span<const double> h,
                                std::span<const double> tolerance, std::span<const std::uint8_t> imposed, double x0,
                                double x1, double y0, double y1) {
  const std::size_t n = x.size();
  const bool oneTol = tolerance.size() == 1;
  const std::size_t chunks = T::Chunks(n);
  const double extent = std::max(x1 - x0, y1 - y0);
  const double scale = extent > 0.0 ? 65535.0 / extent : 0.0;
  std::vector<std::uint64_t> keys, tmp;
  VOQHugePages::Reserve(keys, n);
  VOQHugePages::Reserve(tmp, n);
  keys.resize(n);
  tmp.resize(n);
  T::ForChunks(threads_, chunks, [&](std::size_t c) {
    for (std::size_t i = c * T::kChunk, hi = std::min(n, i + T::kChunk); i < hi; ++i) {
      const auto cx = static_cast<std::uint32_t>((x[i] - x0) * scale);
      const auto cy = static_cast<std::uint32_t>((y[i] - y0) * scale);
      keys[i] = static_cast<std::uint64_t>(Spread(cx) | Spread(cy) << 1) << 32 | i;
    }
  });
  constexpr std::size_t kDigits = 2048;
  std::vector<std::size_t> count(chunks * kDigits);
  for (int shift = 32; shift < 64; shift += 11) {
    std::fill(count.begin(), count.end(), 0);
    T::ForChunks(threads_, chunks, [&](std::size_t c) {
      std::size_t* d = count.data() + c * kDigits;
      for (std::size_t i = c * T::kChunk, hi = std::min(n, i + T::kChunk); i < hi; ++i)
        ++d[(keys[i] >> shift) & (kDigits - 1)];
    });
    // Digit-major, then chunk order: the start of each (digit, chunk) bucket.
    std::size_t at = 0;
    for (std::size_t d = 0; d < kDigits; ++d)
      for (std::size_t c = 0; c < chunks; ++c) {
        const std::size_t m = count[c * kDigits + d];
        count[c * kDigits + d] = at;
        at += m;
      }
    T::ForChunks(threads_, chunks, [&](std::size_t c) {
      std::size_t* d = count.data() + c * kDigits;
      for (std::size_t i = c * T::kChunk, hi = std::min(n, i + T::kChunk); i < hi; ++i)
        tmp[d[(keys[i] >> shift) & (kDigits - 1)]++] = keys[i];
    });
    keys.swap(tmp);
  }
  tmp = {};

  VOQHugePages::Reserve(rec_, n);
  rec_.resize(n);
  orig_.resize(n);
  zkey_.resize(n);
  state_.resize(n);
  tolerance_ = tolerance;
  if (oneTol) invTol0_ = 1.0 / tolerance[0];
  else {
    VOQHugePages::Reserve(invTol_, n);
    invTol_.resize(n);
  }
  T::ForChunks(threads_, chunks, [&](std::size_t c) {
    for (std::size_t j = c * T::kChunk, hi = std::min(n, j + T::kChunk); j < hi; ++j) {
      const auto i = static_cast<std::size_t>(keys[j] & 0xFFFFFFFFu);
      // + 0.0 turns -0.0 into +0.0.
      rec_[j] = {x[i] + 0.0, y[i] + 0.0, h[i]};
      if (!oneTol) invTol_[j] = 1.0 / tolerance[i];
      orig_[j] = static_cast<std::int32_t>(i);
      zkey_[j] = static_cast<std::uint32_t>(keys[j] >> 32);
      state_[j] = !imposed.empty() && imposed[i] != 0 ? kImposed : 0;
    }
  });
}

// Duplicates share a Z key and the first comes first, so only runs of equal keys are compared.
// Then the scans' rounding bound: an error is a few operations on the heights and on the
// plane's values over the triangle, each rounded by 2^-53 of its magnitude; 2^-40 of the
// largest height is far above that.
void VOQTinScatteredStore::MarkDuplicates() {
  double top = 0.0, invTol = invTol0_;
  for (const SampleRecord& r : rec_) top = std::max(top, std::abs(r.h));
  for (const double it : invTol_) invTol = std::max(invTol, it);
  limit_ = 1.0 - std::ldexp(top, -40) * invTol;
  const std::size_t n = rec_.size();
  std::vector<std::size_t> run;
  for (std::size_t b = 0; b < n;) {
    std::size_t e = b + 1;
    while (e < n && zkey_[e] == zkey_[b]) ++e;
    if (e - b > 1) {
      // Sorted by position then input number, the first of a group leads it.
      run.clear();
      for (std::size_t j = b; j < e; ++j) run.push_back(j);
      std::sort(run.begin(), run.end(), [&](std::size_t u, std::size_t v) {
        const SampleRecord &p = rec_[u], &q = rec_[v];
        return p.x < q.x || (p.x == q.x && (p.y < q.y || (p.y == q.y && orig_[u] < orig_[v])));
      });
      std::size_t lead = run[0];
      for (std::size_t r = 1; r < run.size(); ++r) {
        const std::size_t j = run[r];
        if (rec_[j].x == rec_[lead].x && rec_[j].y == rec_[lead].y) {
          if (state_[j] & kImposed) state_[lead] |= kImposed;
          state_[j] = kDuplicate;
          lead_.push_back({static_cast<std::int32_t>(j), static_cast<std::int32_t>(lead)});
        } else lead = j;
      }
    }
    b = e;
  }
  zkey_ = {};
  std::sort(lead_.begin(), lead_.end());
}

std::int32_t VOQTinScatteredStore::OfInput(std::size_t i, std::span<const double>, std::span<const double>) {
  if (ofInput_.empty()) {
    ofInput_.resize(orig_.size());
    for (std::size_t s = 0; s < orig_.size(); ++s) ofInput_[static_cast<std::size_t>(orig_[s])] = static_cast<std::int32_t>(s);
  }
  const std::int32_t s = ofInput_[i];
  if (!(state_[static_cast<std::size_t>(s)] & kDuplicate)) return s;
  const auto it = std::lower_bound(lead_.begin(), lead_.end(), std::pair<std::int32_t, std::int32_t>{s, 0});
  return it->second;
}

std::vector<std::int32_t> VOQTinScatteredStore::Hull() {
  const std::size_t n = rec_.size();
  // Akl-Toussaint: the samples extreme in eight directions span a convex polygon; a sample
  // clearly inside it cannot be a hull corner and is left out of the sort. Directions
  // counter-clockwise: +x, +x+y, +y, -x+y, -x, -x-y, -y, +x-y.
  struct Extremes {
    double best[8];
    std::int32_t ext[8];
  };
  const std::size_t chunks = T::Chunks(n);
  std::vector<Extremes> part(chunks);
  T::ForChunks(threads_, chunks, [&](std::size_t c) {
    Extremes& x = part[c];
    std::fill(std::begin(x.best), std::end(x.best), -std::numeric_limits<double>::infinity());
    std::fill(std::begin(x.ext), std::end(x.ext), kNone);
    for (std::size_t i = c * T::kChunk, hi = std::min(n, i + T::kChunk); i < hi; ++i) {
      if (state_[i] & kDuplicate) continue;
      const double px = rec_[i].x, py = rec_[i].y;
      const double key[8] = {px, px + py, py, py - px, -px, -px - py, -py, px - py};
      for (int d = 0; d < 8; ++d)
        if (key[d] > x.best[d]) {
          x.best[d] = key[d];
          x.ext[d] = static_cast<std::int32_t>(i);
        }
    }
  });
  double best[8];
  std::int32_t ext[8];
  std::fill(std::begin(best), std::end(best), -std::numeric_limits<double>::infinity());
  std::fill(std::begin(ext), std::end(ext), kNone);
  for (const Extremes& x : part)
    for (int d = 0; d < 8; ++d)
      if (x.ext[d] != kNone && x.best[d] > best[d]) {
        best[d] = x.best[d];
        ext[d] = x.ext[d];
      }
  std::vector<std::int32_t> poly;
  for (int d = 0; d < 8; ++d)
    if (poly.empty() || (ext[d] != poly.back() && ext[d] != poly.front())) poly.push_back(ext[d]);
  struct Edge {
    double ax, ay, ex, ey;
  };
  std::vector<Edge> edges;
  for (std::size_t k = 0; poly.size() >= 3 && k < poly.size(); ++k) {
    const std::int32_t a = poly[k], b = poly[(k + 1) % poly.size()];
    edges.push_back({rec_[a].x, rec_[a].y, rec_[b].x - rec_[a].x, rec_[b].y - rec_[a].y});
  }

  std::vector<std::vector<std::int32_t>> kept(chunks);
  T::ForChunks(threads_, chunks, [&](std::size_t c) {
    for (std::size_t i = c * T::kChunk, hi = std::min(n, i + T::kChunk); i < hi; ++i) {
      if (state_[i] & kDuplicate) continue;
      bool inside = !edges.empty();
      for (const Edge& e : edges) {
        const double dx = rec_[i].x - e.ax, dy = rec_[i].y - e.ay;
        // The differences are correctly rounded; 1e-12 of the product magnitude is far
        // above the rounding of the two products and their difference.
        const double margin = 1e-12 * (std::abs(e.ex * dy) + std::abs(e.ey * dx));
        if (!(e.ex * dy - e.ey * dx > margin)) {
          inside = false;
          break;
        }
      }
      if (!inside) kept[c].push_back(static_cast<std::int32_t>(i));
    }
  });
  std::vector<std::int32_t> cand;
  for (const std::vector<std::int32_t>& k : kept) cand.insert(cand.end(), k.begin(), k.end());
  if (cand.size() < 3) return cand;
  std::sort(cand.begin(), cand.end(), [&](std::int32_t a, std::int32_t b) {
    return rec_[a].x < rec_[b].x || (rec_[a].x == rec_[b].x && rec_[a].y < rec_[b].y);
  });
  return VOQTinTriangulation::MonotoneChain(cand, [&](std::int32_t a, std::int32_t b, std::int32_t c) {
    return VOQTinTriangulation::Orient(rec_[a].x, rec_[a].y, rec_[b].x, rec_[b].y, rec_[c].x, rec_[c].y);
  });
}

void VOQTinScatteredStore::ReserveTriangles(std::size_t triangles) { VOQHugePages::Reserve(samplesOf_, triangles); }

void VOQTinScatteredStore::GatherSamples(std::int32_t t) {
  Range& r = samplesOf_[static_cast<std::size_t>(t)];
  if (r.count > 0) gathered_.push_back(r);
  r.count = 0;
}

// Locates every free sample once, makes the sample ranges of the starting triangles and
// evaluates them.
bool VOQTinScatteredStore::AssignAll(const Poll& poll) {
  gathered_.clear();
  const std::size_t n = rec_.size();
  // Triangle of every sample (kNone for vertices and duplicates), then a counting sort. Each
  // chunk walks from triangle 0, whichever thread runs it; the callback is polled between
  // batches of chunks.
  std::vector<std::int32_t> of;
  VOQHugePages::Reserve(of, n);
  of.resize(n);
  const auto locate = [&](std::size_t c) {
    std::int32_t t = 0;
    for (std::size_t q = c * T::kChunk, hi = std::min(n, q + T::kChunk); q < hi; ++q) {
      if (state_[q] != 0) {
        of[q] = kNone;
        continue;
      }
      // A floating-point test of the previous triangle first; the exact walk otherwise. A
      // sample within rounding of an edge may so go to either side.
      bool inside = true;
      const VOQTinTriangulation::Triangle& d = tin_.Record(t);
      for (int k = 0; k < 3 && inside; ++k) {
        const VOQTinTriangulation::Vertex &a = tin_.GetVertex(d.vert[k]),
                                          &b = tin_.GetVertex(d.vert[k == 2 ? 0 : k + 1]);
        inside = (b.x - a.x) * (rec_[q].y - a.y) - (b.y - a.y) * (rec_[q].x - a.x) > 0.0;
      }
      if (!inside) t = tin_.Locate(rec_[q].x, rec_[q].y, t);
      of[q] = t;
    }
  };
  const std::size_t chunks = T::Chunks(n);
  constexpr std::size_t kBatch = T::kPollWork / T::kChunk * T::kMaxThreads;
  for (std::size_t c = 0; c < chunks; c += kBatch) {
    const std::size_t m = std::min(kBatch, chunks - c);
    T::ForChunks(threads_, m, [&](std::size_t j) { locate(c + j); });
    if (poll(0.1 * static_cast<double>(c + m) / static_cast<double>(chunks))) return false;
  }
  for (std::size_t q = 0; q < n; ++q)
    if (of[q] != kNone) ++samplesOf_[static_cast<std::size_t>(of[q])].count;
  std::size_t live = 0;
  for (Range& d : samplesOf_) {
    d.start = live;
    live += static_cast<std::size_t>(d.count);
    d.count = 0;
  }
  // Room for the re-assignments before the first compaction.
  poolCap_ = std::max<std::size_t>(4 * live, 1024);
  pool_ = VOQHugePages::Allocate<std::int32_t>(poolCap_);
  for (std::size_t q = 0; q < n; ++q)
    if (of[q] != kNone) {
      Range& d = samplesOf_[static_cast<std::size_t>(of[q])];
      pool_[d.start + static_cast<std::size_t>(d.count++)] = static_cast<std::int32_t>(q);
    }
  poolEnd_ = live;
  for (std::size_t u = 0; u < tin_.TriangleCount(); ++u) Rescan(static_cast<std::int32_t>(u));
  return true;
}

// A large triangle is scanned in chunks, merged in order.
void VOQTinScatteredStore::Rescan(std::int32_t t) {
  double ox, oy, oh, ax, ay;
  tin_.Plane(t, ox, oy, oh, ax, ay);
  const auto n = static_cast<std::size_t>(samplesOf_[static_cast<std::size_t>(t)].count);
  const std::size_t chunks = T::Chunks(n);
  chunkWorst_.assign(chunks, kNone);
  chunkErr_.assign(chunks, 0.0);
  chunkAbove_.assign(chunks, 0);
  const std::int32_t* ids = pool_.get() + samplesOf_[static_cast<std::size_t>(t)].start;
  T::ForChunks(threads_, chunks, [&](std::size_t c) {
    std::int32_t w = kNone, count = 0;
    double we = 0.0;
    for (std::size_t u = c * T::kChunk, hi = std::min(n, u + T::kChunk); u < hi; ++u) {
      const std::int32_t q = ids[u];
      const SampleRecord& s = rec_[static_cast<std::size_t>(q)];
      const double e = std::abs(s.h - (oh + ax * (s.x - ox) + ay * (s.y - oy))) * InvTol(q);
      if (e > we) {
        we = e;
        w = q;
      }
      count += e > limit_;
    }
    chunkWorst_[c] = w;
    chunkErr_[c] = we;
    chunkAbove_[c] = count;
  });
  std::int32_t worst = kNone, above = 0;
  double worstErr = 0.0;
  for (std::size_t c = 0; c < chunks; ++c) {
    above += chunkAbove_[c];
    if (chunkErr_[c] > worstErr) {
      worstErr = chunkErr_[c];
      worst = chunkWorst_[c];
    }
  }
  if (Uncertain(worstErr)) ExactRescan(t);
  else Apply(t, worst, worstErr, above);
}

VOQTinScatteredStore::ExactPlane VOQTinScatteredStore::ExactPlaneOf(std::int32_t t) const {
  const VOQTinTriangulation::Triangle& d = tin_.Record(t);
  const VOQTinTriangulation::Vertex &u = tin_.GetVertex(d.vert[0]), &w = tin_.GetVertex(d.vert[1]),
                                    &p = tin_.GetVertex(d.vert[2]);
  const double d1x = u.x - p.x, d1y = u.y - p.y, d2x = w.x - p.x, d2y = w.y - p.y;
  const double d1h = u.h - p.h, d2h = w.h - p.h;
  return {p.x, p.y, p.h, d1h * d2y - d2h * d1y, d1x * d2h - d2x * d1h, d1x * d2y - d1y * d2x};
}

// Few triangles come here (those whose worst error lies within rounding of the tolerance):
// on the caller's thread, first sample in pool order among equals.
void VOQTinScatteredStore::ExactRescan(std::int32_t t) {
  const ExactPlane e = ExactPlaneOf(t);
  const Range& d = samplesOf_[static_cast<std::size_t>(t)];
  const std::int32_t* ids = pool_.get() + d.start;
  std::int32_t worst = kNone, above = 0;
  double worstErr = 0.0;
  for (std::int32_t u = 0; u < d.count; ++u) {
    const double r = ExactDeviation(e, ids[u]) / (e.det * Tolerance(ids[u]));
    if (r > worstErr) {
      worstErr = r;
      worst = ids[u];
    }
    above += r > 1.0;
  }
  Apply(t, worst, worstErr, above);
}

void VOQTinScatteredStore::Leave(std::int32_t s, std::int32_t t) {
  Range& d = samplesOf_[static_cast<std::size_t>(t)];
  for (std::size_t u = d.start; u < d.start + static_cast<std::size_t>(d.count); ++u)
    if (pool_[u] == s) {
      pool_[u] = pool_[d.start + static_cast<std::size_t>(d.count) - 1];
      --d.count;
      break;
    }
  Rescan(t);
}

void VOQTinScatteredStore::Reserve(std::size_t m) {
  if (poolEnd_ + m <= poolCap_) return;
  std::size_t live = 0;
  for (const Range& d : samplesOf_) live += static_cast<std::size_t>(d.count);
  for (const Range& r : gathered_) live += static_cast<std::size_t>(r.count);
  const std::size_t need = std::max(poolCap_, 4 * (live + m));
  if (spareCap_ < need) {
    spare_ = VOQHugePages::Allocate<std::int32_t>(need);
    spareCap_ = need;
  }
  std::size_t end = 0;
  auto move = [&](std::size_t& start, std::int32_t count) {
    std::copy_n(pool_.get() + start, count, spare_.get() + end);
    start = end;
    end += static_cast<std::size_t>(count);
  };
  for (Range& d : samplesOf_) move(d.start, d.count);
  for (Range& r : gathered_) move(r.start, r.count);
  std::swap(pool_, spare_);
  std::swap(poolCap_, spareCap_);
  poolEnd_ = end;
}

std::size_t VOQTinScatteredStore::Distribute(std::int32_t p) {
  const bool cyclic = tin_.Star();
  return Reassign(p, cyclic);
}

std::size_t VOQTinScatteredStore::Reassign(std::int32_t p, bool cyclic) {
  const std::vector<std::int32_t>& fan = tin_.Fan();
  const std::size_t k = fan.size();
  const VOQTinTriangulation::Vertex& pv = tin_.GetVertex(p);
  const double px = pv.x, py = pv.y, ph = pv.h;
  rayX_.resize(k + 1);
  rayY_.resize(k + 1);
  slopeX_.resize(k);
  slopeY_.resize(k);
  for (std::size_t i = 0; i < k; ++i) {
    const VOQTinTriangulation::Vertex& u = tin_.GetVertex(tin_.Record(fan[i]).vert[0]);
    rayX_[i] = u.x - px;
    rayY_[i] = u.y - py;
  }
  {
    const VOQTinTriangulation::Vertex& w = tin_.GetVertex(tin_.Record(fan[k - 1]).vert[1]);
    rayX_[k] = w.x - px;
    rayY_[k] = w.y - py;
  }
  for (std::size_t i = 0; i < k; ++i) {
    const VOQTinTriangulation::Triangle& d = tin_.Record(fan[i]);
    const double d1h = tin_.GetVertex(d.vert[0]).h - ph, d2h = tin_.GetVertex(d.vert[1]).h - ph;
    const double d1x = rayX_[i], d1y = rayY_[i], d2x = rayX_[i + 1], d2y = rayY_[i + 1];
    const double det = d1x * d2y - d1y * d2x;
    slopeX_[i] = (d1h * d2y - d2h * d1y) / det;
    slopeY_[i] = (d1x * d2h - d2x * d1h) / det;
  }
  std::size_t total = 0;
  rangeFirst_.resize(gathered_.size() + 1);
  for (std::size_t r = 0; r < gathered_.size(); ++r) {
    rangeFirst_[r] = total;
    total += static_cast<std::size_t>(gathered_[r].count);
  }
  rangeFirst_[gathered_.size()] = total;
  if (movingCap_ < total) {
    movingTo_ = VOQHugePages::Allocate<std::uint32_t>(total);
    movingCap_ = total;
  }
  // Room for the new ranges now, so that the gathered ranges stay where pass 2 reads them.
  Reserve(total);

  // The gathered samples, as one sequence, are cut in chunks of kChunk; each chunk keeps its
  // own figures per new triangle (count, worst, above), merged in chunk order, so that the
  // result is that of a single pass.
  const std::size_t chunks = T::Chunks(total);
  chunkCount_.assign(chunks * k, 0);
  chunkWorst_.assign(chunks * k, kNone);
  chunkAbove_.assign(chunks * k, 0);
  chunkErr_.assign(chunks * k, 0.0);
  const std::int32_t self = tin_.SampleOf(p);
  const std::size_t last = k - 1;
  constexpr std::uint32_t kSkip = ~std::uint32_t{0};

  // Pass 1: the triangle and error of every sample. Consecutive samples are mostly in the
  // same triangle (Z order), so the figures of the current triangle are kept in registers
  // and written back when the walk leaves it.
  const auto classify = [&](std::size_t c) {
    const double* rx = rayX_.data();
    const double* ry = rayY_.data();
    const double* ax = slopeX_.data();
    const double* ay = slopeY_.data();
    std::int32_t* count = chunkCount_.data() + c * k;
    std::int32_t* worst = chunkWorst_.data() + c * k;
    std::int32_t* above = chunkAbove_.data() + c * k;
    double* err = chunkErr_.data() + c * k;
    std::uint32_t* to = movingTo_.get();
    const double* it = invTol_.empty() ? nullptr : invTol_.data();
    const std::size_t lo = c * T::kChunk, hi = std::min(total, lo + T::kChunk);
    std::size_t r =
        static_cast<std::size_t>(std::upper_bound(rangeFirst_.begin(), rangeFirst_.end(), lo) - rangeFirst_.begin()) -
        1;
    std::size_t i = 0;
    std::int32_t curCount = 0, curWorst = kNone, curAbove = 0;
    double curErr = 0.0, curAx = ax[0], curAy = ay[0];
    for (std::size_t g = lo; g < hi; ++r) {
      const std::int32_t* ids = pool_.get() + gathered_[r].start;
      const std::size_t first = rangeFirst_[r];
      const std::size_t end = std::min(hi, rangeFirst_[r + 1]);
      for (; g < end; ++g) {
        // The samples are read out of order: fetch a few ahead.
        if (g + T::kAhead < end) __builtin_prefetch(&rec_[static_cast<std::size_t>(ids[g - first + T::kAhead])]);
        const std::int32_t q = ids[g - first];
        if (q == self) {
          to[g] = kSkip;
          continue;
        }
        const SampleRecord& d = rec_[static_cast<std::size_t>(q)];
        const double dx = d.x - px, dy = d.y - py;
        // Triangle i lies between rays i (left side, included) and i + 1 (excluded). The
        // walk starts from the previous sample's triangle; the same side value is computed
        // for a ray from either triangle, so it never turns back and ends within one round.
        // Rays 0 and k are the same around an inner vertex.
        const std::size_t from = i;
        if (rx[i] * dy - ry[i] * dx < 0.0) {
          for (std::size_t steps = 0; steps < k; ++steps) {
            if (i == 0) {
              if (!cyclic) break;
              i = last;
            } else --i;
            if (rx[i] * dy - ry[i] * dx >= 0.0) break;
          }
        } else if (rx[i + 1] * dy - ry[i + 1] * dx >= 0.0) {
          for (std::size_t steps = 0; steps < k; ++steps) {
            if (i == last) {
              if (!cyclic) break;
              i = 0;
            } else ++i;
            if (rx[i + 1] * dy - ry[i + 1] * dx < 0.0) break;
          }
        }
        if (i != from) {
          count[from] = curCount;
          worst[from] = curWorst;
          above[from] = curAbove;
          err[from] = curErr;
          curCount = count[i];
          curWorst = worst[i];
          curAbove = above[i];
          curErr = err[i];
          curAx = ax[i];
          curAy = ay[i];
        }
        const double e = std::abs(d.h - (ph + curAx * dx + curAy * dy)) * (it ? it[q] : invTol0_);
        to[g] = static_cast<std::uint32_t>(i);
        ++curCount;
        if (e > curErr) {
          curErr = e;
          curWorst = q;
        }
        curAbove += e > limit_;
      }
    }
    count[i] = curCount;
    worst[i] = curWorst;
    above[i] = curAbove;
    err[i] = curErr;
  };
  T::ForChunks(threads_, chunks, classify);

  // The new triangles: merged figures, and their ranges at the end of the pool; the samples
  // of chunk c of triangle j start at chunkPos[c * k + j].
  chunkPos_.resize(chunks * k);
  std::size_t pos = poolEnd_;
  for (std::size_t j = 0; j < k; ++j) {
    const std::int32_t t = fan[j];
    Range& range = samplesOf_[static_cast<std::size_t>(t)];
    range.start = pos;
    range.count = 0;
    std::int32_t worst = kNone, above = 0;
    double worstErr = 0.0;
    for (std::size_t c = 0; c < chunks; ++c) {
      const std::size_t x = c * k + j;
      chunkPos_[x] = pos;
      pos += static_cast<std::size_t>(chunkCount_[x]);
      range.count += chunkCount_[x];
      above += chunkAbove_[x];
      if (chunkErr_[x] > worstErr) {
        worstErr = chunkErr_[x];
        worst = chunkWorst_[x];
      }
    }
    Apply(t, worst, worstErr, above);
  }

  // Pass 2: the samples of each new triangle, contiguous at the end of the pool.
  const auto scatter = [&](std::size_t c) {
    std::int32_t* out = pool_.get();
    std::size_t* at = chunkPos_.data() + c * k;
    const std::uint32_t* to = movingTo_.get();
    const std::size_t lo = c * T::kChunk, hi = std::min(total, lo + T::kChunk);
    std::size_t r =
        static_cast<std::size_t>(std::upper_bound(rangeFirst_.begin(), rangeFirst_.end(), lo) - rangeFirst_.begin()) -
        1;
    std::uint32_t cur = 0;
    std::size_t curPos = at[0];
    for (std::size_t g = lo; g < hi; ++r) {
      const std::int32_t* ids = pool_.get() + gathered_[r].start;
      const std::size_t first = rangeFirst_[r];
      const std::size_t end = std::min(hi, rangeFirst_[r + 1]);
      for (; g < end; ++g) {
        const std::uint32_t w = to[g];
        if (w == kSkip) continue;
        if (w != cur) {
          at[cur] = curPos;
          cur = w;
          curPos = at[w];
        }
        out[curPos++] = ids[g - first];
      }
    }
  };
  T::ForChunks(threads_, chunks, scatter);
  const std::size_t m = pos - poolEnd_;
  gathered_.clear();
  poolEnd_ = pos;
  // The triangles whose worst error lies within rounding of the tolerance, decided in
  // doubles now that their samples are in place.
  for (std::size_t j = 0; j < k; ++j)
    if (Uncertain(tin_.Record(fan[j]).worstErr)) ExactRescan(fan[j]);
  return m + k;
}

// Over blocks of triangles, merged in order.
VOQTinSampleStore::Errors VOQTinScatteredStore::Measure() {
  constexpr std::size_t kBlock = 256;
  const std::size_t triangles = tin_.TriangleCount();
  const std::size_t blocks = (triangles + kBlock - 1) / kBlock;
  std::vector<Errors> part(blocks);
  T::ForChunks(threads_, blocks, [&](std::size_t b) {
    Errors e;
    for (std::size_t t = b * kBlock, hi = std::min(triangles, t + kBlock); t < hi; ++t) {
      const ExactPlane p = ExactPlaneOf(static_cast<std::int32_t>(t));
      const Range& d = samplesOf_[t];
      const std::int32_t* ids = pool_.get() + d.start;
      for (std::int32_t u = 0; u < d.count; ++u) {
        const double dev = ExactDeviation(p, ids[u]);
        const double q = dev / (p.det * Tolerance(ids[u]));
        e.maxAbsolute = std::max(e.maxAbsolute, dev / p.det);
        e.maxRelative = std::max(e.maxRelative, q);
        e.above += q > 1.0;
      }
    }
    part[b] = e;
  });
  Errors r;
  for (const Errors& e : part) {
    r.maxRelative = std::max(r.maxRelative, e.maxRelative);
    r.maxAbsolute = std::max(r.maxAbsolute, e.maxAbsolute);
    r.above += e.above;
  }
  return r;
}
