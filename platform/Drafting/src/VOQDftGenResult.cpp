/*
 * Stores the style of one generated result and the choice of which parts of its body are drawn.
 * Each setter checks all its arguments before it writes, so a refused call leaves the earlier
 * values whole.
 */
#include "VOQDftGenResult.h"

namespace {
bool IsComponent(int c) { return c >= 0 && c <= 255; }
bool IsField(int v) { return v >= 1 && v <= 63; }
bool IsFlag(int v) { return v == 0 || v == 1; }
}  // namespace

// The priority is stored, not compared: a later call replaces the colour even with a lower
// priority.
HRESULT VOQDftGenResult::SetColor(int red, int green, int blue, int priority) {
  if (!IsComponent(red) || !IsComponent(green) || !IsComponent(blue)) return E_INVALIDARG;
  rgb_[0] = red;
  rgb_[1] = green;
  rgb_[2] = blue;
  hasColor_ = true;
  colorPriority_ = priority;
  return S_OK;
}

// Without a colour the arguments keep their values, so DrawResult's zeros stand and the result is
// drawn black.
bool VOQDftGenResult::GetColor(int& red, int& green, int& blue) const {
  if (!hasColor_) return false;
  red = rgb_[0];
  green = rgb_[1];
  blue = rgb_[2];
  return true;
}

HRESULT VOQDftGenResult::SetLineType(int lineType, int priority) {
  if (!IsField(lineType)) return E_INVALIDARG;
  lineType_ = lineType;
  lineTypePriority_ = priority;
  return S_OK;
}

HRESULT VOQDftGenResult::SetThickness(int thickness, int priority) {
  if (!IsField(thickness)) return E_INVALIDARG;
  thickness_ = thickness;
  thicknessPriority_ = priority;
  return S_OK;
}

HRESULT VOQDftGenResult::DefineBodyDimensionFilter(int vertices, int wires) {
  if (!IsFlag(vertices) || !IsFlag(wires)) return E_INVALIDARG;
  vertices_ = vertices;
  wires_ = wires;
  return S_OK;
}
