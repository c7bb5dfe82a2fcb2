#pragma once
// The points that the mesh-enrichment operator inserts: plain coordinates, made from a cloud
// body by VOQCldPolygonServices::CreateBasicCloud and deleted by its caller.
//
// A basic cloud is used once it is prepared: Prepare drops the points that have a coordinate
// that is not finite (they cannot be placed on a mesh) and freezes the cloud; adding points
// afterwards makes it unprepared again. Points keep their order.
#include <array>
#include <vector>

#include "VOQTypes.h"

class VOQCldBasicCloud {
 public:
  using Point = std::array<double, 3>;

  // Appends a point (millimetres).
  void AddPoint(const Point& p) {
    points_.push_back(p);
    prepared_ = false;
  }
  // S_OK; S_FALSE when points were dropped. Cost O(n).
  HRESULT Prepare();
  bool IsPrepared() const { return prepared_; }

  int GetNbPoints() const { return static_cast<int>(points_.size()); }
  const std::vector<Point>& GetPoints() const { return points_; }
  // Points dropped by the last preparation.
  int GetNbDropped() const { return dropped_; }

 private:
  std::vector<Point> points_;
  bool prepared_ = false;
  int dropped_ = 0;
};
