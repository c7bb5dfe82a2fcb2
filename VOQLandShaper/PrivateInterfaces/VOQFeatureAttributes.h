#pragma once
// The attribute access of a feature implementation's own object and the keys of its
// attributes, as handles: obtained once when the implementation is made, released with it.
//
//     access_ = VOQFeatureAttributes::AccessOf(this);
//     meshKey_ = VOQFeatureAttributes::Key(access_, "Mesh");
//
// A data extension's object is bound before its constructor runs, so the constructor can ask
// it. An implementation without access has no keys; the platform's attribute managers then
// answer their failure for a null access or key.
#include "VOQBaseUnknown.h"
#include "VOQISpecAttrAccess.h"
#include "VOQISpecAttrKey.h"

class VOQFeatureAttributes {
 public:
  // The access of the object that `impl` extends; null when it has none, or when `impl` is
  // bound to no object.
  static VOQISpecAttrAccess_var AccessOf(VOQBaseUnknown* impl) {
    VOQBaseUnknown* object = impl ? impl->GetImpl() : nullptr;
    if (!object || object == impl) return nullptr;
    return VOQISpecAttrAccess_var(object);
  }

  // The key of attribute `name`, adopting the reference that GetAttrKey hands over; null
  // without access or when the feature has no such attribute.
  static VOQISpecAttrKey_var Key(VOQISpecAttrAccess* access, const char* name) {
    VOQISpecAttrKey_var key;
    if (access) key.Attach(access->GetAttrKey(name));
    return key;
  }
};
