#pragma once
// The generation settings of a drawing view: what the drafting generates in it, here
// its clipping, a polygon or a circle in view coordinates outside which nothing is drawn.
#include "VOQBaseUnknown.h"
#include "VOQList.h"
#include "VOQMathPoint2D.h"
#include "VOQVar.h"

VOQDeclareListPtr(VOQMathPoint2D);

class VOQIGenerSpec : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIGenerSpec)
 public:
  // Non-zero when the view is clipped.
  virtual int IsClipped() = 0;
  // Appends the clipping profile to `points`, new points that the caller deletes: for a
  // polygon (circle 0) its vertices in order, the last joined to the first, and radius 0;
  // for a circle (circle 1) its centre alone and its radius. E_FAIL, nothing appended, when
  // the view is not clipped.
  virtual HRESULT GetClippingProfile(int& circle, VOQListPtrVOQMathPoint2D& points, double& radius) = 0;
};
VOQDeclareHandle(VOQIGenerSpec);
