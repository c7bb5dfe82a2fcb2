#pragma once
// A 3D representation made of graphic primitives placed in model space (VOQ3DLineGP,
// VOQ3DMarkerGP, VOQ3DFaceGP), each with the attribute set it is drawn with, drawn in the
// order they were added. Ownership as VOQRep.h says: AddGP takes over the caller's
// reference on the primitive.
#include "VOQ3DRep.h"

class VOQ3DCustomRep : public VOQ3DRep {
  VOQDeclareClass
 public:
  // A new empty representation with one reference (the caller's); null when memory is
  // exhausted or the fault point "VOQ3DCustomRep::CreateRep" is armed.
  static VOQ3DCustomRep* CreateRep();
  VOQ3DCustomRep() = default;

  // Appends `primitive` with `attributes`, taking over the caller's reference. E_INVALIDARG
  // (the caller keeps its reference) for null or a primitive that is not 3D.
  HRESULT AddGP(VOQGraphicPrimitive* primitive, const VOQGraphicAttributeSet& attributes);
  // Releases every primitive.
  void Empty() { ReleaseContent(); }

 protected:
  ~VOQ3DCustomRep() override = default;
};
VOQDeclareHandle(VOQ3DCustomRep);
