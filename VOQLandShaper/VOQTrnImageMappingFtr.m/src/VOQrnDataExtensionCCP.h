#pragma once
// The clipboard behaviour of the data-extension container (late type
// "VOQTrnDataExtensionCont"), a tie of VOQICutAndPastable over the platform's
// ImplementationCCP_SPEC: removal in the native format. The tie's own BoundaryRemove tells
// the display of each image mapping about to be removed (a delete notification, which takes
// its texture off the terrain), stops the mapping following its terrain's events, and tells
// the terrain (a modify notification, which would otherwise drape it again); Remove asks each
// removed feature to be redrawn.
#include "ImplementationCCP_SPEC.h"
#include "VOQRegistrationKit.h"

class VOQrnDataExtensionCCP : public ImplementationCCP_SPEC {
  VOQDeclareModuleClass(VOQrnDataExtensionCCP)
 public:
  VOQrnDataExtensionCCP() = default;
  ~VOQrnDataExtensionCCP() override = default;

  // A new list (the caller's) holding the registered native format, or empty.
  VOQListOfVOQFormat* ListRemoveFormats(const VOQListValVOQBaseUnknown_var* objects) override;
  // The base's removal, then a redraw request (VOQIRedrawEvent) for each element of
  // `objects`; an element that is no feature or cannot be redrawn gives an assertion report.
  // The base's result.
  int Remove(VOQListValVOQBaseUnknown_var& objects, const VOQFormat* format) override;
};
