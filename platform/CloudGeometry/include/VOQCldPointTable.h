#pragma once
// The points of a cloud cell, numbered from 1: coordinates (millimetres), the point's
// identifier in its factory, an active flag (a removed point stays inactive under its
// number until the table is compacted), an optional colour (red, green, blue, alpha) and a
// symbol (0 when none was given).
//
// Storage, one of three forms that reading answers alike:
//   records     40 bytes per point, every attribute of its own;
//   coordinates 24 bytes per point (x, y, z): every point active, without colour or symbol,
//               identifiers consecutive from the first point's (or all 0). Points added to
//               an empty table, one by one or in bulk, are kept so while they stay so. The
//               coordinates may be shared with another table (SharePoints), and be read
//               rounded to float;
//   lattice     the points of a raster's lattice (VOQCldLattice: every point active, without
//               colour or symbol, identifiers in a block), all of them in its order or a
//               selection of them (4 bytes a point); the lattice is shared, never copied, and
//               its points may be read rounded to float.
// The first edit that the compact forms cannot hold (taking a point for writing, inserting,
// deactivating, an identifier out of sequence, compacting a lattice) turns the table into
// records, at 40 bytes per point. A shared array is never written: the table that edits or
// appends to it makes its own copy first.
#include <array>
#include <memory>
#include <vector>

#include "VOQCldLattice.h"

#include "VOQMathBox.h"
#include "VOQMathPoint.h"
#include "VOQTypes.h"
#include "VOQUninitialisedAllocator.h"

class VOQThreadPool;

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
  // Coordinates x, y, z packed, 3 doubles a point.
  using Coordinates = std::vector<double, VOQUninitialisedAllocator<double>>;
  // Point numbers (from 1) of another table.
  using Numbers = std::vector<int, VOQUninitialisedAllocator<int>>;

  // Every number, inactive points included.
  int Size() const {
    if (lattice_) return selection_ ? static_cast<int>(selection_->size()) : lattice_->PointCount();
    return xyz_ ? static_cast<int>(xyz_->size() / 3) : static_cast<int>(points_.size());
  }
  int ActiveCount() const { return active_; }
  bool IsValidNumber(int i) const { return i >= 1 && i <= Size(); }

  // Appends a point; answers its number.
  int Add(const VOQMathPoint& p, int id);
  // Appends `count` points (x, y, z packed), active, without colour or symbol; the k-th
  // (from 0) gets identifier firstId + k, or 0 for all when firstId is 0. Answers the number
  // of the first. count >= 1 and the table's size plus count within int are the caller's.
  int AddRange(int count, const double* xyz, int firstId);
  // The same with the coordinates handed over (3 * count of them): an empty table keeps the
  // array itself, without a copy; another appends them.
  int AdoptRange(Coordinates&& xyz, int firstId);
  // Makes the table the points of `other` as `other` answers their positions (rounded to
  // float when asFloat): all of them in order, or those of `numbers` in that order when it
  // is not empty (each a valid number of `other`, the caller's); every one active, without
  // colour or symbol, identifiers firstId + k (0 for all when firstId is 0); all the table
  // held before is dropped. A lattice is shared with the numbers taken over (none kept
  // when every point is taken); the coordinates of a table in the coordinates form are
  // shared when every point is taken; other positions are copied.
  void SharePoints(const VOQCldPointTable& other, int firstId, bool asFloat, Numbers numbers = {});
  // Room for `count` points in all, so that adding up to them moves no point (a lattice
  // table makes its room when it becomes records).
  void Reserve(int count);
  // Inserts a point so that it becomes number i (1 to Size() + 1); later numbers shift by one.
  // Answers i, or 0 when i is out of range.
  int Insert(int i, const VOQMathPoint& p, int id);

  // Point i; undefined for an invalid number (check IsValidNumber first). Reading gives a
  // copy; the writable record turns a table of another form into records first.
  Point At(int i) const {
    if (!Records()) return CompactPoint(i);
    return points_[static_cast<std::size_t>(i - 1)];
  }
  Point& At(int i) {
    if (!Records()) Materialise();
    return points_[static_cast<std::size_t>(i - 1)];
  }
  // Parts of point i, read without making its whole record.
  VOQMathPoint PositionAt(int i) const {
    if (lattice_) return LatticeAt(i);
    if (xyz_) return CoordinatesAt(i);
    return points_[static_cast<std::size_t>(i - 1)].position;
  }
  bool ActiveAt(int i) const { return !Records() || points_[static_cast<std::size_t>(i - 1)].active; }
  int IdAt(int i) const {
    if (!Records()) return firstId_ == 0 ? 0 : firstId_ + i - 1;
    return points_[static_cast<std::size_t>(i - 1)].id;
  }
  // Brings point i's data towards the cache, for kernels that read points out of order.
  void Prefetch(int i) const {
    if (lattice_) {
      const int k = LatticeNumber(i);
      __builtin_prefetch(lattice_->Heights() + (k - 1 < lattice_->ValidCount() ? k - 1 : 0));
    } else if (xyz_) {
      __builtin_prefetch(xyz_->data() + 3 * static_cast<std::size_t>(i - 1));
    } else {
      __builtin_prefetch(points_.data() + (i - 1));
    }
  }
  // True when every point has its own record (no colour, symbol or inactive point can be
  // held otherwise).
  bool Records() const { return !lattice_ && !xyz_; }

  // Makes the table the points of `lattice`, with its identifiers (all it held before is
  // dropped).
  void SetLattice(std::shared_ptr<const VOQCldLattice> lattice);
  // The lattice the table reads, null when it holds records.
  const VOQCldLattice* Lattice() const { return lattice_.get(); }

  void SetActive(int i, bool active);
  // Drops the inactive points; the others are renumbered in order. oldToNew (when given)
  // receives for each old number (index 1 to the old size; index 0 unused) its new number,
  // 0 for dropped points.
  void Compact(std::vector<int>* oldToNew = nullptr);
  void Clear();

  // The box of the active points; with a pool of several threads, its pieces are computed on
  // the pool's threads (the same box: a box is a minimum and a maximum).
  VOQMathBox ComputeBox(VOQThreadPool* pool = nullptr) const;
  // The number of the point of identifier `id`, or 0.
  int FindById(int id) const;

 private:
  VOQMathPoint CoordinatesAt(int i) const {
    const double* c = xyz_->data() + 3 * static_cast<std::size_t>(i - 1);
    return asFloat_ ? Rounded(c) : VOQMathPoint(c[0], c[1], c[2]);
  }
  // x, y, z rounded to float, through memory: GCC 12's vectoriser drops the rounding of a
  // pair of doubles converted to float and back in registers (only z was rounded).
  static VOQMathPoint Rounded(const double* c);
  int LatticeNumber(int i) const { return selection_ ? (*selection_)[static_cast<std::size_t>(i - 1)] : i; }
  VOQMathPoint LatticeAt(int i) const {
    const VOQMathPoint p = lattice_->Position(LatticeNumber(i));
    if (!asFloat_) return p;
    double c[3];
    p.GetCoord(c);
    return Rounded(c);
  }
  Point CompactPoint(int i) const {
    Point p;
    p.position = PositionAt(i);
    p.id = IdAt(i);
    return p;
  }
  // True when a point of identifier `id` may be appended to the coordinates form.
  bool ContinuesIds(int id) const;
  // The coordinates, this table's own (copied first when shared), for appending.
  Coordinates& OwnCoordinates();
  // Turns the points of another form into records.
  void Materialise();
  std::vector<Point> points_;
  std::shared_ptr<const VOQCldLattice> lattice_;
  std::shared_ptr<const Numbers> selection_;  // the lattice's points taken; null: all of them
  std::shared_ptr<Coordinates> xyz_;
  int firstId_ = 0;
  bool asFloat_ = false;
  int active_ = 0;
};
