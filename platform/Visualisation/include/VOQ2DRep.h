#pragma once
// The base of the representations drawn in a plane of their own (x, y): 2D bags
// (VOQ2DBagRep) and 2D custom representations (VOQ2DCustomRep). A VOQ2DTo3DRep places such a
// plane in model space.
#include "VOQRep.h"

class VOQ2DRep : public VOQRep {
  VOQDeclareClass
 public:
  int GetDimension() const override { return 2; }

 protected:
  VOQ2DRep() = default;
  ~VOQ2DRep() override = default;
};
