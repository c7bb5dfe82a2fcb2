#pragma once
// A 2D representation made of 2D graphic primitives (VOQ2DGeometricTextGP), each with the
// attribute set it is drawn with. Ownership as VOQRep.h says: AddGP takes over the caller's
// reference on the primitive.
#include "VOQ2DRep.h"

class VOQ2DCustomRep : public VOQ2DRep {
  VOQDeclareClass
 public:
  VOQ2DCustomRep() = default;

  // Appends `primitive` with `attributes`, taking over the caller's reference. E_INVALIDARG
  // (the caller keeps its reference) for null or a primitive that is not 2D.
  HRESULT AddGP(VOQGraphicPrimitive* primitive, const VOQGraphicAttributeSet& attributes);
  void Empty() { ReleaseContent(); }

 protected:
  ~VOQ2DCustomRep() override = default;
};
