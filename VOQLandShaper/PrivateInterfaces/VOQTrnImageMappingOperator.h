#pragma once
// The planar texture-coordinate operator of the image-mapping materials: u and v follow x
// and y linearly over an axis-parallel box, u = 0 at the box's "u origin" x and 1 at its
// "u end" x, v = 0 at its "v origin" y and 1 at its "v end" y; w is 0. Nothing is clamped:
// a vertex outside the box gets u or v outside 0 to 1. A box of zero width or height gives
// (0, 0, 0) to every vertex.
//
// Kind 1: only the module makes it (new, the object model's allocator); counted, a new one
// holds its creator's reference. A new operator's box is all 0.0.
#include "VOQMappingOperator.h"
#include "VOQMathPoint2D.h"
#include "VOQRegistrationKit.h"

class VOQTrnImageMappingOperator : public VOQMappingOperator {
  VOQDeclareModuleClass(VOQTrnImageMappingOperator)
 public:
  VOQTrnImageMappingOperator() = default;

  // `a` the upper-left corner (x min, y max), `b` the lower-right one (x max, y min): u runs
  // from a.x to b.x, v from b.y (the lower edge) to a.y.
  void SetBox(const VOQMathPoint2D& a, const VOQMathPoint2D& b);

  // `uvw` := 3 floats per vertex of the `nbVertices` vertices (3 floats each, the third not
  // read), computed in double precision; the other arguments are not read.
  using VOQMappingOperator::ComputeTextureCoordinates;
  void ComputeTextureCoordinates(const float* vertices, int nbVertices, const float* normals, int nbNormals,
                                 const int* triangles, int nbTriangles, float* uvw,
                                 const VOQGraphicPrimitive* primitive) override;

 protected:
  ~VOQTrnImageMappingOperator() override = default;

 private:
  double u_origin_ = 0.0;
  double u_end_ = 0.0;
  double v_origin_ = 0.0;
  double v_end_ = 0.0;
};
