/*
 * Holds a 3D face as triangles, strips and fans over one vertex array and expands all three into
 * plain triangles. The constructor copies its arrays, gathering the outcome of the checks in ok;
 * only if they pass does Expand run, and valid_ tells whether both succeeded. Indices are offsets
 * into the float array, not vertex numbers, so callers pass multiples of 3.
 */
#include "VOQ3DFaceGP.h"

VOQImplementClass(VOQ3DFaceGP, TypeOfClass_Implementation, VOQGraphicPrimitive, "")

namespace {

// Copies `count` values; false when a non-zero count comes without its array or is negative.
template <class T>
bool Copy(std::vector<T>& to, const T* from, long long count) {
  if (count < 0 || (count > 0 && !from)) return false;
  if (count > 0) to.assign(from, from + count);
  return true;
}

}  // namespace

VOQ3DFaceGP::VOQ3DFaceGP(const float* vertices, int verticesSize, const float* normals, int normalsSize,
                         const int* triangles, int nbTriangles, const int* strips, int nbStrips,
                         const int* verticesPerStrip, const int* fans, int nbFans, const int* verticesPerFan,
                         int allocation, const float* textureCoordinates, int textureDimension)
    : textureDimension_(textureDimension), allocation_(allocation) {
  bool ok = Copy(vertices_, vertices, verticesSize) && verticesSize % 3 == 0;
  ok = Copy(normals_, normals, normalsSize) && normalsSize % 3 == 0 && ok;
  ok = Copy(triangleIndices_, triangles, 3LL * nbTriangles) && ok;
  ok = Copy(verticesPerStrip_, verticesPerStrip, nbStrips) && ok;
  ok = Copy(verticesPerFan_, verticesPerFan, nbFans) && ok;
  // The index counts of strips and fans are the sums of their sizes, once those are known.
  auto total = [](const std::vector<int>& sizes, bool& fits) {
    long long n = 0;
    for (int s : sizes) {
      // Fewer than three indices make no triangle, so the face is refused.
      if (s < 3) fits = false;
      n += s;
    }
    return n;
  };
  // total runs before the trailing ok is read, so a size it rejects fails the face here.
  ok = Copy(stripIndices_, strips, total(verticesPerStrip_, ok)) && ok;
  ok = Copy(fanIndices_, fans, total(verticesPerFan_, ok)) && ok;
  if (textureCoordinates) {
    const long long n = textureDimension > 0 ? 1LL * textureDimension * GetNbVertices() : -1;
    ok = Copy(texture_, textureCoordinates, n) && ok;
  }
  valid_ = ok && Expand();
  // A bad index can stop Expand midway, so the triangles added until then are dropped.
  if (!valid_) expanded_.clear();
}

bool VOQ3DFaceGP::Expand() {
  const long long size = static_cast<long long>(vertices_.size());
  auto vertex = [&](int offset, int& v) {
    // With 9 floats the valid offsets are 0, 3 and 6, and 6 is vertex 2.
    if (offset < 0 || offset >= size || offset % 3 != 0) return false;
    v = offset / 3;
    return true;
  };
  auto add = [&](int a, int b, int c) {
    std::array<int, 3> t{};
    if (!vertex(a, t[0]) || !vertex(b, t[1]) || !vertex(c, t[2])) return false;
    expanded_.push_back(t);
    return true;
  };
  for (std::size_t i = 0; i + 2 < triangleIndices_.size(); i += 3)
    if (!add(triangleIndices_[i], triangleIndices_[i + 1], triangleIndices_[i + 2])) return false;
  std::size_t start = 0;
  for (int n : verticesPerStrip_) {
    const int* s = stripIndices_.data() + start;
    for (int k = 0; k + 2 < n; ++k) {
      // Odd triangles swap their first two indices to keep one winding: strip a b c d gives (a, b,
      // c) and (c, b, d).
      const bool ok = k % 2 == 0 ? add(s[k], s[k + 1], s[k + 2]) : add(s[k + 1], s[k], s[k + 2]);
      if (!ok) return false;
    }
    start += static_cast<std::size_t>(n);
  }
  start = 0;
  for (int n : verticesPerFan_) {
    const int* f = fanIndices_.data() + start;
    // The triangles share f[0]: five indices give (0, 1, 2), (0, 2, 3) and (0, 3, 4).
    for (int k = 1; k + 1 < n; ++k)
      if (!add(f[0], f[k], f[k + 1])) return false;
    start += static_cast<std::size_t>(n);
  }
  return true;
}

HRESULT VOQ3DFaceGP::SetTextureCoordinates(const float* coordinates, int dimension) {
  if (!coordinates || dimension < 1 || dimension > 3) return E_INVALIDARG;
  texture_.assign(coordinates, coordinates + static_cast<std::size_t>(dimension) * GetNbVertices());
  textureDimension_ = dimension;
  return S_OK;
}

// Expects four bytes per vertex; null removes the colours.
void VOQ3DFaceGP::SetVertexColors(const unsigned char* rgba) {
  if (rgba) colours_.assign(rgba, rgba + 4 * static_cast<std::size_t>(GetNbVertices()));
  else colours_.clear();
}
