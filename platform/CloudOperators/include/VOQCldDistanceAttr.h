#pragma once
// The distances of a distance analysis, carried by the point cell of its result body: one
// double per point number of the cell (millimetres, signed or absolute as the analysis
// measured them), stored with the document. Made by VOQCldTopDistAnalysisOper; a reader
// finds it on a cell with GetAttribute(&VOQCldDistanceAttr::_UAID).
#include <vector>

#include "VOQZEKStreamAttribute.h"

class VOQCldDistanceAttr : public VOQZEKStreamAttribute {
 public:
  // The distance of point i (from 1): E_INVALIDARG for i < 1; E_FAIL (value untouched)
  // beyond the last number held.
  HRESULT GetDistance(int i, double& value) const;
  // E_INVALIDARG for i < 1; otherwise grows to hold i (new values 0).
  HRESULT SetDistance(int i, double value);
  int GetNbValues() const { return static_cast<int>(values_.size()); }
  // Replaces every value: point i gets values[i - 1].
  void Assign(std::vector<double> values) { values_ = std::move(values); }
  const std::vector<double>& Values() const { return values_; }

  const VOQZEKAttrId* GetZEKAttrId() const override { return &_UAID; }
  VOQZEKAttributeDef* GetAttributeDef() const override;
  // Stored form: the count (32-bit) and each value (double).
  void Stream(VOQZEKStream& stream) override;
  void UnStream(VOQZEKStream& stream) override;

  static VOQZEKAttrId _UAID;
  static short VOQZEKAttrIdSecureInit();

 private:
  std::vector<double> values_;
};
