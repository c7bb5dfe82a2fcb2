/*
 * Hands a 3D representation's bounding sphere over along with its content, leaving the source
 * without one; a failed base transfer leaves both spheres alone.
 */
#include "VOQ3DRep.h"

VOQImplementClass(VOQ3DRep, TypeOfClass_Implementation, VOQRep, "")

HRESULT VOQ3DRep::TakeContent(VOQRep& from) {
  const HRESULT hr = VOQRep::TakeContent(from);
  if (FAILED(hr)) return hr;
  auto& other = static_cast<VOQ3DRep&>(from);
  sphere_ = other.sphere_;
  hasSphere_ = other.hasSphere_;
  other.sphere_ = VOQ3DBoundingSphere();
  other.hasSphere_ = false;
  return hr;
}
