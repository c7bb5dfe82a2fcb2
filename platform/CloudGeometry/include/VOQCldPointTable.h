#pragma once
// The points of a cloud cell, numbered from 1: coordinates (millimetres), the point's
// identifier in its factory, an active flag (a removed point stays inactive under its
// number until the table is compacted), an optional colour (red, green, blue, alpha) and a
// symbol (0 when none was given).
#include <array>
#include <vector>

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
  int Size() const { return static_cast<int>(points_.size()); }
  int ActiveCount() const { return active_; }
  bool IsValidNumber(int i) const { return i >= 1 && i <= Size(); }

  // Appends a point; answers its number.
  int Add(const VOQMathPoint& p, int id);
  // Appends `count` points (x, y, z packed), active, without colour or symbol; the k-th
  // (from 0) gets identifier firstId + k, or 0 for all when firstId is 0. Answers the number
  // of the first. count >= 1 and the table's size plus count within int are the caller's.
  int AddRange(int count, const double* xyz, int firstId);
  // Room for `count` points in all, so that adding up to them moves no point.
  void Reserve(int count) { points_.reserve(static_cast<std::size_t>(count)); }
  // Inserts a point so that it becomes number i (1 to Size() + 1); later numbers shift by one.
  // Answers i, or 0 when i is out of range.
  int Insert(int i, const VOQMathPoint& p, int id);

  // Point i; undefined for an invalid number (check IsValidNumber first).
  const Point& At(int i) const { return points_[static_cast<std::size_t>(i - 1)]; }
  Point& At(int i) { return points_[static_cast<std::size_t>(i - 1)]; }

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
  std::vector<Point> points_;
  int active_ = 0;
};
