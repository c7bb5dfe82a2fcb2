/*
 * Registers a creation function for VOQIRedrawEvent on VOQRedrawEventExt through a static
 * dictionary entry. The entry's constructor runs during static initialisation, and the creation
 * function hands NewRedrawEvent to ToCreateBOA as a factory.
 */
#include "VOQRedrawEventExt.h"

#include "VOQDictionary.h"

VOQImplementClass(VOQRedrawEventExt, TypeOfClass_DataExtension, VOQIRedrawEvent, "VOQSpecObject")

namespace {
VOQBaseUnknown* NewRedrawEvent() { return new VOQRedrawEventExt; }
VOQBaseUnknown* CreateRedrawEvent(VOQBaseUnknown* object, void* context) {
  return ToCreateBOA(object, context, VOQRedrawEventExt::MetaObject(), VOQIRedrawEvent::ClassId(), &NewRedrawEvent);
}
VOQFillDictionary redrawEventEntry{VOQRedrawEventExt::MetaObject(), VOQIRedrawEvent::MetaObject(), &CreateRedrawEvent,
                                   nullptr, 1};
}  // namespace
