/*
 * A 3D group of representations that refuses children of another dimension; CreateRep returns null
 * when its fault point fires.
 */
#include "VOQ3DBagRep.h"

#include "VOQFaultPoints.h"

VOQImplementClass(VOQ3DBagRep, TypeOfClass_Implementation, VOQ3DRep, "")

VOQ3DBagRep* VOQ3DBagRep::CreateRep() {
  if (VOQFaultPoints::Hit("VOQ3DBagRep::CreateRep")) return nullptr;
  return new VOQ3DBagRep();
}

HRESULT VOQ3DBagRep::AddChild(VOQRep& child) {
  if (child.GetDimension() != 3) return E_INVALIDARG;
  return AppendChild(child);
}
