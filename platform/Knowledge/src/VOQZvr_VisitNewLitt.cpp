/*
 * Walks a feature's attributes and hands the visitor a parameter object for those that have one,
 * either already held in the slot or created during the walk.
 */
#include "VOQZvr_VisitNewLitt.h"

#include "VOQFeatureAttributes.h"
#include "VOQISpecAttrAccess.h"
#include "VOQZvrAttributeParm.h"

HRESULT VOQZvr_VisitNewLitt(VOQBaseUnknown* element, VOQIVisitor* visitor, int mode, int flag) {
  if (!element || !visitor) return E_FAIL;
  if (mode != 1) return E_INVALIDARG;
  VOQISpecObject_var feature = element;
  // An element that is not a feature has nothing to visit, which counts as success.
  if (!feature) return S_OK;
  VOQFeatureAttributes& attributes = feature->Attributes();
  for (int i = 0; i < attributes.Size(); ++i) {
    const VOQFeatureAttributes::Slot& slot = attributes.At(i);
    const VOQFeatureCatalog::Attribute* definition = slot.definition;
    if (!definition) continue;
    VOQBaseUnknown_var literal;
    // A parameter slot without a value is skipped, even if its definition names a magnitude.
    if (definition->type == tk_parm) {
      if (slot.valued && !slot.objects.empty()) literal = slot.objects[0];
    } else if (definition->magnitude && *definition->magnitude) {
      VOQIZvrParm_var parameter;
      parameter.Attach(VOQZvrAttributeParm::Create(feature, definition->name));
      literal = parameter;
    }
    if (literal) visitor->Visit(literal, flag);
  }
  return S_OK;
}
