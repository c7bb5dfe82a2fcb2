#pragma once
// The points of a cloud cell, numbered from 1: coordinates (millimetres), the point's
// identifier in its factory, an active flag (a removed point stays inactive under its
// number until the table is compacted), an optional colour (red, green, blue, alpha) and a
// symbol (0 when none was given).
//
// Storage: a record of 40 bytes per point, or the points of a raster's lattice
// (VOQCldLattice: every point active, without colour or symbol, identifiers in a block),
// which reading answers alike. The first edit of a lattice table (taking a point for writing,
// adding, inserting, deactivating, compacting) turns it into records, at 40 bytes per point.
#include <array>
#include <memory>
#include <vector>

#include "VOQCldLattice.h"

#include "VOQMathBox.h"
#include "VOQMathPoint.h"
#include "VOQTypes.h"

class VOQCldPointTable {
 public:
  struct Point {
    VOQMathPoint position;
    int id = 0;
    bool active = true;
    bool hasColor = false;
    std::array<unsigned char, 4> rgba{0, 0, 0, 0};
    int symbol = 0;
  };

  // Every number, inactive points included.
  int Size() const { return lattice_ ? lattice_->PointCount() : static_cast<int>(points_.size()); }
  int ActiveCount() const { return active_; }
  bool IsValidNumber(int i) const { return i >= 1 && i <= Size(); }

  // Appends a point; answers its number.
  int Add(const VOQMathPoint& p, int id);
  // Appends `count` points (x, y, z packed), active, without colour or symbol; the k-th
  // (from 0) gets identifier firstId + k, or 0 for all when firstId is 0. Answers the number
  // of the first. count >= 1 and the table's size plus count within int are the caller's.
  int AddRange(int count, const double* xyz, int firstId);
  // Room for `count` points in all, so that adding up to them moves no point (a lattice
  // table makes its room when it becomes records).
  void Reserve(int count) {
    if (!lattice_) points_.reserve(static_cast<std::size_t>(count));
  }
  // Inserts a point so that it becomes number i (1 to Size() + 1); later numbers shift by one.
  // Answers i, or 0 when i is out of range.
  int Insert(int i, const VOQMathPoint& p, int id);

  // Point i; undefined for an invalid number (check IsValidNumber first). Reading gives a
  // copy; the writable record turns a lattice table into records first.
  Point At(int i) const {
    if (lattice_) return LatticePoint(i);
    return points_[static_cast<std::size_t>(i - 1)];
  }
  Point& At(int i) {
    if (lattice_) Materialise();
    return points_[static_cast<std::size_t>(i - 1)];
  }
  // Parts of point i, read without making its whole record.
  VOQMathPoint PositionAt(int i) const {
    return lattice_ ? lattice_->Position(i) : points_[static_cast<std::size_t>(i - 1)].position;
  }
  bool ActiveAt(int i) const { return lattice_ || points_[static_cast<std::size_t>(i - 1)].active; }
  int IdAt(int i) const { return lattice_ ? lattice_->Id(i) : points_[static_cast<std::size_t>(i - 1)].id; }
  // Brings point i's data towards the cache, for kernels that read points out of order.
  void Prefetch(int i) const {
    if (lattice_)
      __builtin_prefetch(lattice_->Heights() + (i - 1 < lattice_->ValidCount() ? i - 1 : 0));
    else
      __builtin_prefetch(points_.data() + (i - 1));
  }

  // Makes the table the points of `lattice` (all it held before is dropped).
  void SetLattice(std::shared_ptr<const VOQCldLattice> lattice);
  // The lattice the table reads, null when it holds records.
  const VOQCldLattice* Lattice() const { return lattice_.get(); }

  void SetActive(int i, bool active);
  // Drops the inactive points; the others are renumbered in order. oldToNew (when given)
  // receives for each old number (index 1 to the old size; index 0 unused) its new number,
  // 0 for dropped points.
  void Compact(std::vector<int>* oldToNew = nullptr);
  void Clear();

  // The box of the active points.
  VOQMathBox ComputeBox() const;
  // The number of the point of identifier `id`, or 0.
  int FindById(int id) const;

 private:
  Point LatticePoint(int i) const {
    Point p;
    p.position = lattice_->Position(i);
    p.id = lattice_->Id(i);
    return p;
  }
  // Turns the lattice's points into records.
  void Materialise();
  std::vector<Point> points_;
  std::shared_ptr<const VOQCldLattice> lattice_;
  int active_ = 0;
};
