/*
 * Gives each vertex texture coordinates, by default its x and y with a zero third value. The
 * overload for a face sizes the output and passes its arrays to the overload for arrays, which
 * picks a normal for each vertex and calls the one for a single vertex.
 */
#include "VOQMappingOperator.h"

#include <vector>

#include "VOQ3DFaceGP.h"

VOQImplementClass(VOQMappingOperator, TypeOfClass_Implementation, VOQBaseUnknown, "")

void VOQMappingOperator::ComputeTextureCoordinates(const float vertex[3], const float*, float uvw[3]) {
  uvw[0] = vertex[0];
  uvw[1] = vertex[1];
  uvw[2] = 0.0f;
}

void VOQMappingOperator::ComputeTextureCoordinates(const VOQ3DFaceGP& face, std::vector<float>& uvw) {
  const std::vector<float>& xyz = face.GetVertices();
  const std::vector<int>& triangles = face.GetTriangleIndices();
  // The array overload writes through a plain pointer, so room for three values per vertex must
  // exist beforehand.
  uvw.assign(xyz.size(), 0.0f);
  ComputeTextureCoordinates(xyz.data(), face.GetNbVertices(), face.GetNormals().data(),
                            static_cast<int>(face.GetNormals().size()), triangles.data(),
                            static_cast<int>(triangles.size() / 3), uvw.data(), &face);
}

void VOQMappingOperator::ComputeTextureCoordinates(const float* vertices, int nbVertices, const float* normals,
                                                   int nbNormals, const int*, int, float* uvw,
                                                   const VOQGraphicPrimitive*) {
  for (int i = 0; i < nbVertices; ++i) {
    const float* normal = nullptr;
    // Exactly three floats are one normal shared by all vertices. Otherwise vertex i needs 3 * (i
    // + 1) floats, 9 for vertex 2, and gets null when the array is shorter.
    if (normals && nbNormals == 3) normal = normals;
    else if (normals && nbNormals >= 3 * (i + 1)) normal = normals + 3 * i;
    ComputeTextureCoordinates(vertices + 3 * i, normal, uvw + 3 * i);
  }
}
