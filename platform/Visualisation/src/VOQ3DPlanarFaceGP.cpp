/*
 * Builds a face whose vertices share one normal, by passing that single vector to VOQ3DFaceGP as a
 * normal array of three floats; a null normal becomes an empty array. The copying and checking are
 * the base class's.
 */
#include "VOQ3DPlanarFaceGP.h"

VOQImplementClass(VOQ3DPlanarFaceGP, TypeOfClass_Implementation, VOQ3DFaceGP, "")

VOQ3DPlanarFaceGP::VOQ3DPlanarFaceGP(const float* vertices, int verticesSize, const float normal[3],
                                     const int* triangles, int nbTriangles, const int* strips, int nbStrips,
                                     const int* verticesPerStrip, const int* fans, int nbFans,
                                     const int* verticesPerFan, int allocation, const float* textureCoordinates,
                                     int textureDimension)
    : VOQ3DFaceGP(vertices, verticesSize, normal, normal ? 3 : 0, triangles, nbTriangles, strips, nbStrips,
                  verticesPerStrip, fans, nbFans, verticesPerFan, allocation, textureCoordinates, textureDimension) {}
