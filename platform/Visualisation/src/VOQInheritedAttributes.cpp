/*
 * Carries imposed values down a tree of representations. Under makes the state for one level
 * further down and leaves its own unchanged, so siblings can start from the same state; Apply then
 * lays that state over a primitive's own attributes.
 */
#include "VOQInheritedAttributes.h"

VOQInheritedAttributes VOQInheritedAttributes::Under(const VOQRep& rep) const {
  VOQInheritedAttributes next = *this;
  const int mode = rep.GetInheritanceMode();
  const VOQGraphicAttributeSet& own = rep.GetGraphicAttributeSet();
  // Once the flag is set, deeper levels are skipped: red imposed above stays red over an inner
  // blue.
  if (!color_ && (mode & VOQRep::InheritColor) && rep.Holds(VOQRep::HeldColor)) {
    next.color_ = true;
    next.values_.SetColor(own.GetRed(), own.GetGreen(), own.GetBlue());
  }
  if (!opacity_ && (mode & VOQRep::InheritOpacity) && rep.Holds(VOQRep::HeldOpacity)) {
    next.opacity_ = true;
    next.values_.SetOpacity(own.GetOpacity());
  }
  if (!thickness_ && (mode & VOQRep::InheritThickness) && rep.Holds(VOQRep::HeldThickness)) {
    next.thickness_ = true;
    next.values_.SetThickness(own.GetThickness());
  }
  // Without the InheritMaterial bit the material is taken but not fixed, so a deeper one may still
  // replace it.
  if (!materialImposed_ && rep.GetGraphicMaterial()) {
    next.material_ = rep.GetGraphicMaterial();
    next.materialImposed_ = (mode & VOQRep::InheritMaterial) != 0;
  }
  return next;
}

VOQGraphicAttributeSet VOQInheritedAttributes::Apply(VOQGraphicAttributeSet set) const {
  if (color_) set.SetColor(values_.GetRed(), values_.GetGreen(), values_.GetBlue());
  if (opacity_) set.SetOpacity(values_.GetOpacity());
  if (thickness_) set.SetThickness(values_.GetThickness());
  return set;
}
