#pragma once
// VOQTinLatticeStore: the samples of a greedy TIN build that lie on a regular lattice (a
// raster or a grid, holes allowed; VOQTinLattice detects it and keeps the nodes). A sample is
// a lattice node, number j * width + i; nothing is sorted and no triangle keeps a list: a
// triangle is evaluated by scanning its nodes over the lattice, row by row (exact integer edge
// tests, the nodes on an edge scanned by both of its triangles), the worst node being the
// first in scan order among equals. The triangulation works in the lattice's coordinates
// (VOQTinTriangulation::SetLattice).
//
// Threads: a triangle whose box holds more than VOQTinTuning::kParallelNodes nodes is scanned
// in bands on the run's sleeping pool. During the insertions on a large lattice a scan team
// of spinning helpers (VOQTinTuning: kScanHelpers, kScanTeamNodes; only when the run has more
// threads than that and spinning is allowed) scans the stars of the insertions in bands of
// rows; bands are merged in order, so the result is that of one scan.
// Cost: O(N) for N nodes to set up; per insertion O(rows + nodes) of the new triangles' boxes.
// Input heights that the lattice reads in place (VOQTinLattice::HeightsInPlace) are moved
// into huge pages by Load (VOQHugePages::Collapse): the caller's memory, the same values.
#include <cstddef>
#include <memory>
#include <span>

#include "VOQThreadPool.h"
#include "VOQTinLattice.h"
#include "VOQTinSampleStore.h"

class __attribute__((visibility("hidden"))) VOQTinLatticeStore final : public VOQTinSampleStore {
 public:
  // threads: the run's thread count (the caller's included); spin: a scan team may spin.
  VOQTinLatticeStore(VOQTinTriangulation& tin, VOQTinQueue& queue, VOQThreadPool& threads, bool spin);
  ~VOQTinLatticeStore() override;

  // Takes the samples when they lie on a lattice (see VOQTinLattice::Build; checked by the
  // caller, x0..y1 their bounding box) and sets the triangulation's lattice mode; answers
  // false, keeping nothing, otherwise.
  bool Load(std::span<const double> x, std::span<const double> y, std::span<const double> h,
            std::span<const double> tolerance, std::span<const std::uint8_t> imposed, double x0, double x1, double y0,
            double y1);

  double U(std::int32_t s) const override { return tin_.NodeU(s); }
  double V(std::int32_t s) const override { return tin_.NodeV(s); }
  std::int32_t Input(std::int32_t s) const override { return grid_.Sample(static_cast<std::size_t>(s)); }
  std::int32_t OfInput(std::size_t i, std::span<const double> x, std::span<const double> y) override {
    return static_cast<std::int32_t>(grid_.NodeOf(x[i], y[i]));
  }

  // The hull of the first and last node of every row.
  std::vector<std::int32_t> Hull() override;
  bool AssignAll(const Poll& poll) override;
  std::size_t Distribute(std::int32_t p) override;
  void Rescan(std::int32_t t) override { ScanTriangle(t, PreparedOf(t)); }
  // The scans decide a node's triangle exactly, so a node never lies outside the triangle it
  // was found in; were it to, the triangle is scanned again once the node is a vertex.
  void Left(std::int32_t t) override { Rescan(t); }
  void PrefetchInsertion(std::int32_t t, std::int32_t s) const override;
  void PrefetchNext(std::int32_t t) const override { grid_.Prefetch(PreparedOf(t, false)); }
  void BeginInsertions() override;
  void EndInsertions() override { team_.reset(); }
  // Every node scanned by the triangles that contain it, each counted once in the samples
  // above tolerance (by a hull edge's triangle, or of an inner edge's two triangles the one
  // of lower number); after a converged build with one tolerance, only the triangles whose
  // recorded worst error is within twice the scans' bound of the largest.
  Errors Measure() override;

 private:
  VOQTinTriangulation::Vertex MakeVertex(std::int32_t s) override;

  // withHeights false: the heights are left 0, for the box and edges alone (no vertex read).
  VOQTinLattice::Prepared PreparedOf(std::int32_t t, bool withHeights = true) const;
  // The worst node of triangle t by scanning it, applied. Answers the nodes scanned.
  std::size_t ScanTriangle(std::int32_t t, const VOQTinLattice::Prepared& p);
  // Scans p (in doubles when exact) into w, in parallel bands of rows for a large one
  // (merged in order: the first band wins ties).
  void ScanBands(const VOQTinLattice::Prepared& p, bool exact, VOQTinLattice::Worst& w);
  // The star's triangles cut into bands for the team; answers the nodes scanned.
  std::size_t ScanStarOnTeam();
  // Decides the scan w of triangle p in doubles (VOQTinLattice::Tied, Decide) and applies it
  // to triangle t; answers the nodes scanned.
  std::size_t ApplyScan(std::int32_t t, const VOQTinLattice::Prepared& p, VOQTinLattice::Worst& w);

  VOQTinLattice grid_;
  const bool spin_;
  std::vector<VOQTinLattice::Worst> bands_;
  std::vector<VOQTinLattice::Prepared> prepared_;  // the star's triangles
  std::vector<VOQTinLattice::Worst> scans_;        // their scans, before they are decided

  // Scan team (during the insertions): a band is a star triangle's rows [j0, j1]; its result
  // goes to its own slot.
  struct Band {
    std::uint32_t k;
    std::int64_t j0, j1;
  };
  std::unique_ptr<VOQThreadPool> team_;
  std::vector<Band> teamBands_;
  std::vector<VOQTinLattice::Worst> teamOut_;
};
