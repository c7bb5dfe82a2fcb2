#pragma once
// A face of model space made of triangles, drawn filled: vertices (x, y, z floats), optional
// normals, and the triangles given as separate triangles, triangle strips and triangle fans.
//
// Indices are offsets into the float arrays: vertex k is at offset 3 k. `triangles` holds
// 3 indices per triangle; `strips` holds the indices of every strip one after the other,
// `verticesPerStrip[s]` of them for strip s (at least 3); `fans` likewise. A strip of n
// indices gives the n - 2 triangles (s0 s1 s2), (s2 s1 s3), (s2 s3 s4) ... (turning every
// other one so that all keep the first one's orientation); a fan gives (f0 f1 f2),
// (f0 f2 f3) ... Normals are 3 floats per vertex, or 3 for the whole face; texture
// coordinates `textureDimension` floats per vertex. Null arrays go with zero counts.
//
// Vertex colours (SetVertexColors, none until given): red, green, blue and alpha bytes per
// vertex, which the offscreen renderer's programs read in their coloured mode.
//
// Every array is copied (the allocation mode is recorded, whatever it is). A face whose
// arrays do not fit (a float count that is no multiple of 3, an index outside the vertices
// or not a multiple of 3, a strip or fan of fewer than 3 indices, a missing array for a
// non-zero count, texture coordinates that do not cover the vertices) is kept as given but
// invalid: it holds no triangle and draws nothing.
//
// Cost: O(size of the arrays) to copy and check.
#include <array>
#include <vector>

#include "VOQGraphicPrimitive.h"

class VOQ3DFaceGP : public VOQGraphicPrimitive {
  VOQDeclareClass
 public:
  VOQ3DFaceGP(const float* vertices, int verticesSize, const float* normals, int normalsSize, const int* triangles,
              int nbTriangles, const int* strips, int nbStrips, const int* verticesPerStrip, const int* fans,
              int nbFans, const int* verticesPerFan, int allocation, const float* textureCoordinates = nullptr,
              int textureDimension = 0);

  int GetDimension() const override { return 3; }
  bool IsValid() const { return valid_; }

  int GetNbVertices() const { return static_cast<int>(vertices_.size() / 3); }
  const std::vector<float>& GetVertices() const { return vertices_; }
  const std::vector<float>& GetNormals() const { return normals_; }
  const std::vector<float>& GetTextureCoordinates() const { return texture_; }
  int GetTextureDimension() const { return textureDimension_; }
  // Replaces the texture coordinates: `dimension` (1 to 3) floats per vertex. E_INVALIDARG,
  // nothing changed, for a null array or another dimension.
  HRESULT SetTextureCoordinates(const float* coordinates, int dimension);
  // Replaces the vertex colours: 4 bytes per vertex (GetNbVertices of them), or none for a
  // null array.
  void SetVertexColors(const unsigned char* rgba);
  // 4 bytes per vertex, or empty.
  const std::vector<unsigned char>& GetVertexColors() const { return colours_; }
  int GetAllocationMode() const { return allocation_; }
  // The index arrays as given (float offsets).
  const std::vector<int>& GetTriangleIndices() const { return triangleIndices_; }
  const std::vector<int>& GetStripIndices() const { return stripIndices_; }
  const std::vector<int>& GetVerticesPerStrip() const { return verticesPerStrip_; }
  const std::vector<int>& GetFanIndices() const { return fanIndices_; }
  const std::vector<int>& GetVerticesPerFan() const { return verticesPerFan_; }

  // Every triangle of the face, separate ones first, then those of the strips and of the
  // fans, as vertex numbers from 0; empty for an invalid face.
  const std::vector<std::array<int, 3>>& GetTriangles() const { return expanded_; }

 protected:
  ~VOQ3DFaceGP() override = default;

 private:
  bool Expand();
  std::vector<float> vertices_;
  std::vector<float> normals_;
  std::vector<float> texture_;
  std::vector<unsigned char> colours_;
  int textureDimension_;
  int allocation_;
  std::vector<int> triangleIndices_;
  std::vector<int> stripIndices_;
  std::vector<int> verticesPerStrip_;
  std::vector<int> fanIndices_;
  std::vector<int> verticesPerFan_;
  std::vector<std::array<int, 3>> expanded_;
  bool valid_ = false;
};
