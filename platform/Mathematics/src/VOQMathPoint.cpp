/*
 * Measures distance as the norm of a difference and tests that all three coordinates are finite.
 */
#include "VOQMathPoint.h"

#include <cmath>

double VOQMathPoint::DistanceTo(const VOQMathPoint& o) const { return (*this - o).Norm(); }

bool VOQMathPoint::IsFinite() const { return std::isfinite(x_) && std::isfinite(y_) && std::isfinite(z_); }
