#pragma once
// Entries (two integers each) filed by their plan rectangle in the square buckets of a
// regular grid, so that the contour operator reads only the entries near a place: the
// segments of the level curves near a text, the occupied circles near a new text, the mesh
// vertices inside a curve's box.
//
// Construction(xmin, xmax, ymin, ymax, buckets): a grid over the rectangle with about
// `buckets` buckets (1 to 4,194,304), square ones as far as the rectangle allows; a flat or
// empty rectangle gets one row or one bucket. Rectangles outside the grid's are filed in its
// border buckets, so every entry is found by a query that covers it.
// Insert(a, b, rectangle): files the entry in every bucket the rectangle meets.
// Visit(rectangle, f): calls f(a, b) for the entries of every bucket the rectangle meets (an
// entry that spans several of them once per bucket; callers test the entries themselves),
// until f answers true; answers whether it did. Rectangles are xmin, xmax, ymin, ymax in
// millimetres; a NaN limit is filed or read in the first bucket.
//
// Cost: 8 bytes an entry and bucket it meets, 24 a bucket; Insert and Visit O(buckets met +
// entries read).
#include <cstddef>
#include <vector>

class VOQCldZLevelMapPlanGrid {
 public:
  VOQCldZLevelMapPlanGrid(double xmin, double xmax, double ymin, double ymax, std::size_t buckets);

  void Insert(int a, int b, double xmin, double xmax, double ymin, double ymax);

  template <class Visitor>
  bool Visit(double xmin, double xmax, double ymin, double ymax, Visitor&& visit) const {
    int i0, i1, j0, j1;
    Range(xmin, xmax, ymin, ymax, i0, i1, j0, j1);
    for (int j = j0; j <= j1; ++j)
      for (int i = i0; i <= i1; ++i)
        for (const Entry& e : buckets_[static_cast<std::size_t>(j) * nx_ + i])
          if (visit(e.a, e.b)) return true;
    return false;
  }

 private:
  struct Entry {
    int a, b;
  };
  int Column(double x) const;
  int Row(double y) const;
  void Range(double xmin, double xmax, double ymin, double ymax, int& i0, int& i1, int& j0, int& j1) const;

  double x0_, y0_, side_;
  int nx_ = 1, ny_ = 1;
  std::vector<std::vector<Entry>> buckets_;
};
