/*
 * A 2D representation made of primitives with their attributes; a null or non-2D primitive is
 * refused with E_INVALIDARG.
 */
#include "VOQ2DCustomRep.h"

VOQImplementClass(VOQ2DCustomRep, TypeOfClass_Implementation, VOQ2DRep, "")

HRESULT VOQ2DCustomRep::AddGP(VOQGraphicPrimitive* primitive, const VOQGraphicAttributeSet& attributes) {
  if (!primitive || primitive->GetDimension() != 2) return E_INVALIDARG;
  AppendPrimitive(*primitive, attributes);
  return S_OK;
}
