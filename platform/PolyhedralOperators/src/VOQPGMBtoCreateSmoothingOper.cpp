/*
 * Checks the inputs of a polyline smoother and builds it on its own copy of the points, returning
 * null when an argument is unusable or memory runs out.
 */
#include "VOQPGMBtoCreateSmoothingOper.h"

#include <cmath>
#include <new>

#include "VOQFaultPoints.h"
#include "VOQPGMBtoSmoothingOper.h"

VOQIPGMBtoSmoothingOper* VOQPGMBtoCreateSmoothingOper(VOQGeoFactory* factory, VOQSoftwareConfiguration* configuration,
                                                      const VOQMathSetOfPointsND* points) {
  if (!factory || !configuration || !points || points->GetDimension() != 3 || points->IsEmpty() ||
      VOQFaultPoints::Hit("VOQPGMBtoCreateSmoothingOper"))
    return nullptr;
  try {
    std::vector<std::array<double, 3>> copy(static_cast<std::size_t>(points->GetNbPoints()));
    for (int i = 1; i <= points->GetNbPoints(); ++i) {
      // Points are numbered from 1, the copy from 0. One NaN or infinite coordinate rejects the
      // whole set.
      const double* c = points->GetCoords(i);
      if (!std::isfinite(c[0]) || !std::isfinite(c[1]) || !std::isfinite(c[2])) return nullptr;
      copy[static_cast<std::size_t>(i - 1)] = {c[0], c[1], c[2]};
    }
    return new VOQPGMBtoSmoothingOper(factory, std::move(copy));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
