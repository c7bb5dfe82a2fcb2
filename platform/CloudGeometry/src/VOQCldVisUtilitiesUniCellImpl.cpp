/*
 * Extends the VOQCldUniCell type with a display colour and a shown flag, offered through the
 * VOQICldVisUtilitiesUniCell interface. A static dictionary entry ties the type and the interface
 * to a creation function, which makes the extension through ToCreateBOA. The setters only store
 * their values.
 */
#include "VOQCldVisUtilitiesUniCellImpl.h"

#include "VOQDictionary.h"

VOQImplementInterface(VOQICldVisUtilitiesUniCell, VOQBaseUnknown)
VOQImplementClass(VOQCldVisUtilitiesUniCellImpl, TypeOfClass_CodeExtension, VOQICldVisUtilitiesUniCell,
                  "VOQCldUniCell")

namespace {
VOQBaseUnknown* MakeVisUtilities() { return new VOQCldVisUtilitiesUniCellImpl(); }
VOQBaseUnknown* CreateVisUtilities(VOQBaseUnknown* object, void* context) {
  return ToCreateBOA(object, context, VOQCldVisUtilitiesUniCellImpl::MetaObject(),
                     VOQICldVisUtilitiesUniCell::ClassId(), &MakeVisUtilities);
}
// Constructed during static initialisation, so the extension is registered without an explicit
// call.
VOQFillDictionary g_visUtilitiesEntry(VOQCldVisUtilitiesUniCellImpl::MetaObject(),
                                      VOQICldVisUtilitiesUniCell::MetaObject(), &CreateVisUtilities, nullptr, 1);
}  // namespace

HRESULT VOQCldVisUtilitiesUniCellImpl::SetColor(unsigned char r, unsigned char g, unsigned char b) {
  rgb_[0] = r;
  rgb_[1] = g;
  rgb_[2] = b;
  hasColor_ = true;
  return S_OK;
}

HRESULT VOQCldVisUtilitiesUniCellImpl::GetColor(unsigned char& r, unsigned char& g, unsigned char& b) {
  r = rgb_[0];
  g = rgb_[1];
  b = rgb_[2];
  // S_FALSE tells that SetColor was not called yet; the outputs then hold the initial content of
  // rgb_.
  return hasColor_ ? S_OK : S_FALSE;
}

HRESULT VOQCldVisUtilitiesUniCellImpl::Show() {
  shown_ = true;
  return S_OK;
}

HRESULT VOQCldVisUtilitiesUniCellImpl::Hide() {
  shown_ = false;
  return S_OK;
}
