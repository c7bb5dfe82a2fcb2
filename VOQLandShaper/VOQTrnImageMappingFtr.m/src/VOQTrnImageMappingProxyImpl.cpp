#include "VOQTrnImageMappingProxyImpl.h"

#include "VOQMetaClass.h"

namespace {
// Proxies are features of their own late type, which the host declares with the feature
// types; the module names it so that its extensions find it.
[[maybe_unused]] const VOQMetaClass* const kProxyType = VOQDeclareLateType("TrnImageMappingProxy", "VOQSpecObject");
}  // namespace

VOQModuleClass(VOQTrnImageMappingProxyImpl, VOQITrnImageMappingProxy, "TrnImageMappingProxy",
               TypeOfClass_CodeExtension)
VOQRegisterBOA(VOQITrnImageMappingProxy, VOQTrnImageMappingProxyImpl)
