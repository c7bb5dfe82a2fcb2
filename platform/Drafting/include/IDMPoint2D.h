#pragma once
// A point of a drawing view's 2D geometry, such as the point the drafting generated from a
// vertex of a temporary body.
#include "VOQBaseUnknown.h"
#include "VOQVar.h"

class IDMPoint2D : public VOQBaseUnknown {
  VOQDeclareInterface(IDMPoint2D)
 public:
  // The point in view coordinates; E_INVALIDARG for a null output.
  virtual HRESULT GetPointData(double xy[2]) = 0;
  // The geometry of the view that holds the point (it answers VOQIDftGenGeomAccess),
  // counted for the caller; E_FAIL, *parent null, once the point was taken out of it.
  virtual HRESULT GetParent(VOQBaseUnknown** parent) = 0;
};
VOQDeclareHandle(IDMPoint2D);
