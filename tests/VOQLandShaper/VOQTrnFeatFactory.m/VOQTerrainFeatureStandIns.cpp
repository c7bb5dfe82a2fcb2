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
#include "VOQITrnDistAnalysis.h"
#include "VOQITrnRefineTerrain.h"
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
  HRESULT Boolean(const char* name, bool value) const {
    return VOQCldFeatAttrManager::SetBoolean(access, Key(name), VOQUnicodeString(), value);
  }
  HRESULT Double(const char* name, double value) const {
    return VOQCldFeatAttrManager::SetDouble(access, Key(name), VOQUnicodeString(), value);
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

class VOQStandInRefineTerrain : public VOQITrnRefineTerrain {
  VOQDeclareModuleClass(VOQStandInRefineTerrain)
 public:
  HRESULT SetMesh(const VOQISpecObject_var&) override { return E_NOTIMPL; }
  HRESULT GetMesh(VOQISpecObject_var&) override { return E_NOTIMPL; }
  HRESULT AddCloud(const VOQISpecObject_var&) override { return E_NOTIMPL; }
  HRESULT GetCloudIndex(const VOQISpecObject_var&, int&) override { return E_NOTIMPL; }
  HRESULT GetCloudElement(VOQISpecObject_var&, int) override { return E_NOTIMPL; }
  HRESULT RemoveCloud(int) override { return E_NOTIMPL; }
  HRESULT GetNbClouds(int&) override { return E_NOTIMPL; }
  HRESULT GetClouds(VOQListValVOQISpecObject_var&) override { return E_NOTIMPL; }
  HRESULT GetCloudSymbol(unsigned char&, int) override { return E_NOTIMPL; }
  HRESULT SetCloudSymbol(unsigned char, int) override { return E_NOTIMPL; }
  HRESULT GetCloudColor(unsigned char&, unsigned char&, unsigned char&, unsigned char&, int) override {
    return E_NOTIMPL;
  }
  HRESULT SetCloudColor(unsigned char, unsigned char, unsigned char, unsigned char, int) override { return E_NOTIMPL; }
  HRESULT SetSurvey(const unsigned char&) override { return E_NOTIMPL; }
  HRESULT GetSurvey(unsigned char&) override { return E_NOTIMPL; }
  HRESULT SetThresholdParm(const VOQIZvrParm_var& parm) override {
    return Attributes(this).Feature("ThresholdParm", VOQISpecObject_var(parm));
  }
  HRESULT SetThreshold(double) override { return E_NOTIMPL; }
  HRESULT GetThresholdParm(VOQIZvrParm_var&) override { return E_NOTIMPL; }
  HRESULT GetThreshold(double&) override { return E_NOTIMPL; }
  HRESULT SetThresholdActivity(const unsigned char& activity) override {
    return Attributes(this).Boolean("ThresholdActivity", activity != 0);
  }
  HRESULT GetThresholdActivity(unsigned char&) override { return E_NOTIMPL; }
  HRESULT SetDirection(const VOQIGSMDirection_var& direction) override {
    return Attributes(this).Feature("Direction", VOQISpecObject_var(direction));
  }
  HRESULT GetDirection(VOQIGSMDirection_var&) override { return E_NOTIMPL; }
  HRESULT SetNormal(const unsigned char& normal) override { return Attributes(this).Boolean("Normal", normal != 0); }
  HRESULT GetNormal(unsigned char&) override { return E_NOTIMPL; }
};
VOQModuleClass(VOQStandInRefineTerrain, VOQITrnRefineTerrain, "TrnRefineTerrain", TypeOfClass_DataExtension)
VOQRegisterBOA(VOQITrnRefineTerrain, VOQStandInRefineTerrain)

// The application context of both feature types that keep one.
class VOQStandInAppContext : public VOQICldAppContext {
  VOQDeclareModuleClass(VOQStandInAppContext)
 public:
  HRESULT SetAppContext(int context) override { return Attributes(this).Integer("AppContext", context); }
  HRESULT GetAppContext(int&) override { return E_NOTIMPL; }
};
VOQModuleClassExtending(VOQStandInAppContext, VOQICldAppContext, "TrnSurface", TypeOfClass_DataExtension,
                        "TrnRefineTerrain")
VOQRegisterBOA(VOQICldAppContext, VOQStandInAppContext)

// The factory calls no operation of the terrain distance analysis; the feature only has to
// answer it.
class VOQStandInDistAnalysis : public VOQITrnDistAnalysis {
  VOQDeclareModuleClass(VOQStandInDistAnalysis)
 public:
  HRESULT AddWorkingZone(VOQISpecObject_var&) override { return E_NOTIMPL; }
  HRESULT RemoveWorkingZone(VOQISpecObject_var&) override { return E_NOTIMPL; }
  HRESULT SetWorkingZones(VOQListValVOQISpecObject_var&) override { return E_NOTIMPL; }
  HRESULT GetWorkingZones(VOQListValVOQISpecObject_var&) override { return E_NOTIMPL; }
};
VOQModuleClass(VOQStandInDistAnalysis, VOQITrnDistAnalysis, "TrnDistAnalysis", TypeOfClass_DataExtension)
VOQRegisterBOA(VOQITrnDistAnalysis, VOQStandInDistAnalysis)

// The image mapping's listener of its terrain's show state: it hears and ignores.
class VOQStandInImageMappingListener : public VOQIMmiGlobalListener {
  VOQDeclareModuleClass(VOQStandInImageMappingListener)
 public:
  HRESULT OnWarning(VOQMmrWarning*) override { return S_OK; }
};
VOQModuleClass(VOQStandInImageMappingListener, VOQIMmiGlobalListener, "TrnImageMapping", TypeOfClass_DataExtension)
VOQRegisterBOA(VOQIMmiGlobalListener, VOQStandInImageMappingListener)
