/*
 * Registers the class as an extension of a test late type, so a feature of that type gets a
 * recording visualisation through the usual interface query. Each notification is logged and then
 * handled by the base class.
 */
#include "VOQRecordingVisu.h"

#include <algorithm>

#include "VOQMetaClass.h"
#include "VOQSpecObjectImpl.h"

namespace {
// Nothing reads this constant; it exists so that its initialiser declares the late type.
[[maybe_unused]] const VOQMetaClass* const kNotifiedType = VOQDeclareLateType("VOQTestNotified", "VOQSpecObject");
}

VOQModuleClass(VOQRecordingVisu, VOQExtIVisu, "VOQTestNotified", TypeOfClass_CodeExtension)
VOQRegisterTIEchain(VOQI3DGeoVisu, VOQRecordingVisu)

int VOQRecordingVisu::ModifyRep(const VOQNotification& notification) {
  // Logged before the base class acts on it. The object is kept as a plain pointer, which does not
  // keep it alive.
  heard_.push_back({notification.GetMetaObject()->GetName(), notification.GetObject()});
  return VOQExtIVisu::ModifyRep(notification);
}

int VOQRecordingVisu::Count(const std::string& kind) const {
  return static_cast<int>(std::count_if(heard_.begin(), heard_.end(), [&](const Heard& h) { return h.kind == kind; }));
}

VOQISpecObject_var VOQRecordingVisu::MakeFeature(const char* name) {
  VOQISpecObject_var feature;
  feature.Attach(new VOQSpecObjectImpl("VOQTestNotified", nullptr, nullptr));
  feature->SetName(name);
  return feature;
}

VOQRecordingVisu* VOQRecordingVisu::Of(VOQBaseUnknown* feature) {
  VOQI3DGeoVisu_var visu = feature;
  // The interface handle leads to a tie, so the recorder is reached through the tie's
  // implementation; any other kind answers null.
  auto* tie = dynamic_cast<VOQTieData<VOQI3DGeoVisu>*>(visu.get());
  return tie ? dynamic_cast<VOQRecordingVisu*>(tie->tieImplWord()) : nullptr;
}
