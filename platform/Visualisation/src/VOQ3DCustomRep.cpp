/*
 * A 3D representation made of primitives with their attributes. AddGP refuses a null or non-3D
 * primitive without touching its references, so the caller still owns it.
 */
#include "VOQ3DCustomRep.h"

#include "VOQFaultPoints.h"

VOQImplementClass(VOQ3DCustomRep, TypeOfClass_Implementation, VOQ3DRep, "")

VOQ3DCustomRep* VOQ3DCustomRep::CreateRep() {
  if (VOQFaultPoints::Hit("VOQ3DCustomRep::CreateRep")) return nullptr;
  return new VOQ3DCustomRep();
}

HRESULT VOQ3DCustomRep::AddGP(VOQGraphicPrimitive* primitive, const VOQGraphicAttributeSet& attributes) {
  if (!primitive || primitive->GetDimension() != 3) return E_INVALIDARG;
  AppendPrimitive(*primitive, attributes);
  return S_OK;
}
