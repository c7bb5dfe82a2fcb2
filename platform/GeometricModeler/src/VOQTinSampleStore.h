#pragma once
// VOQTinSampleStore: where the samples of a greedy TIN build live, and how the worst sample
// of a triangle is found. The insertion driver (VOQGreedyTinBuilder) sees the samples only
// through it; two stores stand behind it:
//   VOQTinScatteredStore  any samples, kept in Z order, each triangle holding its own as a
//                         range of a pool;
//   VOQTinLatticeStore    samples on a regular lattice (VOQTinLattice), kept as arrays over
//                         the nodes, a triangle evaluated by scanning its nodes.
// A sample is a number in [0, Count()): an entry of the store's own order (Z order, or the
// lattice node), not the input number (Input).
//
// The store evaluates triangles: it writes their worst sample, its relative error
// |h - surface| / tolerance and their count of samples above tolerance (relative error > 1)
// into the triangulation's records, keeps the total, and queues every triangle above Limit().
//
// Each stage of a build, in order: Hull; the corners and the imposed samples become vertices
// (AddVertex, VOQTinTriangulation::Insert, Gather after each); AssignAll; then per greedy
// insertion PrefetchInsertion, possibly Leave, AddVertex, Insert, Gather, Distribute, possibly
// Left; Measure. BeginInsertions and EndInsertions bracket the greedy insertions.
// Hidden from the library's exports: its members are called directly.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "VOQTinQueue.h"
#include "VOQTinTriangulation.h"

class VOQThreadPool;

class __attribute__((visibility("hidden"))) VOQTinSampleStore {
 public:
  // Sample states (bits).
  static constexpr std::uint8_t kDuplicate = 1;  // same (x, y) as an earlier sample, or a lattice hole: skipped
  static constexpr std::uint8_t kVertex = 2;     // a vertex of the triangulation
  static constexpr std::uint8_t kImposed = 4;    // must become a vertex
  static constexpr std::int32_t kNone = -1;

  // Polls the progress callback with a fraction done; true when it asks to stop.
  using Poll = std::function<bool(double fraction)>;

  // Errors of every kept sample against the triangulation.
  struct Errors {
    double maxRelative = 0.0;
    double maxAbsolute = 0.0;
    std::size_t above = 0;
  };

  VOQTinSampleStore(VOQTinTriangulation& tin, VOQTinQueue& queue, VOQThreadPool& threads)
      : tin_(tin), queue_(queue), threads_(threads) {}
  virtual ~VOQTinSampleStore() = default;
  VOQTinSampleStore(const VOQTinSampleStore&) = delete;
  VOQTinSampleStore& operator=(const VOQTinSampleStore&) = delete;

  std::size_t Count() const { return state_.size(); }
  std::uint8_t State(std::int32_t s) const { return state_[static_cast<std::size_t>(s)]; }
  // Samples that are no duplicates (nor holes).
  std::size_t Distinct() const;
  // Samples above tolerance, over every triangle evaluated.
  std::size_t Above() const { return above_; }

  // Working position and input number of sample s.
  virtual double U(std::int32_t s) const = 0;
  virtual double V(std::int32_t s) const = 0;
  virtual std::int32_t Input(std::int32_t s) const = 0;
  // The sample that input sample i is (for a duplicate, the one kept at its position).
  // x, y: the input positions.
  virtual std::int32_t OfInput(std::size_t i, std::span<const double> x, std::span<const double> y) = 0;

  // Corners of the convex hull of the distinct samples, counter-clockwise.
  virtual std::vector<std::int32_t> Hull() = 0;
  // Room for the per-triangle records of `triangles` triangles.
  virtual void ReserveTriangles(std::size_t triangles) { (void)triangles; }

  // Sample s becomes a vertex of the triangulation (no triangle yet); answers the vertex.
  std::int32_t AddVertex(std::int32_t s);
  // After an edit of the triangulation: the samples of the triangles it destroyed
  // (VOQTinTriangulation::Touched, in that order) wait for Distribute, and the triangles it
  // appended get empty records.
  void Gather();

  // Evaluates every triangle of the starting triangulation, its samples located once.
  // Answers false when interrupted.
  virtual bool AssignAll(const Poll& poll) = 0;
  // Evaluates and queues the triangles of the star of vertex p, just inserted
  // (VOQTinTriangulation::Star); answers the samples handled.
  virtual std::size_t Distribute(std::int32_t p) = 0;
  // Evaluates triangle t again from its samples and queues it.
  virtual void Rescan(std::int32_t t) = 0;
  // The worst sample s of triangle t lies, exactly, outside t (its inexact assignment was
  // off): Leave is called before s is inserted elsewhere, Left after.
  virtual void Leave(std::int32_t s, std::int32_t t) {
    (void)s;
    (void)t;
  }
  virtual void Left(std::int32_t t) { (void)t; }
  // Asks the processor for what inserting the worst sample s of triangle t will read.
  virtual void PrefetchInsertion(std::int32_t t, std::int32_t s) const {
    (void)t;
    (void)s;
  }
  // Asks the processor for what inserting the worst sample of triangle t, probably next,
  // will read (t's record is in cache).
  virtual void PrefetchNext(std::int32_t t) const { (void)t; }
  virtual void BeginInsertions() {}
  virtual void EndInsertions() {}

  // Errors of every kept sample (vertices count with error 0).
  virtual Errors Measure() = 0;

 protected:
  // The vertex record of sample s, which becomes a vertex (the store no longer evaluates it).
  virtual VOQTinTriangulation::Vertex MakeVertex(std::int32_t s) = 0;
  // Hands the samples of triangle t over for re-assignment.
  virtual void GatherSamples(std::int32_t t) { (void)t; }
  // The store's records of the triangles below `triangles`.
  virtual void GrowTriangles(std::size_t triangles) { (void)triangles; }
  // A triangle is queued when its worst error exceeds this.
  virtual double Limit() const { return 1.0; }

  // The evaluation of triangle t: kept in its record, added to the total, and queued.
  void Apply(std::int32_t t, std::int32_t worst, double err, std::int32_t above) {
    VOQTinTriangulation::Triangle& d = tin_.Record(t);
    above_ -= static_cast<std::size_t>(d.above);
    d.worst = worst;
    d.worstErr = err;
    d.above = above;
    above_ += static_cast<std::size_t>(above);
    queue_.Update(t, err, Limit());
  }

  VOQTinTriangulation& tin_;
  VOQTinQueue& queue_;
  VOQThreadPool& threads_;           // the run's sleeping pool, for the loops over many samples
  std::vector<std::uint8_t> state_;  // kDuplicate | kVertex | kImposed, per sample
  std::size_t above_ = 0;
};
