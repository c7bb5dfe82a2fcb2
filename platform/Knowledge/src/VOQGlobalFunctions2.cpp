#include "VOQGlobalFunctions2.h"

#include <new>

#include "VOQExtremeScaleServices.h"
#include "VOQFaultPoints.h"

namespace {

// The scale services: stateless, over the models' scales.
class VOQScalesServices : public VOQIScalesServices {
  VOQDeclareClass
 public:
  VOQScaleTolerance GetTolerance(VOQBaseUnknown* object) override {
    return VOQScaleTolerance(VOQExtremeScaleServices::GetModelScale(object));
  }
};

// Storage that is never destroyed, made at load so that the count of live objects does not
// change when a test first asks for the services.
alignas(VOQScalesServices) unsigned char storage[sizeof(VOQScalesServices)];
VOQScalesServices* const services = ::new (storage) VOQScalesServices;

}  // namespace

VOQImplementClass(VOQScalesServices, TypeOfClass_Implementation, VOQIScalesServices, "")

VOQIScalesServices_var VOQGlobalFunctions2::GetScalesServices() {
  if (VOQFaultPoints::Hit("VOQGlobalFunctions2::GetScalesServices")) return nullptr;
  return services;
}
