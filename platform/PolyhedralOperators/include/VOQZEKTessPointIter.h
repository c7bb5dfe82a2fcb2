#pragma once
// The points of a face's tessellation (VOQZEKCellTessellator::GetFace): their coordinates
// (model units, floats) and, for each, a unit normal when the surface has one there. Points
// are numbered from 0 in the order of the iteration; the index iterators of the same
// tessellation (triangles, strips, fans, polygons) refer to these numbers.
//
// Iteration: Reset() goes to the first point, GoToNext() to the following one, IsExhausted()
// tells that the current position is past the last; the getters of the current point answer
// E_FAIL there. Made by the tessellator, which owns it; tests and callers that need a
// tessellation of their own build one from arrays.
#include <vector>

#include "VOQTypes.h"
#include "VOQZEKVirtual.h"

class VOQZEKTessPointIter : public VOQZEKVirtual {
 public:
  // `xyz`: 3 floats per point; `normals`: 3 floats per point, read only where `hasNormal`
  // holds a non-zero value for the point. A short array counts as no normal (and `xyz` is
  // cut to whole points).
  VOQZEKTessPointIter(std::vector<float> xyz, std::vector<float> normals, std::vector<unsigned char> hasNormal);
  const char* GetMetaClass() const override { return "VOQZEKTessPointIter"; }

  int GetNbPoints() const { return static_cast<int>(xyz_.size() / 3); }
  void Reset() { current_ = 0; }
  void GoToNext() {
    if (!IsExhausted()) ++current_;
  }
  bool IsExhausted() const { return current_ >= GetNbPoints(); }

  // The number of the current point; -1 when exhausted.
  int GetIndex() const { return IsExhausted() ? -1 : current_; }
  HRESULT GetPoint(float xyz[3]) const;
  // S_OK and the unit normal; S_FALSE (normal untouched) when the point has none.
  HRESULT GetNormal(float normal[3]) const;

 private:
  std::vector<float> xyz_;
  std::vector<float> normals_;
  std::vector<unsigned char> hasNormal_;
  int current_ = 0;
};
