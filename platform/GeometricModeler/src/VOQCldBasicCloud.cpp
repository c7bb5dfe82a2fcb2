/*
 * Drops the points of a cloud that have a NaN or infinite coordinate, keeps the others in order,
 * and answers S_FALSE when some were dropped.
 */
#include "VOQCldBasicCloud.h"

#include <algorithm>
#include <cmath>

HRESULT VOQCldBasicCloud::Prepare() {
  const auto notFinite = [](const Point& p) {
    return !std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]);
  };
  const auto end = std::remove_if(points_.begin(), points_.end(), notFinite);
  dropped_ = static_cast<int>(points_.end() - end);
  points_.erase(end, points_.end());
  prepared_ = true;
  return dropped_ ? S_FALSE : S_OK;
}
