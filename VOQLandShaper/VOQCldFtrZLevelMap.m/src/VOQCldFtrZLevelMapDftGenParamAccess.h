#pragma once
// The drafting parameter access of the Z-level map ("VOQCldZLevelMap"): VOQIDftGenParamAccess
// through a kept tie (kind 7) over the drafting's adapter, which does the reading; this class
// tells under which path of the drafting standard the map's style values live,
// "Cloud.ZLevelMap" (the keys of the map's generation request, "MajorZLevelCurve.Color" and
// the others, are read there).
#include "VOQDftGenGVSAccessAdpt.h"
#include "VOQRegistrationKit.h"

class VOQCldFtrZLevelMapDftGenParamAccess : public VOQDftGenGVSAccessAdpt {
  VOQDeclareModuleClass(VOQCldFtrZLevelMapDftGenParamAccess)
 public:
  VOQCldFtrZLevelMapDftGenParamAccess();
  ~VOQCldFtrZLevelMapDftGenParamAccess() override;

  // "Cloud.ZLevelMap" when the extended object is a Z-level map (VOQICldZLevelMap): S_OK. A
  // spec object that is no Z-level map: S_OK, the path left as given. E_INVALIDARG for a null
  // path; E_FAIL when the extended object is no spec object or a host error is caught. Each
  // call writes its name, and the path it gives, to the host's debug stream.
  HRESULT GetPathToObject(VOQUnicodeString* path) override;
};
