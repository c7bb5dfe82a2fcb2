/*
 * Makes a tessellator, owned by the caller, or returns null unless both tolerances are positive
 * and finite.
 */
#include "VOQZEKCreateCellTessellator.h"

#include <cmath>

#include "VOQFaultPoints.h"
#include "VOQZEKCellTessellator.h"

VOQZEKCellTessellator* VOQZEKCreateCellTessellator(double sag, double angle) {
  // The negated comparisons also reject NaN.
  if (!(sag > 0.0) || !std::isfinite(sag) || !(angle > 0.0) || !std::isfinite(angle)) return nullptr;
  if (VOQFaultPoints::Hit("VOQZEKCreateCellTessellator")) return nullptr;
  return new VOQZEKCellTessellator(sag, angle);
}
