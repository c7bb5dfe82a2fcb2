#pragma once
// A planar face of model space: a VOQ3DFaceGP with one normal for the whole face (3 floats,
// or none for a null normal). Arrays, indices and validity as VOQ3DFaceGP.h says.
#include "VOQ3DFaceGP.h"

class VOQ3DPlanarFaceGP : public VOQ3DFaceGP {
  VOQDeclareClass
 public:
  VOQ3DPlanarFaceGP(const float* vertices, int verticesSize, const float normal[3], const int* triangles,
                    int nbTriangles, const int* strips, int nbStrips, const int* verticesPerStrip, const int* fans,
                    int nbFans, const int* verticesPerFan, int allocation, const float* textureCoordinates = nullptr,
                    int textureDimension = 0);

 protected:
  ~VOQ3DPlanarFaceGP() override = default;
};
