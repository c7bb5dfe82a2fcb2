#include "VOQTinLattice.h"

#include "VOQTinTuning.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace {
constexpr std::int64_t kMaxSide = std::int64_t{1} << 24;

// Samples (or nodes) per chunk of the parallel loops of Build.
constexpr std::size_t kChunk = VOQTinTuning::kChunk;

// The float scans read whole blocks of up to eight nodes: the heights and the inverse
// tolerances have this many entries past their last node.
constexpr std::size_t kPad = 8;

// Relative errors of the row being scanned (double scans and the measure). Rows of up to
// kStackRow nodes use a buffer on the stack; longer ones one per thread.
constexpr std::size_t kStackRow = 512;
double* RowBuffer(std::size_t n) {
  thread_local std::vector<double> buffer;
  if (buffer.size() < n) buffer.resize(std::max(n, 2 * buffer.size()));
  return buffer.data();
}

constexpr std::int64_t kAheadRows = VOQTinTuning::kAheadRows;

// Floor of c / d for d > 0 and |c| < 2^53 (a division of doubles is several times faster
// than one of 64-bit integers): F = floor(c / d) and F + 1 are doubles, so the rounded
// quotient lies in [F, F + 1] and its truncation is F or F + 1, which one integer test
// settles, without a branch (the sign of c follows the edges' directions).
inline std::int64_t FloorDiv(std::int64_t c, std::int64_t d) {
  auto q = static_cast<std::int64_t>(static_cast<double>(c) / static_cast<double>(d));
  q -= q * d > c;
  return q;
}

// The bounds of the rows of a triangle, row after row: on each side the edge whose rows
// hold the current one gives the bound, floor(c / d) with c rising by a fixed step per row,
// kept as quotient and remainder (a DDA: no division per row). Exact. The other edge of a
// side, if any, only bounds the rows beyond its neighbour's (the triangle is convex: an
// edge's line passes outside the triangle beyond the edge), so it takes over from the row
// after their common vertex. The carry is taken without a branch: it follows the slope's
// fraction and would be mispredicted about every other row.
struct RowWalker {
  struct Bound {
    std::int64_t q, r, d;  // c = q * d + r, 0 <= r < d
    std::int64_t qs, rs;   // the step of c per row, as quotient and remainder by d

    // Edge k of p at row j: ey * i <= c = ex * (j - py) + ey * px for ey > 0, that is
    // i <= floor(c / ey); for ey < 0, i >= ceil(-c / -ey) = -floor(c / -ey). At the
    // row of the edge's lower end (where a scan starts, unless it starts a band) c is
    // a multiple of ey: q is that end's i (or its opposite), without a division.
    // kRising: ey > 0 (a bound on the right).
    template <bool kRising>
    void Start(const VOQTinLattice::Prepared& p, int k, std::int64_t j) {
      const std::int64_t ex = p.ex[k], ey = p.ey[k];
      d = kRising ? ey : -ey;
      qs = FloorDiv(ex, d);
      rs = ex - qs * d;
      if (kRising && j == p.py[k]) {
        q = p.px[k];
        r = 0;
      } else if (!kRising && j == p.py[k] + ey) {
        q = -(p.px[k] + ex);
        r = 0;
      } else {
        const std::int64_t c = ex * (j - p.py[k]) + ey * p.px[k];
        q = FloorDiv(c, d);
        r = c - q * d;
      }
    }

    void Step() {
      q += qs;
      r += rs;
      const std::int64_t carry = r >= d;
      q += carry;
      r -= d & -carry;
    }
  };

  // One side: its current bound, and the edge that takes over after row `until`.
  struct Side {
    Bound bound;
    std::int64_t until;
    int next;
  };
  const VOQTinLattice::Prepared& p;
  Side up, down;  // hi <= up.bound.q, lo >= -down.bound.q
  std::int64_t j;

  // Edges rising (ey > 0) bound the rows on the right, edges falling on the left; horizontal
  // ones bound no row. Each side has one or two edges, of two the lower one first; which
  // they are follows from the signs of ey alone, the triangle being counter-clockwise, so it
  // is looked up (indexed by the rising and the falling edges as bit sets) rather than
  // decided by branches, which the triangles' many orientations make unpredictable.
  struct SideEdges {
    std::int8_t up[2], down[2];  // the lower edge, then the upper one (the same for one edge)
  };
  static constexpr std::array<SideEdges, 64> kSides = [] {
    std::array<SideEdges, 64> table{};
    // Of two edges of one side, a and the edge after it counter-clockwise b: a rising edge a
    // ends where b starts, below it; a falling one starts above b.
    const auto pick = [](int set, bool rising, std::int8_t out[2]) {
      int edges[3] = {0, 0, 0}, n = 0;
      for (int k = 0; k < 3; ++k)
        if (set >> k & 1) edges[n++] = k;
      int a = edges[0], b = n == 2 ? edges[1] : edges[0];
      if (n == 2 && (a + 1) % 3 != b) std::swap(a, b);
      out[0] = static_cast<std::int8_t>(rising ? a : b);
      out[1] = static_cast<std::int8_t>(rising ? b : a);
    };
    for (int rising = 0; rising < 8; ++rising)
      for (int falling = 0; falling < 8; ++falling) {
        pick(rising, true, table[static_cast<std::size_t>(rising * 8 + falling)].up);
        pick(falling, false, table[static_cast<std::size_t>(rising * 8 + falling)].down);
      }
    return table;
  }();

  RowWalker(const VOQTinLattice::Prepared& prepared, std::int64_t row) : p(prepared), j(row) {
    const int rising = (p.ey[0] > 0) | (p.ey[1] > 0) << 1 | (p.ey[2] > 0) << 2;
    const int falling = (p.ey[0] < 0) | (p.ey[1] < 0) << 1 | (p.ey[2] < 0) << 2;
    const SideEdges& e = kSides[static_cast<std::size_t>(rising * 8 + falling)];
    Begin<true>(up, e.up, row);
    Begin<false>(down, e.down, row);
  }

  // A side at row `row`: its lower edge, or its upper one for a band that starts above the
  // lower one.
  template <bool kRising>
  void Begin(Side& s, const std::int8_t* edges, std::int64_t row) {
    const int lower = edges[0], upper = edges[1];
    const std::int64_t top = std::max(p.py[lower], p.py[lower] + p.ey[lower]);
    const bool two = upper != lower, past = two && row > top;
    s.next = upper;
    s.until = two && !past ? top : std::numeric_limits<std::int64_t>::max();
    s.bound.template Start<kRising>(p, past ? upper : lower, row);
  }

  // The span [lo, hi] of the current row (lo > hi when empty), then moves to the next row.
  void Next(std::int64_t& lo, std::int64_t& hi) {
    lo = std::max(p.i0, -down.bound.q);
    hi = std::min(p.i1, up.bound.q);
    Advance<true>(up);
    Advance<false>(down);
    ++j;
  }

  template <bool kRising>
  void Advance(Side& s) {
    if (j == s.until) {
      // The next edge starts at this row, the common vertex's.
      s.bound.template Start<kRising>(p, s.next, j);
      s.bound.Step();
      s.until = std::numeric_limits<std::int64_t>::max();
    } else s.bound.Step();
  }
};

// Offers a part of a scan (its worst error and node, and the largest error of its other
// nodes) to the scan w of the parts before it: an earlier node wins ties.
inline void Offer(VOQTinLattice::Worst& w, double err, double second, std::int64_t node) {
  if (err > w.err) {
    w.second = std::max({w.second, w.err, second});
    w.err = err;
    w.node = node;
  } else w.second = std::max({w.second, err, second});
}

// Takes error r into the largest and second largest so far (NaN is never taken).
inline void TakeTop(double r, double& best, double& second) {
  if (r > best) {
    second = best;
    best = r;
  } else if (r > second) second = r;
}

// Offers a row of a scan, its errors in e from node `first`, its largest m and second, to w.
inline void OfferRow(VOQTinLattice::Worst& w, double m, double second, const double* e, std::int64_t first) {
  std::int64_t node = -1;
  if (m > w.err) {
    std::int64_t k = 0;
    while (e[k] != m) ++k;
    node = first + k;
  }
  Offer(w, m, second, node);
}

// Two heights as doubles.
#if defined(__SSE2__)
inline __m128d Load2(const double* h) { return _mm_loadu_pd(h); }
inline __m128d Load2(const float* h) {
  return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(h))));
}

// Heights k and k + 1 in doubles from h, NaN where the float heights `marks` are (when
// given: the doubles are the input's own, the vertices marked in the floats only).
inline __m128d Heights2(const double* h, const float* marks, std::int64_t k) {
  const __m128d v = _mm_loadu_pd(h + k);
  if (!marks) return v;
  const __m128d f = Load2(marks + k);
  return _mm_or_pd(v, _mm_cmpunord_pd(f, f));
}

// |N| = |det (h - hc) - na (i - ic) - rowTerm| of two nodes of a row, in the order of the
// scalar loops so that both give the same bits; NaN at a hole or vertex.
struct RowNumerators2 {
  __m128d det, hc, na, row, noSign;
  RowNumerators2(double d, double c, double a, double rowTerm)
      : det(_mm_set1_pd(d)),
        hc(_mm_set1_pd(c)),
        na(_mm_set1_pd(a)),
        row(_mm_set1_pd(rowTerm)),
        noSign(_mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFFLL))) {}
  // Nodes k and k + 1, at column offsets `at` from the centre.
  __m128d operator()(const double* h, const float* marks, std::int64_t k, __m128d at) const {
    return _mm_and_pd(
        _mm_sub_pd(_mm_sub_pd(_mm_mul_pd(det, _mm_sub_pd(Heights2(h, marks, k), hc)), _mm_mul_pd(na, at)), row),
        noSign);
  }
};
#endif

// Height k in doubles, the same way.
inline double Height1(const double* h, const float* marks, std::int64_t k) {
  return marks && std::isnan(marks[k]) ? std::numeric_limits<double>::quiet_NaN() : h[k];
}

// Relative errors of n nodes of a row into e: heights from h, the plane at the first node
// `base` rising by `slope` per node, one inverse tolerance `it` (or one per node in its).
// Answers the largest error (0 when none is above 0; NaN heights never count: every
// comparison with NaN is false) and sets `second` to the largest of the other nodes', adds
// the nodes above `limit` to `above` and raises maxAbsolute to the largest absolute error.
// Two nodes at a time with SSE2 (the compiler does not vectorise a floating-point maximum
// by itself); maxpd(r, m) answers m when r is NaN, minpd(m, r) answers r.
template <bool kPerNode, class T>
inline double RowErrors(const T* h, const double* its, double it, std::int64_t n, double base, double slope,
                        double limit, double* e, double& second, std::int64_t& above, double& maxAbsolute) {
  std::int64_t k = 0;
  double m = 0.0, ma = maxAbsolute;
  second = 0.0;
  std::int64_t c = 0;
#if defined(__SSE2__)
  if (n >= 2) {
    __m128d best = _mm_setzero_pd(), next = _mm_setzero_pd(), bestAbs = _mm_setzero_pd(), count = _mm_setzero_pd();
    __m128d at = _mm_set_pd(1.0, 0.0);
    const __m128d two = _mm_set1_pd(2.0), one = _mm_set1_pd(1.0), lim = _mm_set1_pd(limit), vb = _mm_set1_pd(base),
                  vs = _mm_set1_pd(slope), vt = _mm_set1_pd(it),
                  noSign = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFFLL));
    for (; k + 2 <= n; k += 2) {
      const __m128d d = _mm_and_pd(_mm_sub_pd(Load2(h + k), _mm_add_pd(vb, _mm_mul_pd(vs, at))), noSign);
      const __m128d r = _mm_mul_pd(d, kPerNode ? _mm_loadu_pd(its + k) : vt);
      _mm_storeu_pd(e + k, r);
      next = _mm_max_pd(_mm_min_pd(best, r), next);
      best = _mm_max_pd(r, best);
      bestAbs = _mm_max_pd(d, bestAbs);
      count = _mm_add_pd(count, _mm_and_pd(_mm_cmpgt_pd(r, lim), one));
      at = _mm_add_pd(at, two);
    }
    double lanes[2], nexts[2], abs[2], counts[2];
    _mm_storeu_pd(lanes, best);
    _mm_storeu_pd(nexts, next);
    _mm_storeu_pd(abs, bestAbs);
    _mm_storeu_pd(counts, count);
    m = lanes[1] > lanes[0] ? lanes[1] : lanes[0];
    second = std::max({std::min(lanes[0], lanes[1]), nexts[0], nexts[1]});
    ma = std::max({ma, abs[0], abs[1]});
    c = static_cast<std::int64_t>(counts[0] + counts[1]);
  }
#endif
  for (; k < n; ++k) {
    const double d = std::abs(static_cast<double>(h[k]) - (base + slope * static_cast<double>(k)));
    const double r = d * (kPerNode ? its[k] : it);
    e[k] = r;
    TakeTop(r, m, second);
    ma = d > ma ? d : ma;
    c += r > limit;
  }
  above += c;
  maxAbsolute = ma;
  return m;
}

}  // namespace

bool VOQTinLattice::Build(std::span<const double> x, std::span<const double> y, std::span<const double> h,
                          std::span<const double> tolerance, std::span<const std::uint8_t> imposed, double x0,
                          double x1, double y0, double y1, const Parallel& parallel,
                          void (*advise)(const void*, std::size_t)) {
  const std::size_t n = x.size();
  if (n < 3 || !(x1 > x0) || !(y1 > y0)) return false;
  const std::size_t chunks = (n + kChunk - 1) / kChunk;
  const auto forChunks = [&](std::size_t count, const std::function<void(std::size_t)>& f) {
    if (parallel) parallel(count, f);
    else
      for (std::size_t c = 0; c < count; ++c) f(c);
  };

  // Candidate steps, per chunk (each also compares its first sample with the one before).
  struct Steps {
    double x = std::numeric_limits<double>::infinity(), y = x;
  };
  std::vector<Steps> steps(chunks);
  forChunks(chunks, [&](std::size_t c) {
    Steps st;
    for (std::size_t s = std::max<std::size_t>(1, c * kChunk), hi = std::min(n, (c + 1) * kChunk); s < hi; ++s) {
      const double ax = std::abs(x[s] - x[s - 1]), ay = std::abs(y[s] - y[s - 1]);
      if (ax > 0.0 && ax < st.x) st.x = ax;
      if (ay > 0.0 && ay < st.y) st.y = ay;
    }
    steps[c] = st;
  });
  double sx = std::numeric_limits<double>::infinity(), sy = sx;
  for (const Steps& st : steps) {
    sx = std::min(sx, st.x);
    sy = std::min(sy, st.y);
  }
  const double stepsX = (x1 - x0) / sx, stepsY = (y1 - y0) / sy;
  if (!(stepsX < static_cast<double>(kMaxSide)) || !(stepsY < static_cast<double>(kMaxSide))) return false;
  const std::int64_t width = std::llround(stepsX) + 1, height = std::llround(stepsY) + 1;
  const std::int64_t nodes = width * height;
  if (width < 2 || height < 2 || nodes > 4 * static_cast<std::int64_t>(n) ||
      nodes > std::numeric_limits<std::int32_t>::max())
    return false;
  // The steps from the whole extent, more precise than one difference.
  const double dx = (x1 - x0) / static_cast<double>(width - 1), dy = (y1 - y0) / static_cast<double>(height - 1);
  const double extent = std::max(x1 - x0, y1 - y0);
  const double tau = std::min(1e-9 * extent, 0.1 * dx * dy / extent);
  const double invDx = 1.0 / dx, invDy = 1.0 / dy;
  const auto count = static_cast<std::size_t>(nodes);
  const std::size_t nodeChunks = (count + kChunk - 1) / kChunk;

  const auto onNode = [&](std::size_t s, std::int64_t i, std::int64_t j) {
    return std::abs(x[s] - (x0 + static_cast<double>(i) * dx)) <= tau &&
           std::abs(y[s] - (y0 + static_cast<double>(j) * dy)) <= tau;
  };
  // A raster read row by row, the common case: sample s on node s for every node, which
  // needs neither the node of every sample nor a look for duplicates.
  std::vector<std::uint8_t> bad(chunks, 0);
  _inOrder = n == count;
  if (_inOrder) {
    forChunks(chunks, [&](std::size_t c) {
      const std::size_t s0 = c * kChunk, hi = std::min(n, s0 + kChunk);
      auto i = static_cast<std::int64_t>(s0 % static_cast<std::size_t>(width));
      auto j = static_cast<std::int64_t>(s0 / static_cast<std::size_t>(width));
      for (std::size_t s = s0; s < hi; ++s) {
        if (!onNode(s, i, j)) {
          bad[c] = 1;
          return;
        }
        if (++i == width) {
          i = 0;
          ++j;
        }
      }
    });
    _inOrder = std::find(bad.begin(), bad.end(), 1) == bad.end();
    std::fill(bad.begin(), bad.end(), 0);
  }
  const auto refuse = [&] {
    _sample = {};
    _h.reset();
    _hf.reset();
    _heights = nullptr;
    _invTol = {};
    _imposed = {};
    _nodes = 0;
    return false;
  };
  _sample = {};
  _imposed = {};
  if (_inOrder) {
    if (!imposed.empty()) _imposed.assign(imposed.begin(), imposed.end());
  } else {
    // The node of every sample; the first sample of every node (the smallest number, taken
    // by compare-and-swap so that the chunks may run in any order).
    std::vector<std::int32_t> at(n);
    _sample.assign(count, -1);
    forChunks(chunks, [&](std::size_t c) {
      for (std::size_t s = c * kChunk, hi = std::min(n, s + kChunk); s < hi; ++s) {
        // Rounded by truncation of the value plus one half (std::llround is a library
        // call): exact for the non-negative values of samples near a node, and any other
        // sample fails the test below whatever node it is given.
        const auto i = static_cast<std::int64_t>((x[s] - x0) * invDx + 0.5);
        const auto j = static_cast<std::int64_t>((y[s] - y0) * invDy + 0.5);
        if (i < 0 || i >= width || j < 0 || j >= height || !onNode(s, i, j)) {
          bad[c] = 1;
          return;
        }
        const auto node = static_cast<std::int32_t>(j * width + i);
        at[s] = node;
        std::atomic_ref<std::int32_t> first(_sample[static_cast<std::size_t>(node)]);
        std::int32_t seen = first.load(std::memory_order_relaxed);
        const auto self = static_cast<std::int32_t>(s);
        while ((seen < 0 || seen > self) && !first.compare_exchange_weak(seen, self, std::memory_order_relaxed)) {
        }
      }
    });
    if (std::find(bad.begin(), bad.end(), 1) != bad.end()) return refuse();
    // Two positions on one node: not a lattice at this step. A duplicate's imposed flag goes
    // to its node.
    if (!imposed.empty()) _imposed.assign(count, 0);
    forChunks(chunks, [&](std::size_t c) {
      for (std::size_t s = c * kChunk, hi = std::min(n, s + kChunk); s < hi; ++s) {
        const auto node = static_cast<std::size_t>(at[s]);
        const auto first = static_cast<std::size_t>(_sample[node]);
        if (first != s && (x[first] != x[s] || y[first] != y[s])) bad[c] = 1;
        if (!imposed.empty() && imposed[s] != 0)
          std::atomic_ref<std::uint8_t>(_imposed[node]).store(1, std::memory_order_relaxed);
      }
    });
    if (std::find(bad.begin(), bad.end(), 1) != bad.end()) return refuse();
    at = {};
  }

  // Heights and tolerances by node, from each node's first sample.
  // Heights for the scans as floats, from the middle of their range, when that moves a
  // relative error by at most 1e-4: half the memory to read. The scans then count a node
  // above tolerance from 1 - delta on (delta bounding the rounding), so that a converged
  // build is within tolerance in doubles; the measure and the vertices use the input
  // heights themselves.
  struct Range {
    double lo = std::numeric_limits<double>::infinity(), hi = -lo, invTol = 0.0;
  };
  std::vector<Range> ranges(chunks);
  forChunks(chunks, [&](std::size_t c) {
    Range r;
    for (std::size_t s = c * kChunk, hi = std::min(n, s + kChunk); s < hi; ++s) {
      r.lo = std::min(r.lo, h[s]);
      r.hi = std::max(r.hi, h[s]);
      if (tolerance.size() != 1) r.invTol = std::max(r.invTol, 1.0 / tolerance[s]);
    }
    ranges[c] = r;
  });
  Range all;
  all.invTol = tolerance.size() == 1 ? 1.0 / tolerance[0] : 0.0;
  for (const Range& r : ranges) {
    all.lo = std::min(all.lo, r.lo);
    all.hi = std::max(all.hi, r.hi);
    all.invTol = std::max(all.invTol, r.invTol);
  }
  // Rounding bounds, relative to the least tolerance: heights stored as floats move an
  // error by at most 2^-23 of half their range; the whole float computation of an error
  // (the stored height, the plane's start and slope, each product, sum and difference,
  // the inverse tolerance) by at most 13 units of 2^-24 of it, taken as 2^-20.
  _hRef = 0.5 * (all.lo + all.hi);
  const double spread = 0.5 * (all.hi - all.lo) + std::abs(_hRef) * 1e-12;
  const double delta = std::ldexp(spread, -23) * all.invTol, deltaFloat = std::ldexp(spread, -20) * all.invTol;
  constexpr double kMaxDelta = 1e-4;
  const bool useFloat = std::isfinite(delta) && delta <= kMaxDelta;
  _floatArithmetic = std::isfinite(deltaFloat) && deltaFloat <= kMaxDelta;
  // In doubles the heights are read as they are: their rounding follows their magnitude,
  // and 2^-40 of it is far above that of the few operations of an error.
  _delta = _floatArithmetic ? deltaFloat
           : useFloat       ? delta
                            : std::ldexp(std::max(std::abs(all.lo), std::abs(all.hi)), -40) * all.invTol;
  _limit = 1.0 - _delta;
  _bound = _delta + std::ldexp(std::max(std::abs(all.lo), std::abs(all.hi)), -40) * all.invTol;
  if (_floatArithmetic) {
    // The float scans compare with a float: the largest one not above 1 - deltaFloat,
    // and Limit() answers that same value, so that the count of nodes above it agrees.
    auto limit = static_cast<float>(1.0 - deltaFloat);
    if (static_cast<double>(limit) > 1.0 - deltaFloat) limit = std::nextafter(limit, 0.0f);
    _limit = limit;
  }
  _tolerance = tolerance;
  if (!useFloat) _hRef = 0.0;
  _hf.reset();
  _h.reset();
  // A raster in row order with float heights for the scans: the heights in doubles are the
  // input's, read in place, and the vertices are marked (NaN) in the floats only.
  if (!_inOrder || !useFloat) {
    _h = std::make_unique_for_overwrite<double[]>(count + kPad);
    if (advise) advise(_h.get(), count * sizeof(double));
    std::fill_n(_h.get() + count, kPad, std::numeric_limits<double>::quiet_NaN());
  }
  _heights = _h ? _h.get() : h.data();
  if (useFloat) {
    _hf = std::make_unique_for_overwrite<float[]>(count + kPad);
    if (advise) advise(_hf.get(), count * sizeof(float));
    std::fill_n(_hf.get() + count, kPad, std::numeric_limits<float>::quiet_NaN());
  }
  const bool oneTol = tolerance.size() == 1;
  _invTol.clear();
  _invTol0 = 1.0 / tolerance[0];
  if (!oneTol) _invTol.assign(count + kPad, 1.0);
  forChunks(nodeChunks, [&](std::size_t c) {
    for (std::size_t q = c * kChunk, hi = std::min(count, q + kChunk); q < hi; ++q) {
      const std::int32_t s = Sample(q);
      const double v = s < 0 ? std::numeric_limits<double>::quiet_NaN() : h[static_cast<std::size_t>(s)];
      if (_h) _h[q] = v;
      if (_hf) _hf[q] = static_cast<float>(v - _hRef);
      if (!oneTol) _invTol[q] = s < 0 ? 1.0 : 1.0 / tolerance[static_cast<std::size_t>(s)];
    }
  });
  _width = width;
  _nodes = count;
  _height = height;
  _x0 = x0;
  _y0 = y0;
  _invDx = invDx;
  _invDy = invDy;
  // dy / dx with few enough significant bits that j * aspect is exact for every row.
  const int keep = 52 - std::bit_width(static_cast<std::uint64_t>(height));
  int e = 0;
  std::frexp(dy / dx, &e);
  _aspect = std::ldexp(std::round(std::ldexp(dy / dx, keep - e)), e - keep);
  return true;
}

double VOQTinLattice::MarkVertex(std::size_t node) {
  if (_hf) _hf[node] = std::numeric_limits<float>::quiet_NaN();
  const double height = _heights[node];
  if (_h) _h[node] = std::numeric_limits<double>::quiet_NaN();
  return height;
}

void VOQTinLattice::Prefetch(const Prepared& p) const {
  constexpr std::int64_t kRows = 64, kLines = 2, kLine = 64;
  if (p.flat || p.j1 - p.j0 >= kRows) return;
  const std::size_t size = _hf ? sizeof(float) : sizeof(double);
  const char* heights = _hf ? reinterpret_cast<const char*>(_hf.get()) : reinterpret_cast<const char*>(_h.get());
  for (std::int64_t j = p.j0; j <= p.j1; ++j) {
    const char* row = heights + static_cast<std::size_t>(j * _width + p.i0) * size;
    const char* end = heights + static_cast<std::size_t>(j * _width + p.i1) * size;
    for (std::int64_t k = 0; k < kLines && row <= end; ++k, row += kLine) __builtin_prefetch(row);
  }
}

void VOQTinLattice::ScanRows(const Prepared& p, std::int64_t j0, std::int64_t j1, Worst& w) const {
  if (_hf) ScanRowsOf(_hf.get(), p, j0, j1, w);
  else ScanRowsOf(_heights, p, j0, j1, w);
}

namespace {
// A row of a scan: its number, its first node's index i and number, and its node count.
struct RowSpan {
  std::int64_t j, lo, first, n;
};

// The rows of [j0, j1] of a triangle that are not empty, in order; each fetches the start
// of the row kAheadRows on, which has arrived when its turn comes (the processor's own
// prefetch only follows a row once it has begun). T: the type of the heights read.
template <class T>
class RowSpans {
 public:
  RowSpans(const VOQTinLattice::Prepared& p, std::int64_t j0, std::int64_t j1, std::int64_t width, const T* heights)
      : _walker(p, j0), _j(j0), _j1(j1), _width(width), _heights(heights) {}

  bool Next(RowSpan& row) {
    constexpr std::int64_t kPerLine = 64 / sizeof(T);
    while (_j <= _j1) {
      const std::int64_t j = _j++;
      std::int64_t lo, hi;
      _walker.Next(lo, hi);
      if (lo > hi) continue;
      row = {j, lo, j * _width + lo, hi - lo + 1};
      if (j + kAheadRows <= _j1) {
        const T* ahead = _heights + row.first + kAheadRows * _width;
        __builtin_prefetch(ahead);
        if (row.n > kPerLine) __builtin_prefetch(ahead + kPerLine);
      }
      return true;
    }
    return false;
  }

 private:
  RowWalker _walker;
  std::int64_t _j, _j1, _width;
  const T* _heights;
};

// What a float scan reads: heights as floats from the reference height, the inverse
// tolerance per node (null when one applies to all) or the one, the limit of the count,
// the plane's height at vertex 2 from the reference height, the lattice's width.
struct FloatScanInput {
  const float* heights;
  const double* invTol;
  float invTol0, limit;
  double hc;
  std::int64_t width;
};

// The plane at the first node of a row, in floats.
inline float RowBase(const VOQTinLattice::Prepared& p, const FloatScanInput& in, const RowSpan& r) {
  return static_cast<float>(in.hc + p.b * (static_cast<double>(r.j) - p.jc) + p.a * (static_cast<double>(r.lo) - p.ic));
}

// The result of the lanes of a float scan: the largest error among them, and among equal
// ones the lowest node, which is the first in scan order (rows upwards, i rising); the
// largest error of the other nodes from the other lanes' and every lane's second. That is
// only looked at when the largest is above the limit (see VOQTinLattice::Tied): below, 0
// stands for it, since the largest error of every part of a scan is offered as a second.
void TakeLanes(const float* value, const float* second, const std::int32_t* node, const std::int32_t* above, int lanes,
               float limit, std::size_t scanned, VOQTinLattice::Worst& w) {
  int best = 0;
  std::int64_t count = 0;
  for (int k = 0; k < lanes; ++k) {
    count += above[k];
    if (value[k] > value[best] || (value[k] == value[best] && node[k] < node[best])) best = k;
  }
  float next = 0.0f;
  if (value[best] > limit)
    for (int k = 0; k < lanes; ++k) {
      const float other = k == best ? second[k] : std::max(second[k], value[k]);
      next = other > next ? other : next;
    }
  w.above += count;
  w.scanned += scanned;
  Offer(w, value[best], next, node[best]);
}

// The float scans: errors in float arithmetic, several nodes at a time. Each lane keeps its
// largest error and the first node where it met it, so that a row costs no reduction and no
// branch. The lanes past the end of a row are masked to 0 (the arrays are padded, so reading
// them is safe). NaN heights never count: every comparison with NaN is false. Every width
// does the same operations in the same order on each node (no fused multiply-add), so that
// the results are the same on every processor.
#if defined(__SSE2__)
template <bool kPerNode>
void ScanFloat4(const VOQTinLattice::Prepared& p, std::int64_t j0, std::int64_t j1, const FloatScanInput& in,
                VOQTinLattice::Worst& w) {
  __m128 best = _mm_setzero_ps(), next = _mm_setzero_ps();
  __m128i bestNode = _mm_set1_epi32(-1), count = _mm_setzero_si128();
  const __m128 slope = _mm_set1_ps(static_cast<float>(p.a)), it = _mm_set1_ps(in.invTol0),
               limit = _mm_set1_ps(in.limit), four = _mm_set1_ps(4.0f), lanes = _mm_set_ps(3.0f, 2.0f, 1.0f, 0.0f),
               noSign = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
  const __m128i step = _mm_set1_epi32(4), laneNodes = _mm_set_epi32(3, 2, 1, 0);
  std::size_t scanned = 0;
  RowSpans<float> rows(p, j0, j1, in.width, in.heights);
  for (RowSpan r; rows.Next(r);) {
    const float* h = in.heights + r.first;
    const double* its = kPerNode ? in.invTol + r.first : nullptr;  // none when one tolerance applies
    const __m128 base = _mm_set1_ps(RowBase(p, in, r)), end = _mm_set1_ps(static_cast<float>(r.n));
    __m128 at = lanes;
    __m128i node = _mm_add_epi32(_mm_set1_epi32(static_cast<std::int32_t>(r.first)), laneNodes);
    for (std::int64_t k = 0; k < r.n; k += 4) {
      const __m128 d = _mm_sub_ps(_mm_loadu_ps(h + k), _mm_add_ps(base, _mm_mul_ps(slope, at)));
      __m128 t = it;
      if constexpr (kPerNode)
        t = _mm_movelh_ps(_mm_cvtpd_ps(_mm_loadu_pd(its + k)), _mm_cvtpd_ps(_mm_loadu_pd(its + k + 2)));
      const __m128 e = _mm_and_ps(_mm_mul_ps(_mm_and_ps(d, noSign), t), _mm_cmplt_ps(at, end));
      const __m128i gt = _mm_castps_si128(_mm_cmpgt_ps(e, best));
      bestNode = _mm_or_si128(_mm_and_si128(gt, node), _mm_andnot_si128(gt, bestNode));
      next = _mm_max_ps(_mm_min_ps(best, e), next);
      best = _mm_max_ps(e, best);
      count = _mm_sub_epi32(count, _mm_castps_si128(_mm_cmpgt_ps(e, limit)));
      at = _mm_add_ps(at, four);
      node = _mm_add_epi32(node, step);
    }
    scanned += static_cast<std::size_t>(r.n);
  }
  alignas(16) float value[4], second[4];
  alignas(16) std::int32_t nodes[4], above[4];
  _mm_store_ps(value, best);
  _mm_store_ps(second, next);
  _mm_store_si128(reinterpret_cast<__m128i*>(nodes), bestNode);
  _mm_store_si128(reinterpret_cast<__m128i*>(above), count);
  TakeLanes(value, second, nodes, above, 4, in.limit, scanned, w);
}

// TakeLanes for the eight lanes of the AVX2 scans, in vector registers (the same result):
// the largest error broadcast, the lowest node of the lanes holding it, and the second
// largest error of the other nodes (the largest itself when two lanes hold it).
// The largest of eight lanes, in every lane.
__attribute__((target("avx2"))) inline __m256 Max8(__m256 v) {
  v = _mm256_max_ps(v, _mm256_permute2f128_ps(v, v, 1));
  v = _mm256_max_ps(v, _mm256_shuffle_ps(v, v, _MM_SHUFFLE(1, 0, 3, 2)));
  return _mm256_max_ps(v, _mm256_shuffle_ps(v, v, _MM_SHUFFLE(2, 3, 0, 1)));
}

__attribute__((target("avx2"))) inline void TakeLanes8(__m256 best, __m256 next, __m256i bestNode, __m256i count,
                                                       float limit, std::size_t scanned, VOQTinLattice::Worst& w) {
  const __m256 top = Max8(best);
  const __m256i holds = _mm256_castps_si256(_mm256_cmp_ps(best, top, _CMP_EQ_OQ));
  __m256i node = _mm256_blendv_epi8(_mm256_set1_epi32(std::numeric_limits<std::int32_t>::max()), bestNode, holds);
  node = _mm256_min_epi32(node, _mm256_permute2x128_si256(node, node, 1));
  node = _mm256_min_epi32(node, _mm256_shuffle_epi32(node, _MM_SHUFFLE(1, 0, 3, 2)));
  node = _mm256_min_epi32(node, _mm256_shuffle_epi32(node, _MM_SHUFFLE(2, 3, 0, 1)));
  __m256i sum = _mm256_add_epi32(count, _mm256_permute2x128_si256(count, count, 1));
  sum = _mm256_add_epi32(sum, _mm256_shuffle_epi32(sum, _MM_SHUFFLE(1, 0, 3, 2)));
  sum = _mm256_add_epi32(sum, _mm256_shuffle_epi32(sum, _MM_SHUFFLE(2, 3, 0, 1)));
  const float value = _mm256_cvtss_f32(top);
  float second = 0.0f;
  if (value > limit) {
    const int lanes = __builtin_popcount(static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(holds))));
    second = lanes > 1 ? value
                       : _mm256_cvtss_f32(Max8(_mm256_blendv_ps(_mm256_max_ps(best, next), next,
                                                                _mm256_castsi256_ps(holds))));
  }
  w.above += _mm256_cvtsi256_si32(sum);
  w.scanned += scanned;
  Offer(w, value, second, _mm256_cvtsi256_si32(node));
}

// Eight nodes at a time, on processors with AVX2: a row of up to eight nodes is one pass.
template <bool kPerNode>
__attribute__((target("avx2"))) void ScanFloat8(const VOQTinLattice::Prepared& p, std::int64_t j0, std::int64_t j1,
                                                const FloatScanInput& in, VOQTinLattice::Worst& w) {
  __m256 best = _mm256_setzero_ps(), next = _mm256_setzero_ps();
  __m256i bestNode = _mm256_set1_epi32(-1), count = _mm256_setzero_si256();
  const __m256 slope = _mm256_set1_ps(static_cast<float>(p.a)), it = _mm256_set1_ps(in.invTol0),
               limit = _mm256_set1_ps(in.limit), eight = _mm256_set1_ps(8.0f),
               lanes = _mm256_setr_ps(0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f),
               noSign = _mm256_castsi256_ps(_mm256_set1_epi32(0x7FFFFFFF));
  const __m256i step = _mm256_set1_epi32(8), laneNodes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  std::size_t scanned = 0;
  RowSpans<float> rows(p, j0, j1, in.width, in.heights);
  for (RowSpan r; rows.Next(r);) {
    const float* h = in.heights + r.first;
    const double* its = kPerNode ? in.invTol + r.first : nullptr;  // none when one tolerance applies
    const __m256 base = _mm256_set1_ps(RowBase(p, in, r)), end = _mm256_set1_ps(static_cast<float>(r.n));
    __m256 at = lanes;
    __m256i node = _mm256_add_epi32(_mm256_set1_epi32(static_cast<std::int32_t>(r.first)), laneNodes);
    for (std::int64_t k = 0; k < r.n; k += 8) {
      const __m256 d = _mm256_sub_ps(_mm256_loadu_ps(h + k), _mm256_add_ps(base, _mm256_mul_ps(slope, at)));
      __m256 t = it;
      if constexpr (kPerNode)
        t = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm256_cvtpd_ps(_mm256_loadu_pd(its + k))),
                                 _mm256_cvtpd_ps(_mm256_loadu_pd(its + k + 4)), 1);
      const __m256 e = _mm256_and_ps(_mm256_mul_ps(_mm256_and_ps(d, noSign), t), _mm256_cmp_ps(at, end, _CMP_LT_OQ));
      const __m256i gt = _mm256_castps_si256(_mm256_cmp_ps(e, best, _CMP_GT_OQ));
      bestNode = _mm256_blendv_epi8(bestNode, node, gt);
      next = _mm256_max_ps(_mm256_min_ps(best, e), next);
      best = _mm256_max_ps(e, best);
      count = _mm256_sub_epi32(count, _mm256_castps_si256(_mm256_cmp_ps(e, limit, _CMP_GT_OQ)));
      at = _mm256_add_ps(at, eight);
      node = _mm256_add_epi32(node, step);
    }
    scanned += static_cast<std::size_t>(r.n);
  }
  TakeLanes8(best, next, bestNode, count, in.limit, scanned, w);
}

// What a scan in doubles reads: heights of type T (floats from the reference height, or
// doubles), the inverse tolerance per node (null when one applies to all) or the one, the
// limit of the count, the plane's height at vertex 2 from the reference height, the
// lattice's width.
template <class T>
struct DoubleScanInput {
  const T* heights;
  const double* invTol;
  double invTol0, limit, hc;
  std::int64_t width;
};

__attribute__((target("avx2"))) inline __m256d Load4(const double* h) { return _mm256_loadu_pd(h); }
__attribute__((target("avx2"))) inline __m256d Load4(const float* h) { return _mm256_cvtps_pd(_mm_loadu_ps(h)); }

// TakeLanes for the four lanes of the double scans, in vector registers (the same result,
// as TakeLanes8 for the float ones).
__attribute__((target("avx2"))) inline __m256d Max4(__m256d v) {
  v = _mm256_max_pd(v, _mm256_permute2f128_pd(v, v, 1));
  return _mm256_max_pd(v, _mm256_shuffle_pd(v, v, 0b0101));
}

__attribute__((target("avx2"))) inline void TakeLanes4(__m256d best, __m256d next, __m256d bestNode, __m256d count,
                                                       double limit, std::size_t scanned, VOQTinLattice::Worst& w) {
  const __m256d top = Max4(best);
  const __m256d holds = _mm256_cmp_pd(best, top, _CMP_EQ_OQ);
  __m256d node = _mm256_blendv_pd(_mm256_set1_pd(std::numeric_limits<double>::infinity()), bestNode, holds);
  node = _mm256_min_pd(node, _mm256_permute2f128_pd(node, node, 1));
  node = _mm256_min_pd(node, _mm256_shuffle_pd(node, node, 0b0101));
  __m256d sum = _mm256_add_pd(count, _mm256_permute2f128_pd(count, count, 1));
  sum = _mm256_add_pd(sum, _mm256_shuffle_pd(sum, sum, 0b0101));
  const double value = _mm256_cvtsd_f64(top);
  double second = 0.0;
  if (value > limit) {
    const int lanes = __builtin_popcount(static_cast<unsigned>(_mm256_movemask_pd(holds)));
    second = lanes > 1 ? value : _mm256_cvtsd_f64(Max4(_mm256_blendv_pd(_mm256_max_pd(best, next), next, holds)));
  }
  w.above += static_cast<std::int64_t>(_mm256_cvtsd_f64(sum));
  w.scanned += scanned;
  Offer(w, value, second, static_cast<std::int64_t>(_mm256_cvtsd_f64(node)));
}

// The scans in doubles four nodes at a time, on processors with AVX2: each node's error by
// the operations of RowErrors in the same order (the same bits), the lanes kept as in the
// float scans (largest error, first node where it came, second largest, count), the nodes
// as doubles (exact below 2^53). No row's errors are written out nor searched.
template <bool kPerNode, class T>
__attribute__((target("avx2"))) void ScanDouble4(const VOQTinLattice::Prepared& p, std::int64_t j0, std::int64_t j1,
                                                 const DoubleScanInput<T>& in, VOQTinLattice::Worst& w) {
  __m256d best = _mm256_setzero_pd(), next = _mm256_setzero_pd(), bestNode = _mm256_set1_pd(-1.0),
          count = _mm256_setzero_pd();
  const __m256d slope = _mm256_set1_pd(p.a), it = _mm256_set1_pd(in.invTol0), limit = _mm256_set1_pd(in.limit),
                four = _mm256_set1_pd(4.0), one = _mm256_set1_pd(1.0), lanes = _mm256_setr_pd(0.0, 1.0, 2.0, 3.0),
                noSign = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFFLL));
  std::size_t scanned = 0;
  RowSpans<T> rows(p, j0, j1, in.width, in.heights);
  for (RowSpan r; rows.Next(r);) {
    const T* h = in.heights + r.first;
    const double* its = kPerNode ? in.invTol + r.first : nullptr;  // none when one tolerance applies
    const double rowBase =
        in.hc + p.b * (static_cast<double>(r.j) - p.jc) + p.a * (static_cast<double>(r.lo) - p.ic);
    const __m256d base = _mm256_set1_pd(rowBase), end = _mm256_set1_pd(static_cast<double>(r.n));
    __m256d at = lanes, node = _mm256_add_pd(_mm256_set1_pd(static_cast<double>(r.first)), lanes);
    for (std::int64_t k = 0; k < r.n; k += 4) {
      const __m256d d = _mm256_and_pd(_mm256_sub_pd(Load4(h + k), _mm256_add_pd(base, _mm256_mul_pd(slope, at))), noSign);
      const __m256d e =
          _mm256_and_pd(_mm256_mul_pd(d, kPerNode ? _mm256_loadu_pd(its + k) : it), _mm256_cmp_pd(at, end, _CMP_LT_OQ));
      bestNode = _mm256_blendv_pd(bestNode, node, _mm256_cmp_pd(e, best, _CMP_GT_OQ));
      next = _mm256_max_pd(_mm256_min_pd(best, e), next);
      best = _mm256_max_pd(e, best);
      count = _mm256_add_pd(count, _mm256_and_pd(_mm256_cmp_pd(e, limit, _CMP_GT_OQ), one));
      at = _mm256_add_pd(at, four);
      node = _mm256_add_pd(node, four);
    }
    scanned += static_cast<std::size_t>(r.n);
  }
  TakeLanes4(best, next, bestNode, count, in.limit, scanned, w);
}

// Whether the eight-node scans may run: the processor has AVX2 and nobody forbade them.
std::atomic<bool> g_wideScans{true};
bool WideScans() {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2 && g_wideScans.load(std::memory_order_relaxed);
}
#else
template <bool kPerNode>
void ScanFloat1(const VOQTinLattice::Prepared& p, std::int64_t j0, std::int64_t j1, const FloatScanInput& in,
                VOQTinLattice::Worst& w) {
  float value = 0.0f, second = 0.0f;
  std::int32_t node = -1, above = 0;
  std::size_t scanned = 0;
  const auto slope = static_cast<float>(p.a);
  RowSpans<float> rows(p, j0, j1, in.width, in.heights);
  for (RowSpan r; rows.Next(r);) {
    const float base = RowBase(p, in, r);
    for (std::int64_t k = 0; k < r.n; ++k) {
      const float e = std::abs(in.heights[r.first + k] - (base + slope * static_cast<float>(k))) *
                      (kPerNode ? static_cast<float>(in.invTol[r.first + k]) : in.invTol0);
      if (e > value) {
        second = value;
        value = e;
        node = static_cast<std::int32_t>(r.first + k);
      } else if (e > second) second = e;
      above += e > in.limit;
    }
    scanned += static_cast<std::size_t>(r.n);
  }
  TakeLanes(&value, &second, &node, &above, 1, in.limit, scanned, w);
}
#endif

template <bool kPerNode>
void ScanFloat(const VOQTinLattice::Prepared& p, std::int64_t j0, std::int64_t j1, const FloatScanInput& in,
               VOQTinLattice::Worst& w) {
#if defined(__SSE2__)
  if (WideScans()) ScanFloat8<kPerNode>(p, j0, j1, in, w);
  else ScanFloat4<kPerNode>(p, j0, j1, in, w);
#else
  ScanFloat1<kPerNode>(p, j0, j1, in, w);
#endif
}
}  // namespace

void VOQTinLattice::AllowWideScans(bool allow) {
#if defined(__SSE2__)
  g_wideScans.store(allow, std::memory_order_relaxed);
#else
  (void)allow;
#endif
}

template <class T>
void VOQTinLattice::ScanRowsOf(const T* heights, const Prepared& p, std::int64_t j0, std::int64_t j1, Worst& w) const {
  if (p.flat) return;
  j0 = std::max(j0, p.j0);
  j1 = std::min(j1, p.j1);
  if (j0 > j1) return;
  // The heights are kept from _hRef: so is the plane.
  const double hc = p.hc - _hRef;
  if constexpr (std::is_same_v<T, float>)
    if (_floatArithmetic) {
      const FloatScanInput in{heights,
                              _invTol.empty() ? nullptr : _invTol.data(),
                              static_cast<float>(_invTol0),
                              static_cast<float>(_limit),
                              hc,
                              _width};
      if (in.invTol) ScanFloat<true>(p, j0, j1, in, w);
      else ScanFloat<false>(p, j0, j1, in, w);
      return;
    }
#if defined(__SSE2__)
  if (WideScans()) {
    const DoubleScanInput<T> in{heights, _invTol.empty() ? nullptr : _invTol.data(), _invTol0, _limit, hc, _width};
    if (in.invTol) ScanDouble4<true>(p, j0, j1, in, w);
    else ScanDouble4<false>(p, j0, j1, in, w);
    return;
  }
#endif
  // In doubles: a row's errors are written out, and the node of a new worst error looked
  // for in them.
  const auto width = static_cast<std::size_t>(p.i1 - p.i0 + 1);
  double stack[kStackRow];
  double* e = width <= kStackRow ? stack : RowBuffer(width);
  RowSpans<T> rows(p, j0, j1, _width, heights);
  for (RowSpan r; rows.Next(r);) {
    const double base = hc + p.b * (static_cast<double>(r.j) - p.jc) + p.a * (static_cast<double>(r.lo) - p.ic);
    double ignored = 0.0, second = 0.0;
    const double m = _invTol.empty() ? RowErrors<false>(heights + r.first, nullptr, _invTol0, r.n, base, p.a, _limit, e,
                                                        second, w.above, ignored)
                                     : RowErrors<true>(heights + r.first, _invTol.data() + r.first, 0.0, r.n, base, p.a,
                                                       _limit, e, second, w.above, ignored);
    w.scanned += static_cast<std::size_t>(r.n);
    OfferRow(w, m, second, e, r.first);
  }
}

void VOQTinLattice::Merge(Worst& w, const Worst& b) {
  w.above += b.above;
  w.scanned += b.scanned;
  Offer(w, b.err, b.second, b.node);
}

double VOQTinLattice::ExactRow(const Prepared& p, std::int64_t j, std::int64_t lo, std::int64_t first, std::int64_t n,
                               double* e, double& maxDeviation) const {
  // N is computed in the same order here and in Decide, so that both find the same value.
  const double rowTerm = p.nb * (static_cast<double>(j) - p.jc);
  const double di = static_cast<double>(lo) - p.ic;
  const double* h = _heights + first;
  const float* marks = Marks(first);
  double m = 0.0, md = maxDeviation;
  const bool one = _tolerance.size() == 1;
  const double dt = one ? p.det * _tolerance[0] : 0.0;
  std::int64_t k = 0;
#if defined(__SSE2__)
  // One tolerance: two nodes at a time, the same operations in the same order (a hole or
  // vertex gives NaN, which maxpd(r, m) leaves out).
  if (one && n >= 2) {
    const RowNumerators2 numerators(p.det, p.hc, p.na, rowTerm);
    const __m128d vdt = _mm_set1_pd(dt), two = _mm_set1_pd(2.0);
    __m128d at = _mm_set_pd(di + 1.0, di), best = _mm_setzero_pd(), dev = _mm_setzero_pd();
    for (; k + 2 <= n; k += 2) {
      const __m128d num = numerators(h, marks, k, at);
      const __m128d r = _mm_div_pd(num, vdt);
      _mm_storeu_pd(e + k, r);
      best = _mm_max_pd(r, best);
      dev = _mm_max_pd(num, dev);
      at = _mm_add_pd(at, two);
    }
    double lanes[2], devs[2];
    _mm_storeu_pd(lanes, best);
    _mm_storeu_pd(devs, dev);
    m = std::max(lanes[0], lanes[1]);
    md = std::max({md, devs[0], devs[1]});
  }
#endif
  for (; k < n; ++k) {
    // Holes and vertices (NaN) are never taken, and a hole has no tolerance to read.
    const double hk = Height1(h, marks, k);
    if (std::isnan(hk)) {
      e[k] = hk;
      continue;
    }
    const double num = std::abs((p.det * (hk - p.hc) - p.na * (di + static_cast<double>(k))) - rowTerm);
    const double r = num / (one ? dt : p.det * Tolerance(static_cast<std::size_t>(first + k)));
    e[k] = r;
    m = r > m ? r : m;
    md = num > md ? num : md;
  }
  maxDeviation = md;
  return m;
}

bool VOQTinLattice::RowDeviation(const Prepared& p, std::int64_t j, std::int64_t lo, std::int64_t first, std::int64_t n,
                                 double& maxDeviation) const {
  // The same operations in the same order as ExactRow.
  const double rowTerm = p.nb * (static_cast<double>(j) - p.jc);
  const double di = static_cast<double>(lo) - p.ic;
  const double* h = _heights + first;
  const float* marks = Marks(first);
  const double dt = p.det * _tolerance[0];
  double md = maxDeviation;
  bool over = false;
  std::int64_t k = 0;
#if defined(__SSE2__)
  if (n >= 2) {
    const RowNumerators2 numerators(p.det, p.hc, p.na, rowTerm);
    const __m128d vdt = _mm_set1_pd(dt), two = _mm_set1_pd(2.0);
    __m128d at = _mm_set_pd(di + 1.0, di), dev = _mm_setzero_pd(), above = _mm_setzero_pd();
    for (; k + 2 <= n; k += 2) {
      const __m128d num = numerators(h, marks, k, at);
      dev = _mm_max_pd(num, dev);
      above = _mm_or_pd(above, _mm_cmpgt_pd(num, vdt));
      at = _mm_add_pd(at, two);
    }
    double devs[2];
    _mm_storeu_pd(devs, dev);
    md = std::max({md, devs[0], devs[1]});
    over = _mm_movemask_pd(above) != 0;
  }
#endif
  for (; k < n; ++k) {
    const double num =
        std::abs((p.det * (Height1(h, marks, k) - p.hc) - p.na * (di + static_cast<double>(k))) - rowTerm);
    md = num > md ? num : md;
    over = over || num > dt;
  }
  maxDeviation = md;
  return over;
}

void VOQTinLattice::ExactRows(const Prepared& p, std::int64_t j0, std::int64_t j1, Worst& w) const {
  if (p.flat) return;
  j0 = std::max(j0, p.j0);
  j1 = std::min(j1, p.j1);
  if (j0 > j1) return;
  const auto width = static_cast<std::size_t>(p.i1 - p.i0 + 1);
  double stack[kStackRow];
  double* e = width <= kStackRow ? stack : RowBuffer(width);
  RowSpans<double> rows(p, j0, j1, _width, _heights);
  for (RowSpan r; rows.Next(r);) {
    double ignored = 0.0;
    ExactRow(p, r.j, r.lo, r.first, r.n, e, ignored);
    double m = 0.0, second = 0.0;
    for (std::int64_t k = 0; k < r.n; ++k) {
      TakeTop(e[k], m, second);
      w.above += e[k] > 1.0;
    }
    w.scanned += static_cast<std::size_t>(r.n);
    OfferRow(w, m, second, e, r.first);
  }
}

void VOQTinLattice::Decide(const Prepared& p, Worst& w) const {
  if (!(w.err > _limit) || w.node < 0) return;
  const auto node = static_cast<std::size_t>(w.node);
  // Nodes and sides are below 2^31: a 32-bit division is several times faster.
  const auto q = static_cast<std::uint32_t>(w.node), width = static_cast<std::uint32_t>(_width);
  const std::int64_t j = q / width, i = q - j * width;
  const double num = std::abs((p.det * (_heights[node] - p.hc) - p.na * (static_cast<double>(i) - p.ic)) -
                              p.nb * (static_cast<double>(j) - p.jc));
  w.err = num / (p.det * Tolerance(node));
  w.above = w.err > 1.0 ? std::max<std::int64_t>(w.above, 1) : 0;
}

void VOQTinLattice::MeasureRows(const Prepared& p, const bool owned[3], std::int64_t j0, std::int64_t j1,
                                Errors& out) const {
  if (p.flat) return;
  j0 = std::max(j0, p.j0);
  j1 = std::min(j1, p.j1);
  if (j0 > j1) return;
  const auto width = static_cast<std::size_t>(p.i1 - p.i0 + 1);
  double stack[kStackRow];
  double* e = width <= kStackRow ? stack : RowBuffer(width);
  // The heights in doubles, whatever the scans read.
  RowSpans<double> rows(p, j0, j1, _width, _heights);
  const bool one = _tolerance.size() == 1;
  for (RowSpan r; rows.Next(r);) {
    double deviation = 0.0;
    // With one tolerance a node is above it only if |N| > det * tolerance, and the largest
    // error is the largest |N| over det * tolerance (the division rounds monotonically):
    // the errors of a row need no division unless one may be above.
    if (one && !RowDeviation(p, r.j, r.lo, r.first, r.n, deviation)) {
      out.maxRelative = std::max(out.maxRelative, deviation / (p.det * _tolerance[0]));
      out.maxAbsolute = std::max(out.maxAbsolute, deviation / p.det);
      continue;
    }
    deviation = 0.0;
    out.maxRelative = std::max(out.maxRelative, ExactRow(p, r.j, r.lo, r.first, r.n, e, deviation));
    // The largest |N| of the row gives its largest deviation: the division rounds monotonically.
    out.maxAbsolute = std::max(out.maxAbsolute, deviation / p.det);
    std::int64_t above = 0;
    for (std::int64_t k = 0; k < r.n; ++k) above += e[k] > 1.0;
    // The nodes on an edge that another triangle owns are counted there.
    for (int k = 0; k < 3 && above > 0; ++k) {
      if (owned[k]) continue;
      const std::int64_t ey = p.ey[k];
      if (ey == 0) {
        if (r.j == p.py[k]) above = 0;  // the row lies on that edge
        continue;
      }
      const std::int64_t c = p.ex[k] * (r.j - p.py[k]) + ey * p.px[k];
      if (c % ey != 0) continue;
      const std::int64_t on = c / ey;
      if (on >= r.lo && on < r.lo + r.n && e[on - r.lo] > 1.0) --above;
    }
    out.above += static_cast<std::size_t>(above);
  }
}
