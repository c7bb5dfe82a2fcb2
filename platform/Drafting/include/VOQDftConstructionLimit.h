#pragma once
// The construction limit that a drawing's polyline was made with
// (VOQCldDftGenServices::CreatePolylineFromScan): an attribute of the polyline body, not
// stored with documents, kept for the drafting to read. The stand-in's drafting draws the
// polyline whole whatever the limit.
#include "VOQZEKAttribute.h"

class VOQBody;

class VOQDftConstructionLimit : public VOQZEKAttribute {
 public:
  VOQDftConstructionLimit();
  ~VOQDftConstructionLimit() override;

  // Records `limit` on `body` (replacing the one recorded before). E_INVALIDARG for a null
  // body; E_FAIL when the attribute cannot be made or attached.
  static HRESULT Record(VOQBody* body, double limit);
  // The limit recorded on `body`: S_OK with it; E_FAIL (limit untouched) when none is.
  static HRESULT Read(const VOQBody* body, double& limit);

  const VOQZEKAttrId* GetZEKAttrId() const override { return &_UAID; }
  VOQZEKAttributeDef* GetAttributeDef() const override;

  static VOQZEKAttrId _UAID;
  static short VOQZEKAttrIdSecureInit();

 private:
  double limit_ = 0.0;
};
