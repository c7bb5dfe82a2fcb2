#pragma once
// Survey-point marks of a triangle mesh cell: one integer per vertex number (1 marks a
// survey point), a per-point attribute (VOQCldPointAttribute: values by vertex number as
// written, stored with the document).
#include <vector>

#include "VOQCldPointAttribute.h"

class VOQCldPolygon;

class VOQCldSurveyPntAttr : public VOQCldPointAttribute<VOQCldSurveyPntAttr, int> {
 public:
  // The value of vertex i; see VOQCldPointAttribute::Get and Set.
  HRESULT GetAttribute(int i, int& value) const { return Get(i, value); }
  HRESULT SetAttribute(int i, int value) { return Set(i, value); }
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

  VOQZEKAttributeDef* GetAttributeDef() const override;

  static VOQZEKAttrId _UAID;
  static short VOQZEKAttrIdSecureInit();
};
