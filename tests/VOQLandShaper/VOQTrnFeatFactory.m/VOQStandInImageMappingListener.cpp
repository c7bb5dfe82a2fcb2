// The image mapping's listener of its terrain's show state, for the factory to register with
// the terrain while the module has no listener of its own. The module registers its classes
// when it loads, before this program's, so the module's listener, once there, is found first
// and this one is never made.
#include "VOQIMmiGlobalListener.h"
#include "VOQRegistrationKit.h"

// Hears the warnings and ignores them.
class VOQStandInImageMappingListener : public VOQIMmiGlobalListener {
  VOQDeclareModuleClass(VOQStandInImageMappingListener)
 public:
  HRESULT OnWarning(VOQMmrWarning*) override { return S_OK; }
};
VOQModuleClass(VOQStandInImageMappingListener, VOQIMmiGlobalListener, "TrnImageMapping", TypeOfClass_DataExtension)
VOQRegisterBOA(VOQIMmiGlobalListener, VOQStandInImageMappingListener)
