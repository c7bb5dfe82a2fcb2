#pragma once
// The accessors of the break-lines feature ("CldBreakLines"): its terrain mesh ("Mesh") and
// its break lines ("Scan", a list of scan features in order). A data extension of the
// feature; each operation answers the status of the attribute manager it calls (E_FAIL when
// the feature lacks the attribute access or the key).
#include "VOQICldBreakLines.h"
#include "VOQISpecAttrAccess.h"
#include "VOQISpecAttrKey.h"
#include "VOQRegistrationKit.h"

class VOQCldFtrBreakLinesImpl : public VOQICldBreakLines {
  VOQDeclareModuleClass(VOQCldFtrBreakLinesImpl)
 public:
  // Takes the attribute access of its own object and the keys of "Mesh" and "Scan", in this
  // order; a missing one stays null.
  VOQCldFtrBreakLinesImpl();
  ~VOQCldFtrBreakLinesImpl() override;

  HRESULT SetMesh(const VOQISpecObject_var& mesh) override;
  HRESULT GetMesh(VOQISpecObject_var& mesh) override;
  HRESULT SetScans(const VOQListValVOQISpecObject_var& scans) override;
  // The scans, each viewed as a spec object.
  HRESULT GetScans(VOQListValVOQISpecObject_var& scans) override;

 private:
  VOQISpecAttrAccess_var access_;
  VOQISpecAttrKey_var meshKey_;
  VOQISpecAttrKey_var scanKey_;
};
