#pragma once
// The Z-level map's text primitive: the platform's 2D text (VOQ2DGeometricTextGP) as the
// contour operator measures its label and spot texts and the 3D display shows them. Counted
// like every primitive (one reference for its creator); nothing is added to the platform's.
#include "VOQ2DGeometricTextGP.h"

class VOQCldZLevelMapTextGP : public VOQ2DGeometricTextGP {
 public:
  using VOQ2DGeometricTextGP::VOQ2DGeometricTextGP;

 protected:
  ~VOQCldZLevelMapTextGP() override;
};
