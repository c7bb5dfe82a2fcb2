#pragma once
// The view that a generation of the drafting runs for.
//
// - Projection: a model point p goes to the view point ((p - origin).u, (p - origin).v)
//   times the scale: origin in model millimetres, u and v the view's axes in the model
//   (normalised at construction), scale the view length of one model millimetre (0.01 for a
//   view at 1:100). The view looks along -(u x v); a plan view has u = x and v = y.
// - Its drafting standard (none until set), whose style values generations read through
//   the objects' parameter accesses (VOQIDftGenParamAccess).
// - Its generation settings (VOQIGenerSpec), which hold its clipping: a new context
//   has a VOQDftGenerSpec without clipping; other settings may be installed.
// - The generated view (VOQIDftGenView) that the drafting fills while it generates the
//   view, answered by GetObjects.
#include <vector>

#include "VOQDftGenerSpec.h"
#include "VOQDftStandard.h"
#include "VOQIUnknownList.h"
#include "VOQMathPoint.h"
#include "VOQMathPoint2D.h"
#include "VOQMathVector.h"

class VOQIDftGenView;

class VOQDftGenContext {
 public:
  VOQDftGenContext(const VOQMathPoint& origin, const VOQMathVector& u, const VOQMathVector& v, double scale = 1.0);
  // A plan view: u = (1, 0, 0), v = (0, 1, 0).
  static VOQDftGenContext Plan(const VOQMathPoint& origin = VOQMathPoint(), double scale = 1.0);
  ~VOQDftGenContext();
  VOQDftGenContext(const VOQDftGenContext&);
  VOQDftGenContext& operator=(const VOQDftGenContext&);

  // True when the origin is finite, u and v are finite, not null and perpendicular (within
  // 1e-9 once normalised) and the scale is finite and above 0.
  bool IsValid() const;
  const VOQMathPoint& GetOrigin() const { return origin_; }
  const VOQMathVector& GetFirstAxis() const { return u_; }
  const VOQMathVector& GetSecondAxis() const { return v_; }
  double GetScale() const { return scale_; }
  // u x v.
  VOQMathVector GetNormal() const { return u_.Cross(v_); }
  VOQMathPoint2D ToView(const VOQMathPoint& p) const;

  // The standard (a reference is kept); null removes it. GetStandard: not counted.
  void SetStandard(VOQDftStandard* standard);
  VOQDftStandard* GetStandard() const { return standard_.get(); }

  // The generation settings (not counted), never null unless SetGenerSpec(nullptr).
  VOQIGenerSpec* GetGenerSpec() const { return spec_.get(); }
  void SetGenerSpec(VOQIGenerSpec* spec);
  // The clipping of the context's own VOQDftGenerSpec: E_FAIL when other settings
  // was installed; otherwise VOQDftGenerSpec's answers.
  HRESULT SetClippingPolygon(const std::vector<VOQMathPoint2D>& polygon);
  HRESULT SetClippingCircle(const VOQMathPoint2D& centre, double radius);

  // The generated view that the drafting fills (a reference is kept); null removes it.
  void SetGeneratedView(VOQIDftGenView* view);
  // The objects of the context that answer `iid` in a new list (counted for the caller):
  // for VOQIDftGenView, the generated view (an empty list while there is none); E_NOINTERFACE
  // (list null) for another interface; E_INVALIDARG for a null output; E_OUTOFMEMORY.
  HRESULT GetObjects(const IID& iid, VOQIUnknownList** list) const;

 private:
  VOQMathPoint origin_;
  VOQMathVector u_;
  VOQMathVector v_;
  double scale_;
  bool valid_;
  VOQDftStandard_var standard_;
  VOQIGenerSpec_var spec_;
  VOQBaseUnknown_var view_;
};
