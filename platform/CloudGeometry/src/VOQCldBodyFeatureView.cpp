// Lets the feature modeler keep cloud bodies as the results of builds: a cloud body is an
// object of the object model, so the view is the body itself. Installed when the host loads.
#include "VOQCldBody.h"
#include "VOQFeatureGeometryHooks.h"

namespace {
VOQBaseUnknown* CldBodyAsObject(VOQCldBody* body) { return body; }

const bool g_cldBodyViewInstalled = [] {
  VOQFeatureGeometryHooks::SetCldBodyView(&CldBodyAsObject);
  return true;
}();
}  // namespace
