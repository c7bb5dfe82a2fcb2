#include "VOQrnDataExtensionCCP.h"

#include "VOQAssert.h"
#include "VOQIModelEvents.h"
#include "VOQIRedrawEvent.h"
#include "VOQISpecObject.h"
#include "VOQITrnImageMapping.h"
#include "VOQTrnImageMappingServices.h"

namespace {
constexpr const char* kSource = "VOQTrnImageMappingFtr.m/src/VOQrnDataExtensionCCP";
}  // namespace

// The tie takes the boundary from the base, then tells the displays: each path of the
// boundary that leads to an image mapping sends its delete notification and its terrain's
// modify.
template <>
class VOQTieVOQICutAndPastable<VOQrnDataExtensionCCP> : public VOQTieVOQICutAndPastableBase<VOQrnDataExtensionCCP> {
 public:
  int BoundaryRemove(VOQListValVOQBaseUnknown_var& objects, VOQListOfVOQPathElement* removed,
                     const VOQFormat* format) override {
    const int result = impl()->BoundaryRemove(objects, removed, format);
    if (!removed) return result;
    for (const VOQPathElement& path : *removed) {
      VOQBaseUnknown_var found;
      found.Attach(path.SearchObject(VOQITrnImageMapping::ClassId()));
      VOQITrnImageMapping_var mapping = found;
      if (!mapping) continue;
      VOQISpecObject_var terrain;
      if (FAILED(mapping->GetTerrain(terrain)) || !terrain) {
        __OmyAssertionFailed(kSource, __LINE__);
        continue;
      }
      VOQTrnImageMappingServices::SendDeleteNotif(VOQISpecObject_var(mapping));
      // The mapping follows its terrain's events: it stops, being removed, or the terrain's
      // notification would have its display drape the terrain again.
      if (VOQIModelEvents_var events = mapping) events->DeconnectFrom(terrain);
      VOQTrnImageMappingServices::SendModifyNotif(terrain);
    }
    return result;
  }
};

VOQModuleClass(VOQrnDataExtensionCCP, ImplementationCCP_SPEC, "VOQTrnDataExtensionCont", TypeOfClass_CodeExtension)
VOQRegisterTIE(VOQICutAndPastable, VOQrnDataExtensionCCP)

VOQListOfVOQFormat* VOQrnDataExtensionCCP::ListRemoveFormats(const VOQListValVOQBaseUnknown_var*) {
  auto* formats = new VOQListOfVOQFormat;
  if (const VOQFormat* native = VOQFormat::GetRegisteredFormat(NativeCopyFormat)) formats->Append(native);
  return formats;
}

int VOQrnDataExtensionCCP::Remove(VOQListValVOQBaseUnknown_var& objects, const VOQFormat* format) {
  const int result = ImplementationCCP_SPEC::Remove(objects, format);
  for (const VOQBaseUnknown_var& object : objects) {
    VOQISpecObject_var feature = object;
    VOQIRedrawEvent_var redraw = feature;
    if (!feature || !redraw) {
      __OmyAssertionFailed(kSource, __LINE__);
      continue;
    }
    redraw->Redraw();
  }
  return result;
}
