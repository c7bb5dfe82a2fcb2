/*
 * Measures the distance between plane points as their difference's norm.
 */
#include "VOQMathPoint2D.h"

double VOQMathPoint2D::DistanceTo(const VOQMathPoint2D& o) const { return (*this - o).Norm(); }
