/*
 * Thins point sets on a grid and answers whether a stored point lies near a given one. Filtrage
 * works on a temporary grid in three dimensions, while the partition keeps only plan coordinates,
 * in a list and in a hash grid that number the points alike. Points are added in batches, which
 * may widen the pixels, and the lookup then uses the grid or scans the whole list, depending on
 * the radius asked.
 */
#include "VOQCldPixellisation.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <new>
#include <stdexcept>

namespace {
bool ValidResolution(double r) { return std::isfinite(r) && r > 0.0; }

bool Finite(const double* p) { return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]); }

// The single-precision spacing allowed for at plan position (x, y).
double FloatSlack(double x, double y) { return 4.0 * FLT_EPSILON * std::max({std::fabs(x), std::fabs(y), 1.0}); }
}  // namespace

VOQCldPixellisation::VOQCldPixellisation(double resolution) : resolution_(resolution), pixel_(resolution) {
  // With an invalid resolution the grid stays null, and the partition methods refuse to work.
  if (ValidResolution(resolution)) grid_ = std::make_unique<VOQPointHashGrid>(resolution);
}

VOQCldPixellisation::~VOQCldPixellisation() = default;

HRESULT VOQCldPixellisation::Filtrage(int nbPoints, const double* xyz, double resolution,
                                      unsigned char* keep) const {
  if (nbPoints < 0 || (nbPoints > 0 && (!xyz || !keep)) || !ValidResolution(resolution)) return E_INVALIDARG;
  try {
    std::vector<VOQPointHashGrid::Point> points(static_cast<std::size_t>(nbPoints));
    for (int i = 0; i < nbPoints; ++i) {
      if (!Finite(xyz + 3 * i)) return E_INVALIDARG;
      points[static_cast<std::size_t>(i)] = {xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]};
    }
    // The flags are copied out last, so keep is untouched when the call fails.
    const std::vector<std::uint8_t> flags = VOQPointHashGrid(resolution).filter(points);
    std::copy(flags.begin(), flags.end(), keep);
    return S_OK;
  } catch (const std::invalid_argument&) {
    return E_INVALIDARG;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

void VOQCldPixellisation::Regrid(double pixel) {
  // The new grid is filled aside and swapped in at the end, so an exception here leaves the old
  // grid and pixel size in place. Adding in list order keeps the grid's indices equal to those of
  // points_.
  auto grid = std::make_unique<VOQPointHashGrid>(pixel);
  grid->reserve(points_.size());
  for (const PlanPoint& p : points_) grid->add({p.x, p.y, 0.0});
  grid_ = std::move(grid);
  pixel_ = pixel;
}

HRESULT VOQCldPixellisation::AddTableOfPointsInPartition(int nbPoints, const double* xyz, int& nbPixels) {
  if (!grid_ || nbPoints < 0 || (nbPoints > 0 && !xyz)) return E_INVALIDARG;
  // The whole batch is checked before anything is stored: one non-finite coordinate rejects it
  // all.
  for (int i = 0; i < nbPoints; ++i)
    if (!Finite(xyz + 3 * i)) return E_INVALIDARG;
  try {
    const std::size_t first = points_.size();
    points_.reserve(first + static_cast<std::size_t>(nbPoints));
    double magnitude = 1.0;
    for (int i = 0; i < nbPoints; ++i) {
      const PlanPoint p{xyz[3 * i], xyz[3 * i + 1]};
      if (points_.empty()) minX_ = maxX_ = p.x, minY_ = maxY_ = p.y;
      minX_ = std::min(minX_, p.x), maxX_ = std::max(maxX_, p.x);
      minY_ = std::min(minY_, p.y), maxY_ = std::max(maxY_, p.y);
      magnitude = std::max({magnitude, std::fabs(p.x), std::fabs(p.y)});
      points_.push_back(p);
    }
    // Pixels twice as wide as the widest search that the stored coordinates call for: a
    // point whose own widening exceeds the pixels lies beyond twice the largest magnitude
    // stored, hence far from every stored point.
    const double wanted = 2.0 * FloatSlack(magnitude, 0.0);
    if (wanted > pixel_) {
      // The new points are already in points_, so Regrid adds them too.
      Regrid(wanted);
    } else {
      grid_->reserve(static_cast<std::size_t>(nbPoints));
      for (std::size_t k = first; k < points_.size(); ++k) grid_->add({points_[k].x, points_[k].y, 0.0});
    }
    nbPixels = static_cast<int>(grid_->cellCount());
    return S_OK;
  } catch (const std::invalid_argument&) {
    return E_INVALIDARG;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

int VOQCldPixellisation::ExistePointInPartition(const double xyz[3], double resolution, int& index) const {
  index = -1;
  if (!grid_ || !xyz || !Finite(xyz) || !ValidResolution(resolution) || points_.empty()) return 0;
  const double x = xyz[0], y = xyz[1];
  // The radius never falls below the single-precision slack, so a point that was rounded to float
  // can still be found.
  const double radius = std::max(resolution, FloatSlack(x, y));
  const auto distance = [&](const PlanPoint& p) { return std::hypot(p.x - x, p.y - y); };
  if (radius <= pixel_) {
    const int found = grid_->nearest({x, y, 0.0});
    if (found >= 0 && distance(points_[static_cast<std::size_t>(found)]) <= radius) index = found;
    return index >= 0 ? 1 : 0;
  }
  if (resolution <= pixel_) return 0;  // only widened: far from every stored point (see above)
  // Asked wider than the pixels: look at every point, once the plan box is within reach.
  if (x < minX_ - radius || x > maxX_ + radius || y < minY_ - radius || y > maxY_ + radius) return 0;
  double best = radius;
  for (std::size_t k = 0; k < points_.size(); ++k) {
    const double d = distance(points_[k]);
    // The second test accepts a first point at exactly the radius; later ties lose, so the lowest
    // index wins.
    if (d < best || (d == best && index < 0)) {
      best = d;
      index = static_cast<int>(k);
    }
  }
  return index >= 0 ? 1 : 0;
}
