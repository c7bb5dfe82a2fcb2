#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// Pixellisation of a point cloud: a hash grid of square cells of side `resolution` laid in the
// plane normal to a direction (default the z axis), so that points which differ only along the
// direction fall in the same cell. It answers three questions a terrain edit asks:
//   - filter: which points of a set repeat (within the resolution) a point kept before them;
//   - add / cellOf: the cell of each point of a partition;
//   - nearest: the stored point nearest to a query, when one lies within the resolution.
//
// Distances are measured in that plane (a point straight above another is its repeat), and
// "within" means at a distance of at most the resolution. Cells are keyed by
// (floor(u / resolution), floor(v / resolution)) with (u, v) the plane coordinates, so a
// point within the resolution of a query lies in the query's cell or one of its 8 neighbours.
//
// Errors (std::invalid_argument): a resolution that is not a finite positive number, a zero
// or non-finite direction, a point with a non-finite coordinate, a point so far from the
// origin that its cell number overflows (|coordinate| / resolution beyond 4e18).
//
// Cost: add O(1) expected per point; nearest O(points in the cells around the query that
// the disc of the resolution reaches, 9 at most);
// filter O(n) expected. Memory: O(points + cells).
class VOQPointHashGrid {
 public:
  using Point = std::array<double, 3>;

  // Resolution in millimetres; the direction need not be a unit vector, only its line counts.
  explicit VOQPointHashGrid(double resolution, const Point& direction = {0.0, 0.0, 1.0});

  double resolution() const { return resolution_; }

  // One flag per point: 1 when the point is kept, 0 when it lies within the resolution of a
  // point kept before it (points are taken in order; a dropped point never drops a later
  // one). Uses a grid of its own; the stored points are not looked at nor changed.
  std::vector<std::uint8_t> filter(const std::vector<Point>& points) const;

  // Stores a point and answers its index (stored points are numbered from 0 in the order
  // they were added).
  int add(const Point& point);

  // Stores every point in order and answers, for each, the index of its cell. Cells are
  // numbered from 0 in the order in which a point first fell into them.
  std::vector<int> add(const std::vector<Point>& points);

  // Cell of a stored point (0 <= index < size()).
  int cellOf(int index) const;

  // Cell that a point would fall into, or -1 when no stored point lies in that cell.
  int findCell(const Point& point) const;

  // Index of the stored point nearest to `point` in the plane among those within the
  // resolution, or -1 when there is none. Ties go to the lowest index.
  int nearest(const Point& point) const;

  std::size_t size() const { return plane_.size(); }
  std::size_t cellCount() const { return cellKey_.size(); }

  // Makes room for `points` more stored points (and as many cells).
  void reserve(std::size_t points);

 private:
  struct Key {
    std::int64_t i, j;  // cell numbers along the two plane axes
    bool operator==(const Key&) const = default;
  };
  struct PlanePoint {
    double u, v;  // coordinates in the plane, mm
  };

  PlanePoint project(const Point& p) const;
  Key keyOf(const PlanePoint& q) const;
  static std::uint64_t hash(const Key& k);
  int findSlot(const Key& k) const;  // slot holding k, or the empty slot where it would go
  void grow(std::size_t slots);

  double resolution_;
  Point axisU_{}, axisV_{};  // orthonormal basis of the plane normal to the direction

  std::vector<PlanePoint> plane_;  // stored points in plane coordinates
  std::vector<int> cell_;          // cell of each stored point
  std::vector<int> next_;          // next stored point in the same cell, or -1
  std::vector<int> cellHead_;      // last stored point of each cell
  std::vector<Key> cellKey_;       // key of each cell
  // Open-addressing table (linear probing, power-of-two size, at most half full): cell number
  // or -1 for an empty slot.
  std::vector<int> slots_;
};
