#pragma once
// What both kinds of geolocation extension share: the activity flag, the CRS and the update
// count, over the cartesian interface `Interface` of the kind.
#include <cmath>

#include "VOQFaultPoints.h"
#include "VOQString.h"
#include "VOQTypes.h"

template <class Interface>
class VOQGLExtensionBase : public Interface {
 public:
  HRESULT GetActivity(bool& active) override {
    if (VOQFaultPoints::Hit("VOQIGLExtension::GetActivity")) return E_FAIL;
    active = active_;
    return S_OK;
  }
  HRESULT GetCRSName(VOQUnicodeString& name) override {
    if (VOQFaultPoints::Hit("VOQIGLExtension::GetCRSName")) return E_FAIL;
    name = crsName_;
    return S_OK;
  }
  HRESULT GetCRSIdentifier(VOQUnicodeString& identifier) override {
    if (VOQFaultPoints::Hit("VOQIGLExtension::GetCRSIdentifier")) return E_FAIL;
    identifier = crsIdentifier_;
    return S_OK;
  }
  HRESULT Update() override {
    if (VOQFaultPoints::Hit("VOQIGLExtension::Update")) return E_FAIL;
    ++updates_;
    return S_OK;
  }
  HRESULT SetActivity(bool active) override {
    if (VOQFaultPoints::Hit("VOQIGLExtension::SetActivity")) return E_FAIL;
    active_ = active;
    return S_OK;
  }
  int GetUpdateCount() const override { return updates_; }

 protected:
  VOQGLExtensionBase(const VOQUnicodeString& crsIdentifier, const VOQUnicodeString& crsName)
      : crsIdentifier_(crsIdentifier), crsName_(crsName) {}

  // One getter or setter of a value, failing when the fault point `point` is armed.
  static HRESULT Get(const char* point, double value, double& out) {
    if (VOQFaultPoints::Hit(point)) return E_FAIL;
    out = value;
    return S_OK;
  }
  static HRESULT Set(const char* point, double value, double& slot) {
    if (VOQFaultPoints::Hit(point)) return E_FAIL;
    if (!std::isfinite(value)) return E_INVALIDARG;
    slot = value;
    return S_OK;
  }

 private:
  VOQUnicodeString crsIdentifier_;
  VOQUnicodeString crsName_;
  bool active_ = true;
  int updates_ = 0;
};
