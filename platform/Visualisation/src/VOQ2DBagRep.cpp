/*
 * A 2D group of representations that refuses children of another dimension.
 */
#include "VOQ2DBagRep.h"

VOQImplementClass(VOQ2DBagRep, TypeOfClass_Implementation, VOQ2DRep, "")

HRESULT VOQ2DBagRep::AddChild(VOQRep& child) {
  if (child.GetDimension() != 2) return E_INVALIDARG;
  return AppendChild(child);
}
