/*
 * Reads the point at current_ from flat xyz triples, and its normal when there is one.
 */
#include "VOQZEKTessPointIter.h"

VOQZEKTessPointIter::VOQZEKTessPointIter(std::vector<float> xyz, std::vector<float> normals,
                                         std::vector<unsigned char> hasNormal)
    : xyz_(std::move(xyz)), normals_(std::move(normals)), hasNormal_(std::move(hasNormal)) {
  // Drops an incomplete trailing triple: 8 floats become 6, two points.
  xyz_.resize(xyz_.size() / 3 * 3);
}

HRESULT VOQZEKTessPointIter::GetPoint(float xyz[3]) const {
  if (IsExhausted() || !xyz) return E_FAIL;
  for (int k = 0; k < 3; ++k) xyz[k] = xyz_[3 * static_cast<std::size_t>(current_) + k];
  return S_OK;
}

HRESULT VOQZEKTessPointIter::GetNormal(float normal[3]) const {
  if (IsExhausted() || !normal) return E_FAIL;
  const auto i = static_cast<std::size_t>(current_);
  // S_FALSE means the point exists but has no normal; index 2 needs at least 9 floats.
  if (i >= hasNormal_.size() || !hasNormal_[i] || normals_.size() < 3 * i + 3) return S_FALSE;
  for (int k = 0; k < 3; ++k) normal[k] = normals_[3 * i + k];
  return S_OK;
}
