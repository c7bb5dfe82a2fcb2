// Stand-ins for the terrain features' own implementations while the module lacks them: each
// writes the attribute that its setter names, as the feature's implementation does, so the
// tests read a new feature as its build will. The module registers its classes when it
// loads, before this program's, so a class of the module for the same late type and
// interface is found first and these stand-ins are then never made.
#include "VOQCivilFtrAttrManager.h"
#include "VOQCldFeatAttrManager.h"
#include "VOQICldAppContext.h"
#include "VOQIMmiGlobalListener.h"
#include "VOQISpecAttrAccess.h"
#include "VOQITrnTerrainSurface.h"
#include "VOQRegistrationKit.h"

namespace {
// Writes through the attribute access of the object that `self` extends.
struct Attributes {
  explicit Attributes(VOQBaseUnknown* self) : access(self) {}
  VOQISpecAttrKey_var Key(const char* name) const {
    VOQISpecAttrKey_var key;
    if (access) key.Attach(access->GetAttrKey(name));
    return key;
  }
  HRESULT Feature(const char* name, const VOQISpecObject_var& value) const {
    return VOQCivilFtrAttrManager::SetSpecObject(access, Key(name), value);
  }
  HRESULT Integer(const char* name, int value) const {
    return VOQCldFeatAttrManager::SetInteger(access, Key(name), VOQUnicodeString(), value);
  }
  VOQISpecAttrAccess_var access;
};
}  // namespace

class VOQStandInTerrainSurface : public VOQITrnTerrainSurface {
  VOQDeclareModuleClass(VOQStandInTerrainSurface)
 public:
  HRESULT SetToleranceParm(const VOQIZvrParm_var& parm) override {
    return Attributes(this).Feature("ToleranceParm", VOQISpecObject_var(parm));
  }
  HRESULT SetSurfaceDetailParm(const VOQIZvrParm_var& parm) override {
    return Attributes(this).Feature("SurfaceDetailParm", VOQISpecObject_var(parm));
  }
  HRESULT SetMappingMode(int mode) override { return Attributes(this).Integer("MappingMode", mode); }
};
VOQModuleClass(VOQStandInTerrainSurface, VOQITrnTerrainSurface, "TrnSurface", TypeOfClass_DataExtension)
VOQRegisterBOA(VOQITrnTerrainSurface, VOQStandInTerrainSurface)

// The application context of the terrain surface.
class VOQStandInAppContext : public VOQICldAppContext {
  VOQDeclareModuleClass(VOQStandInAppContext)
 public:
  HRESULT SetAppContext(int context) override { return Attributes(this).Integer("AppContext", context); }
  HRESULT GetAppContext(int&) override { return E_NOTIMPL; }
};
VOQModuleClass(VOQStandInAppContext, VOQICldAppContext, "TrnSurface", TypeOfClass_DataExtension)
VOQRegisterBOA(VOQICldAppContext, VOQStandInAppContext)

// The image mapping's listener of its terrain's show state: it hears and ignores.
class VOQStandInImageMappingListener : public VOQIMmiGlobalListener {
  VOQDeclareModuleClass(VOQStandInImageMappingListener)
 public:
  HRESULT OnWarning(VOQMmrWarning*) override { return S_OK; }
};
VOQModuleClass(VOQStandInImageMappingListener, VOQIMmiGlobalListener, "TrnImageMapping", TypeOfClass_DataExtension)
VOQRegisterBOA(VOQIMmiGlobalListener, VOQStandInImageMappingListener)
