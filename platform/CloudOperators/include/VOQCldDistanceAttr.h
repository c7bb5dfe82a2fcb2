#pragma once
// The distances of a distance analysis, carried by the point cell of its result body: one
// double per point number of the cell (millimetres, signed or absolute as the analysis
// measured them), a per-point attribute (VOQCldPointAttribute) stored with the document. Made by
// VOQCldTopDistAnalysisOper; a reader finds it on a cell with GetAttribute(&VOQCldDistanceAttr::_UAID).
#include "VOQCldPointAttribute.h"

class VOQCldDistanceAttr : public VOQCldPointAttribute<VOQCldDistanceAttr, double> {
 public:
  // The distance of point i; see VOQCldPointAttribute::Get and Set.
  HRESULT GetDistance(int i, double& value) const { return Get(i, value); }
  HRESULT SetDistance(int i, double value) { return Set(i, value); }

  VOQZEKAttributeDef* GetAttributeDef() const override;

  static VOQZEKAttrId _UAID;
  static short VOQZEKAttrIdSecureInit();
};
