/*
 * Holds one text's string, placement, graphic properties and generation modes until
 * VOQDftGenerator draws it. The text owns one reference to its VOQDftTextProperties from
 * construction to destruction. Create hands out no text without them, which is why
 * GetTextProperties uses the pointer without a check.
 */
#include "VOQDftGenSRText.h"

#include <cmath>

#include "VOQFaultPoints.h"
#include "VOQVisPropertyType.h"

VOQImplementClass(VOQDftGenSRText, TypeOfClass_Implementation, VOQIDftGenSRGeoReplText, "")

VOQDftGenSRText* VOQDftGenSRText::Create() {
  // A constructor cannot return a failure, so missing properties are found here. Release then
  // drops the only reference, and the destructor has to cope with a null properties_.
  VOQDftGenSRText* text = new VOQDftGenSRText();
  if (text && !text->properties_) {
    text->Release();
    return nullptr;
  }
  return text;
}

VOQDftGenSRText::VOQDftGenSRText() : properties_(VOQDftTextProperties::Create()) {}

VOQDftGenSRText::~VOQDftGenSRText() {
  if (properties_) properties_->Release();
}

// Only these six property types are taken over from values.
HRESULT VOQDftGenSRText::SetGraphicProperties(const VOQVisPropertiesValues& values) {
  for (int type : {VOQVPColor, VOQVPOpacity, VOQVPSymbol, VOQVPLineType, VOQVPWidth, VOQVPShow})
    graphic_.CopyValue(type, values);
  return S_OK;
}

HRESULT VOQDftGenSRText::GetGraphicProperties(VOQVisPropertiesValues& values) {
  values = graphic_;
  return S_OK;
}

HRESULT VOQDftGenSRText::SetString(const VOQUnicodeString& text) {
  text_ = text;
  return S_OK;
}

// Zero is the only reference accepted. The angle stays in degrees; the drawing code converts it to
// radians.
HRESULT VOQDftGenSRText::SetAngle(int reference, double degrees) {
  if (reference != 0 || !std::isfinite(degrees)) return E_INVALIDARG;
  angle_ = degrees;
  return S_OK;
}

HRESULT VOQDftGenSRText::SetOrientationMode(int mode) {
  orientation_ = mode;
  return S_OK;
}

HRESULT VOQDftGenSRText::SetLayer(int layer) {
  layer_ = layer;
  return S_OK;
}

// All three coordinates are checked before the first is stored, so a NaN or infinite one leaves
// the earlier anchor whole.
HRESULT VOQDftGenSRText::SetAnchor(double x, double y, double z) {
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return E_INVALIDARG;
  anchor_[0] = x;
  anchor_[1] = y;
  anchor_[2] = z;
  return S_OK;
}

HRESULT VOQDftGenSRText::SetPosition(double x, double y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return E_INVALIDARG;
  position_[0] = x;
  position_[1] = y;
  return S_OK;
}

HRESULT VOQDftGenSRText::SetGenerationModes(int& first, int& second, int& third) {
  modes_[0] = first;
  modes_[1] = second;
  modes_[2] = third;
  return S_OK;
}

// The caller gets the text's own properties with an added reference, not a copy: changes made
// through them show when the text is drawn.
HRESULT VOQDftGenSRText::GetTextProperties(VOQIDftTextProperties** properties) {
  if (!properties) return E_INVALIDARG;
  *properties = nullptr;
  if (VOQFaultPoints::Hit("VOQIDftGenSRGeoReplText::GetTextProperties")) return E_FAIL;
  *properties = properties_;
  properties_->AddRef();
  return S_OK;
}
