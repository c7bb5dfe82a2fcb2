/*
 * Answers the instance and publisher operations for the feature that this object extends. Each
 * operation that needs the feature fetches it anew through Feature() and gives its failure answer
 * when there is none; no state is kept here. SetValue and GetValue split on the attribute's type:
 * texts go directly to the attribute, while numbers pass through a temporary VOQZvrAttributeParm
 * that handles kinds and units. VisitChildren hands the feature to VOQZvr_VisitNewLitt, and the
 * listener, append and advice operations are fixed answers.
 */
#include "VOQZvrInstanceAdapter.h"

#include "VOQFeatureAttributes.h"
#include "VOQISpecAttrAccess.h"
#include "VOQIZvrParmFactory.h"
#include "VOQMmSpecRelations.h"
#include "VOQValue.h"
#include "VOQZvrAttributeParm.h"
#include "VOQZvr_VisitNewLitt.h"

// The cast gives null when the extended object is no feature, and callers test for that.
VOQISpecObject_var VOQZvrInstanceAdapter::Feature() const {
  return VOQISpecObject_var(dynamic_cast<VOQISpecObject*>(GetImpl()));
}

HRESULT VOQZvrInstanceAdapter::GetLogicalName(VOQUnicodeString& name) {
  VOQISpecObject_var feature = Feature();
  if (!feature) return E_FAIL;
  name = feature->GetName();
  return S_OK;
}

HRESULT VOQZvrInstanceAdapter::SetLogicalName(const VOQUnicodeString& name) {
  VOQISpecObject_var feature = Feature();
  if (!feature || name.IsNull()) return E_FAIL;
  return feature->SetName(name);
}

bool VOQZvrInstanceAdapter::IsPublic() { return bool(Feature()); }

VOQUnicodeString VOQZvrInstanceAdapter::Type() {
  VOQISpecObject_var feature = Feature();
  return feature ? VOQUnicodeString(feature->GetType()) : VOQUnicodeString();
}

bool VOQZvrInstanceAdapter::IsSupporting(const VOQUnicodeString& type) {
  VOQISpecObject_var feature = Feature();
  return feature && feature->IsOfLateType(type);
}

HRESULT VOQZvrInstanceAdapter::ListSupportedTypes(VOQListValVOQUnicodeString& types) {
  VOQISpecObject_var feature = Feature();
  if (!feature) return E_FAIL;
  // Walks from the feature's own late type up to the root, so the most derived name comes first.
  // Names are appended; what the list already holds stays.
  for (const VOQMetaClass* t = feature->GetLateTypeMeta(); t; t = t->GetBase()) types.Append(t->GetName());
  return S_OK;
}

HRESULT VOQZvrInstanceAdapter::AddInstanceListener(VOQBaseUnknown*) { return E_NOTIMPL; }

HRESULT VOQZvrInstanceAdapter::RemoveInstanceListener(VOQBaseUnknown*) { return E_NOTIMPL; }

// SetValue returns this answer for texts when the feature's instance is such an adapter, so a
// failure here would make a completed write look failed.
HRESULT VOQZvrInstanceAdapter::AdviseAttributeChanged(const VOQUnicodeString&, const VOQIValue_var&) { return S_OK; }

HRESULT VOQZvrInstanceAdapter::AdviseDynamicAttributeAdded(const VOQUnicodeString&) { return S_OK; }

HRESULT VOQZvrInstanceAdapter::AdviseDynamicAttributeRemoved(const VOQUnicodeString&) { return S_OK; }

HRESULT VOQZvrInstanceAdapter::AdviseDynamicAttributeRenamed(const VOQUnicodeString&, const VOQUnicodeString&) {
  return S_OK;
}

HRESULT VOQZvrInstanceAdapter::AdviseRemoved() { return S_OK; }

HRESULT VOQZvrInstanceAdapter::AdviseModification() { return S_OK; }

HRESULT VOQZvrInstanceAdapter::AdviseTypeChanged() { return S_OK; }

HRESULT VOQZvrInstanceAdapter::AdviseSpecificEvent(const VOQUnicodeString&) { return S_OK; }

HRESULT VOQZvrInstanceAdapter::SetValue(const VOQUnicodeString& name, const VOQIValue_var& value) {
  VOQISpecObject_var feature = Feature();
  const VOQFeatureAttributes::Slot* slot = feature ? feature->Attributes().Find(name) : nullptr;
  if (!slot || !value) return E_FAIL;
  // Texts are handled first because no parameter kind exists for them: Create would return null.
  if (slot->definition->type == tk_string) {
    if (value->GetKind() != VOQIValue::Text) return E_FAIL;
    VOQISpecAttrAccess_var access = feature;
    VOQISpecAttrKey_var key;
    if (access) key.Attach(access->GetAttrKey(name));
    // The key is filled only when access exists, and without access the write fails before the key
    // is used.
    HRESULT hr = access ? access->SetString(key, value->AsString()) : E_FAIL;
    if (FAILED(hr)) return hr;
    VOQIInstance_var instance = feature;
    return instance ? instance->AdviseAttributeChanged(name, value) : S_OK;
  }
  // Without this check a text would be converted by AsReal or AsInteger, which give 0 for a
  // VOQValue text, and would overwrite the number with zero.
  if (value->GetKind() == VOQIValue::Text) return E_FAIL;
  VOQIZvrParm_var parameter;
  // Create returns a counted object, so Attach takes over that reference and the temporary
  // parameter is released on return.
  parameter.Attach(VOQZvrAttributeParm::Create(feature, name));
  if (!parameter) return E_FAIL;
  // The parameter's kind picks the conversion, not the kind of the value: a real 2.7 written to an
  // integer attribute goes in as 2. Numbers for the default case are in SI, so 0.025 for a length
  // is stored as 25 mm. No advice is sent here, since the parameter sends it itself.
  switch (parameter->GetParmType()) {
    case VOQZvr::Bool: return parameter->Valuate(value->AsBoolean());
    case VOQZvr::Integer: return parameter->Valuate(value->AsInteger());
    default: return parameter->ValuateInSI(value->AsReal());
  }
}

HRESULT VOQZvrInstanceAdapter::GetValue(const VOQUnicodeString& name, VOQIValue_var& value) {
  VOQISpecObject_var feature = Feature();
  const VOQFeatureAttributes::Slot* slot = feature ? feature->Attributes().Find(name) : nullptr;
  if (!slot) return E_FAIL;
  if (slot->definition->type == tk_string) {
    // The text is read straight from the slot, with no test of whether the attribute was ever
    // valuated.
    value.Attach(VOQValue::CreateText(slot->text));
    return value ? S_OK : E_FAIL;
  }
  VOQIZvrParm_var parameter;
  parameter.Attach(VOQZvrAttributeParm::Create(feature, name));
  if (!parameter) return E_FAIL;
  // For a length stored as 25 mm the value given is 0.025, in metres, matching what SetValue
  // accepts.
  value = parameter->GetValue();
  return value ? S_OK : E_FAIL;
}

VOQBaseUnknown_var VOQZvrInstanceAdapter::GetOwner() {
  VOQISpecObject_var feature = Feature();
  return feature ? VOQBaseUnknown_var(VOQMmSpecRelations(feature).GetAggregatingFeature()) : nullptr;
}

HRESULT VOQZvrInstanceAdapter::AppendElement(VOQBaseUnknown*) { return E_NOTIMPL; }

HRESULT VOQZvrInstanceAdapter::RemoveElement(VOQBaseUnknown*) { return E_NOTIMPL; }

bool VOQZvrInstanceAdapter::AllowUserAppend() { return false; }

VOQBaseUnknown_var VOQZvrInstanceAdapter::GetFactory() {
  VOQISpecObject_var feature = Feature();
  VOQIContainer_var container = feature ? feature->GetFeatContainer() : nullptr;
  // The factory is the container seen through another interface; without a feature or container
  // the result is null.
  return VOQBaseUnknown_var(VOQIZvrParmFactory_var(container));
}

void VOQZvrInstanceAdapter::VisitChildren(VOQIVisitor* visitor, int flag) {
  VOQISpecObject_var feature = Feature();
  if (visitor && feature) VOQZvr_VisitNewLitt(feature, visitor, 1, flag);
}
