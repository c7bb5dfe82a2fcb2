/*
 * Tells the drafting where the style values of a Z-level map are kept. GetPathToObject checks the
 * extended object's interface and fills in a fixed path, which it also traces.
 */
#include "VOQCldFtrZLevelMapDftGenParamAccess.h"

#include "VOQErrorTrap.h"
#include "VOQICldZLevelMap.h"
#include "VOQISpecObject.h"
#include "VOQIDftGenParamAccess.h"
#include "VOQZEKOutput.h"

VOQModuleClass(VOQCldFtrZLevelMapDftGenParamAccess, VOQBaseUnknown, "VOQCldZLevelMap", TypeOfClass_CodeExtension)
VOQRegisterTIEchain(VOQIDftGenParamAccess, VOQCldFtrZLevelMapDftGenParamAccess)

namespace {
// The drafting standard's path of the Z-level map's style values.
constexpr const char* kStylePath = "Cloud.ZLevelMap";
}  // namespace

VOQCldFtrZLevelMapDftGenParamAccess::VOQCldFtrZLevelMapDftGenParamAccess() = default;
VOQCldFtrZLevelMapDftGenParamAccess::~VOQCldFtrZLevelMapDftGenParamAccess() = default;

HRESULT VOQCldFtrZLevelMapDftGenParamAccess::GetPathToObject(VOQUnicodeString* path) {
  VOQZEKOutput::GetOut() << "VOQCldFtrZLevelMapDftGenParamAccess::GetPathToObject" << "\n";
  if (!path) return E_INVALIDARG;
  VOQISpecObject_var object = GetImpl();
  if (!object) return E_FAIL;
  // Stays S_OK when the object lacks the map interface, so the status alone does not tell a caller
  // that the path was filled.
  HRESULT status = S_OK;
  VOQTry {
    VOQICldZLevelMap_var map = object;
    if (map) {
      *path = VOQUnicodeString(kStylePath);
      VOQZEKOutput::GetOut() << kStylePath << "\n";
    }
  }
  VOQCatch(VOQError, error) { status = E_FAIL; }
  VOQEndTry
  return status;
}
