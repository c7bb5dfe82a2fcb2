#pragma once
// The placement of a 2D representation in model space: the point (x, y) of its plane is
// drawn at origin + x u + y v. The placed representation is shared: the placement holds a
// reference of its own on it (see VOQRep.h), so one 2D bag may be placed several times.
#include "VOQ2DRep.h"
#include "VOQ3DRep.h"
#include "VOQMathPoint.h"
#include "VOQMathVector.h"

class VOQ2DTo3DRep : public VOQ3DRep {
  VOQDeclareClass
 public:
  // A new placement of `rep` with one reference (the caller's), holding its own reference on
  // `rep`. `mode` is recorded, not drawn. Null for a null `rep` or a representation that is
  // not 2D, a non-finite origin or direction, when memory is exhausted, or when the fault
  // point "VOQ2DTo3DRep::CreateRep" is armed.
  static VOQ2DTo3DRep* CreateRep(VOQRep* rep, const VOQMathPoint& origin, const VOQMathVector& u,
                                 const VOQMathVector& v, int mode);

  // The placed representation (not counted).
  VOQRep* GetPlacedRep() const { return GetChild(1); }
  const VOQMathPoint& GetOrigin() const { return origin_; }
  const VOQMathVector& GetFirstDirection() const { return u_; }
  const VOQMathVector& GetSecondDirection() const { return v_; }
  int GetMode() const { return mode_; }
  // The model point of the point (x, y) of the placed plane.
  VOQMathPoint Place(double x, double y) const { return origin_ + x * u_ + y * v_; }

  // Also moves the placement (origin, directions, mode).
  HRESULT TakeContent(VOQRep& from) override;

 protected:
  ~VOQ2DTo3DRep() override = default;

 private:
  VOQ2DTo3DRep(const VOQMathPoint& origin, const VOQMathVector& u, const VOQMathVector& v, int mode)
      : origin_(origin), u_(u), v_(v), mode_(mode) {}
  VOQMathPoint origin_;
  VOQMathVector u_;
  VOQMathVector v_;
  int mode_;
};
