/*
 * Files integer pairs in the square buckets of a bounded plan grid. The constructor fixes the
 * origin, side and bucket counts once. Insert and the header's Visit both turn a rectangle into
 * clamped column and row limits through Range, so filing and reading agree on the buckets.
 */
#include "VOQCldZLevelMapPlanGrid.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr std::size_t kMaxBuckets = std::size_t{1} << 22;
}  // namespace

VOQCldZLevelMapPlanGrid::VOQCldZLevelMapPlanGrid(double xmin, double xmax, double ymin, double ymax,
                                                 std::size_t buckets)
    : x0_(std::isfinite(xmin) ? xmin : 0.0), y0_(std::isfinite(ymin) ? ymin : 0.0), side_(1.0) {
  const double width = std::isfinite(xmax - xmin) && xmax > xmin ? xmax - xmin : 0.0;
  const double height = std::isfinite(ymax - ymin) && ymax > ymin ? ymax - ymin : 0.0;
  const double wanted = static_cast<double>(std::clamp<std::size_t>(buckets, 1, kMaxBuckets));
  // A flat rectangle shares its buckets along its one extent.
  double side = width > 0.0 && height > 0.0 ? std::sqrt(width * height / wanted) : std::max(width, height) / wanted;
  // A 100 by 50 rectangle with 50 buckets wanted gives a side of sqrt(5000 / 50) = 10, hence 10
  // columns and 5 rows. Without any extent the side stays 1 and there is one bucket.
  if (side > 0.0) {
    side = std::max(side, std::max(width, height) / static_cast<double>(kMaxBuckets));
    side_ = side;
    const double cols = std::max(1.0, std::ceil(width / side)), rows = std::max(1.0, std::ceil(height / side));
    nx_ = static_cast<int>(std::min(cols, static_cast<double>(kMaxBuckets)));
    // Dividing the cap by nx_ keeps columns times rows within kMaxBuckets.
    ny_ = static_cast<int>(std::min(rows, static_cast<double>(kMaxBuckets / static_cast<std::size_t>(nx_))));
  }
  buckets_.resize(static_cast<std::size_t>(nx_) * ny_);
}

int VOQCldZLevelMapPlanGrid::Column(double x) const {
  const double c = std::floor((x - x0_) / side_);
  // The negated test also sends NaN to column 0; clamping before the cast keeps out values an int
  // cannot hold.
  if (!(c > 0.0)) return 0;
  return c >= nx_ - 1 ? nx_ - 1 : static_cast<int>(c);
}

int VOQCldZLevelMapPlanGrid::Row(double y) const {
  const double r = std::floor((y - y0_) / side_);
  if (!(r > 0.0)) return 0;
  return r >= ny_ - 1 ? ny_ - 1 : static_cast<int>(r);
}

void VOQCldZLevelMapPlanGrid::Range(double xmin, double xmax, double ymin, double ymax, int& i0, int& i1, int& j0,
                                    int& j1) const {
  i0 = Column(xmin);
  // A maximum below the minimum, or NaN, still leaves one column.
  i1 = std::max(i0, Column(xmax));
  j0 = Row(ymin);
  j1 = std::max(j0, Row(ymax));
}

void VOQCldZLevelMapPlanGrid::Insert(int a, int b, double xmin, double xmax, double ymin, double ymax) {
  int i0, i1, j0, j1;
  Range(xmin, xmax, ymin, ymax, i0, i1, j0, j1);
  for (int j = j0; j <= j1; ++j)
    for (int i = i0; i <= i1; ++i) buckets_[static_cast<std::size_t>(j) * nx_ + i].push_back({a, b});
}
