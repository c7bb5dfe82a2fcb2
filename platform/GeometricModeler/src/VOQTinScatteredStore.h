#pragma once
// VOQTinScatteredStore: the samples of a greedy TIN build that lie on no lattice.
//
// Samples are kept in Z order (the Morton order of their position on a 2^16 x 2^16 grid over
// the bounding box, by a radix sort), one record of position and height each, so that the
// samples of a triangle lie in few runs of memory. Samples at the position of an earlier one
// (input order) are duplicates: the first is kept, imposed when any of them is.
//
// Samples of a triangle: every sample that is not a vertex (nor a duplicate) belongs to one
// triangle that contains it, and the numbers of a triangle's samples are contiguous in a pool
// (the triangle's range). Re-assignment writes the new triangles' ranges at the end of the
// pool; the ranges left behind are reclaimed by compacting the pool when it is full.
// Contiguous ranges are read as streams, where linked lists would make every sample a
// dependent cache miss. Re-assigning a sample to a triangle of the new vertex's star uses
// fast floating-point side tests: a sample within rounding of an edge may go to either side
// of it, where the two triangles' surfaces agree; the driver locates a sample exactly when it
// is inserted (Leave).
// Cost: O(n) to sort and de-duplicate n samples, O(k) per insertion for the k samples of the
// destroyed triangles; about 120 bytes per sample at the peak of the set-up, plus 16 per
// triangle.
// Decision in doubles: a sample is within tolerance when its error is at most the
// tolerance. The scans compute errors from the plane's slopes, and count a sample above
// tolerance from Limit() = 1 less their rounding bound; a triangle whose worst error lies
// within that bound of 1 is decided again sample by sample, each error as |N| / (det *
// tolerance) from the numerator N = det (h - h2) - A (x - x2) - B (y - y2) of the plane
// through its vertices (vertex 2 the origin), each step in doubles: exact with whole
// coordinates, heights and tolerances (while the products stay below 2^53), so that a
// sample at exactly the tolerance is within it. Measure uses the same errors.
// The tolerances given are viewed, not copied: they must outlive the store.
#include <cmath>
#include <memory>
#include <span>

#include "VOQTinSampleStore.h"

class __attribute__((visibility("hidden"))) VOQTinScatteredStore final : public VOQTinSampleStore {
 public:
  // Takes the samples (checked by the caller: finite, positive tolerances; x0..y1 their
  // bounding box), sorted in Z order, and marks the duplicates.
  VOQTinScatteredStore(VOQTinTriangulation& tin, VOQTinQueue& queue, VOQThreadPool& pool, std::span<const double> x,
                       std::span<const double> y, std::span<const double> h, std::span<const double> tolerance,
                       std::span<const std::uint8_t> imposed, double x0, double x1, double y0, double y1);

  double U(std::int32_t s) const override { return rec_[static_cast<std::size_t>(s)].x; }
  double V(std::int32_t s) const override { return rec_[static_cast<std::size_t>(s)].y; }
  std::int32_t Input(std::int32_t s) const override { return orig_[static_cast<std::size_t>(s)]; }
  // From an inverse of the order, made on the first call (4 bytes per sample).
  std::int32_t OfInput(std::size_t i, std::span<const double> x, std::span<const double> y) override;

  std::vector<std::int32_t> Hull() override;
  void ReserveTriangles(std::size_t triangles) override;
  bool AssignAll(const Poll& poll) override;
  std::size_t Distribute(std::int32_t p) override;
  void Rescan(std::int32_t t) override;
  // Takes s out of the samples of t and evaluates t again.
  void Leave(std::int32_t s, std::int32_t t) override;
  Errors Measure() override;

 private:
  struct SampleRecord {
    double x;
    double y;
    double h;
  };
  // A pool range: the triangle's samples, or samples waiting for re-assignment.
  struct Range {
    std::size_t start;
    std::int32_t count;
  };

  VOQTinTriangulation::Vertex MakeVertex(std::int32_t s) override {
    const SampleRecord& r = rec_[static_cast<std::size_t>(s)];
    return {r.x, r.y, r.h, 0, 0};
  }
  void GatherSamples(std::int32_t t) override;
  void GrowTriangles(std::size_t triangles) override {
    if (samplesOf_.size() < triangles) samplesOf_.resize(triangles, Range{0, 0});
  }

  void Load(std::span<const double> x, std::span<const double> y, std::span<const double> h,
            std::span<const double> tolerance, std::span<const std::uint8_t> imposed, double x0, double x1, double y0,
            double y1);
  void MarkDuplicates();
  double InvTol(std::int32_t q) const { return invTol_.empty() ? invTol0_ : invTol_[static_cast<std::size_t>(q)]; }
  double Tolerance(std::int32_t q) const {
    return tolerance_.size() == 1 ? tolerance_[0] : tolerance_[static_cast<std::size_t>(orig_[static_cast<std::size_t>(q)])];
  }
  // The plane of triangle t for the errors in doubles (see Decision in doubles).
  struct ExactPlane {
    double x2, y2, h2, a, b, det;
  };
  ExactPlane ExactPlaneOf(std::int32_t t) const;
  // |N| of sample q against the plane.
  double ExactDeviation(const ExactPlane& e, std::int32_t q) const {
    const SampleRecord& s = rec_[static_cast<std::size_t>(q)];
    return std::abs((e.det * (s.h - e.h2) - e.a * (s.x - e.x2)) - e.b * (s.y - e.y2));
  }
  // Evaluates triangle t from its samples' errors in doubles and applies it.
  void ExactRescan(std::int32_t t);
  // Whether a scan's worst error is within the scans' rounding of 1 (above Limit(), at
  // most 1 + that bound), so that the triangle is decided in doubles.
  bool Uncertain(double err) const { return err > limit_ && err <= 2.0 - limit_; }
  // Makes room for m more samples at the end of the pool: the live ranges (those of the
  // triangles and the gathered ones) are copied to the spare buffer, which becomes the pool.
  void Reserve(std::size_t m);
  // Assigns the gathered samples to the triangles of the star of p (cyclic: all around p),
  // walking around p from the previous sample's triangle.
  std::size_t Reassign(std::int32_t p, bool cyclic);

  std::vector<SampleRecord> rec_;    // position and height, in Z order
  std::span<const double> tolerance_;  // as given: one, or one per input sample
  double limit_ = 1.0;                 // 1 less the scans' rounding bound of a relative error
  std::vector<double> invTol_;       // 1 / tolerance; empty when one tolerance applies to all
  double invTol0_ = 1.0;             // 1 / the tolerance that applies to all
  std::vector<std::int32_t> orig_;   // input number
  std::vector<std::uint32_t> zkey_;  // Z key (set-up only)
  std::vector<std::int32_t> ofInput_;  // sample of each input number (OfInput)
  std::vector<std::pair<std::int32_t, std::int32_t>> lead_;  // (duplicate, the sample kept), ascending

  std::vector<Range> samplesOf_;  // the pool range of each triangle's samples
  std::unique_ptr<std::int32_t[]> pool_, spare_;
  std::size_t poolCap_ = 0, spareCap_ = 0;
  std::size_t poolEnd_ = 0;
  std::vector<Range> gathered_;  // ranges of the triangles an insertion destroyed

  // Star of the new vertex: ray i = vertex i of the star minus the new vertex (one more ray
  // than triangles), plane slopes per triangle.
  std::vector<double> rayX_, rayY_, slopeX_, slopeY_;
  // Figures per chunk and new triangle, chunk-major.
  std::vector<std::int32_t> chunkCount_, chunkWorst_, chunkAbove_;
  std::vector<double> chunkErr_;
  std::vector<std::size_t> chunkPos_;
  std::vector<std::size_t> rangeFirst_;        // position of each gathered range in the sequence
  std::unique_ptr<std::uint32_t[]> movingTo_;  // new triangle (index into the fan) of each gathered sample
  std::size_t movingCap_ = 0;
};
