#pragma once
// What a feature attribute linked to a geolocation value points to: one of the nine values
// of the geolocation of a PLM reference. It stands for the reference: interfaces it does not
// answer itself (VOQIGLGeolocalisable, VOQIPLMComponent, VOQIPLMNavReference) are answered by
// the reference, which it keeps counted.
#include "VOQGLValueAccess.h"
#include "VOQIPLMComponent.h"
#include "VOQIZvrObject.h"

class VOQGLParameter : public VOQIZvrObject {
  VOQDeclareClass
 public:
  // A new parameter for `value` of the geolocation of `component`, counted; null when memory
  // is exhausted.
  static VOQGLParameter* Create(VOQIPLMComponent* component, VOQGLValue value);
  ~VOQGLParameter() override;

  VOQUnicodeString GetZvrName() const override { return VOQGLValueAccess::NameOf(value_); }
  // True while the reference has a geolocation that holds the value.
  bool IsResolved() const override;

  HRESULT QueryInterface(const IID& iid, void** out) override;

 private:
  VOQGLParameter(VOQIPLMComponent* component, VOQGLValue value);
  VOQIPLMComponent_var component_;
  VOQGLValue value_;
};
