// The Z-level map's settings, levels, defaults, knowledge parameters and geolocation links.
//
// Nothing is cached: each operation reads the feature's attributes (through the platform's
// attribute managers and the keys looked up at creation) and writes them at once, so two
// objects on one feature, or the host writing an attribute directly, always agree.
//
// Diagnostics: the two reports below go to the host's assertion record with this file's
// module path and their line, which the host's support tools look up.
#include "VOQCldFtrZLevelMapImpl.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include "VOQFeatureAttributes.h"

#include "VOQAssert.h"
#include "VOQBody.h"
#include "VOQCivilFeatureServices.h"
#include "VOQCivilFtrAttrManager.h"
#include "VOQCivilTopoServices.h"
#include "VOQCldDistServices.h"
#include "VOQCldFeatAttrManager.h"
#include "VOQCldTolerance.h"
#include "VOQCldToleranceInitValue.h"
#include "VOQCldZLevelMapSteppedLevels.h"
#include "VOQIGLCartesian3DExtension.h"
#include "VOQIGLGeolocalisable.h"
#include "VOQIGLServices.h"
#include "VOQIPLMComponent.h"
#include "VOQIParmAsStored.h"
#include "VOQIZvrParmFactory.h"
#include "VOQMsgCatalog.h"
#include "VOQOsmExternalServices.h"
#include "VOQTrnFeatureServices.h"
#include "VOQTrnFtrAttrManager.h"
#include "VOQTrnGeolocationServices.h"

VOQModuleClass(VOQCldFtrZLevelMapImpl, VOQICldZLevelMap, "VOQCldZLevelMap", TypeOfClass_DataExtension)
VOQRegisterBOA(VOQICldZLevelMap, VOQCldFtrZLevelMapImpl)

namespace {

using Impl = VOQCldFtrZLevelMapImpl;

constexpr const char* kSource = "VOQCldFtrZLevelMap.m/src/VOQCldFtrZLevelMapImpl";
constexpr const char* kFeatureCatalog = "VOQCldFtrZLevelMap";
constexpr const char* kDialogCatalog = "VOQCldZLevelMapDlg";
constexpr int kMaxNbOfOtherAltitudes = 5;
// A scale of 100 is the host's "large" model range, whose parameters are sized for a
// thousand times the standard model rather than a hundred.
constexpr double kLargeModelScale = 100.0;
constexpr double kLargeModelParmScale = 1000.0;
// The sag a new map tessellates with (millimetres), before any input asks for more.
constexpr double kDefaultSag = 0.1;
// The font-size factor of the catalog is used only within these bounds.
constexpr double kMinFontSizeFactor = 0.5, kMaxFontSizeFactor = 5.0;
// Default text sizes are this fraction of the inputs' larger side, label spacings that one.
constexpr double kTextSizePerExtent = 1.0 / 400.0;
constexpr double kSpacingPerExtent = 1.0 / 20.0;
// The other altitudes are spread over this many parts of the range whatever their number.
constexpr int kOtherAltitudeParts = kMaxNbOfOtherAltitudes + 1;

const VOQUnicodeString kNoParmName;

constexpr const char* kKeyNames[Impl::kKeyCount] = {
    "ActiveGeolocation", "ReferencedCRSIdentifier", "ThirdAxis", "ThirdAxisOriginShift",
    "ListReferenceData", "Origin", "ListTessel", "MajorPlaneCount", "MinorPlaneCount", "Sag", "Step",
    "LowerDistance", "MajorPlaneColorR", "MajorPlaneColorG", "MajorPlaneColorB", "MinorPlaneColorR",
    "MinorPlaneColorG", "MinorPlaneColorB", "MajorScansCount", "MinorScansCount", "MajorScansThickness",
    "MinorScansThickness", "LevelType", "Level", "LevelFilter", "DisplayMode", "AnnotAnchorX", "AnnotAnchorY",
    "AnnotAngle", "AnnotLevel", "AnnotSpacing", "PeaksLocation", "PeaksType", "PeaksSymbol", "PeaksFilter",
    "AnnotInterSpacing", "AnnotStartEndOffset", "MinScanLengthForAnnot", "MinLengthForClosedScan",
    "ScanSmoothing", "AnnotColorMapMode", "AnnotOverlapMode", "AnnotOnAllScans", "AnnotFontName",
    "AnnotTextStyle", "AnnotNbDecimal", "AnnotTextSize", "PeaksFontName", "PeaksTextColorR", "PeaksTextColorG",
    "PeaksTextColorB", "PeaksTextStyle", "PeaksNbDecimal", "PeaksTextSize", "PeaksAnnotAngle",
    "PeaksAnnotOffset", "PeaksTextAnchor", "RatedPointStatus", "RatedPointGridStep", "SagParm",
    "MajorPlaneLowerDistanceParm", "MajorPlaneStepParm", "MajorPlaneNumberParm", "MinorPlaneNumberParm",
    "LineMinLengthParm", "LineLabelsNbDecimalParm", "LineLabelsFontSizeParm", "LineLabelsSpacingParm",
    "LineLabelsInterSpaceParm", "LineLabelsStartEndOffsetParm", "LineLabelsMinLengthParm",
    "RatedPointsNbDecimalParm", "RatedPointsFontSizeParm", "RatedPointsIndentationParm",
    "RatedPointsOrientationParm", "RatedPointGridStepParm", "UpperAltitudeParm", "LowerAltitudeParm",
    "SmoothingAccuracyParm", "IsOtherAltitudes", "OtherAltitudesParm"};

// The four attributes that follow the document's geolocation, in the order they are linked,
// broken and unset.
constexpr Impl::Key kGeolocationKeys[] = {Impl::kActiveGeolocation, Impl::kReferencedCRSIdentifier, Impl::kThirdAxis,
                                          Impl::kThirdAxisOriginShift};

// How a parameter is made: its kind, title key, the four values (initial, lower bound,
// upper bound, step) and the two options. The values of a length are multiples of the
// parameter scale; those of an integer or an angle (degrees) are used as they are.
enum class ParmKind { Length, Integer, Angle };
struct ParmDefinition {
  Impl::Key key;
  ParmKind kind;
  const char* title;
  double values[4];
  int option1, option2;
};

constexpr ParmDefinition kAltitudeGroup[] = {
    {Impl::kUpperAltitudeParm, ParmKind::Length, "UpperAltitudeParmTitle", {0, 0, 10000, 1}, 2, 0},
    {Impl::kLowerAltitudeParm, ParmKind::Length, "LowerAltitudeParmTitle", {0, 0, 10000, 1}, 1, 0},
    {Impl::kSmoothingAccuracyParm, ParmKind::Length, "SmoothingAccuracyParmTitle", {0.1, 0, 100, 0.1}, 1, 0},
};
constexpr ParmDefinition kOtherAltitudesCount = {
    Impl::kOtherAltitudesParm, ParmKind::Integer, nullptr, {1, 1, kMaxNbOfOtherAltitudes, 1}, 3, 3};
constexpr ParmDefinition kFullGroup[] = {
    {Impl::kMajorPlaneStepParm, ParmKind::Length, "MajorStepParmTitle", {100, 0, 1000, 1}, 4, 0},
    {Impl::kSagParm, ParmKind::Length, "SagParmTitle", {0.1, 0, 100, 0.1}, 4, 0},
    {Impl::kMajorPlaneLowerDistanceParm, ParmKind::Length, "LowerDistanceParmTitle", {0, 0, 10000, 100}, 0, 0},
    {Impl::kMinorPlaneNumberParm, ParmKind::Integer, "MinorPCountParmTitle", {3, 0, 1000, 1}, 3, 0},
    {Impl::kLineMinLengthParm, ParmKind::Length, "MinScanLengthParmTitle", {0, 0, 10000, 0.1}, 1, 0},
    {Impl::kLineLabelsNbDecimalParm, ParmKind::Integer, "TextNbDecimalParmTitle", {2, 0, 4, 1}, 1, 0},
    {Impl::kLineLabelsFontSizeParm, ParmKind::Length, "TextSizeParmTitle", {1, 1, 1000, 1}, 1, 0},
    {Impl::kLineLabelsSpacingParm, ParmKind::Length, "AnnotSpaceTitle", {1, 0, 100, 1}, 1, 0},
    {Impl::kLineLabelsInterSpaceParm, ParmKind::Length, "AnnotInterSpaceParmTitle", {0, 0, 100, 1}, 1, 0},
    {Impl::kLineLabelsStartEndOffsetParm, ParmKind::Length, "AnnotStartEndOffsetParmTitle", {0, 0, 100, 1}, 1, 0},
    {Impl::kLineLabelsMinLengthParm, ParmKind::Length, "MinScanLengthForAnnotParmTitle", {1, 0, 100, 1}, 1, 0},
    {Impl::kRatedPointsNbDecimalParm, ParmKind::Integer, "PeaksTextNbDecimalParmTitle", {2, 0, 4, 1}, 1, 0},
    {Impl::kRatedPointsFontSizeParm, ParmKind::Length, "PeaksTextSizeParmTitle", {1, 1, 1000, 1}, 1, 0},
    {Impl::kRatedPointsIndentationParm, ParmKind::Length, "TextOffsetParmTitle", {0, 0, 100, 1}, 0, 0},
    {Impl::kRatedPointsOrientationParm, ParmKind::Angle, "TextAngleParmTitle", {0, 0, 360, 1}, 1, 1},
    {Impl::kRatedPointGridStepParm, ParmKind::Length, "RatedPointGridStepParmTitle", {50, 0, 1000, 1}, 3, 0},
};

VOQIZvrParm_var MakeParameter(const ParmDefinition& d, const VOQIZvrParmFactory_var& factory, double scale) {
  const VOQUnicodeString name = d.title ? VOQMsgCatalog::BuildMessage(kDialogCatalog, d.title)
                                        : VOQUnicodeString("NbOfOtherAltitudes");
  switch (d.kind) {
    case ParmKind::Length: {
      const double values[4] = {d.values[0] * scale, d.values[1] * scale, d.values[2] * scale, d.values[3] * scale};
      return VOQCldToleranceInitValue::CreateZvrLengthWithManip(factory, name, values, d.option1, d.option2);
    }
    case ParmKind::Integer: {
      const int values[4] = {int(d.values[0]), int(d.values[1]), int(d.values[2]), int(d.values[3])};
      return VOQCldToleranceInitValue::CreateZvrIntegerWithManip(factory, name, values, d.option1, d.option2);
    }
    case ParmKind::Angle:
      return VOQCldToleranceInitValue::CreateZvrAngleWithManip(factory, name, d.values, d.option1, d.option2);
  }
  return nullptr;
}

// The stored value of a parameter, or null when it has none.
VOQIParmAsStored_var Stored(VOQBaseUnknown* parm) { return parm ? VOQIParmAsStored_var(parm) : nullptr; }

// A double truncated toward zero into an integer; values beyond the integers give the
// nearest one, and a value that is no number gives 0.
int TruncateToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

void Store(int& out, double v) { out = TruncateToInt(v); }
void Store(double& out, double v) { out = v; }

// The power of ten of x: for |x| > 1 the largest power of ten strictly below |x| (at most
// 10^99), for 0 < |x| <= 1 the smallest one strictly above it (1 for |x| = 1 and 0.5), 0 for 0.
double PowerOfTen(double x) {
  const double a = std::fabs(x);
  if (a == 0.0) return 0.0;
  if (a > 1.0) {
    double p = 10.0;
    for (int counter = 1; a > p && counter < 100; ++counter) p *= 10.0;
    return p * 0.1;
  }
  if (x == 1.0) return 1.0;
  double p = 0.1;
  while (p > a) p *= 0.1;
  return p * 10.0;
}

// The font-size factor that a localisation gives the default text sizes.
double FontSizeFactor() {
  return VOQTrnFeatureServices::ConvertToDouble(
      VOQMsgCatalog::BuildMessage(kFeatureCatalog, "Dialog.Initialize.FontSizeFactor"));
}

}  // namespace

// --- Life cycle -----------------------------------------------------------------------------

VOQCldFtrZLevelMapImpl::VOQCldFtrZLevelMapImpl() {
  // The object is bound to its feature before this constructor runs, so it can be asked for
  // the feature's interfaces.
  void* out = nullptr;
  if (SUCCEEDED(QueryInterface(VOQISpecObject::ClassId(), &out)) && out)
    feature_.Attach(static_cast<VOQISpecObject*>(static_cast<VOQBaseUnknown*>(out)));
  access_ = VOQFeatureAttributes::AccessOf(this);
  if (!access_) return;
  manager_.reset(new (std::nothrow) VOQTrnFtrAttrManager(access_));
  for (int k = 0; k < kKeyCount; ++k) keys_[k] = VOQFeatureAttributes::Key(access_, kKeyNames[k]);
}

// Surplus items of "OtherAltitudesParm" (count parameters left behind by a count that was
// lowered) stay in the list: GetOtherAltitudesParms reads only the items in use, and a
// parameter the user made must not vanish because an object on the feature went away.
VOQCldFtrZLevelMapImpl::~VOQCldFtrZLevelMapImpl() = default;

// --- Accessor families -----------------------------------------------------------------------

HRESULT VOQCldFtrZLevelMapImpl::GetPlain(Key key, int& value) {
  return VOQCldFeatAttrManager::GetInteger(access_, keys_[key], value);
}
HRESULT VOQCldFtrZLevelMapImpl::GetPlain(Key key, double& value) {
  return VOQCldFeatAttrManager::GetDouble(access_, keys_[key], value);
}
HRESULT VOQCldFtrZLevelMapImpl::SetPlain(Key key, int value) {
  return VOQCldFeatAttrManager::SetInteger(access_, keys_[key], kNoParmName, value);
}
HRESULT VOQCldFtrZLevelMapImpl::SetPlain(Key key, double value) {
  return VOQCldFeatAttrManager::SetDouble(access_, keys_[key], kNoParmName, value);
}

HRESULT VOQCldFtrZLevelMapImpl::GetParm(Key key, VOQIZvrParm_var& parm) {
  VOQISpecObject_var value;
  const HRESULT hr = VOQCivilFtrAttrManager::GetSpecObject(access_, keys_[key], value);
  parm = value;
  return parm ? hr : E_FAIL;
}

template <class T>
HRESULT VOQCldFtrZLevelMapImpl::GetShadowed(Key parmKey, Key plainKey, T& value) {
  VOQIZvrParm_var parm;
  if (FAILED(GetParm(parmKey, parm))) return GetPlain(plainKey, value);
  if (VOQIParmAsStored_var stored = Stored(parm)) Store(value, stored->ValueStored());
  return S_OK;
}

template <class T>
HRESULT VOQCldFtrZLevelMapImpl::SetShadowed(Key parmKey, Key plainKey, T value, bool failWithoutStored) {
  VOQIZvrParm_var parm;
  if (FAILED(GetParm(parmKey, parm))) return SetPlain(plainKey, value);
  VOQIParmAsStored_var stored = Stored(parm);
  if (!stored) return failWithoutStored ? E_FAIL : S_OK;
  return stored->ValuateInModelUnits(static_cast<double>(value));
}

HRESULT VOQCldFtrZLevelMapImpl::GetParmValue(Key key, double& value) {
  value = 0.0;
  VOQISpecObject_var parm;
  const HRESULT hr = VOQCivilFtrAttrManager::GetSpecObject(access_, keys_[key], parm);
  VOQIParmAsStored_var stored = Stored(parm);
  if (!stored) return E_FAIL;
  value = stored->ValueStored();
  return hr;
}

HRESULT VOQCldFtrZLevelMapImpl::SetParmValue(Key key, const double& value) {
  VOQISpecObject_var parm;
  const HRESULT hr = VOQCivilFtrAttrManager::GetSpecObject(access_, keys_[key], parm);
  VOQIParmAsStored_var stored = Stored(parm);
  if (!stored) return E_FAIL;
  const HRESULT valuated = stored->ValuateInModelUnits(value);
  return FAILED(valuated) ? valuated : hr;
}

HRESULT VOQCldFtrZLevelMapImpl::SetParmRange(VOQIZvrParm_var& parm, double lower, int lowerFlag, double upper,
                                             int upperFlag, double step) {
  if (!parm) return E_FAIL;
  if (VOQIZvrParmManipulator_var manipulator = parm->GetManipulator()) {
    manipulator->SetRange(lower, lowerFlag, upper, upperFlag);
    if (step != 0.0) manipulator->SetStep(step);
  }
  return S_OK;
}

double VOQCldFtrZLevelMapImpl::ParmScale() {
  const double scale = VOQCldToleranceInitValue::Scale(feature_);
  return scale == kLargeModelScale ? kLargeModelParmScale : scale;
}

HRESULT VOQCldFtrZLevelMapImpl::SetColor(Key red, int r, int g, int b) {
  const int values[3] = {r, g, b};
  for (int c = 0; c < 3; ++c) {
    const HRESULT hr = SetPlain(static_cast<Key>(red + c), values[c]);
    if (FAILED(hr)) {
      // A colour attribute that cannot be written: the catalog of the feature is not ours.
      __OmyAssertionFailed(kSource, __LINE__);
      return hr;
    }
  }
  return S_OK;
}

HRESULT VOQCldFtrZLevelMapImpl::GetColor(Key red, int& r, int& g, int& b) {
  int* values[3] = {&r, &g, &b};
  for (int c = 0; c < 3; ++c) {
    const HRESULT hr = GetPlain(static_cast<Key>(red + c), *values[c]);
    if (FAILED(hr)) {
      // A colour attribute that cannot be read: the catalog of the feature is not ours.
      __OmyAssertionFailed(kSource, __LINE__);
      return hr;
    }
  }
  return S_OK;
}

HRESULT VOQCldFtrZLevelMapImpl::GetList(Key key, VOQRawColldouble& list) {
  list.RemoveAll();
  return manager_ ? manager_->GetDoubleList(keys_[key], list) : E_FAIL;
}
HRESULT VOQCldFtrZLevelMapImpl::GetList(Key key, VOQRawCollint& list) {
  list.RemoveAll();
  return manager_ ? manager_->GetIntegerList(keys_[key], list) : E_FAIL;
}
HRESULT VOQCldFtrZLevelMapImpl::SetList(Key key, const VOQRawColldouble& list) {
  return manager_ ? manager_->SetDoubleList(keys_[key], list) : E_FAIL;
}
HRESULT VOQCldFtrZLevelMapImpl::SetList(Key key, const VOQRawCollint& list) {
  return manager_ ? manager_->SetIntegerList(keys_[key], list) : E_FAIL;
}

HRESULT VOQCldFtrZLevelMapImpl::GetText(Key key, VOQString& text) {
  text = VOQString();
  if (!manager_) return E_FAIL;
  VOQUnicodeString read;
  const HRESULT hr = manager_->GetString(keys_[key], read);
  text = VOQString(read.str());
  return hr;
}

HRESULT VOQCldFtrZLevelMapImpl::SetText(Key key, const VOQString& text) {
  return manager_ ? manager_->SetString(keys_[key], VOQUnicodeString(text)) : E_FAIL;
}

// --- Geolocation -------------------------------------------------------------------------------

bool VOQCldFtrZLevelMapImpl::IsDocumentGeolocated(VOQBaseUnknown_var& component) {
  VOQIPLMNavReference* raw = nullptr;
  const HRESULT hr = VOQTrnGeolocationServices::GetReference(raw, feature_);
  VOQIPLMNavReference_var reference;
  reference.Attach(raw);
  if (FAILED(hr) || !reference) return false;
  VOQIPLMComponent_var plm = reference;
  VOQIGLGeolocalisable_var geolocalisable = plm;
  VOQIGLExtension_var extension;
  if (!geolocalisable || FAILED(geolocalisable->GetGeolocation(extension)) || !extension) return false;
  if (!VOQIGLCartesian3DExtension_var(extension)) return false;
  component = plm;
  return true;
}

HRESULT VOQCldFtrZLevelMapImpl::UpdateGeolocation() {
  VOQIGLServices_var services = VOQGetGLServices();
  if (!services) return E_FAIL;
  VOQBaseUnknown_var found;
  if (!IsDocumentGeolocated(found)) return S_OK;
  const VOQIPLMComponent_var component = found;
  HRESULT hr = services->LinkActiveGeolocation(component, access_, keys_[kActiveGeolocation]);
  if (SUCCEEDED(hr)) hr = services->LinkReferencedCRSIdentifier(component, access_, keys_[kReferencedCRSIdentifier]);
  if (SUCCEEDED(hr)) hr = services->LinkThirdAxis(component, access_, keys_[kThirdAxis]);
  if (SUCCEEDED(hr)) hr = services->LinkThirdAxisOriginShift(component, access_, keys_[kThirdAxisOriginShift]);
  return hr;
}

HRESULT VOQCldFtrZLevelMapImpl::CheckGeolocation(int& change, const bool& apply,
                                                 VOQListValVOQUnicodeString* messages) {
  if (messages) messages->RemoveAll();
  change = 0;
  VOQBaseUnknown_var element;
  const HRESULT pointed = VOQCivilFeatureServices::GetPointedElement(access_, keys_[kActiveGeolocation], element);
  const bool linked = SUCCEEDED(pointed) && element;
  VOQBaseUnknown_var component;
  const bool geolocated = IsDocumentGeolocated(component);

  HRESULT status = S_OK;
  if (linked != geolocated) {
    status = E_FAIL;
    const char* warning = nullptr;
    if (linked) {
      change = 1;
      warning = "Warning.GeolocToNonGeoloc";
      if (apply && access_) {
        for (Key key : kGeolocationKeys) VOQOsmExternalServices::Break(access_, keys_[key], 0);
        for (Key key : kGeolocationKeys) access_->UnsetAttributeValue(keys_[key], 0);
      }
    } else {
      change = -1;
      warning = "Warning.NonGeolocToGeoloc";
      if (apply) UpdateGeolocation();
    }
    if (messages) messages->Append(VOQMsgCatalog::BuildMessage(kFeatureCatalog, warning));
  }
  if (!messages) return status;

  bool other = false;
  GetIsOtherAltitudes(other);
  VOQRawColldouble majors, minors;
  GetLevels(majors, minors);
  if (majors.Size() == 0 && minors.Size() == 0)
    messages->Append(VOQMsgCatalog::BuildMessage(kFeatureCatalog, other ? "Warning.Text4" : "Warning.Text3"));
  return status;
}

// --- Parameters ----------------------------------------------------------------------------------

HRESULT VOQCldFtrZLevelMapImpl::InitParameters() { return CreateParameters(true); }

HRESULT VOQCldFtrZLevelMapImpl::CreateParameters(const bool& full) {
  if (!feature_) return E_FAIL;
  VOQIZvrParmFactory_var factory = feature_->GetFeatContainer();
  if (!factory) return E_FAIL;
  const double scale = ParmScale();

  // A parameter that could not be made is a failed store: nothing would hold the setting.
  auto store = [&](const ParmDefinition& d) {
    VOQIZvrParm_var parm = MakeParameter(d, factory, scale);
    if (!parm) return E_FAIL;
    return VOQCivilFtrAttrManager::SetSpecObject(access_, keys_[d.key], VOQISpecObject_var(parm));
  };
  HRESULT r = S_OK;
  for (const ParmDefinition& d : kAltitudeGroup) {
    r = store(d);
    if (FAILED(r)) break;
  }
  SetPlain(kIsOtherAltitudes, 0);
  if (SUCCEEDED(r)) {
    if (VOQIZvrParm_var count = MakeParameter(kOtherAltitudesCount, factory, scale)) {
      VOQListValVOQISpecObject_var list;
      list.Append(VOQISpecObject_var(count));
      VOQCivilFtrAttrManager::SetSpecObjectList(access_, keys_[kOtherAltitudesParm], list);
    }
  }
  if (full)
    for (const ParmDefinition& d : kFullGroup) {
      if (FAILED(r)) break;
      r = store(d);
    }
  return r;
}

HRESULT VOQCldFtrZLevelMapImpl::UpgradeToParameters() {
  VOQIZvrParm_var parm;
  if (SUCCEEDED(GetUpperAltitudeParm(parm))) return S_OK;

  int count = 1;
  HRESULT status = S_OK;
  if (FAILED(GetSagParm(parm))) {
    // Plain attributes only: the getters answer them until the parameters exist.
    double sag = 1.0, step = 1.0, lowerDistance = 1.0, annotTextSize = 1.0, peaksTextSize = 1.0,
           peaksAngle = 1.0, peaksOffset = 1.0, minClosed = 1.0, spacing = 1.0, interSpacing = 1.0,
           startEndOffset = 1.0, minAnnotated = 1.0, gridStep = 1.0;
    int minorCount = 1, annotDecimals = 1, peaksDecimals = 1;
    GetSag(sag);
    GetStep(step);
    GetLowerDistance(lowerDistance);
    int read = 0;
    if (SUCCEEDED(GetMajorPlaneCount(read))) count = read;
    GetMinorPlaneCount(minorCount);
    GetAnnotTextSize(annotTextSize);
    GetPeaksTextSize(peaksTextSize);
    GetPeaksAnnotAngle(peaksAngle);
    GetPeaksAnnotOffset(peaksOffset);
    GetAnnotNbDecimal(annotDecimals);
    GetPeaksNbDecimal(peaksDecimals);
    GetMinLengthForClosedScan(minClosed);
    GetAnnotSpacing(spacing);
    GetAnnotInterSpacing(interSpacing);
    GetAnnotStartEndOffset(startEndOffset);
    GetMinScanLengthForAnnot(minAnnotated);
    GetRatedPointGridStep(gridStep);

    InitParameters();

    SetSag(sag);
    SetStep(step);
    SetLowerDistance(lowerDistance);
    SetMinorPlaneCount(minorCount);
    SetAnnotTextSize(annotTextSize);
    SetPeaksTextSize(peaksTextSize);
    SetPeaksAnnotAngle(peaksAngle);
    SetPeaksAnnotOffset(peaksOffset);
    SetAnnotNbDecimal(annotDecimals);
    SetPeaksNbDecimal(peaksDecimals);
    SetMinLengthForClosedScan(minClosed);
    SetAnnotSpacing(spacing);
    SetAnnotInterSpacing(interSpacing);
    SetAnnotStartEndOffset(startEndOffset);
    SetMinScanLengthForAnnot(minAnnotated);
    SetRatedPointGridStep(gridStep);
  } else {
    status = CreateParameters(false);
    int read = 0;
    if (SUCCEEDED(GetMajorPlaneCount(read))) count = read;
  }

  // The old majors, count of them every step from the lower distance, stay the map's majors.
  double step = 1.0, lower = 1.0;
  GetStep(step);
  GetLowerDistance(lower);
  SetUpperAltitude((count - 1) * step + lower);
  SetLowerAltitude(lower);
  SetSmoothingAccuracy(0.0);
  return status;
}

HRESULT VOQCldFtrZLevelMapImpl::GetMajorPlaneCount(int& count) {
  count = 0;
  VOQIZvrParm_var parm;
  if (FAILED(GetParm(kMajorPlaneNumberParm, parm))) return GetPlain(kMajorPlaneCount, count);
  if (VOQIParmAsStored_var stored = Stored(parm)) count = TruncateToInt(stored->ValueStored());
  return S_OK;
}

// --- Inputs, origin and defaults ---------------------------------------------------------------

HRESULT VOQCldFtrZLevelMapImpl::SetInputs(const VOQListValVOQISpecObject_var& inputs) {
  HRESULT r = VOQCivilFtrAttrManager::SetSpecObjectList(access_, keys_[kListReferenceData], inputs);
  if (FAILED(r)) return r;

  // A surface or volume is tessellated for the cut: the map's sag must be at least the one
  // its geometry was made with, or the cut would claim a precision the input lacks.
  for (const VOQISpecObject_var& input : inputs) {
    VOQGeometry* geometry = input ? VOQCldDistServices::GetGeomFromSpec(input, 0) : nullptr;
    if (!geometry) continue;
    int clouds = 0, meshes = 0, surfaces = 0;
    VOQCldDistServices::GetGeomType(VOQListValVOQISpecObject_var{input}, clouds, meshes, surfaces);
    if (surfaces < 1) continue;
    double sag = kDefaultSag;
    GetSag(sag);
    double inputSag = 0.0, inputStep = 0.0;
    VOQCldTolerance::GetSagAndStep(geometry, inputSag, inputStep);
    if (inputSag > sag) SetSag(inputSag);
  }

  if (inputs.Size() > 0) {
    double zmin = 0.0, zmax = 0.0;
    r = GetAltitudeRange(zmin, zmax);
    if (FAILED(r)) return r;
    const double range = zmax - zmin;
    double step = 0.0;
    r = GetStep(step);
    if (step > range) {
      const double power = PowerOfTen(range);
      r = SetStep(power != 0.0 ? power : step);
    }
    if (FAILED(r)) return r;
  }

  r = InitTextSizes();
  if (SUCCEEDED(r)) r = InitDefaultsFromInputs();
  return r;
}

HRESULT VOQCldFtrZLevelMapImpl::GetInputs(VOQListValVOQISpecObject_var& inputs) {
  return VOQCivilFtrAttrManager::GetSpecObjectList(access_, keys_[kListReferenceData], inputs, IID_VOQISpecObject);
}

HRESULT VOQCldFtrZLevelMapImpl::SetOrigin(const VOQISpecObject_var& origin) {
  const HRESULT hr = VOQCivilFtrAttrManager::SetSpecObject(access_, keys_[kOrigin], origin);
  if (FAILED(hr)) return hr;
  // Moving the origin moves every map altitude: the altitude parameters follow.
  return InitDefaultsFromInputs();
}

HRESULT VOQCldFtrZLevelMapImpl::GetOriginSpec(VOQISpecObject_var& origin) {
  return VOQCivilFtrAttrManager::GetSpecObject(access_, keys_[kOrigin], origin);
}

HRESULT VOQCldFtrZLevelMapImpl::GetOrigin(VOQMathPoint& origin) {
  origin = VOQMathPoint(0.0, 0.0, 0.0);
  VOQISpecObject_var spec;
  GetOriginSpec(spec);
  VOQGeometry* geometry = spec ? VOQCldDistServices::GetGeomFromSpec(spec, 0) : nullptr;
  if (!geometry) {
    // No origin point: the map rests on the lower corner of its inputs, at height 0.
    VOQListValVOQISpecObject_var inputs;
    GetInputs(inputs);
    VOQMathPoint low, high;
    if (SUCCEEDED(VOQTrnFeatureServices::GetBoundingBox(inputs, low, high)))
      origin = VOQMathPoint(low.GetX(), low.GetY(), 0.0);
    return S_OK;
  }
  VOQMathPoint point;
  const HRESULT hr = VOQCivilTopoServices::GetMathPointFromBody(dynamic_cast<VOQBody*>(geometry), point);
  if (FAILED(hr)) {
    // The origin's geometry is no point: the attribute filter of "Origin" should not have
    // let it in.
    __OmyAssertionFailed(kSource, __LINE__);
    return hr;
  }
  origin = point;
  return S_OK;
}

HRESULT VOQCldFtrZLevelMapImpl::GetInputsBox(VOQMathPoint& low, VOQMathPoint& high) {
  low = high = VOQMathPoint(0.0, 0.0, 0.0);
  VOQListValVOQISpecObject_var inputs;
  if (FAILED(GetInputs(inputs)) || inputs.Size() == 0) return E_FAIL;
  bool first = true;
  double lo[3] = {0.0, 0.0, 0.0}, hi[3] = {0.0, 0.0, 0.0};
  for (const VOQISpecObject_var& input : inputs) {
    VOQGeometry* geometry = input ? VOQCldDistServices::GetGeomFromSpec(input, 0) : nullptr;
    if (!geometry) continue;
    // An empty geometry has no limits: taken as the first, its inverted box would become the
    // inputs' box.
    const VOQMathBox box = geometry->GetBoundingBox();
    if (box.IsEmpty()) continue;
    double limits[6];
    box.GetLimits(limits[0], limits[1], limits[2], limits[3], limits[4], limits[5]);
    for (int k = 0; k < 3; ++k) {
      lo[k] = first ? limits[2 * k] : std::min(lo[k], limits[2 * k]);
      hi[k] = first ? limits[2 * k + 1] : std::max(hi[k], limits[2 * k + 1]);
    }
    first = false;
  }
  low = VOQMathPoint(lo[0], lo[1], lo[2]);
  high = VOQMathPoint(hi[0], hi[1], hi[2]);
  return S_OK;
}

double VOQCldFtrZLevelMapImpl::GetMaxXYExtent() {
  VOQMathPoint low, high;
  if (FAILED(GetInputsBox(low, high))) return 0.0;
  return std::max(high.GetX() - low.GetX(), high.GetY() - low.GetY());
}

HRESULT VOQCldFtrZLevelMapImpl::InitDefaultsFromInputs() {
  VOQListValVOQISpecObject_var inputs;
  if (FAILED(GetInputs(inputs)) || inputs.Size() == 0) return S_FALSE;
  double zmin = 0.0, zmax = 0.0, step = 0.0;
  HRESULT r = GetAltitudeRange(zmin, zmax);
  if (SUCCEEDED(r)) r = GetStep(step);
  if (FAILED(r)) return r;
  VOQIZvrParm_var upper, lowerDistance, lower;
  if (FAILED(r = GetUpperAltitudeParm(upper))) return r;
  if (FAILED(r = GetMajorPlaneLowerDistanceParm(lowerDistance))) return r;
  if (FAILED(r = GetLowerAltitudeParm(lower))) return r;

  // Each altitude keeps to its side of the inputs' range; the levels align on whole steps.
  SetParmRange(upper, zmin, 1, zmax, 0, 0.0);
  SetUpperAltitude(zmax);
  SetParmRange(lower, zmin, 0, zmax, 1, 0.0);
  SetLowerAltitude(zmin);
  if (step != 0.0) SetParmRange(lowerDistance, 0.0, 1, zmax, 1, step);

  // Labels every twentieth of the inputs' larger side, rounded down to its leading digit.
  const double x = GetMaxXYExtent() * kSpacingPerExtent;
  const double p = PowerOfTen(x);
  const double rounded = p != 0.0 ? std::trunc(x / p) * p : 0.0;
  SetAnnotSpacing(rounded != 0.0 ? rounded : x);
  if (p != 0.0) {
    VOQIZvrParm_var spacing;
    r = GetLineLabelsSpacingParm(spacing);
    SetParmRange(spacing, 0.0, 0, 0.0, 0, p * 0.1);
    if (FAILED(r)) return r;
  }
  return DistributeOtherAltitudes();
}

double VOQCldFtrZLevelMapImpl::ComputeDefaultTextSize(const double& current, double& low, double& high,
                                                      double& power) {
  low = high = power = 0.0;
  const double extent = GetMaxXYExtent();
  if (extent <= 0.0) return current;
  double t = extent * kTextSizePerExtent;
  const double f = FontSizeFactor();
  if (f >= kMinFontSizeFactor && f <= kMaxFontSizeFactor) t *= f;
  const double p = PowerOfTen(t);
  power = p;
  low = p * 0.1;
  high = p * 1000.0;
  // The size keeps the leading digit of t. Below 1, t lies under its power of ten and would
  // round to nothing, a text no one could read: t itself is kept, as for the label spacing.
  const double rounded = p != 0.0 ? std::trunc(t / p) * p : 0.0;
  return rounded != 0.0 ? rounded : t;
}

HRESULT VOQCldFtrZLevelMapImpl::InitTextSizes() {
  double low = 0.0, high = 0.0, power = 0.0;
  double current = 0.0;
  HRESULT r = GetAnnotTextSize(current);
  double size = ComputeDefaultTextSize(current, low, high, power);
  if (SUCCEEDED(r)) {
    VOQIZvrParm_var parm;
    r = GetLineLabelsFontSizeParm(parm);
    if (SUCCEEDED(r)) SetParmRange(parm, low, 1, high, 0, power);
  }
  if (size != current) r = SetAnnotTextSize(size);

  if (SUCCEEDED(r)) {
    current = 0.0;
    r = GetPeaksTextSize(current);
    size = ComputeDefaultTextSize(current, low, high, power);
    if (SUCCEEDED(r)) {
      VOQIZvrParm_var parm;
      r = GetRatedPointsFontSizeParm(parm);
      if (SUCCEEDED(r)) SetParmRange(parm, low, 1, high, 0, power);
    }
    if (size != current) r = SetPeaksTextSize(size);
  }

  if (SUCCEEDED(r)) {
    // Spacings and offsets longer than half the inputs would keep every label off the map.
    const double half = GetMaxXYExtent() * 0.5;
    struct Reset {
      HRESULT (Impl::*get)(double&);
      HRESULT (Impl::*set)(double);
      bool signedValue;
    };
    constexpr Reset resets[] = {
        {&Impl::GetAnnotInterSpacing, &Impl::SetAnnotInterSpacing, false},
        {&Impl::GetAnnotStartEndOffset, &Impl::SetAnnotStartEndOffset, false},
        {&Impl::GetMinScanLengthForAnnot, &Impl::SetMinScanLengthForAnnot, false},
        {&Impl::GetPeaksAnnotOffset, &Impl::SetPeaksAnnotOffset, true},
    };
    for (const Reset& reset : resets) {
      double value = 0.0;
      r = (this->*reset.get)(value);
      if (FAILED(r)) break;
      if ((reset.signedValue ? std::fabs(value) : value) > half) r = (this->*reset.set)(0.0);
      if (FAILED(r)) break;
    }
  }
  return r;
}

// --- Altitudes and levels ----------------------------------------------------------------------

HRESULT VOQCldFtrZLevelMapImpl::GetAltitudeRange(double& zmin, double& zmax) {
  zmin = zmax = 0.0;
  VOQListValVOQISpecObject_var inputs;
  if (FAILED(GetInputs(inputs)) || inputs.Size() == 0) return E_FAIL;
  const double g = VOQTrnGeolocationServices::GetGeolocationZ(feature_);
  VOQMathPoint origin;
  GetOrigin(origin);
  VOQMathPoint low, high;
  if (FAILED(GetInputsBox(low, high))) return E_FAIL;
  zmin = low.GetZ() + g - origin.GetZ();
  zmax = high.GetZ() + g - origin.GetZ();
  return S_OK;
}

HRESULT VOQCldFtrZLevelMapImpl::GetLevels(VOQRawColldouble& majors, VOQRawColldouble& minors) {
  majors.RemoveAll();
  minors.RemoveAll();
  VOQListValVOQISpecObject_var inputs;
  GetInputs(inputs);
  if (inputs.Size() == 0) return E_FAIL;

  double zmin = 0.0, zmax = 0.0;
  HRESULT r = GetAltitudeRange(zmin, zmax);
  bool other = false;
  GetIsOtherAltitudes(other);

  if (!other) {
    if (SUCCEEDED(r)) {
      double start = 0.0;
      r = GetLowerDistance(start);
      if (SUCCEEDED(r)) {
        double step = 0.0, upper = 0.0, lower = 0.0;
        int minorCount = 0;
        GetStep(step);
        GetUpperAltitude(upper);
        GetLowerAltitude(lower);
        GetMinorPlaneCount(minorCount);
        upper = std::min(upper, zmax);
        lower = std::max(lower, zmin);
        const HRESULT made =
            VOQCldZLevelMapSteppedLevels::Compute(start, step, lower, upper, minorCount, majors, minors);
        if (FAILED(made)) return made;
      }
    }
    if (FAILED(r)) return r;
  } else {
    int count = 0;
    GetNbOfOtherAltitudes(count);
    VOQListValVOQISpecObject_var parms;
    r = GetOtherAltitudesParms(parms);
    if (parms.Size() < count) r = E_FAIL;
    if (FAILED(r)) return r;
    for (int i = 1; i <= count; ++i) {
      VOQIParmAsStored_var stored = Stored(parms[i]);
      majors.Append(stored ? stored->ValueStored() : 0.0);
    }
  }

  const double g = VOQTrnGeolocationServices::GetGeolocationZ(feature_);
  VOQMathPoint origin;
  r = GetOrigin(origin);
  const double shift = origin.GetZ() - g;
  for (double& z : majors) z += shift;
  for (double& z : minors) z += shift;
  return r;
}

// --- Other altitudes -----------------------------------------------------------------------------

int VOQCldFtrZLevelMapImpl::GetMaxNbOfOtherAltitudes() { return kMaxNbOfOtherAltitudes; }

HRESULT VOQCldFtrZLevelMapImpl::GetNbOfOtherAltitudesParm(VOQIZvrParm_var& parm) {
  parm = nullptr;
  VOQListValVOQISpecObject_var list;
  const HRESULT hr = VOQCivilFtrAttrManager::GetSpecObjectList(access_, keys_[kOtherAltitudesParm], list,
                                                               IID_VOQISpecObject);
  if (list.Size() == 0) return E_FAIL;
  parm = list[1];
  // As every parameter getter: a first item that is no parameter is none.
  return parm ? hr : E_FAIL;
}

HRESULT VOQCldFtrZLevelMapImpl::GetNbOfOtherAltitudes(int& count) {
  count = 0;
  VOQIZvrParm_var parm;
  const HRESULT hr = GetNbOfOtherAltitudesParm(parm);
  if (SUCCEEDED(hr)) count = parm->IntegerValue();
  return hr;
}

HRESULT VOQCldFtrZLevelMapImpl::GetOtherAltitudesParms(VOQListValVOQISpecObject_var& parms) {
  parms.RemoveAll();
  int count = 0;
  GetNbOfOtherAltitudes(count);
  VOQListValVOQISpecObject_var list;
  const HRESULT hr = VOQCivilFtrAttrManager::GetSpecObjectList(access_, keys_[kOtherAltitudesParm], list,
                                                               IID_VOQISpecObject);
  if (FAILED(hr) || list.Size() - 1 < count) return E_FAIL;
  for (int i = 2; i <= count + 1; ++i) parms.Append(list[i]);
  return hr;
}

HRESULT VOQCldFtrZLevelMapImpl::CreateOtherAltitudesParms() {
  int count = 0;
  // Without the count parameter in first place, the first length parameter made would take
  // its place and be read as the count.
  const HRESULT counted = GetNbOfOtherAltitudes(count);
  if (FAILED(counted)) return counted;
  VOQListValVOQISpecObject_var list;
  const HRESULT hr = VOQCivilFtrAttrManager::GetSpecObjectList(access_, keys_[kOtherAltitudesParm], list,
                                                               IID_VOQISpecObject);
  if (FAILED(hr) || list.Size() - 1 >= count) return hr;
  // The count's bounds hold only in the host's dialogs; a count past them would make
  // parameters without end.
  if (count > kMaxNbOfOtherAltitudes) return E_FAIL;
  const double scale = ParmScale();
  VOQIZvrParmFactory_var factory = feature_ ? VOQIZvrParmFactory_var(feature_->GetFeatContainer()) : nullptr;
  if (!feature_ || !factory) return E_FAIL;
  const double values[4] = {0.0, 0.0, 0.0, scale};
  for (int i = list.Size(); i <= count; ++i) {
    VOQIZvrParm_var parm = VOQCldToleranceInitValue::CreateZvrLengthWithManip(factory, "OtherAltitudes", values, 0, 0);
    if (!parm) return E_FAIL;
    const HRESULT added =
        VOQCivilFtrAttrManager::AddSpecObjectInList(access_, keys_[kOtherAltitudesParm], VOQISpecObject_var(parm), 0);
    if (FAILED(added)) return added;
  }
  return hr;
}

HRESULT VOQCldFtrZLevelMapImpl::DistributeOtherAltitudes() {
  double zmin = 0.0, zmax = 0.0;
  const HRESULT hr = GetAltitudeRange(zmin, zmax);
  if (FAILED(hr)) return hr;
  const double scale = ParmScale();
  VOQListValVOQISpecObject_var parms;
  if (SUCCEEDED(GetOtherAltitudesParms(parms)))
    for (int i = 1; i <= parms.Size(); ++i) {
      VOQIZvrParm_var parm = parms[i];
      if (!parm) continue;
      SetParmRange(parm, zmin, 1, zmax, 1, scale);
      if (VOQIParmAsStored_var stored = Stored(parm))
        stored->ValuateInModelUnits(zmin + i * (zmax - zmin) / kOtherAltitudeParts);
    }
  return hr;
}

HRESULT VOQCldFtrZLevelMapImpl::GetIsOtherAltitudes(bool& other) {
  other = false;
  int value = 0;
  const HRESULT hr = GetPlain(kIsOtherAltitudes, value);
  other = value != 0;
  return hr;
}

HRESULT VOQCldFtrZLevelMapImpl::SetIsOtherAltitudes(const bool& other) {
  return SetPlain(kIsOtherAltitudes, other ? 1 : 0);
}

// --- Display flags ---------------------------------------------------------------------------------

HRESULT VOQCldFtrZLevelMapImpl::GetDisplayFlags(bool& flag1, bool& flag2, bool& flag3, bool& flag4, bool& flag5,
                                                bool& flag6, bool& flag7, bool& flag8, bool& flag9, bool& flag10,
                                                bool& flag11, bool& flag12, bool& flag13, bool& flag14) {
  int mode = 0;
  const HRESULT hr = GetDisplayMode(mode);
  unsigned char f[14] = {};
  VOQTrnFeatureServices::DisplayModeToParams(mode, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10],
                                             f[11], f[12], f[13]);
  bool* flags[14] = {&flag1, &flag2, &flag3, &flag4, &flag5, &flag6, &flag7,
                     &flag8, &flag9, &flag10, &flag11, &flag12, &flag13, &flag14};
  for (int k = 0; k < 14; ++k) *flags[k] = f[k] != 0;
  return hr;
}

// --- Label text size ---------------------------------------------------------------------------------

HRESULT VOQCldFtrZLevelMapImpl::SetAnnotTextSize(double size) {
  VOQIZvrParm_var parm;
  if (SUCCEEDED(GetLineLabelsFontSizeParm(parm))) {
    if (VOQIParmAsStored_var stored = Stored(parm)) return stored->ValuateInModelUnits(size);
    return S_OK;
  }
  HRESULT hr = SetPlain(kAnnotTextSize, size);
  if (FAILED(hr)) return hr;
  // Maps made before the label parameters kept their decimals beside the size; writing them
  // again marks both as set together.
  int decimals = 2;
  hr = GetAnnotNbDecimal(decimals);
  if (SUCCEEDED(hr)) hr = SetAnnotNbDecimal(decimals);
  return hr;
}

// --- The accessors, in the order of the interface -------------------------------------------------------

HRESULT VOQCldFtrZLevelMapImpl::SetSag(double sag) { return SetShadowed(kSagParm, kSag, sag, true); }
HRESULT VOQCldFtrZLevelMapImpl::GetSag(double& sag) { return GetShadowed(kSagParm, kSag, sag); }
HRESULT VOQCldFtrZLevelMapImpl::GetSagParm(VOQIZvrParm_var& parm) { return GetParm(kSagParm, parm); }

HRESULT VOQCldFtrZLevelMapImpl::SetUpperAltitude(const double& altitude) {
  return SetParmValue(kUpperAltitudeParm, altitude);
}
HRESULT VOQCldFtrZLevelMapImpl::GetUpperAltitude(double& altitude) {
  return GetParmValue(kUpperAltitudeParm, altitude);
}
HRESULT VOQCldFtrZLevelMapImpl::GetUpperAltitudeParm(VOQIZvrParm_var& parm) {
  return GetParm(kUpperAltitudeParm, parm);
}
HRESULT VOQCldFtrZLevelMapImpl::SetLowerAltitude(const double& altitude) {
  return SetParmValue(kLowerAltitudeParm, altitude);
}
HRESULT VOQCldFtrZLevelMapImpl::GetLowerAltitude(double& altitude) {
  return GetParmValue(kLowerAltitudeParm, altitude);
}
HRESULT VOQCldFtrZLevelMapImpl::GetLowerAltitudeParm(VOQIZvrParm_var& parm) {
  return GetParm(kLowerAltitudeParm, parm);
}

HRESULT VOQCldFtrZLevelMapImpl::SetStep(double step) { return SetShadowed(kMajorPlaneStepParm, kStep, step, false); }
HRESULT VOQCldFtrZLevelMapImpl::GetStep(double& step) { return GetShadowed(kMajorPlaneStepParm, kStep, step); }
HRESULT VOQCldFtrZLevelMapImpl::GetMajorPlaneStepParm(VOQIZvrParm_var& parm) {
  return GetParm(kMajorPlaneStepParm, parm);
}
HRESULT VOQCldFtrZLevelMapImpl::SetLowerDistance(double distance) {
  return SetShadowed(kMajorPlaneLowerDistanceParm, kLowerDistance, distance, true);
}
HRESULT VOQCldFtrZLevelMapImpl::GetLowerDistance(double& distance) {
  return GetShadowed(kMajorPlaneLowerDistanceParm, kLowerDistance, distance);
}
HRESULT VOQCldFtrZLevelMapImpl::GetMajorPlaneLowerDistanceParm(VOQIZvrParm_var& parm) {
  return GetParm(kMajorPlaneLowerDistanceParm, parm);
}

HRESULT VOQCldFtrZLevelMapImpl::SetMinorPlaneCount(int count) {
  return SetShadowed(kMinorPlaneNumberParm, kMinorPlaneCount, count, true);
}
HRESULT VOQCldFtrZLevelMapImpl::GetMinorPlaneCount(int& count) {
  return GetShadowed(kMinorPlaneNumberParm, kMinorPlaneCount, count);
}
HRESULT VOQCldFtrZLevelMapImpl::GetMinorPlaneNumberParm(VOQIZvrParm_var& parm) {
  return GetParm(kMinorPlaneNumberParm, parm);
}
HRESULT VOQCldFtrZLevelMapImpl::SetMinLengthForClosedScan(double length) {
  return SetShadowed(kLineMinLengthParm, kMinLengthForClosedScan, length, true);
}
HRESULT VOQCldFtrZLevelMapImpl::GetMinLengthForClosedScan(double& length) {
  return GetShadowed(kLineMinLengthParm, kMinLengthForClosedScan, length);
}
HRESULT VOQCldFtrZLevelMapImpl::GetLineMinLengthParm(VOQIZvrParm_var& parm) {
  return GetParm(kLineMinLengthParm, parm);
}
HRESULT VOQCldFtrZLevelMapImpl::SetScanSmoothing(int mode) { return SetPlain(kScanSmoothing, mode); }
HRESULT VOQCldFtrZLevelMapImpl::GetScanSmoothing(int& mode) { return GetPlain(kScanSmoothing, mode); }
HRESULT VOQCldFtrZLevelMapImpl::SetSmoothingAccuracy(const double& accuracy) {
  return SetParmValue(kSmoothingAccuracyParm, accuracy);
}
HRESULT VOQCldFtrZLevelMapImpl::GetSmoothingAccuracy(double& accuracy) {
  return GetParmValue(kSmoothingAccuracyParm, accuracy);
}
HRESULT VOQCldFtrZLevelMapImpl::GetSmoothingAccuracyParm(VOQIZvrParm_var& parm) {
  return GetParm(kSmoothingAccuracyParm, parm);
}
HRESULT VOQCldFtrZLevelMapImpl::SetAnnotOnAllScans(int onAll) { return SetPlain(kAnnotOnAllScans, onAll); }
HRESULT VOQCldFtrZLevelMapImpl::GetAnnotOnAllScans(int& onAll) { return GetPlain(kAnnotOnAllScans, onAll); }
HRESULT VOQCldFtrZLevelMapImpl::SetMajorPlaneColor(int red, int green, int blue) {
  return SetColor(kMajorPlaneColorR, red, green, blue);
}
HRESULT VOQCldFtrZLevelMapImpl::GetMajorPlaneColor(int& red, int& green, int& blue) {
  return GetColor(kMajorPlaneColorR, red, green, blue);
}
HRESULT VOQCldFtrZLevelMapImpl::SetMinorPlaneColor(int red, int green, int blue) {
  return SetColor(kMinorPlaneColorR, red, green, blue);
}
HRESULT VOQCldFtrZLevelMapImpl::GetMinorPlaneColor(int& red, int& green, int& blue) {
  return GetColor(kMinorPlaneColorR, red, green, blue);
}

HRESULT VOQCldFtrZLevelMapImpl::SetLevelType(VOQRawCollint types) { return SetList(kLevelType, types); }
HRESULT VOQCldFtrZLevelMapImpl::GetLevelType(VOQRawCollint& types) { return GetList(kLevelType, types); }
HRESULT VOQCldFtrZLevelMapImpl::SetLevel(VOQRawColldouble levels) { return SetList(kLevel, levels); }
HRESULT VOQCldFtrZLevelMapImpl::GetLevel(VOQRawColldouble& levels) { return GetList(kLevel, levels); }
HRESULT VOQCldFtrZLevelMapImpl::SetAnnotAnchorX(VOQRawColldouble x) { return SetList(kAnnotAnchorX, x); }
HRESULT VOQCldFtrZLevelMapImpl::GetAnnotAnchorX(VOQRawColldouble& x) { return GetList(kAnnotAnchorX, x); }
HRESULT VOQCldFtrZLevelMapImpl::SetAnnotAnchorY(VOQRawColldouble y) { return SetList(kAnnotAnchorY, y); }
HRESULT VOQCldFtrZLevelMapImpl::GetAnnotAnchorY(VOQRawColldouble& y) { return GetList(kAnnotAnchorY, y); }
HRESULT VOQCldFtrZLevelMapImpl::SetAnnotAngle(VOQRawColldouble angles) { return SetList(kAnnotAngle, angles); }
HRESULT VOQCldFtrZLevelMapImpl::GetAnnotAngle(VOQRawColldouble& angles) { return GetList(kAnnotAngle, angles); }
HRESULT VOQCldFtrZLevelMapImpl::SetAnnotLevel(VOQRawCollint levels) { return SetList(kAnnotLevel, levels); }
HRESULT VOQCldFtrZLevelMapImpl::GetAnnotLevel(VOQRawCollint& levels) { return GetList(kAnnotLevel, levels); }

HRESULT VOQCldFtrZLevelMapImpl::SetAnnotSpacing(double spacing) {
  return SetShadowed(kLineLabelsSpacingParm, kAnnotSpacing, spacing, false);
}
HRESULT VOQCldFtrZLevelMapImpl::GetAnnotSpacing(double& spacing) {
  return GetShadowed(kLineLabelsSpacingParm, kAnnotSpacing, spacing);
}
HRESULT VOQCldFtrZLevelMapImpl::GetLineLabelsSpacingParm(VOQIZvrParm_var& parm) {
  return GetParm(kLineLabelsSpacingParm, parm);
}
HRESULT VOQCldFtrZLevelMapImpl::SetAnnotInterSpacing(double spacing) {
  return SetShadowed(kLineLabelsInterSpaceParm, kAnnotInterSpacing, spacing, false);
}
HRESULT VOQCldFtrZLevelMapImpl::GetAnnotInterSpacing(double& spacing) {
  return GetShadowed(kLineLabelsInterSpaceParm, kAnnotInterSpacing, spacing);
}
HRESULT VOQCldFtrZLevelMapImpl::GetLineLabelsInterSpaceParm(VOQIZvrParm_var& parm) {
  return GetParm(kLineLabelsInterSpaceParm, parm);
}
HRESULT VOQCldFtrZLevelMapImpl::SetAnnotStartEndOffset(double offset) {
  return SetShadowed(kLineLabelsStartEndOffsetParm, kAnnotStartEndOffset, offset, false);
}
HRESULT VOQCldFtrZLevelMapImpl::GetAnnotStartEndOffset(double& offset) {
  return GetShadowed(kLineLabelsStartEndOffsetParm, kAnnotStartEndOffset, offset);
}
HRESULT VOQCldFtrZLevelMapImpl::GetLineLabelsStartEndOffsetParm(VOQIZvrParm_var& parm) {
  return GetParm(kLineLabelsStartEndOffsetParm, parm);
}
HRESULT VOQCldFtrZLevelMapImpl::SetMinScanLengthForAnnot(double length) {
  return SetShadowed(kLineLabelsMinLengthParm, kMinScanLengthForAnnot, length, false);
}
HRESULT VOQCldFtrZLevelMapImpl::GetMinScanLengthForAnnot(double& length) {
  return GetShadowed(kLineLabelsMinLengthParm, kMinScanLengthForAnnot, length);
}
HRESULT VOQCldFtrZLevelMapImpl::GetLineLabelsMinLengthParm(VOQIZvrParm_var& parm) {
  return GetParm(kLineLabelsMinLengthParm, parm);
}
HRESULT VOQCldFtrZLevelMapImpl::SetAnnotColorMapMode(int mode) { return SetPlain(kAnnotColorMapMode, mode); }
HRESULT VOQCldFtrZLevelMapImpl::GetAnnotColorMapMode(int& mode) { return GetPlain(kAnnotColorMapMode, mode); }
HRESULT VOQCldFtrZLevelMapImpl::SetAnnotOverlapMode(int mode) { return SetPlain(kAnnotOverlapMode, mode); }
HRESULT VOQCldFtrZLevelMapImpl::GetAnnotOverlapMode(int& mode) { return GetPlain(kAnnotOverlapMode, mode); }
HRESULT VOQCldFtrZLevelMapImpl::SetAnnotFontName(VOQString name) { return SetText(kAnnotFontName, name); }
HRESULT VOQCldFtrZLevelMapImpl::GetAnnotFontName(VOQString& name) { return GetText(kAnnotFontName, name); }
HRESULT VOQCldFtrZLevelMapImpl::SetAnnotTextStyle(int style) { return SetPlain(kAnnotTextStyle, style); }
HRESULT VOQCldFtrZLevelMapImpl::GetAnnotTextStyle(int& style) { return GetPlain(kAnnotTextStyle, style); }
HRESULT VOQCldFtrZLevelMapImpl::GetAnnotTextSize(double& size) {
  return GetShadowed(kLineLabelsFontSizeParm, kAnnotTextSize, size);
}
HRESULT VOQCldFtrZLevelMapImpl::GetLineLabelsFontSizeParm(VOQIZvrParm_var& parm) {
  return GetParm(kLineLabelsFontSizeParm, parm);
}
HRESULT VOQCldFtrZLevelMapImpl::SetAnnotNbDecimal(int decimals) {
  return SetShadowed(kLineLabelsNbDecimalParm, kAnnotNbDecimal, decimals, false);
}
HRESULT VOQCldFtrZLevelMapImpl::GetAnnotNbDecimal(int& decimals) {
  return GetShadowed(kLineLabelsNbDecimalParm, kAnnotNbDecimal, decimals);
}
HRESULT VOQCldFtrZLevelMapImpl::GetLineLabelsNbDecimalParm(VOQIZvrParm_var& parm) {
  return GetParm(kLineLabelsNbDecimalParm, parm);
}

HRESULT VOQCldFtrZLevelMapImpl::SetPeaksLocation(VOQRawColldouble location) {
  return SetList(kPeaksLocation, location);
}
HRESULT VOQCldFtrZLevelMapImpl::GetPeaksLocation(VOQRawColldouble& location) {
  return GetList(kPeaksLocation, location);
}
HRESULT VOQCldFtrZLevelMapImpl::SetPeaksType(VOQRawCollint types) { return SetList(kPeaksType, types); }
HRESULT VOQCldFtrZLevelMapImpl::GetPeaksType(VOQRawCollint& types) { return GetList(kPeaksType, types); }
HRESULT VOQCldFtrZLevelMapImpl::SetPeaksSymbol(int symbol) { return SetPlain(kPeaksSymbol, symbol); }
HRESULT VOQCldFtrZLevelMapImpl::GetPeaksSymbol(int& symbol) { return GetPlain(kPeaksSymbol, symbol); }
HRESULT VOQCldFtrZLevelMapImpl::SetPeaksFilter(int filter) { return SetPlain(kPeaksFilter, filter); }
HRESULT VOQCldFtrZLevelMapImpl::GetPeaksFilter(int& filter) { return GetPlain(kPeaksFilter, filter); }
HRESULT VOQCldFtrZLevelMapImpl::SetPeaksFontName(VOQString name) { return SetText(kPeaksFontName, name); }
HRESULT VOQCldFtrZLevelMapImpl::GetPeaksFontName(VOQString& name) { return GetText(kPeaksFontName, name); }
HRESULT VOQCldFtrZLevelMapImpl::SetPeaksTextColor(int red, int green, int blue) {
  return SetColor(kPeaksTextColorR, red, green, blue);
}
HRESULT VOQCldFtrZLevelMapImpl::GetPeaksTextColor(int& red, int& green, int& blue) {
  return GetColor(kPeaksTextColorR, red, green, blue);
}
HRESULT VOQCldFtrZLevelMapImpl::SetPeaksTextStyle(int style) { return SetPlain(kPeaksTextStyle, style); }
HRESULT VOQCldFtrZLevelMapImpl::GetPeaksTextStyle(int& style) { return GetPlain(kPeaksTextStyle, style); }
HRESULT VOQCldFtrZLevelMapImpl::SetPeaksTextSize(double size) {
  return SetShadowed(kRatedPointsFontSizeParm, kPeaksTextSize, size, false);
}
HRESULT VOQCldFtrZLevelMapImpl::GetPeaksTextSize(double& size) {
  return GetShadowed(kRatedPointsFontSizeParm, kPeaksTextSize, size);
}
HRESULT VOQCldFtrZLevelMapImpl::GetRatedPointsFontSizeParm(VOQIZvrParm_var& parm) {
  return GetParm(kRatedPointsFontSizeParm, parm);
}
HRESULT VOQCldFtrZLevelMapImpl::SetPeaksAnnotAngle(double angle) {
  return SetShadowed(kRatedPointsOrientationParm, kPeaksAnnotAngle, angle, false);
}
HRESULT VOQCldFtrZLevelMapImpl::GetPeaksAnnotAngle(double& angle) {
  return GetShadowed(kRatedPointsOrientationParm, kPeaksAnnotAngle, angle);
}
HRESULT VOQCldFtrZLevelMapImpl::GetRatedPointsOrientationParm(VOQIZvrParm_var& parm) {
  return GetParm(kRatedPointsOrientationParm, parm);
}
HRESULT VOQCldFtrZLevelMapImpl::SetPeaksAnnotOffset(double offset) {
  return SetShadowed(kRatedPointsIndentationParm, kPeaksAnnotOffset, offset, false);
}
HRESULT VOQCldFtrZLevelMapImpl::GetPeaksAnnotOffset(double& offset) {
  return GetShadowed(kRatedPointsIndentationParm, kPeaksAnnotOffset, offset);
}
HRESULT VOQCldFtrZLevelMapImpl::GetRatedPointsIndentationParm(VOQIZvrParm_var& parm) {
  return GetParm(kRatedPointsIndentationParm, parm);
}
HRESULT VOQCldFtrZLevelMapImpl::SetPeaksTextAnchor(int anchor) { return SetPlain(kPeaksTextAnchor, anchor); }
HRESULT VOQCldFtrZLevelMapImpl::GetPeaksTextAnchor(int& anchor) { return GetPlain(kPeaksTextAnchor, anchor); }
HRESULT VOQCldFtrZLevelMapImpl::SetPeaksNbDecimal(int decimals) {
  return SetShadowed(kRatedPointsNbDecimalParm, kPeaksNbDecimal, decimals, false);
}
HRESULT VOQCldFtrZLevelMapImpl::GetPeaksNbDecimal(int& decimals) {
  return GetShadowed(kRatedPointsNbDecimalParm, kPeaksNbDecimal, decimals);
}
HRESULT VOQCldFtrZLevelMapImpl::GetRatedPointsNbDecimalParm(VOQIZvrParm_var& parm) {
  return GetParm(kRatedPointsNbDecimalParm, parm);
}

HRESULT VOQCldFtrZLevelMapImpl::SetMajorScansCount(int count) { return SetPlain(kMajorScansCount, count); }
HRESULT VOQCldFtrZLevelMapImpl::GetMajorScansCount(int& count) { return GetPlain(kMajorScansCount, count); }
HRESULT VOQCldFtrZLevelMapImpl::SetMinorScansCount(int count) { return SetPlain(kMinorScansCount, count); }
HRESULT VOQCldFtrZLevelMapImpl::GetMinorScansCount(int& count) { return GetPlain(kMinorScansCount, count); }
HRESULT VOQCldFtrZLevelMapImpl::SetMajorScansThickness(int thickness) {
  return SetPlain(kMajorScansThickness, thickness);
}
HRESULT VOQCldFtrZLevelMapImpl::GetMajorScansThickness(int& thickness) {
  return GetPlain(kMajorScansThickness, thickness);
}
HRESULT VOQCldFtrZLevelMapImpl::SetMinorScansThickness(int thickness) {
  return SetPlain(kMinorScansThickness, thickness);
}
HRESULT VOQCldFtrZLevelMapImpl::GetMinorScansThickness(int& thickness) {
  return GetPlain(kMinorScansThickness, thickness);
}
HRESULT VOQCldFtrZLevelMapImpl::SetDisplayMode(int mode) { return SetPlain(kDisplayMode, mode); }
HRESULT VOQCldFtrZLevelMapImpl::GetDisplayMode(int& mode) { return GetPlain(kDisplayMode, mode); }
HRESULT VOQCldFtrZLevelMapImpl::SetLevelFilter(double level) { return SetPlain(kLevelFilter, level); }
HRESULT VOQCldFtrZLevelMapImpl::GetLevelFilter(double& level) { return GetPlain(kLevelFilter, level); }
HRESULT VOQCldFtrZLevelMapImpl::SetRatedPointStatus(int status) { return SetPlain(kRatedPointStatus, status); }
HRESULT VOQCldFtrZLevelMapImpl::GetRatedPointStatus(int& status) { return GetPlain(kRatedPointStatus, status); }
HRESULT VOQCldFtrZLevelMapImpl::SetRatedPointGridStep(double step) {
  return SetShadowed(kRatedPointGridStepParm, kRatedPointGridStep, step, true);
}
HRESULT VOQCldFtrZLevelMapImpl::GetRatedPointGridStepParm(VOQIZvrParm_var& parm) {
  return GetParm(kRatedPointGridStepParm, parm);
}
HRESULT VOQCldFtrZLevelMapImpl::GetRatedPointGridStep(double& step) {
  return GetShadowed(kRatedPointGridStepParm, kRatedPointGridStep, step);
}
