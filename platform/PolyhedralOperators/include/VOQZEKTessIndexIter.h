#pragma once
// The base of the index iterators of a face's tessellation: triangles (VOQZEKTessTrianIter),
// triangle strips (VOQZEKTessStripeIter), triangle fans (VOQZEKTessFanIter) and polygons
// (VOQZEKTessPolyIter). Each element is a list of point numbers (from 0, into the
// tessellation's VOQZEKTessPointIter): 3 for a triangle; for a strip of n numbers the
// triangles (s0 s1 s2), (s2 s1 s3), (s2 s3 s4) ...; for a fan (f0 f1 f2), (f0 f2 f3) ...; a
// polygon's outline in order.
//
// Iteration as VOQZEKTessPointIter's: Reset, GoToNext, IsExhausted; GetIndices answers the
// current element, E_FAIL when exhausted.
#include <vector>

#include "VOQTypes.h"
#include "VOQZEKVirtual.h"

class VOQZEKTessIndexIter : public VOQZEKVirtual {
 public:
  explicit VOQZEKTessIndexIter(std::vector<std::vector<int>> elements) : elements_(std::move(elements)) {}

  int GetNbElements() const { return static_cast<int>(elements_.size()); }
  void Reset() { current_ = 0; }
  void GoToNext() {
    if (!IsExhausted()) ++current_;
  }
  bool IsExhausted() const { return current_ >= GetNbElements(); }

  // The current element: `nb` point numbers at `indices` (valid while the iterator lives).
  HRESULT GetIndices(int& nb, const int*& indices) const {
    if (IsExhausted()) return E_FAIL;
    const std::vector<int>& e = elements_[static_cast<std::size_t>(current_)];
    nb = static_cast<int>(e.size());
    indices = e.data();
    return S_OK;
  }

 private:
  std::vector<std::vector<int>> elements_;
  int current_ = 0;
};
