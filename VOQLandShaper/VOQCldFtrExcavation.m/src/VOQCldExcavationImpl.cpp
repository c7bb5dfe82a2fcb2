/*
 * Gives access to the inputs of the excavation feature and makes its height and slope parameters.
 * Cloud, curve, tolerance and evaluation mode go straight to their attributes, while height and
 * slope pass through GetValue and SetValue, which prefer a knowledge parameter over the plain
 * attribute. CreateParameters stores the parameters that these two then find, so after it has run
 * the plain attributes are normally bypassed. The access and the keys are taken once, in the
 * constructor.
 */
#include "VOQCldExcavationImpl.h"

#include "VOQCivilFtrAttrManager.h"
#include "VOQCldFeatAttrManager.h"
#include "VOQCldTerrainInitValue.h"
#include "VOQCldToleranceInitValue.h"
#include "VOQFeatureAttributes.h"
#include "VOQIParmAsStored.h"
#include "VOQIZvrParmFactory.h"
#include "VOQMsgCatalog.h"

VOQModuleClass(VOQCldExcavationImpl, VOQICldExcavation, "CldExcavation", TypeOfClass_DataExtension)
VOQRegisterBOA(VOQICldExcavation, VOQCldExcavationImpl)

VOQCldExcavationImpl::VOQCldExcavationImpl() {
  access_ = VOQFeatureAttributes::AccessOf(this);
  // Without access no key can be looked up; all of them stay null and the accessors report it
  // through their status.
  if (!access_) return;
  cloudKey_ = VOQFeatureAttributes::Key(access_, "Cloud");
  curveKey_ = VOQFeatureAttributes::Key(access_, "Curve");
  heightKey_ = VOQFeatureAttributes::Key(access_, "Height");
  heightParmKey_ = VOQFeatureAttributes::Key(access_, "HeightParm");
  slopeKey_ = VOQFeatureAttributes::Key(access_, "Slope");
  slopeParmKey_ = VOQFeatureAttributes::Key(access_, "SlopeParm");
  toleranceKey_ = VOQFeatureAttributes::Key(access_, "Tolerance");
  evaluationModeKey_ = VOQFeatureAttributes::Key(access_, "EvaluationMode");
}

VOQCldExcavationImpl::~VOQCldExcavationImpl() = default;

HRESULT VOQCldExcavationImpl::SetCloud(const VOQISpecObject_var& cloud) {
  return VOQCivilFtrAttrManager::SetSpecObject(access_, cloudKey_, cloud);
}

HRESULT VOQCldExcavationImpl::GetCloud(VOQISpecObject_var& cloud) {
  return VOQCivilFtrAttrManager::GetSpecObject(access_, cloudKey_, cloud);
}

HRESULT VOQCldExcavationImpl::SetCurve(const VOQISpecObject_var& curve) {
  return VOQCivilFtrAttrManager::SetSpecObject(access_, curveKey_, curve);
}

HRESULT VOQCldExcavationImpl::GetCurve(VOQISpecObject_var& curve) {
  return VOQCivilFtrAttrManager::GetSpecObject(access_, curveKey_, curve);
}

// Reads the object held under the key and views it as a parameter. A read that succeeds but finds
// nothing, or finds an object that is no parameter, becomes E_FAIL, so callers need to test the
// status only.
HRESULT VOQCldExcavationImpl::GetParm(VOQISpecAttrKey* key, VOQIZvrParm_var& parm) {
  VOQISpecObject_var held;
  const HRESULT hr = VOQCivilFtrAttrManager::GetSpecObject(access_, key, held);
  parm = held;
  return parm ? hr : E_FAIL;
}

HRESULT VOQCldExcavationImpl::GetValue(VOQISpecAttrKey* parmKey, VOQISpecAttrKey* valueKey, double& value) {
  VOQIZvrParm_var parm;
  // Any failure of GetParm counts as having no parameter, and the plain attribute answers instead.
  if (FAILED(GetParm(parmKey, parm))) return VOQCldFeatAttrManager::GetDouble(access_, valueKey, value);
  VOQIParmAsStored_var stored = parm;
  if (!stored) return E_FAIL;
  value = stored->ValueStored();
  return S_OK;
}

// Mirrors GetValue, so that a value is written to the same place it will be read from. With a
// parameter set, writing the plain attribute would have no effect on the next read.
HRESULT VOQCldExcavationImpl::SetValue(VOQISpecAttrKey* parmKey, VOQISpecAttrKey* valueKey, double value) {
  VOQIZvrParm_var parm;
  if (FAILED(GetParm(parmKey, parm))) return VOQCldFeatAttrManager::SetDouble(access_, valueKey, VOQUnicodeString(), value);
  VOQIParmAsStored_var stored = parm;
  if (!stored) return E_FAIL;
  return stored->ValuateInModelUnits(value);
}

HRESULT VOQCldExcavationImpl::SetHeightParm(VOQIZvrParm_var parm) {
  // A null handle stays null through the cast and reaches the attribute manager as a null object.
  return VOQCivilFtrAttrManager::SetSpecObject(access_, heightParmKey_, VOQISpecObject_var(static_cast<VOQISpecObject*>(parm.get())));
}

HRESULT VOQCldExcavationImpl::SetHeight(double height) { return SetValue(heightParmKey_, heightKey_, height); }

HRESULT VOQCldExcavationImpl::GetHeightParm(VOQIZvrParm_var& parm) { return GetParm(heightParmKey_, parm); }

HRESULT VOQCldExcavationImpl::GetHeight(double& height) { return GetValue(heightParmKey_, heightKey_, height); }

HRESULT VOQCldExcavationImpl::SetSlopeParm(VOQIZvrParm_var parm) {
  return VOQCivilFtrAttrManager::SetSpecObject(access_, slopeParmKey_, VOQISpecObject_var(static_cast<VOQISpecObject*>(parm.get())));
}

HRESULT VOQCldExcavationImpl::SetSlope(double slope) { return SetValue(slopeParmKey_, slopeKey_, slope); }

HRESULT VOQCldExcavationImpl::GetSlopeParm(VOQIZvrParm_var& parm) { return GetParm(slopeParmKey_, parm); }

HRESULT VOQCldExcavationImpl::GetSlope(double& slope) { return GetValue(slopeParmKey_, slopeKey_, slope); }

// Tolerance and evaluation mode have no parameter counterpart, so they are read and written
// directly.
HRESULT VOQCldExcavationImpl::SetTolerance(double tolerance) {
  return VOQCldFeatAttrManager::SetDouble(access_, toleranceKey_, VOQUnicodeString(), tolerance);
}

HRESULT VOQCldExcavationImpl::GetTolerance(double& tolerance) {
  return VOQCldFeatAttrManager::GetDouble(access_, toleranceKey_, tolerance);
}

HRESULT VOQCldExcavationImpl::SetEvaluationMode(int mode) {
  return VOQCldFeatAttrManager::SetInteger(access_, evaluationModeKey_, VOQUnicodeString(), mode);
}

HRESULT VOQCldExcavationImpl::GetEvaluationMode(int& mode) {
  return VOQCldFeatAttrManager::GetInteger(access_, evaluationModeKey_, mode);
}

HRESULT VOQCldExcavationImpl::CreateParameters() {
  // GetImpl answering this very object means that the extension is not attached to a feature,
  // which counts as no feature.
  VOQISpecObject_var feature = GetImpl() == this ? nullptr : GetImpl();
  if (!feature) return E_FAIL;
  VOQIContainer_var container = feature->GetFeatContainer();
  VOQIZvrParmFactory_var factory = container;
  if (!factory) return E_FAIL;

  // Each array carries four values, filled by InitExcavation and handed on together with their
  // count of 4.
  double height[4], slope[4];
  VOQCldTerrainInitValue::InitExcavation(feature, height, slope);

  const VOQUnicodeString heightTitle =
      VOQMsgCatalog::BuildMessage("VOQCldExcavationDlg", "HeightParmTitle", nullptr, 0, "Height");
  // A parameter that was not made is not stored, so the height keeps using its plain attribute;
  // the slope is still attempted.
  if (VOQIZvrParm_var parm = VOQCldToleranceInitValue::CreateZvrLengthWithManip(factory, heightTitle, height, 4, 0))
    SetHeightParm(parm);

  const VOQUnicodeString slopeTitle =
      VOQMsgCatalog::BuildMessage("VOQCldExcavationDlg", "SlopeParmTitle", nullptr, 0, "Slope");
  // Handled apart from the height: either parameter can exist without the other, because GetValue
  // decides for each one separately.
  if (VOQIZvrParm_var parm = VOQCldToleranceInitValue::CreateZvrRealWithManip(factory, slopeTitle, slope, 4, 0))
    SetSlopeParm(parm);
  return S_OK;
}
