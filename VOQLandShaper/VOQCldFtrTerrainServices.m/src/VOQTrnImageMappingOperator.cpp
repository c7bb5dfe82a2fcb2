/*
 * Maps mesh vertices linearly onto an image's box, whose corners SetBox must supply first.
 */
#include "VOQTrnImageMappingOperator.h"

#include <algorithm>

VOQModuleClass(VOQTrnImageMappingOperator, VOQMappingOperator, "VOQNull", TypeOfClass_Implementation)

void VOQTrnImageMappingOperator::SetBox(const VOQMathPoint2D& a, const VOQMathPoint2D& b) {
  u_origin_ = a.GetX();
  u_end_ = b.GetX();
  v_origin_ = b.GetY();
  v_end_ = a.GetY();
}

// A box without width or height leaves all coordinates at zero, which avoids a division by zero.
// With corners (0, 10) and (20, 0), vertex (5, 5) gets u 0.25, v 0.5.
void VOQTrnImageMappingOperator::ComputeTextureCoordinates(const float* vertices, int nbVertices, const float*, int,
                                                           const int*, int, float* uvw, const VOQGraphicPrimitive*) {
  if (!uvw || nbVertices <= 0) return;
  std::fill(uvw, uvw + 3 * static_cast<long>(nbVertices), 0.0f);
  if (!vertices || u_end_ == u_origin_ || v_end_ == v_origin_) return;
  for (long i = 0; i < nbVertices; ++i) {
    uvw[3 * i] = static_cast<float>((vertices[3 * i] - u_origin_) / (u_end_ - u_origin_));
    uvw[3 * i + 1] = static_cast<float>((vertices[3 * i + 1] - v_origin_) / (v_end_ - v_origin_));
  }
}
