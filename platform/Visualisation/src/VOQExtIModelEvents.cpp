#include "VOQExtIModelEvents.h"

#include <algorithm>

#include "VOQDictionary.h"
#include "VOQFaultPoints.h"

VOQImplementClass(VOQExtIModelEvents, TypeOfClass_DataExtension, VOQIModelEvents, "VOQSpecObject")

HRESULT VOQExtIModelEvents::ConnectTo(VOQBaseUnknown* object) {
  if (!object || VOQFaultPoints::Hit("VOQIModelEvents::ConnectTo")) return E_FAIL;
  if (!IsConnectedTo(object)) connections_.push_back(object);
  return S_OK;
}

bool VOQExtIModelEvents::IsConnectedTo(const VOQBaseUnknown* object) const {
  return std::find(connections_.begin(), connections_.end(), object) != connections_.end();
}

namespace {
VOQBaseUnknown* NewModelEvents() { return new VOQExtIModelEvents; }
VOQBaseUnknown* CreateModelEvents(VOQBaseUnknown* object, void* context) {
  return ToCreateBOA(object, context, VOQExtIModelEvents::MetaObject(), VOQIModelEvents::ClassId(), &NewModelEvents);
}
// Features and part documents: the class extends the document type too.
const VOQMetaClass* ModelEventsClass() {
  VOQMetaClass* meta = VOQExtIModelEvents::MetaObject();
  meta->SetExtensionOf("VOQDocument");
  return meta;
}
VOQFillDictionary modelEventsEntry{ModelEventsClass(), VOQIModelEvents::MetaObject(), &CreateModelEvents, nullptr, 1};
}  // namespace
