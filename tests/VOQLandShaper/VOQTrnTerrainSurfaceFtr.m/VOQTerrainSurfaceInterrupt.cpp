// The host's interrupt function on terrain surfaces, as a test-side extension of
// "TrnSurface": it asks to stop while VOQTerrainSurfaceInterrupt::stop is set.
#include "VOQTerrainSurfaceInterrupt.h"

#include "VOQRegistrationKit.h"

bool VOQTerrainSurfaceInterrupt::stop = false;

class VOQTestTerrainSurfaceInterrupt : public VOQIInterrupt {
  VOQDeclareModuleClass(VOQTestTerrainSurfaceInterrupt)
 public:
  HRESULT GetInterruptFunction(VOQInterruptFunction& function) override {
    function = [] { return VOQTerrainSurfaceInterrupt::stop ? 1 : 0; };
    return S_OK;
  }
};
VOQModuleClass(VOQTestTerrainSurfaceInterrupt, VOQIInterrupt, "TrnSurface", TypeOfClass_DataExtension)
VOQRegisterBOA(VOQIInterrupt, VOQTestTerrainSurfaceInterrupt)
