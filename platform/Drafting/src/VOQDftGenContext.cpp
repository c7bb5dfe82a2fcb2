/*
 * Describes the view being generated: its plane and scale, its standard, its clipping settings and
 * the view object itself. The constructor decides once whether the plane is usable, and ToView
 * then projects model points without testing that again, so callers check IsValid first.
 */
#include "VOQDftGenContext.h"

#include <cmath>

#include "VOQIDftGenView.h"
#include "VOQUnknownList.h"

namespace {
constexpr double kPerpendicular = 1e-9;
}  // namespace

VOQDftGenContext::VOQDftGenContext(const VOQMathPoint& origin, const VOQMathVector& u, const VOQMathVector& v,
                                   double scale)
    : origin_(origin), u_(u), v_(v), scale_(scale) {
  // The order matters: both axes are normalised in place before the dot product, which makes it
  // the cosine of the angle between them.
  valid_ = origin_.IsFinite() && u_.IsFinite() && v_.IsFinite() && SUCCEEDED(u_.Normalize()) &&
           SUCCEEDED(v_.Normalize()) && std::fabs(u_.Dot(v_)) <= kPerpendicular && std::isfinite(scale_) &&
           scale_ > 0.0;
  // Attach takes over the reference that Create gives, without adding one.
  spec_.Attach(VOQDftGenerSpec::Create());
}

VOQDftGenContext VOQDftGenContext::Plan(const VOQMathPoint& origin, double scale) {
  return VOQDftGenContext(origin, VOQMathVector(1, 0, 0), VOQMathVector(0, 1, 0), scale);
}

VOQDftGenContext::~VOQDftGenContext() = default;
// A copy shares the clipping settings object, so clipping set through one context shows in the
// other.
VOQDftGenContext::VOQDftGenContext(const VOQDftGenContext&) = default;
VOQDftGenContext& VOQDftGenContext::operator=(const VOQDftGenContext&) = default;

bool VOQDftGenContext::IsValid() const { return valid_; }

VOQMathPoint2D VOQDftGenContext::ToView(const VOQMathPoint& p) const {
  // With a Plan view at origin (10, 0, 0) and scale 2, the point (13, 4, 7) lands at (6, 8), and
  // its depth is dropped.
  const VOQMathVector d = p - origin_;
  return VOQMathPoint2D(d.Dot(u_) * scale_, d.Dot(v_) * scale_);
}

void VOQDftGenContext::SetStandard(VOQDftStandard* standard) { standard_ = standard; }

void VOQDftGenContext::SetGenerSpec(VOQIGenerSpec* spec) { spec_ = spec; }

HRESULT VOQDftGenContext::SetClippingPolygon(const std::vector<VOQMathPoint2D>& polygon) {
  // Clipping can be set here while the settings are a VOQDftGenerSpec. With another kind, or none,
  // the answer is E_FAIL.
  auto* own = dynamic_cast<VOQDftGenerSpec*>(spec_.get());
  return own ? own->SetClippingPolygon(polygon) : E_FAIL;
}

HRESULT VOQDftGenContext::SetClippingCircle(const VOQMathPoint2D& centre, double radius) {
  auto* own = dynamic_cast<VOQDftGenerSpec*>(spec_.get());
  return own ? own->SetClippingCircle(centre, radius) : E_FAIL;
}

void VOQDftGenContext::SetGeneratedView(VOQIDftGenView* view) { view_ = view; }

HRESULT VOQDftGenContext::GetObjects(const IID& iid, VOQIUnknownList** list) const {
  if (!list) return E_INVALIDARG;
  *list = nullptr;
  if (!(iid == VOQIDftGenView::ClassId())) return E_NOINTERFACE;
  VOQUnknownList* made = VOQUnknownList::Create();
  if (!made) return E_OUTOFMEMORY;
  // Without a view the list stays empty and the answer is still S_OK, so callers must check the
  // count.
  if (view_) made->Add(view_.get());
  *list = made;
  return S_OK;
}
