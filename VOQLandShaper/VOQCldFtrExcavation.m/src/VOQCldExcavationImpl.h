#pragma once
// The accessors of the excavation feature ("CldExcavation") and the creation of its two
// knowledge parameters. A data extension of the feature.
//
// Height and slope: while the feature holds a parameter ("HeightParm", "SlopeParm"), the
// value is the parameter's stored value (millimetres for the height) and the plain attribute
// ("Height", "Slope") is not used; a parameter that does not answer VOQIParmAsStored makes
// the getter and the setter answer E_FAIL without touching the attribute. Without parameter,
// they read and write the plain attribute.
#include "VOQICldExcavation.h"
#include "VOQISpecAttrAccess.h"
#include "VOQISpecAttrKey.h"
#include "VOQRegistrationKit.h"

class VOQCldExcavationImpl : public VOQICldExcavation {
  VOQDeclareModuleClass(VOQCldExcavationImpl)
 public:
  // Takes the attribute access of its own object and the keys of "Cloud", "Curve", "Height",
  // "HeightParm", "Slope", "SlopeParm", "Tolerance", "EvaluationMode", in this order; a
  // missing one stays null.
  VOQCldExcavationImpl();
  ~VOQCldExcavationImpl() override;

  HRESULT SetCloud(const VOQISpecObject_var& cloud) override;
  HRESULT GetCloud(VOQISpecObject_var& cloud) override;
  HRESULT SetCurve(const VOQISpecObject_var& curve) override;
  HRESULT GetCurve(VOQISpecObject_var& curve) override;
  HRESULT SetHeightParm(VOQIZvrParm_var parm) override;
  HRESULT SetHeight(double height) override;
  // E_FAIL when the attribute holds no parameter; otherwise the status of the read.
  HRESULT GetHeightParm(VOQIZvrParm_var& parm) override;
  HRESULT GetHeight(double& height) override;
  HRESULT SetSlopeParm(VOQIZvrParm_var parm) override;
  HRESULT SetSlope(double slope) override;
  HRESULT GetSlopeParm(VOQIZvrParm_var& parm) override;
  HRESULT GetSlope(double& slope) override;
  HRESULT SetTolerance(double tolerance) override;
  HRESULT GetTolerance(double& tolerance) override;
  HRESULT SetEvaluationMode(int mode) override;
  HRESULT GetEvaluationMode(int& mode) override;
  // Makes the height parameter (a length) and the slope parameter (a real) in the feature's
  // container from the defaults of VOQCldTerrainInitValue::InitExcavation, titled from the
  // catalog "VOQCldExcavationDlg" (keys "HeightParmTitle", "SlopeParmTitle"), and stores each
  // one that was made. E_FAIL when the feature or its container's parameter factory is
  // missing; S_OK otherwise, whether the parameters were made or not.
  HRESULT CreateParameters() override;

 private:
  HRESULT GetParm(VOQISpecAttrKey* key, VOQIZvrParm_var& parm);
  HRESULT GetValue(VOQISpecAttrKey* parmKey, VOQISpecAttrKey* valueKey, double& value);
  HRESULT SetValue(VOQISpecAttrKey* parmKey, VOQISpecAttrKey* valueKey, double value);

  VOQISpecAttrAccess_var access_;
  VOQISpecAttrKey_var cloudKey_;
  VOQISpecAttrKey_var curveKey_;
  VOQISpecAttrKey_var heightKey_;
  VOQISpecAttrKey_var heightParmKey_;
  VOQISpecAttrKey_var slopeKey_;
  VOQISpecAttrKey_var slopeParmKey_;
  VOQISpecAttrKey_var toleranceKey_;
  VOQISpecAttrKey_var evaluationModeKey_;
};
