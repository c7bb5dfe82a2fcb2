#pragma once

// VOQTinLattice: the samples of a TIN build when they lie on a regular lattice (a raster
// or a grid), kept as flat row-major arrays over the lattice nodes, and the scanning of a
// triangle over those nodes. VOQGreedyTinBuilder uses it in place of per-triangle sample
// lists: a triangle is evaluated by rasterising it, row by row, over the lattice.
//
// Lattice: x = x0 + i * dx, y = y0 + j * dy for 0 <= i < width, 0 <= j < height. Node
// (i, j) is number j * width + i. A node without sample is a hole.
//
// Detection (Build): the candidate steps are the smallest positive differences of x and of
// y between consecutive samples (a raster read row by row or column by column has them);
// every sample must then lie within tau of a node, tau = min(1e-9 * extent, 0.1 * dx * dy /
// extent) for extent = max(x1 - x0, y1 - y0). The second bound keeps the orientation of any
// three nodes the same in the input plane and in index space (an orientation in index space
// is a non-zero integer, the rounding of the positions moves it by less than 0.6 dx dy).
// Refused (answers false, nothing kept) when a sample is off the lattice, when two samples
// at different positions fall on one node, when there are more than 4 nodes per sample or
// more than 2^31 - 1 nodes, or when a side has fewer than 2 or more than 2^24 nodes.
// Samples at the same position as an earlier one (input order) are duplicates: the node
// keeps the first one's number, height and tolerance; it is imposed when any of them is.
//
// Working coordinates: u = i and v = j * aspect, where aspect = dy / dx rounded so that
// j * aspect is exact for every row: the working plane is an exact linear image of index
// space, so exact predicates on (u, v) and integer tests on (i, j) never disagree, and its
// metric is that of the input plane up to a uniform scale (and the rounding of the aspect,
// to 52 - log2(height) bits).
//
// Scanning (Prepare, then ScanRows / MeasureRows over any split of the rows): a triangle
// with three node vertices, counter-clockwise in index space, covers the nodes on or
// inside its edges, decided exactly with integer edge functions; a node on an edge shared
// by two triangles is so scanned by both, and no node of the hull is scanned by none.
// The surface is the plane through the vertices' heights; a node's relative error is
// |h - plane(i, j)| / tolerance. Holes and vertices hold NaN heights and are never the
// worst node nor counted. Nodes are visited in scan order (rows upwards, i rising) and
// ties keep the first.
// Cost: O(rows + nodes) per scan: per row two exact bound steps without a branch, per
// node (four at a time) a multiply-add and a comparison.
// Arithmetic of the scans, from the rounding bounds relative to the least tolerance (M:
// half the range of heights): floats throughout (heights from the middle of their range,
// plane and errors in floats) when the whole computation moves a relative error by at
// most deltaF = 2^-20 M / (least tolerance) <= 1e-4; else float heights in double
// arithmetic when their rounding moves it by at most delta = 2^-23 M / (least tolerance)
// <= 1e-4; else doubles (their rounding bounded by 2^-30 M / (least tolerance)). The scans
// count a node above tolerance from Limit() = 1 - that bound (rounded down to a float with
// float arithmetic), so that no node above tolerance is missed.
// Decision in doubles (Decide, ExactRows, MeasureRows): a node is within tolerance when
// its error is at most the tolerance, the error being |N| / (det * tolerance) with the
// numerator N = det (h - hc) - na (i - ic) - nb (j - jc) of the plane through the
// triangle's vertices (see Prepared), each step in doubles. With whole heights and
// tolerances that is exact (while the products stay below 2^53): a node at exactly the
// tolerance is within it, and heights and tolerances scaled by a whole factor (metres to
// millimetres) give the same decisions and the same order of the errors. A scan whose
// worst error is above Limit() is settled so before it is used: when no other node of
// the triangle is within twice the bound of its worst, the worst node's error in doubles
// decides; else the triangle is scanned again in doubles (ExactRows). Either way the
// result is that of a scan in doubles: the worst node in doubles (first in scan order
// among equals), its error, and a count of nodes above tolerance that is 0 exactly when
// no node is above it.
// Memory: 12 bytes per node (16 with float heights for the scans), 4 less when sample s is
// node s for every node (a raster read row by row) and 8 less again with float heights (the
// input heights are then read in place), 8 more with one tolerance per sample, 1 more with
// imposed flags; the arrays have 8 entries of padding.
// Thread-safe for concurrent scans of one object (each thread has its own row buffer);
// Build and MarkVertex are not. Build keeps a view of the tolerances it is given (not a
// copy): they must live as long as the object is scanned.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <vector>

class VOQTinLattice {
 public:
  // A triangle to scan: node indices of its vertices, counter-clockwise in index space,
  // and their heights.
  struct Triangle {
    std::int64_t i[3];
    std::int64_t j[3];
    double h[3];
  };

  // A triangle ready to scan: its edges and plane.
  struct Prepared {
    std::int64_t ex[3], ey[3], px[3], py[3];  // edge k from (px, py), direction (ex, ey)
    std::int64_t i0, i1, j0, j1;              // bounding box, inclusive
    double ic, jc, hc, a, b;                  // plane: hc + a (i - ic) + b (j - jc)
    double na, nb, det;                       // the same: a = na / det, b = nb / det
    bool flat;                                // no area: nothing to scan
  };

  // Worst node of a scan.
  struct Worst {
    std::int64_t node = -1;   // worst node, -1 when none is above error 0
    double err = 0.0;         // its relative error
    double second = 0.0;      // the largest relative error of the other nodes (or 0 when err <= Limit())
    std::int64_t above = 0;   // nodes with relative error > Limit() (> 1 once settled)
    std::size_t scanned = 0;  // nodes visited
  };

  // Errors of a scan, each node counted once among the triangles of a triangulation.
  struct Errors {
    double maxRelative = 0.0;
    double maxAbsolute = 0.0;
    std::size_t above = 0;
  };

  VOQTinLattice() = default;

  // Detects the lattice of the samples and keeps them on it; x0..y1 is their bounding
  // box and every value is finite (checked by the caller). tolerance has one value per
  // sample or one for all; imposed is empty or has one flag per sample. Answers false
  // when they do not lie on a lattice (see above). parallel, when given, runs f(c) for
  // every chunk c of a loop, in any order and on any threads (chunks of fixed size: the
  // result does not depend on it). advise, when given, is called on the memory of the
  // heights before it is first written (a hint such as huge pages: the scans read it a
  // row at a time, a page apart).
  // Cost: O(n + N) for n samples and N nodes, about 4 bytes per sample more while it runs.
  using Parallel = std::function<void(std::size_t chunks, const std::function<void(std::size_t)>& f)>;
  bool Build(std::span<const double> x, std::span<const double> y, std::span<const double> h,
             std::span<const double> tolerance, std::span<const std::uint8_t> imposed, double x0, double x1, double y0,
             double y1, const Parallel& parallel = {}, void (*advise)(const void*, std::size_t) = nullptr);

  std::int64_t Width() const { return _width; }
  std::int64_t Height() const { return _height; }
  std::size_t Nodes() const { return _nodes; }
  double Aspect() const { return _aspect; }

  // The node of a sample given to Build (its position), as Build found it.
  std::size_t NodeOf(double x, double y) const {
    const auto i = static_cast<std::int64_t>((x - _x0) * _invDx + 0.5);
    const auto j = static_cast<std::int64_t>((y - _y0) * _invDy + 0.5);
    return static_cast<std::size_t>(j * _width + i);
  }
  // The heights in doubles are the input's own, read in place (at random, by the decisions
  // in doubles and MarkVertex).
  bool HeightsInPlace() const { return _heights != nullptr && !_h; }
  // Input sample number of a node, -1 for a hole.
  std::int32_t Sample(std::size_t node) const {
    return _inOrder ? static_cast<std::int32_t>(node) : _sample[node];
  }
  bool IsImposed(std::size_t node) const { return !_imposed.empty() && _imposed[node] != 0; }
  // Scans count a node above tolerance when its relative error exceeds this: a little
  // less than 1, by the rounding bound of the scans (see Build).
  double Limit() const { return _limit; }
  double InvTolerance(std::size_t node) const { return _invTol.empty() ? _invTol0 : _invTol[node]; }
  // The node becomes a vertex: it is no longer scanned. Answers its (input) height.
  double MarkVertex(std::size_t node);

  // Inline: a few for every insertion. withPlane false: the box and edges alone (to fetch
  // the rows), the plane left 0 and its heights unread.
  static Prepared Prepare(const Triangle& t, bool withPlane = true);
  // The float scans take eight nodes at a time on processors with AVX2, else four; both
  // give the same results. Tests forbid the wide ones to check the other (allowed by
  // default; for all objects of the process).
  static void AllowWideScans(bool allow);
  // Asks the processor to fetch the first nodes of every row of a small triangle, so that
  // the cache misses of the triangles about to be scanned overlap.
  void Prefetch(const Prepared& p) const;
  // Asks the processor to fetch the heights of a node (before MarkVertex or Decide).
  void PrefetchNode(std::size_t node) const {
    __builtin_prefetch(_heights + node);
    if (_hf) __builtin_prefetch(_hf.get() + node);
  }
  // Scans rows [j0, j1] of p (clipped to its box) into w: the worst node, first in scan
  // order among equals, and the count of nodes above Limit(). Scans of bands of rows are
  // merged in order by Merge.
  void ScanRows(const Prepared& p, std::int64_t j0, std::int64_t j1, Worst& w) const;
  // The same in doubles (see Decision in doubles above), nodes counted above 1.
  void ExactRows(const Prepared& p, std::int64_t j0, std::int64_t j1, Worst& w) const;
  // Adds the scan b of the rows after those of w: an earlier node wins ties.
  static void Merge(Worst& w, const Worst& b);
  // Whether the scan w of a whole triangle needs ExactRows before Decide: its worst error
  // is above Limit() and another node's is within twice the scans' bound of it.
  bool Tied(const Worst& w) const { return w.err > _limit && w.second >= w.err - 2.0 * _delta; }
  // One tolerance applies to every node.
  bool OneTolerance() const { return _tolerance.size() == 1; }
  // A bound of the difference between the worst error of a scan (ScanRows, or settled) and
  // the largest error in doubles of the same nodes (MeasureRows), rounding of both included.
  double ScanBound() const { return _bound; }
  // Settles the scan w of the whole triangle p (not Tied): a worst error above Limit()
  // becomes the worst node's error in doubles, and the count 0 when that is not above 1.
  void Decide(const Prepared& p, Worst& w) const;
  // Errors of rows [j0, j1] of p, in doubles (see Decision in doubles above). owned[k]: the
  // nodes on edge k (vertices excluded) are counted in e.above by this triangle; pass true
  // for hull edges and for one of the two triangles of every inner edge, so that every node
  // is counted once.
  void MeasureRows(const Prepared& p, const bool owned[3], std::int64_t j0, std::int64_t j1, Errors& e) const;

 private:
  template <class T>
  void ScanRowsOf(const T* heights, const Prepared& p, std::int64_t j0, std::int64_t j1, Worst& w) const;
  // Relative errors in doubles of the n nodes of row j from node `first` (index lo) into e;
  // answers the largest, raises maxDeviation to the largest |N| (see Decision in doubles).
  double ExactRow(const Prepared& p, std::int64_t j, std::int64_t lo, std::int64_t first, std::int64_t n, double* e,
                  double& maxDeviation) const;
  // The largest |N| of the same nodes (what ExactRow raises maxDeviation to) with one
  // tolerance for all, without their errors; answers whether one of them may be above the
  // tolerance (|N| > det * tolerance), which only ExactRow decides.
  bool RowDeviation(const Prepared& p, std::int64_t j, std::int64_t lo, std::int64_t first, std::int64_t n,
                    double& maxDeviation) const;
  // The float heights from node `first` on when they alone mark the vertices, else null.
  const float* Marks(std::int64_t first) const { return _h ? nullptr : _hf.get() + first; }
  double Tolerance(std::size_t node) const {
    return _tolerance.size() == 1 ? _tolerance[0] : _tolerance[static_cast<std::size_t>(Sample(node))];
  }

  std::int64_t _width = 0, _height = 0;
  double _aspect = 1.0;
  double _x0 = 0.0, _y0 = 0.0, _invDx = 1.0, _invDy = 1.0;  // node of a position (NodeOf)
  // Heights per node, row-major; NaN: hole or vertex. _h in doubles (the measure, the
  // vertices, and the scans without _hf); _hf as floats from _hRef for the scans, when
  // their rounding moves a relative error by at most 1e-4 (see Build). _heights: _h, or,
  // without _h (a raster in row order with _hf), the input heights, whose vertices are NaN
  // in _hf only.
  std::unique_ptr<double[]> _h;
  const double* _heights = nullptr;
  std::unique_ptr<float[]> _hf;
  double _hRef = 0.0;
  bool _floatArithmetic = false;  // the scans compute in floats too (see Build)
  double _limit = 1.0;
  double _delta = 0.0;  // bound of the scans' rounding of a relative error (1 - Limit() or less)
  double _bound = 0.0;  // see ScanBound
  // The tolerances as given to Build (one, or one per input sample), read by the decisions
  // in doubles: they must outlive the scans.
  std::span<const double> _tolerance;
  std::vector<double> _invTol;  // 1 / tolerance per node; empty when one applies to all
  double _invTol0 = 1.0;
  std::size_t _nodes = 0;
  // Sample s is node s for every node (a raster read row by row): _sample is left empty.
  bool _inOrder = false;
  std::vector<std::int32_t> _sample;   // input number per node, -1 for a hole
  std::vector<std::uint8_t> _imposed;  // per node, empty when no sample is imposed
};

inline VOQTinLattice::Prepared VOQTinLattice::Prepare(const Triangle& t, bool withPlane) {
  Prepared p{};
  for (int k = 0; k < 3; ++k) {
    const int q = k == 2 ? 0 : k + 1;
    p.px[k] = t.i[k];
    p.py[k] = t.j[k];
    p.ex[k] = t.i[q] - t.i[k];
    p.ey[k] = t.j[q] - t.j[k];
  }
  p.i0 = std::min({t.i[0], t.i[1], t.i[2]});
  p.i1 = std::max({t.i[0], t.i[1], t.i[2]});
  p.j0 = std::min({t.j[0], t.j[1], t.j[2]});
  p.j1 = std::max({t.j[0], t.j[1], t.j[2]});
  // Plane with its origin at vertex 2.
  const std::int64_t d1x = t.i[0] - t.i[2], d1y = t.j[0] - t.j[2], d2x = t.i[1] - t.i[2], d2y = t.j[1] - t.j[2];
  const std::int64_t det = d1x * d2y - d1y * d2x;
  p.flat = det <= 0;
  p.ic = static_cast<double>(t.i[2]);
  p.jc = static_cast<double>(t.j[2]);
  p.hc = t.h[2];
  if (!p.flat && withPlane) {
    const double d1h = t.h[0] - t.h[2], d2h = t.h[1] - t.h[2];
    p.det = static_cast<double>(det);
    p.na = d1h * static_cast<double>(d2y) - d2h * static_cast<double>(d1y);
    p.nb = static_cast<double>(d1x) * d2h - static_cast<double>(d2x) * d1h;
    p.a = p.na / p.det;
    p.b = p.nb / p.det;
  }
  return p;
}
