#pragma once
// The bounding element of a 3D representation: a sphere (centre, radius in model units) that
// holds what the representation draws, and a mode the host reads when it culls. Kept as
// given: a negative or non-finite radius is kept too, and IsEmpty() tells it.
#include <cmath>

#include "VOQMathPoint.h"

class VOQ3DBoundingSphere {
 public:
  VOQ3DBoundingSphere() = default;
  VOQ3DBoundingSphere(const VOQMathPoint& centre, float radius, int mode = 0)
      : centre_(centre), radius_(radius), mode_(mode) {}

  const VOQMathPoint& GetCenter() const { return centre_; }
  float GetRadius() const { return radius_; }
  int GetMode() const { return mode_; }
  // True for a sphere that holds nothing: a negative, not finite or missing radius.
  bool IsEmpty() const { return !(radius_ >= 0.0f) || !std::isfinite(radius_); }

 private:
  VOQMathPoint centre_;
  float radius_ = -1.0f;
  int mode_ = 0;
};
