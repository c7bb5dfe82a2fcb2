/*
 * Stores an integer value per bar for one polygon. Layer and polygon point at each other, and
 * whichever goes first clears the other's link. A bar without a value of its own takes one from
 * its source bars.
 */
#include "VOQPolyPolygonBarAttributeLayer.h"

#include <algorithm>

VOQPolyPolygonBarAttributeLayer::VOQPolyPolygonBarAttributeLayer(VOQPolyPolygon2D* polygon) : polygon_(polygon) {
  if (!polygon_) return;
  // A polygon has one layer at a time; the earlier one is detached and its Set then fails.
  if (polygon_->layer_) polygon_->layer_->polygon_ = nullptr;
  polygon_->layer_ = this;
}

VOQPolyPolygonBarAttributeLayer::~VOQPolyPolygonBarAttributeLayer() {
  if (polygon_ && polygon_->layer_ == this) polygon_->layer_ = nullptr;
}

HRESULT VOQPolyPolygonBarAttributeLayer::Set(const VOQPolyBar2D* bar, int value) {
  if (!bar || !polygon_) return E_INVALIDARG;
  values_[bar] = value;
  return S_OK;
}

HRESULT VOQPolyPolygonBarAttributeLayer::Get(const VOQPolyBar2D* bar, int& value) const {
  value = 0;
  if (!bar) return E_INVALIDARG;
  if (auto it = values_.find(bar); it != values_.end()) {
    value = it->second;
    return S_OK;
  }
  bool found = false;
  // The smallest source value wins: 5, none and 3 give 3. With no value at all the result is
  // S_FALSE and 0.
  for (int i = 1; i <= bar->GetNbSources(); ++i) {
    auto it = values_.find(bar->GetSource(i));
    if (it == values_.end()) continue;
    value = found ? std::min(value, it->second) : it->second;
    found = true;
  }
  return found ? S_OK : S_FALSE;
}
