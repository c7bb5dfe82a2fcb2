#pragma once
// The Z-level map's own interface (VOQICldZLevelMap) as a BOA data extension of the feature
// "VOQCldZLevelMap": every setting and result lives in the feature's attributes and knowledge
// parameters, read and written at each call; the object keeps only its feature, the
// feature's attribute access, an attribute manager on it and the keys of the 81 attributes,
// looked up once at creation. Without an attribute access there are no manager and no keys:
// list and string accessors answer E_FAIL (outputs emptied), the others the platform
// accessors' E_FAIL for a null access.
//
// Accessor families (statuses of the platform accessors are passed on):
// - plain scalar: the attribute itself; a getter leaves its output untouched on failure.
// - shadowed scalar: the knowledge parameter of the pair when the feature holds one (its
//   stored value; integers truncated toward zero), else the plain attribute. A setter
//   valuates the parameter (S_OK, the valuation's failure when it fails); a parameter
//   without stored value is left as it is: S_OK, except for Sag, LowerDistance,
//   MinorPlaneCount, MinLengthForClosedScan and RatedPointGridStep (E_FAIL).
// - parameter only (upper and lower altitude, smoothing accuracy): the parameter's stored
//   value; E_FAIL (getter output 0.0) without a parameter or stored value.
// - parameter getters: E_FAIL with a null handle when the key holds no parameter.
// - colour: R, G, B in order; the first failing component stops the operation with an
//   assertion report and its status.
// - lists and strings: through the attribute manager; outputs emptied first.
//
// Levels and altitudes: map altitudes are model heights plus the document's geolocation
// height G minus the origin's height z0 (GetOrigin); GetLevels converts back to model
// heights. The stepped levels follow VOQCldZLevelMapSteppedLevels.
//
// Defaults (SetInputs, SetOrigin) size the step, the altitudes, the label spacing and text
// sizes and the parameters' ranges after the inputs' box; the power of ten of a value and the
// font-size factor of catalog "VOQCldFtrZLevelMap" ("Dialog.Initialize.FontSizeFactor",
// used between 0.5 and 5) drive them. Parameters (InitParameters) are titled from catalog
// "VOQCldZLevelMapDlg" and sized with the parameter scale (the model scale, 1000 for a
// scale of 100).
//
// Diagnostics: an origin whose geometry is no point and a failing colour component are
// reported to the host's assertion record with this file's module path and their line.
#include <memory>

#include "VOQICldZLevelMap.h"
#include "VOQISpecAttrAccess.h"
#include "VOQISpecAttrKey.h"
#include "VOQRegistrationKit.h"

class VOQTrnFtrAttrManager;

class VOQCldFtrZLevelMapImpl : public VOQICldZLevelMap {
  VOQDeclareModuleClass(VOQCldFtrZLevelMapImpl)
 public:
  VOQCldFtrZLevelMapImpl();
  ~VOQCldFtrZLevelMapImpl() override;
  VOQCldFtrZLevelMapImpl(const VOQCldFtrZLevelMapImpl&) = delete;
  VOQCldFtrZLevelMapImpl& operator=(const VOQCldFtrZLevelMapImpl&) = delete;

  // The feature's attributes, in catalog order; kKeyCount (81) keys.
  enum Key : int {
    kActiveGeolocation, kReferencedCRSIdentifier, kThirdAxis, kThirdAxisOriginShift,
    kListReferenceData, kOrigin, kListTessel, kMajorPlaneCount, kMinorPlaneCount, kSag, kStep,
    kLowerDistance, kMajorPlaneColorR, kMajorPlaneColorG, kMajorPlaneColorB, kMinorPlaneColorR,
    kMinorPlaneColorG, kMinorPlaneColorB, kMajorScansCount, kMinorScansCount,
    kMajorScansThickness, kMinorScansThickness, kLevelType, kLevel, kLevelFilter, kDisplayMode,
    kAnnotAnchorX, kAnnotAnchorY, kAnnotAngle, kAnnotLevel, kAnnotSpacing, kPeaksLocation,
    kPeaksType, kPeaksSymbol, kPeaksFilter, kAnnotInterSpacing, kAnnotStartEndOffset,
    kMinScanLengthForAnnot, kMinLengthForClosedScan, kScanSmoothing, kAnnotColorMapMode,
    kAnnotOverlapMode, kAnnotOnAllScans, kAnnotFontName, kAnnotTextStyle, kAnnotNbDecimal,
    kAnnotTextSize, kPeaksFontName, kPeaksTextColorR, kPeaksTextColorG, kPeaksTextColorB,
    kPeaksTextStyle, kPeaksNbDecimal, kPeaksTextSize, kPeaksAnnotAngle, kPeaksAnnotOffset,
    kPeaksTextAnchor, kRatedPointStatus, kRatedPointGridStep, kSagParm,
    kMajorPlaneLowerDistanceParm, kMajorPlaneStepParm, kMajorPlaneNumberParm,
    kMinorPlaneNumberParm, kLineMinLengthParm, kLineLabelsNbDecimalParm,
    kLineLabelsFontSizeParm, kLineLabelsSpacingParm, kLineLabelsInterSpaceParm,
    kLineLabelsStartEndOffsetParm, kLineLabelsMinLengthParm, kRatedPointsNbDecimalParm,
    kRatedPointsFontSizeParm, kRatedPointsIndentationParm, kRatedPointsOrientationParm,
    kRatedPointGridStepParm, kUpperAltitudeParm, kLowerAltitudeParm, kSmoothingAccuracyParm,
    kIsOtherAltitudes, kOtherAltitudesParm, kKeyCount
  };

  // Geolocation. The feature is linked when "ActiveGeolocation" points at an element; the
  // document is geolocated when the feature's reference has a 3-D cartesian geolocation (a
  // 2-D one counts as none). CheckGeolocation: S_OK with change 0 when both agree; E_FAIL
  // otherwise (also once repaired), change 1 and "Warning.GeolocToNonGeoloc" for a link to a
  // geolocation that is gone (apply: the four links broken, then unset), change -1 and
  // "Warning.NonGeolocToGeoloc" for a geolocation the feature does not follow (apply:
  // UpdateGeolocation). With a message list (emptied first), the warning is followed by
  // "Warning.Text3" (stepped levels) or "Warning.Text4" (other altitudes) when GetLevels
  // gives no level at all; without one, no level is computed.
  // UpdateGeolocation: links "ActiveGeolocation", "ReferencedCRSIdentifier", "ThirdAxis" and
  // "ThirdAxisOriginShift" in this order to the geolocation's activation, CRS identifier,
  // third axis and its origin shift, stopping at the first failure (its status); S_OK and
  // nothing linked for a document without 3-D geolocation; E_FAIL without geolocation
  // services.
  HRESULT UpdateGeolocation() override;
  HRESULT CheckGeolocation(int& change, const bool& apply, VOQListValVOQUnicodeString* messages) override;
  // Creates every parameter (CreateParameters with the full group).
  HRESULT InitParameters() override;
  // Current form (an upper altitude parameter): S_OK, nothing written. Plain attributes
  // only (no sag parameter): the sixteen settings are read, the parameters created and
  // valuated with them (S_OK). The full group without the altitude group: the altitude
  // group is created (its status). Then the altitudes span the old majors: upper =
  // (MajorPlaneCount - 1) x step + LowerDistance (a count that cannot be read counts 1),
  // lower = LowerDistance, smoothing accuracy 0.
  HRESULT UpgradeToParameters() override;

  // Writes "ListReferenceData"; raises the sag to that of a tessellated input when larger;
  // brings the step under the altitude range (its power of ten); then the text sizes and the
  // defaults drawn from the inputs. The status of the first failing step, S_FALSE for an
  // empty list.
  HRESULT SetInputs(const VOQListValVOQISpecObject_var& inputs) override;
  HRESULT GetInputs(VOQListValVOQISpecObject_var& inputs) override;
  HRESULT SetSag(double sag) override;
  HRESULT GetSag(double& sag) override;
  HRESULT GetSagParm(VOQIZvrParm_var& parm) override;
  // Writes "Origin", then re-derives the defaults from the inputs (their status).
  HRESULT SetOrigin(const VOQISpecObject_var& origin) override;
  // The origin's point (its geometry must be a point body: otherwise an assertion report,
  // that status and (0, 0, 0)); without an origin geometry, (low x, low y, 0) of the inputs'
  // box, or (0, 0, 0) without one, with S_OK.
  HRESULT GetOrigin(VOQMathPoint& origin) override;
  HRESULT GetOriginSpec(VOQISpecObject_var& origin) override;
  HRESULT SetUpperAltitude(const double& altitude) override;
  HRESULT GetUpperAltitude(double& altitude) override;
  HRESULT GetUpperAltitudeParm(VOQIZvrParm_var& parm) override;
  HRESULT SetLowerAltitude(const double& altitude) override;
  HRESULT GetLowerAltitude(double& altitude) override;
  HRESULT GetLowerAltitudeParm(VOQIZvrParm_var& parm) override;
  HRESULT SetStep(double step) override;
  HRESULT GetStep(double& step) override;
  HRESULT GetMajorPlaneStepParm(VOQIZvrParm_var& parm) override;
  HRESULT SetLowerDistance(double distance) override;
  HRESULT GetLowerDistance(double& distance) override;
  HRESULT GetMajorPlaneLowerDistanceParm(VOQIZvrParm_var& parm) override;
  // zmin, zmax := 0, then the inputs' z range as map altitudes. E_FAIL without inputs or
  // without an input of non-empty geometry.
  HRESULT GetAltitudeRange(double& zmin, double& zmax) override;
  // Both lists emptied, then: the other altitudes' stored values when "IsOtherAltitudes" is
  // set (E_FAIL with no level when there are fewer parameters than their count), else the
  // stepped levels within the upper and lower altitudes clamped to the inputs' range (E_FAIL
  // with no level for a step of 0 or less, an empty range, or more than 100,000 majors or
  // minors); every value shifted to a model height. E_FAIL without inputs; otherwise the
  // status of GetOrigin (the lists are filled with z0 = 0 when it fails).
  HRESULT GetLevels(VOQRawColldouble& majors, VOQRawColldouble& minors) override;
  HRESULT SetMinorPlaneCount(int count) override;
  HRESULT GetMinorPlaneCount(int& count) override;
  HRESULT GetMinorPlaneNumberParm(VOQIZvrParm_var& parm) override;
  HRESULT SetMinLengthForClosedScan(double length) override;
  HRESULT GetMinLengthForClosedScan(double& length) override;
  HRESULT GetLineMinLengthParm(VOQIZvrParm_var& parm) override;
  HRESULT SetScanSmoothing(int mode) override;
  HRESULT GetScanSmoothing(int& mode) override;
  HRESULT SetSmoothingAccuracy(const double& accuracy) override;
  HRESULT GetSmoothingAccuracy(double& accuracy) override;
  HRESULT GetSmoothingAccuracyParm(VOQIZvrParm_var& parm) override;
  HRESULT SetAnnotOnAllScans(int onAll) override;
  HRESULT GetAnnotOnAllScans(int& onAll) override;
  HRESULT SetMajorPlaneColor(int red, int green, int blue) override;
  HRESULT GetMajorPlaneColor(int& red, int& green, int& blue) override;
  HRESULT SetMinorPlaneColor(int red, int green, int blue) override;
  HRESULT GetMinorPlaneColor(int& red, int& green, int& blue) override;
  HRESULT SetLevelType(VOQRawCollint types) override;
  HRESULT GetLevelType(VOQRawCollint& types) override;
  HRESULT SetLevel(VOQRawColldouble levels) override;
  HRESULT GetLevel(VOQRawColldouble& levels) override;
  HRESULT SetAnnotAnchorX(VOQRawColldouble x) override;
  HRESULT GetAnnotAnchorX(VOQRawColldouble& x) override;
  HRESULT SetAnnotAnchorY(VOQRawColldouble y) override;
  HRESULT GetAnnotAnchorY(VOQRawColldouble& y) override;
  HRESULT SetAnnotAngle(VOQRawColldouble angles) override;
  HRESULT GetAnnotAngle(VOQRawColldouble& angles) override;
  HRESULT SetAnnotLevel(VOQRawCollint levels) override;
  HRESULT GetAnnotLevel(VOQRawCollint& levels) override;
  HRESULT SetAnnotSpacing(double spacing) override;
  HRESULT GetAnnotSpacing(double& spacing) override;
  HRESULT GetLineLabelsSpacingParm(VOQIZvrParm_var& parm) override;
  HRESULT SetAnnotInterSpacing(double spacing) override;
  HRESULT GetAnnotInterSpacing(double& spacing) override;
  HRESULT GetLineLabelsInterSpaceParm(VOQIZvrParm_var& parm) override;
  HRESULT SetAnnotStartEndOffset(double offset) override;
  HRESULT GetAnnotStartEndOffset(double& offset) override;
  HRESULT GetLineLabelsStartEndOffsetParm(VOQIZvrParm_var& parm) override;
  HRESULT SetMinScanLengthForAnnot(double length) override;
  HRESULT GetMinScanLengthForAnnot(double& length) override;
  HRESULT GetLineLabelsMinLengthParm(VOQIZvrParm_var& parm) override;
  HRESULT SetAnnotColorMapMode(int mode) override;
  HRESULT GetAnnotColorMapMode(int& mode) override;
  HRESULT SetAnnotOverlapMode(int mode) override;
  HRESULT GetAnnotOverlapMode(int& mode) override;
  HRESULT SetAnnotFontName(VOQString name) override;
  HRESULT GetAnnotFontName(VOQString& name) override;
  HRESULT SetAnnotTextStyle(int style) override;
  HRESULT GetAnnotTextStyle(int& style) override;
  // Shadowed; without a size parameter the plain size is written and, when that succeeds,
  // the label decimals are written again with the value they hold (the status of the last
  // step made).
  HRESULT SetAnnotTextSize(double size) override;
  HRESULT GetAnnotTextSize(double& size) override;
  HRESULT GetLineLabelsFontSizeParm(VOQIZvrParm_var& parm) override;
  HRESULT SetAnnotNbDecimal(int decimals) override;
  HRESULT GetAnnotNbDecimal(int& decimals) override;
  HRESULT GetLineLabelsNbDecimalParm(VOQIZvrParm_var& parm) override;
  HRESULT SetPeaksLocation(VOQRawColldouble location) override;
  HRESULT GetPeaksLocation(VOQRawColldouble& location) override;
  HRESULT SetPeaksType(VOQRawCollint types) override;
  HRESULT GetPeaksType(VOQRawCollint& types) override;
  HRESULT SetPeaksSymbol(int symbol) override;
  HRESULT GetPeaksSymbol(int& symbol) override;
  HRESULT SetPeaksFilter(int filter) override;
  HRESULT GetPeaksFilter(int& filter) override;
  HRESULT SetPeaksFontName(VOQString name) override;
  HRESULT GetPeaksFontName(VOQString& name) override;
  HRESULT SetPeaksTextColor(int red, int green, int blue) override;
  HRESULT GetPeaksTextColor(int& red, int& green, int& blue) override;
  HRESULT SetPeaksTextStyle(int style) override;
  HRESULT GetPeaksTextStyle(int& style) override;
  HRESULT SetPeaksTextSize(double size) override;
  HRESULT GetPeaksTextSize(double& size) override;
  HRESULT GetRatedPointsFontSizeParm(VOQIZvrParm_var& parm) override;
  // Degrees, as the angle parameter stores them.
  HRESULT SetPeaksAnnotAngle(double angle) override;
  HRESULT GetPeaksAnnotAngle(double& angle) override;
  HRESULT GetRatedPointsOrientationParm(VOQIZvrParm_var& parm) override;
  HRESULT SetPeaksAnnotOffset(double offset) override;
  HRESULT GetPeaksAnnotOffset(double& offset) override;
  HRESULT GetRatedPointsIndentationParm(VOQIZvrParm_var& parm) override;
  HRESULT SetPeaksTextAnchor(int anchor) override;
  HRESULT GetPeaksTextAnchor(int& anchor) override;
  HRESULT SetPeaksNbDecimal(int decimals) override;
  HRESULT GetPeaksNbDecimal(int& decimals) override;
  HRESULT GetRatedPointsNbDecimalParm(VOQIZvrParm_var& parm) override;
  HRESULT SetMajorScansCount(int count) override;
  HRESULT GetMajorScansCount(int& count) override;
  HRESULT SetMinorScansCount(int count) override;
  HRESULT GetMinorScansCount(int& count) override;
  HRESULT SetMajorScansThickness(int thickness) override;
  HRESULT GetMajorScansThickness(int& thickness) override;
  HRESULT SetMinorScansThickness(int thickness) override;
  HRESULT GetMinorScansThickness(int& thickness) override;
  HRESULT SetDisplayMode(int mode) override;
  // Flag k is bit 2^k of "DisplayMode"; all false when it cannot be read (its status).
  HRESULT GetDisplayFlags(bool& flag1, bool& flag2, bool& flag3, bool& flag4, bool& flag5, bool& flag6,
                          bool& flag7, bool& flag8, bool& flag9, bool& flag10, bool& flag11, bool& flag12,
                          bool& flag13, bool& flag14) override;
  HRESULT GetDisplayMode(int& mode) override;
  HRESULT SetLevelFilter(double level) override;
  HRESULT GetLevelFilter(double& level) override;
  HRESULT SetRatedPointStatus(int status) override;
  HRESULT GetRatedPointStatus(int& status) override;
  HRESULT SetRatedPointGridStep(double step) override;
  HRESULT GetRatedPointGridStepParm(VOQIZvrParm_var& parm) override;
  HRESULT GetRatedPointGridStep(double& step) override;
  // "IsOtherAltitudes" as a boolean (false first; written 1 or 0).
  HRESULT GetIsOtherAltitudes(bool& other) override;
  HRESULT SetIsOtherAltitudes(const bool& other) override;
  // 5.
  int GetMaxNbOfOtherAltitudes() override;
  // The value of the count parameter, item 1 of "OtherAltitudesParm"; 0 and E_FAIL when the
  // list is empty or its first item is no knowledge parameter.
  HRESULT GetNbOfOtherAltitudes(int& count) override;
  HRESULT GetNbOfOtherAltitudesParm(VOQIZvrParm_var& parm) override;
  // Items 2 to count + 1 (emptied first); E_FAIL when the list holds fewer.
  HRESULT GetOtherAltitudesParms(VOQListValVOQISpecObject_var& parms) override;
  // Appends length parameters "OtherAltitudes" (valued 0) until there are as many as the
  // count; a list long enough is left as it is (the read's status). E_FAIL, nothing made,
  // without the count parameter, feature or parameter factory, or when the count exceeds
  // GetMaxNbOfOtherAltitudes();
  // a parameter that cannot be made or listed stops the appending with that failure.
  HRESULT CreateOtherAltitudesParms() override;
  // Gives each altitude in use the range of the inputs' altitudes (bounds in force, step the
  // parameter scale) and the value zmin + i (zmax - zmin) / 6, i from 1. The status of
  // GetAltitudeRange.
  HRESULT DistributeOtherAltitudes() override;

 private:
  // Operations that several operations use.
  HRESULT GetParmValue(Key key, double& value);
  HRESULT SetParmValue(Key key, const double& value);
  static HRESULT SetParmRange(VOQIZvrParm_var& parm, double lower, int lowerFlag, double upper, int upperFlag,
                              double step);
  double ParmScale();
  HRESULT GetMajorPlaneCount(int& count);
  HRESULT GetInputsBox(VOQMathPoint& low, VOQMathPoint& high);
  double GetMaxXYExtent();
  HRESULT InitDefaultsFromInputs();
  HRESULT InitTextSizes();
  double ComputeDefaultTextSize(const double& current, double& low, double& high, double& power);
  HRESULT CreateParameters(const bool& full);
  // Whether the document is geolocated in 3-D; its component when it is.
  bool IsDocumentGeolocated(VOQBaseUnknown_var& component);

  // The accessor families.
  HRESULT GetPlain(Key key, int& value);
  HRESULT GetPlain(Key key, double& value);
  HRESULT SetPlain(Key key, int value);
  HRESULT SetPlain(Key key, double value);
  HRESULT GetParm(Key key, VOQIZvrParm_var& parm);
  template <class T>
  HRESULT GetShadowed(Key parmKey, Key plainKey, T& value);
  template <class T>
  HRESULT SetShadowed(Key parmKey, Key plainKey, T value, bool failWithoutStored);
  HRESULT SetColor(Key red, int r, int g, int b);
  HRESULT GetColor(Key red, int& r, int& g, int& b);
  HRESULT GetList(Key key, VOQRawColldouble& list);
  HRESULT GetList(Key key, VOQRawCollint& list);
  HRESULT SetList(Key key, const VOQRawColldouble& list);
  HRESULT SetList(Key key, const VOQRawCollint& list);
  HRESULT GetText(Key key, VOQString& text);
  HRESULT SetText(Key key, const VOQString& text);

  VOQISpecObject_var feature_;
  VOQISpecAttrAccess_var access_;
  std::unique_ptr<VOQTrnFtrAttrManager> manager_;
  VOQISpecAttrKey_var keys_[kKeyCount];
};
