/*
 * Presents a feature attribute as a knowledge parameter without copying its value. Create looks
 * the attribute up and derives the parameter kind from its type and magnitude; that kind later
 * selects the typed accessor for each read and write. Every access asks the feature for its
 * attribute interface and a key again, so the parameter follows changes made to the attribute
 * elsewhere. A successful write also notifies the feature's instance.
 */
#include "VOQZvrAttributeParm.h"

#include <cmath>
#include <cstring>

#include "VOQFeatureAttributes.h"
#include "VOQIInstance.h"
#include "VOQISpecAttrAccess.h"

VOQImplementClass(VOQZvrAttributeParm, TypeOfClass_Implementation, VOQIZvrParm, "VOQZvrParm")

namespace {
// The parameter kind of an attribute, or 0 when the attribute cannot be one.
int KindOf(const VOQFeatureCatalog::Attribute& a) {
  const char* m = a.magnitude ? a.magnitude : "";
  switch (a.type) {
    case tk_double:
      if (std::strcmp(m, "LENGTH") == 0) return VOQZvr::Length;
      if (std::strcmp(m, "ANGLE") == 0) return VOQZvr::Angle;
      // Doubles of other magnitudes, AREA for example, become plain reals, whose factor to SI is
      // 1.
      return VOQZvr::Real;
    case tk_integer: return VOQZvr::Integer;
    case tk_boolean: return VOQZvr::Bool;
    default: return 0;
  }
}
}  // namespace

VOQZvrAttributeParm::VOQZvrAttributeParm(VOQZvr::ParmType type, VOQISpecObject* feature, const char* attribute)
    : VOQZvrParmBase(type), feature_(feature), attribute_(attribute) {
  // The name joins the feature's name at creation and the attribute: feature "Hole" and attribute
  // "Depth" give "Hole\Depth". The feature is dereferenced here, so Create must reject null first.
  SetName(VOQUnicodeString(feature->GetName().str() + "\\" + attribute_));
  SetTitle(attribute);
}

VOQZvrAttributeParm* VOQZvrAttributeParm::Create(VOQISpecObject* feature, const char* attribute) {
  if (!feature || !attribute) return nullptr;
  const VOQFeatureAttributes::Slot* slot = feature->Attributes().Find(attribute);
  // Kind 0 covers both an undeclared attribute and a type that cannot be a parameter; ParmType
  // values start at 1.
  int kind = slot ? KindOf(*slot->definition) : 0;
  if (!kind) return nullptr;
  return new VOQZvrAttributeParm(static_cast<VOQZvr::ParmType>(kind), feature, attribute);
}

double VOQZvrAttributeParm::StoredValue() const {
  VOQISpecAttrAccess_var access = feature_.get();
  // Without attribute access the value reads as 0.0, while a write fails.
  if (!access) return 0.0;
  VOQISpecAttrKey_var key;
  key.Attach(access->GetAttrKey(attribute_.c_str()));
  switch (GetParmType()) {
    case VOQZvr::Integer: return access->GetInteger(key);
    case VOQZvr::Bool: return access->GetBoolean(key) ? 1.0 : 0.0;
    default: return access->GetDouble(key);
  }
}

HRESULT VOQZvrAttributeParm::SetStoredValue(double value) {
  VOQISpecAttrAccess_var access = feature_.get();
  if (!access) return E_FAIL;
  VOQISpecAttrKey_var key;
  key.Attach(access->GetAttrKey(attribute_.c_str()));
  HRESULT hr = E_FAIL;
  switch (GetParmType()) {
    // The fraction is dropped, not rounded: 2.7 is stored as 2.
    case VOQZvr::Integer: hr = access->SetInteger(key, static_cast<int>(std::trunc(value))); break;
    case VOQZvr::Bool: hr = access->SetBoolean(key, value != 0.0); break;
    default: hr = access->SetDouble(key, value); break;
  }
  // The feature's knowledge instance hears of every value written through the knowledge layer.
  if (SUCCEEDED(hr))
    if (VOQIInstance_var instance = feature_.get()) instance->AdviseAttributeChanged(attribute_.c_str(), GetValue());
  return hr;
}

bool VOQZvrAttributeParm::IsValuated() const {
  VOQISpecAttrAccess_var access = feature_.get();
  if (!access) return false;
  VOQISpecAttrKey_var key;
  key.Attach(access->GetAttrKey(attribute_.c_str()));
  return access->IsValuated(key) != 0;
}
