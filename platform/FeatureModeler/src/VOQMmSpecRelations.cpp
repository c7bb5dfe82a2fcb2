/*
 * Finds the features that refer to a given one by scanning the attributes of the features alive in
 * the process. Objects are compared by what GetImpl returns, so two interface pointers of one
 * object match. GetPointingElements counts feature, parameter and list attributes,
 * GetAggregatingFeature lists only.
 */
#include "VOQMmSpecRelations.h"

#include <algorithm>
#include <memory>

#include "VOQFeatureAttributes.h"

namespace {
// The object behind any interface pointer of it.
const VOQBaseUnknown* Identity(const VOQBaseUnknown* p) { return p ? p->GetImpl() : nullptr; }

// Whether one of the attributes of `holder` holds `target`; `listsOnly` looks at lists of
// features only.
bool Holds(VOQISpecObject* holder, const VOQBaseUnknown* target, bool listsOnly) {
  VOQFeatureAttributes& attributes = holder->Attributes();
  for (int i = 0; i < attributes.Size(); ++i) {
    const VOQFeatureAttributes::Slot& slot = attributes.At(i);
    if (!slot.definition) continue;
    const VOQSpecAttrType type = slot.definition->type;
    // Lists pass in both modes; feature and parameter attributes pass only when listsOnly is
    // false.
    if (type != tk_list && (listsOnly || (type != tk_specobject && type != tk_parm))) continue;
    for (const VOQBaseUnknown_var& o : slot.objects)
      if (o && Identity(o.get()) == target) return true;
  }
  return false;
}
}  // namespace

VOQListValVOQBaseUnknown_var* VOQMmSpecRelations::GetPointingElements(const IID& iid, int linkType) const {
  // Link type 1 is the only one answered.
  if (!feature_ || linkType != 1) return nullptr;
  const VOQBaseUnknown* target = Identity(feature_.get());
  std::vector<VOQISpecObject*> pointing;
  for (VOQISpecObject* f : VOQISpecObject::ListLiveFeatures()) {
    if (!Holds(f, target, false)) continue;
    // An extension that points at the target counts as the outermost feature it extends.
    VOQISpecObject* holder = f;
    while (VOQISpecObject_var extended = holder->GetExtendedFeature()) holder = extended.get();
    // The climb can end at the target itself, when its own extension points at it, or at a holder
    // already found through another extension.
    if (Identity(holder) == target || std::find(pointing.begin(), pointing.end(), holder) != pointing.end()) continue;
    pointing.push_back(holder);
  }
  auto list = std::make_unique<VOQListValVOQBaseUnknown_var>();
  for (VOQISpecObject* holder : pointing) {
    void* out = nullptr;
    // Holders without the requested interface are left out, so the answer can be null although
    // something points here.
    if (FAILED(holder->QueryInterface(iid, &out)) || !out) continue;
    VOQBaseUnknown_var element;
    element.Attach(static_cast<VOQBaseUnknown*>(out));
    list->Append(element);
  }
  // Null stands for an empty answer; otherwise the caller owns the list.
  if (list->Size() == 0) return nullptr;
  return list.release();
}

VOQISpecObject_var VOQMmSpecRelations::GetAggregatingFeature() const {
  if (!feature_) return nullptr;
  const VOQBaseUnknown* target = Identity(feature_.get());
  // The oldest match wins. There is no climb here: an extension that holds the list is returned
  // itself.
  for (VOQISpecObject* f : VOQISpecObject::ListLiveFeatures())
    if (Identity(f) != target && Holds(f, target, true)) return VOQISpecObject_var(f);
  return nullptr;
}
