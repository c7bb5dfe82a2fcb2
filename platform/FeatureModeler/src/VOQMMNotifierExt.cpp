/*
 * Answers redraw requests on a feature by recording the object instead of drawing it. The entry at
 * the end ties the notifier to its creation function.
 */
#include "VOQMMNotifierExt.h"

#include "VOQDictionary.h"
#include "VOQFaultPoints.h"

VOQImplementClass(VOQMMNotifierExt, TypeOfClass_DataExtension, VOQIMMNotifier, "VOQSpecObject")

HRESULT VOQMMNotifierExt::Redraw(const VOQBaseUnknown* object) {
  if (VOQFaultPoints::Hit("VOQIMMNotifier::Redraw")) return E_FAIL;
  // Kept in call order; an object asked for twice is stored twice.
  redrawn_.push_back(object);
  return S_OK;
}

namespace {
VOQBaseUnknown* NewNotifier() { return new VOQMMNotifierExt; }
VOQBaseUnknown* CreateNotifier(VOQBaseUnknown* object, void* context) {
  return ToCreateBOA(object, context, VOQMMNotifierExt::MetaObject(), VOQIMMNotifier::ClassId(), &NewNotifier);
}
VOQFillDictionary notifierEntry{VOQMMNotifierExt::MetaObject(), VOQIMMNotifier::MetaObject(), &CreateNotifier, nullptr,
                                1};
}  // namespace
