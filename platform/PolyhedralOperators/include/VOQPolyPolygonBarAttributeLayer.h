#pragma once
// Integer values on the bars of a plane polygon, attached to the polygon for the layer's
// lifetime (a new layer on the same polygon takes the place of the previous one, which then
// holds values of no polygon). The operator orders the holes of each face by the layer's
// values (VOQPolyFace2D).
//
// Set(bar, value): gives a bar its value (a later Set replaces it). S_OK; E_INVALIDARG for a
// null bar or a layer whose polygon is gone.
// Get(bar, value): the bar's own value; for a result bar without one, the smallest value of
// its sources that have one. S_OK with the value; S_FALSE with value 0 when there is none;
// E_INVALIDARG with 0 for a null bar. O(1) for a bar with a value, O(s) for s sources.
#include <unordered_map>

#include "VOQPolyPolygon2D.h"
#include "VOQTypes.h"

class VOQPolyPolygonBarAttributeLayer {
 public:
  explicit VOQPolyPolygonBarAttributeLayer(VOQPolyPolygon2D* polygon);
  ~VOQPolyPolygonBarAttributeLayer();
  VOQPolyPolygonBarAttributeLayer(const VOQPolyPolygonBarAttributeLayer&) = delete;
  VOQPolyPolygonBarAttributeLayer& operator=(const VOQPolyPolygonBarAttributeLayer&) = delete;

  HRESULT Set(const VOQPolyBar2D* bar, int value);
  HRESULT Get(const VOQPolyBar2D* bar, int& value) const;

 private:
  friend class VOQPolyPolygon2D;
  VOQPolyPolygon2D* polygon_;
  std::unordered_map<const VOQPolyBar2D*, int> values_;
};
