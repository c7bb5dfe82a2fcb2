// The direction interface of "GSMDirection" features: a data extension that reads and writes
// the feature's "DirectionX", "DirectionY" and "DirectionZ" attributes.
#include <cmath>

#include "VOQDictionary.h"
#include "VOQFaultPoints.h"
#include "VOQIGSMDirection.h"
#include "VOQISpecAttrAccess.h"
#include "VOQISpecObject.h"

class VOQGSMDirectionExt : public VOQIGSMDirection {
  VOQDeclareClass
 public:
  // Writes X, Y and Z in turn and stops at the first failure. Components already written stay, so
  // a caller wanting all or nothing must undo them.
  HRESULT SetComponents(double x, double y, double z) override {
    VOQISpecAttrAccess_var access = Access();
    if (!access) return E_FAIL;
    const double v[3] = {x, y, z};
    for (int k = 0; k < 3; ++k) {
      VOQISpecAttrKey_var key;
      key.Attach(access->GetAttrKey(kNames[k]));
      if (FAILED(access->SetDouble(key.get(), v[k]))) return E_FAIL;
    }
    return S_OK;
  }

  HRESULT GetComponents(double& x, double& y, double& z) override {
    if (VOQFaultPoints::Hit("VOQIGSMDirection::GetComponents")) return E_FAIL;
    // Read into a local array, so x, y and z keep their values when a component is missing.
    double v[3];
    if (!Read(v)) return E_FAIL;
    x = v[0];
    y = v[1];
    z = v[2];
    return S_OK;
  }

  // Gives 1 for three valued, finite components that are not all zero: (0, 0, 2) is valid though
  // not of unit length, (0, 0, 0) is not.
  int IsValid() override {
    double v[3];
    if (!Read(v)) return 0;
    for (double c : v)
      if (!std::isfinite(c)) return 0;
    return v[0] != 0.0 || v[1] != 0.0 || v[2] != 0.0 ? 1 : 0;
  }

 private:
  static constexpr const char* kNames[3] = {"DirectionX", "DirectionY", "DirectionZ"};
  VOQISpecAttrAccess_var Access() const { return VOQISpecAttrAccess_var(GetImpl()); }
  // The three components, when all are valued.
  bool Read(double v[3]) const {
    VOQISpecAttrAccess_var access = Access();
    if (!access) return false;
    for (int k = 0; k < 3; ++k) {
      VOQISpecAttrKey_var key;
      key.Attach(access->GetAttrKey(kNames[k]));
      // An attribute that exists but has no value also fails the read, so an unset component is
      // not passed off as a number.
      if (!key || !access->IsValuated(key.get())) return false;
      v[k] = access->GetDouble(key.get());
    }
    return true;
  }
};

VOQImplementClass(VOQGSMDirectionExt, TypeOfClass_DataExtension, VOQIGSMDirection, "GSMDirection")

namespace {
VOQBaseUnknown* NewDirection() { return new VOQGSMDirectionExt; }
VOQBaseUnknown* CreateDirection(VOQBaseUnknown* object, void* context) {
  return ToCreateBOA(object, context, VOQGSMDirectionExt::MetaObject(), VOQIGSMDirection::ClassId(), &NewDirection);
}
// Static initialisation of this entry lists the extension together with the function that creates
// it.
VOQFillDictionary directionEntry{VOQGSMDirectionExt::MetaObject(), VOQIGSMDirection::MetaObject(), &CreateDirection,
                                 nullptr, 1};
}  // namespace
