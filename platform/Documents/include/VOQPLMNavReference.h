#pragma once
// The stand-in's PLM reference (late type "VOQPLMReference"): a named part or product.
// Everything else a reference carries comes from the extensions of its late type.
#include <vector>

#include "VOQIPLMNavReference.h"

class VOQPLMNavReference : public VOQIPLMNavReference {
  VOQDeclareClass
 public:
  // A new reference named `name`, counted (the caller releases it); null when memory is
  // exhausted.
  static VOQPLMNavReference* Create(const VOQUnicodeString& name);
  ~VOQPLMNavReference() override;

  VOQUnicodeString GetPLMName() const override { return name_; }

  // Makes QueryInterface refuse `iid` on this reference only (tests of a reference that is
  // not geolocalisable).
  void HideInterface(const IID& iid);
  void ShowInterface(const IID& iid);
  HRESULT QueryInterface(const IID& iid, void** out) override;

 private:
  explicit VOQPLMNavReference(const VOQUnicodeString& name);
  VOQUnicodeString name_;
  std::vector<IID> hidden_;
};
