/*
 * Copies count marker points of three floats each; a null array or a count below 1 leaves none.
 */
#include "VOQ3DMarkerGP.h"

VOQImplementClass(VOQ3DMarkerGP, TypeOfClass_Implementation, VOQGraphicPrimitive, "")

VOQ3DMarkerGP::VOQ3DMarkerGP(const float* points, int count, VOQSymbolType symbol, int allocation)
    : symbol_(symbol), allocation_(allocation) {
  if (points && count > 0) points_.assign(points, points + 3 * static_cast<std::size_t>(count));
}
