// Lets the feature modeler keep topological bodies as the results of builds: a body is an
// object of the object model, so the view is the body itself. Installed when the host loads.
#include "VOQBody.h"
#include "VOQFeatureGeometryHooks.h"

namespace {
VOQBaseUnknown* BodyAsObject(VOQBody* body) { return body; }

const bool g_bodyViewInstalled = [] {
  VOQFeatureGeometryHooks::SetBodyView(&BodyAsObject);
  return true;
}();
}  // namespace
