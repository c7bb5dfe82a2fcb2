#pragma once

// VOQGreedyTinBuilder: the computational kernel of the terrain-surface operator.
// It turns height samples into a triangulated irregular network (TIN) by greedy
// insertion on a 2-D Delaunay triangulation, free of the host object model so that
// the operator only converts data in and out.
//
// Algorithm (greedy insertion, Garland & Heckbert, "Fast polygonal approximation of
// terrains and height fields", 1995):
//   1. The distinct samples are checked and their convex hull is computed; its corners
//      (points strictly convex, collinear hull points excluded) and every imposed sample
//      form the starting Delaunay triangulation.
//   2. Every other sample is located once (walking from the previous sample) and belongs
//      to the triangle containing it. Each triangle knows its worst sample, the one with
//      the largest relative error |h - surface(x, y)| / tolerance, and is queued on it.
//   3. The triangle with the largest worst error is taken from a priority queue (stale
//      entries are skipped: lazy deletion) and its worst sample is inserted as a vertex;
//      the Delaunay property is restored by edge flips. Only the samples of the triangles
//      that changed are re-assigned (by a walk around the new vertex) and only those
//      triangles are re-evaluated and queued again.
//   4. It stops when every sample is within its tolerance (relative error <= 1) or when
//      the vertex budget is spent.
// The samples are never triangulated all at once.
// Footprint (Samples::outline): when the outline's footprint is not the convex hull, the
// start of step 1 is the constrained Delaunay triangulation (VOQTinFootprint) of the hull
// corners, the imposed samples and the outline's corners, its edges fixed (a straight run of
// the outline is one fixed edge through the samples on it); flips never cross a fixed edge, a
// sample inserted on one splits it, and the triangles outside the footprint, which hold no
// sample but those on their sides, are left out of the result.
//
// Lattice path: when the distinct sample positions lie on a regular lattice x = x0 + i dx,
// y = y0 + j dy (a raster or grid, holes allowed: see VOQTinLattice for the detection and
// its tolerance), the samples are kept as row-major arrays over the lattice nodes and no
// triangle keeps a list: steps 2 and 3 evaluate a triangle by rasterising it over the
// lattice, row by row (exact integer edge tests, the nodes on an edge scanned by both of
// its triangles), the worst node being the first in scan order among equals. The
// triangulation then runs on the lattice's own coordinates (i, j * dy / dx, the ratio
// rounded to 52 - log2(rows) bits), an exact image of the nodes; with square steps its
// orientation and in-circle tests are made in whole numbers. The result is the same in kind: the
// vertices are input samples, the errors are measured over every kept sample, each
// counted once, from the input heights. The scans may read them as floats, but whether a
// node is within tolerance (its error at most the tolerance), and which node of a triangle
// is the worst, is decided in doubles for every node within the scans' rounding of it: the
// result is that of scans in doubles (see VOQTinLattice). Otherwise (scattered path) the
// samples are sorted in Z order and each triangle keeps its own as a range of a pool.
//
// Predicates: orientation and in-circle tests that decide the topology (hull, point
// location, flips, on-edge insertion) are CGAL's exact predicates (filtered, exact
// fall-back), so degenerate input (grids, cocircular and collinear points) is safe.
// On the scattered path, re-assigning a sample to a triangle of the new vertex's star uses
// fast floating-point side tests: a sample within rounding of an edge may go to either
// side of it, where the two triangles' surfaces agree; the sample is located exactly if it
// is inserted.
// Queue: a 4-ary heap of the triangles above tolerance, each once, updated in place.
//
// Complexity: O(n) to check, de-duplicate and locate the n samples (a radix sort puts
// them in Z order; on the lattice path O(N) for the N nodes, no sort), plus for each
// insertion O(k + log q) for the k samples re-assigned (the nodes and rows of the new
// triangles on the lattice path) and the q queued triangles; on terrain data k shrinks as
// the triangles do, about O(n log m) in all for m vertices.
// Memory: about 120 bytes per sample at the peak (about 14 bytes per node on the lattice
// path with one tolerance, 4 of them only during set-up; 5 for a raster in row order whose
// heights fit floats, its heights in doubles read in place), plus about 170 bytes per vertex
// (200 on the scattered path).
// Threads (Options::threads): loops over many samples (set-up, the first insertions, the
// final measure; the rows of a large triangle on the lattice path) run on the run's pool of
// sleeping helpers (VOQThreadPool), in chunks of fixed size whose results are merged in order.
// On a large lattice, with more threads than the scan team's helpers and spinning allowed
// (Options::spinningHelpers), a team of helpers that wait for work by spinning (a core each)
// lives during the insertions: the stars of the insertions that cover enough nodes are
// scanned in bands of rows by the team and the caller's thread, merged in band order. With
// more than one thread, a sleeping pager thread (VOQTinPager) commits the pages of the
// triangulation's growing arrays ahead of the insertions, which changes no value. The
// sizes and thresholds are VOQTinTuning's (the kernel's tuning constants). The callback is
// only called on the caller's thread.
// Deterministic: the same input and options give the same output, bit for bit, whatever
// the number of threads.
// Not thread-safe for one object; distinct objects may run on distinct threads.
//
// Parts (GeometricModeler/src): VOQTinTriangulation (the half-edge triangulation and its
// exact predicates), VOQTinFootprint (the constrained start of a footprint), VOQTinQueue (the priority queue), VOQTinSampleStore (the samples, behind
// which VOQTinScatteredStore and VOQTinLatticeStore stand), VOQTinTuning (the constants);
// this class drives the insertions.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <vector>

class VOQGreedyTinBuilder {
 public:
  // The samples, as parallel arrays indexed by sample number.
  // x, y:       coordinates in the 2-D working plane (any length unit, the same for both).
  // h:          height above the working plane, in the unit of the tolerances.
  // tolerance:  the largest acceptable |h - surface| at each sample, > 0 and finite;
  //             either one value per sample, or a single value that applies to all.
  // imposed:    empty (no sample imposed) or one flag per sample: a non-zero flag makes
  //             the sample a vertex of the result whatever the budget.
  // outline:   empty (the surface covers the convex hull of the samples), or the directed
  //             edges, as pairs of sample numbers, of the outline of the footprint that the
  //             surface covers and no more: the footprint lies on the left of each edge (outer
  //             rings counter-clockwise, holes clockwise); an edge given k times counts k
  //             times, opposite edges cancel. The footprint is where the winding number of the
  //             edges is positive, as the union of triangles is for the sum of their
  //             counter-clockwise edges. Every sample must lie in the footprint (inside or on
  //             its outline); the ends of the edges become vertices, and no triangle crosses an
  //             edge. When the footprint is the convex hull (every edge runs along the hull's
  //             boundary) the result is that of an empty outline, bit for bit.
  // Samples with the same (x, y) as an earlier sample are duplicates: the first in
  // input order is kept (its height and number; it is imposed when any of them is),
  // the others are skipped: they are never vertices and are not counted in the errors.
  struct Samples {
    std::span<const double> x;
    std::span<const double> y;
    std::span<const double> h;
    std::span<const double> tolerance;
    std::span<const std::uint8_t> imposed;
    std::span<const std::array<std::uint32_t, 2>> outline = {};
  };

  // Progress and interruption: called between units of work (at least once per about
  // VOQTinTuning::kPollWork samples handled, and once per insertion batch) with a rough
  // fraction done in [0, 1], non-decreasing; answering true interrupts the build. Called a
  // last time with 1.0 when the build is complete, and that answer is ignored.
  using Progress = std::function<bool(double fraction)>;

  struct Options {
    // Maximum number of vertices of the result. The hull corners and the imposed
    // samples are always vertices, even when they alone exceed it.
    std::size_t maxVertices = std::numeric_limits<std::size_t>::max();
    Progress progress;
    // Threads of the run, the caller's included: 0 takes the hardware's, at most
    // VOQTinTuning::kMaxThreads; 1 runs everything on the caller's thread. The result does
    // not depend on it.
    std::size_t threads = 0;
    // The lattice path's scan team may wait for work by spinning (see Threads above);
    // false: no team, its scans run on the caller's thread and the sleeping helpers.
    bool spinningHelpers = true;
  };

  enum class Status {
    Converged,      // every sample is within its tolerance
    BudgetReached,  // the vertex budget was spent first; some samples may be above tolerance
    Interrupted     // the progress callback asked to stop
  };

  // A vertex of the result: the plane position and height of the input sample it is.
  struct Vertex {
    double x;
    double y;
    double h;
    std::size_t sample;  // number of the input sample
  };

  struct Result {
    Status status = Status::Converged;
    // Vertices in insertion order: hull corners (counter-clockwise), then the imposed
    // samples in input order, then (with an outline) the ends of the outline's edges, then
    // the greedy insertions.
    std::vector<Vertex> vertices;
    // Triangles as three indices into vertices, counter-clockwise in the plane
    // (positive orientation of x, y). They cover the convex hull of the samples, or the
    // footprint of the outline, and form its (constrained) Delaunay triangulation for the
    // vertices kept (on the lattice path, that of the nodes at their lattice positions,
    // which the samples may miss by rounding).
    std::vector<std::array<std::uint32_t, 3>> triangles;
    // The outline's edges cross each other (its footprint would need a vertex where no
    // sample is): the triangles cover the convex hull.
    bool outlineCrossed = false;
    // Over every kept sample against the result (vertices count with error 0):
    double maxRelativeError = 0.0;          // max |h - surface| / tolerance
    double maxAbsoluteError = 0.0;          // max |h - surface|, in the unit of h
    std::size_t samplesAboveTolerance = 0;  // samples with relative error > 1
    // Interrupted before every sample was located (during set-up): the TIN is that of
    // the hull corners and imposed samples, and the three fields above are not
    // measured (NaN, NaN, 0). Interrupted later: the TIN built so far, measured.
  };

  VOQGreedyTinBuilder();  // no budget, no callback
  explicit VOQGreedyTinBuilder(Options options);
  ~VOQGreedyTinBuilder();

  // Builds the TIN of the samples.
  // Errors (std::invalid_argument, naming the faulty sample or array):
  //   - arrays of different lengths (tolerance of length 1 excepted, imposed may be empty);
  //   - a coordinate or height that is not finite, a tolerance not finite or <= 0;
  //   - fewer than three distinct samples, or all samples collinear;
  //   - an outline edge referring to no sample, edges that do not close up, or a place
  //     with a negative winding number (a ring turning the wrong way).
  // More than 2^31 - 1 samples: std::length_error.
  // Cost of an outline that is not the hull: a constrained Delaunay triangulation of its
  // e edges' ends, O(e log e), before the insertions.
  Result Run(const Samples& samples) const;

  // Exact sign of the orientation of (a, b, c) in the working plane: +1 counter-clockwise,
  // -1 clockwise, 0 collinear (the test that orients an outline as the builder does).
  static int Orientation(double ax, double ay, double bx, double by, double cx, double cy);

  // The threads of a run whose Options::threads is `asked`.
  static std::size_t Threads(std::size_t asked);

 private:
  struct Work;  // the state of one run (source file only)
  Options _options;
};
