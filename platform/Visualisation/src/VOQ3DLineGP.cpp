/*
 * Copies count points of three floats each; a null array or a count below 1 leaves the line empty.
 */
#include "VOQ3DLineGP.h"

VOQImplementClass(VOQ3DLineGP, TypeOfClass_Implementation, VOQGraphicPrimitive, "")

VOQ3DLineGP::VOQ3DLineGP(const float* points, int count, int allocation, int lineType)
    : allocation_(allocation), lineType_(lineType) {
  if (points && count > 0) points_.assign(points, points + 3 * static_cast<std::size_t>(count));
}
