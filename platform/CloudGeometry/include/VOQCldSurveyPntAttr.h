#pragma once
// Survey-point marks of a triangle mesh cell: one integer per vertex number (1 marks a
// survey point), stored with the document. Values are kept by vertex number as written;
// a vertex never written reads 0 while it is within the numbers written so far.
#include <vector>

#include "VOQZEKStreamAttribute.h"

class VOQCldPolygon;

class VOQCldSurveyPntAttr : public VOQZEKStreamAttribute {
 public:
  // The value of vertex i (from 1): E_INVALIDARG for i < 1; E_FAIL (value untouched) beyond
  // the last number written.
  HRESULT GetAttribute(int i, int& value) const;
  // E_INVALIDARG for i < 1; otherwise grows to hold i (new values 0).
  HRESULT SetAttribute(int i, int value);
  int GetNbValues() const { return static_cast<int>(values_.size()); }
  // Moves the values to new vertex numbers: oldToNew[i] is the new number of vertex i (index
  // 0 unused), 0 for a vertex that is gone (its value goes with it). Called by the polygon's
  // compaction.
  void Renumber(const std::vector<int>& oldToNew);

  // Carries the marks of `source` over to `target`: each source vertex marked 1 marks the
  // target vertex at the same place (within 4 single-precision ulps of the coordinates'
  // magnitude, so that meshes rebuilt in floats match), making the target's attribute when
  // it has none. S_OK, also when the source has no marks; E_INVALIDARG for a null polygon;
  // E_FAIL when the target's attribute cannot be made.
  static HRESULT TransferSurveyPointsAttributes(VOQCldPolygon* target, VOQCldPolygon* source);

  const VOQZEKAttrId* GetZEKAttrId() const override { return &_UAID; }
  VOQZEKAttributeDef* GetAttributeDef() const override;
  // Stored form: the count (32-bit) and each value (32-bit).
  void Stream(VOQZEKStream& stream) override;
  void UnStream(VOQZEKStream& stream) override;

  static VOQZEKAttrId _UAID;
  static short VOQZEKAttrIdSecureInit();

 private:
  std::vector<int> values_;
};
