#pragma once
// The Z-level (contour) map feature ("VOQCldZLevelMap" of catalog "CloudEditor.feat"): its
// inputs and origin, the settings of its levels, labels and spot points, the results its
// build stores, and its geolocation links. The terrain module implements it on the feature;
// every part of the module reads and writes the map only through it.
//
// Altitudes: the upper and lower altitudes, LowerDistance, the other altitudes and the range
// of GetAltitudeRange are map altitudes, a = z + G - z0 (z a model height in millimetres, G
// the third axis of the document's 3-D geolocation, z0 the origin's height); GetLevels
// answers model heights. Lengths are millimetres, angles degrees. Lists are 1-based.
//
// Every operation answers a status, except GetMaxNbOfOtherAltitudes. The operations come in
// the order the host's dispatch tables list them.
#include "VOQBaseUnknown.h"
#include "VOQISpecObject.h"
#include "VOQIZvrParm.h"
#include "VOQList.h"
#include "VOQMathPoint.h"
#include "VOQString.h"
#include "VOQVar.h"

VOQDeclareListVal(VOQUnicodeString);

class VOQICldZLevelMap : public VOQBaseUnknown {
  VOQDeclareInterface(VOQICldZLevelMap)
 public:
  // Geolocation: links the map's four geolocation attributes to the document's 3-D
  // geolocation; compares the links with the document (change 0 same, 1 lost, -1 gained;
  // E_FAIL when they differ), repairs them when `apply`, and gives the warnings in `messages`
  // (may be null).
  virtual HRESULT UpdateGeolocation() = 0;
  virtual HRESULT CheckGeolocation(int& change, const bool& apply, VOQListValVOQUnicodeString* messages) = 0;
  // Knowledge parameters: creates them all; brings a map of an earlier form up to date.
  virtual HRESULT InitParameters() = 0;
  virtual HRESULT UpgradeToParameters() = 0;

  // Inputs (clouds, meshes, surfaces, volumes); setting them re-derives the defaults.
  virtual HRESULT SetInputs(const VOQListValVOQISpecObject_var& inputs) = 0;
  virtual HRESULT GetInputs(VOQListValVOQISpecObject_var& inputs) = 0;
  virtual HRESULT SetSag(double sag) = 0;
  virtual HRESULT GetSag(double& sag) = 0;
  virtual HRESULT GetSagParm(VOQIZvrParm_var& parm) = 0;
  // The origin: a point feature whose height is the altitude origin of the map.
  virtual HRESULT SetOrigin(const VOQISpecObject_var& origin) = 0;
  virtual HRESULT GetOrigin(VOQMathPoint& origin) = 0;
  virtual HRESULT GetOriginSpec(VOQISpecObject_var& origin) = 0;
  virtual HRESULT SetUpperAltitude(const double& altitude) = 0;
  virtual HRESULT GetUpperAltitude(double& altitude) = 0;
  virtual HRESULT GetUpperAltitudeParm(VOQIZvrParm_var& parm) = 0;
  virtual HRESULT SetLowerAltitude(const double& altitude) = 0;
  virtual HRESULT GetLowerAltitude(double& altitude) = 0;
  virtual HRESULT GetLowerAltitudeParm(VOQIZvrParm_var& parm) = 0;
  virtual HRESULT SetStep(double step) = 0;
  virtual HRESULT GetStep(double& step) = 0;
  virtual HRESULT GetMajorPlaneStepParm(VOQIZvrParm_var& parm) = 0;
  virtual HRESULT SetLowerDistance(double distance) = 0;
  virtual HRESULT GetLowerDistance(double& distance) = 0;
  virtual HRESULT GetMajorPlaneLowerDistanceParm(VOQIZvrParm_var& parm) = 0;
  // The inputs' z range as map altitudes.
  virtual HRESULT GetAltitudeRange(double& zmin, double& zmax) = 0;
  // The major and minor levels the map is cut at, model heights.
  virtual HRESULT GetLevels(VOQRawColldouble& majors, VOQRawColldouble& minors) = 0;
  virtual HRESULT SetMinorPlaneCount(int count) = 0;
  virtual HRESULT GetMinorPlaneCount(int& count) = 0;
  virtual HRESULT GetMinorPlaneNumberParm(VOQIZvrParm_var& parm) = 0;
  virtual HRESULT SetMinLengthForClosedScan(double length) = 0;
  virtual HRESULT GetMinLengthForClosedScan(double& length) = 0;
  virtual HRESULT GetLineMinLengthParm(VOQIZvrParm_var& parm) = 0;
  virtual HRESULT SetScanSmoothing(int mode) = 0;
  virtual HRESULT GetScanSmoothing(int& mode) = 0;
  virtual HRESULT SetSmoothingAccuracy(const double& accuracy) = 0;
  virtual HRESULT GetSmoothingAccuracy(double& accuracy) = 0;
  virtual HRESULT GetSmoothingAccuracyParm(VOQIZvrParm_var& parm) = 0;
  virtual HRESULT SetAnnotOnAllScans(int onAll) = 0;
  virtual HRESULT GetAnnotOnAllScans(int& onAll) = 0;
  virtual HRESULT SetMajorPlaneColor(int red, int green, int blue) = 0;
  virtual HRESULT GetMajorPlaneColor(int& red, int& green, int& blue) = 0;
  virtual HRESULT SetMinorPlaneColor(int red, int green, int blue) = 0;
  virtual HRESULT GetMinorPlaneColor(int& red, int& green, int& blue) = 0;

  // Results of the build: per level curve its type (1 major, 2 minor) and altitude; per
  // label its anchor, angle and 1-based level index.
  virtual HRESULT SetLevelType(VOQRawCollint types) = 0;
  virtual HRESULT GetLevelType(VOQRawCollint& types) = 0;
  virtual HRESULT SetLevel(VOQRawColldouble levels) = 0;
  virtual HRESULT GetLevel(VOQRawColldouble& levels) = 0;
  virtual HRESULT SetAnnotAnchorX(VOQRawColldouble x) = 0;
  virtual HRESULT GetAnnotAnchorX(VOQRawColldouble& x) = 0;
  virtual HRESULT SetAnnotAnchorY(VOQRawColldouble y) = 0;
  virtual HRESULT GetAnnotAnchorY(VOQRawColldouble& y) = 0;
  virtual HRESULT SetAnnotAngle(VOQRawColldouble angles) = 0;
  virtual HRESULT GetAnnotAngle(VOQRawColldouble& angles) = 0;
  virtual HRESULT SetAnnotLevel(VOQRawCollint levels) = 0;
  virtual HRESULT GetAnnotLevel(VOQRawCollint& levels) = 0;

  // Labels of the level curves.
  virtual HRESULT SetAnnotSpacing(double spacing) = 0;
  virtual HRESULT GetAnnotSpacing(double& spacing) = 0;
  virtual HRESULT GetLineLabelsSpacingParm(VOQIZvrParm_var& parm) = 0;
  virtual HRESULT SetAnnotInterSpacing(double spacing) = 0;
  virtual HRESULT GetAnnotInterSpacing(double& spacing) = 0;
  virtual HRESULT GetLineLabelsInterSpaceParm(VOQIZvrParm_var& parm) = 0;
  virtual HRESULT SetAnnotStartEndOffset(double offset) = 0;
  virtual HRESULT GetAnnotStartEndOffset(double& offset) = 0;
  virtual HRESULT GetLineLabelsStartEndOffsetParm(VOQIZvrParm_var& parm) = 0;
  virtual HRESULT SetMinScanLengthForAnnot(double length) = 0;
  virtual HRESULT GetMinScanLengthForAnnot(double& length) = 0;
  virtual HRESULT GetLineLabelsMinLengthParm(VOQIZvrParm_var& parm) = 0;
  virtual HRESULT SetAnnotColorMapMode(int mode) = 0;
  virtual HRESULT GetAnnotColorMapMode(int& mode) = 0;
  virtual HRESULT SetAnnotOverlapMode(int mode) = 0;
  virtual HRESULT GetAnnotOverlapMode(int& mode) = 0;
  virtual HRESULT SetAnnotFontName(VOQString name) = 0;
  virtual HRESULT GetAnnotFontName(VOQString& name) = 0;
  virtual HRESULT SetAnnotTextStyle(int style) = 0;
  virtual HRESULT GetAnnotTextStyle(int& style) = 0;
  virtual HRESULT SetAnnotTextSize(double size) = 0;
  virtual HRESULT GetAnnotTextSize(double& size) = 0;
  virtual HRESULT GetLineLabelsFontSizeParm(VOQIZvrParm_var& parm) = 0;
  virtual HRESULT SetAnnotNbDecimal(int decimals) = 0;
  virtual HRESULT GetAnnotNbDecimal(int& decimals) = 0;
  virtual HRESULT GetLineLabelsNbDecimalParm(VOQIZvrParm_var& parm) = 0;

  // Spot points (results: x, y, z of each in turn and its type 1 summit, 2 depression,
  // 3 pass, 4 grid spot height) and their texts.
  virtual HRESULT SetPeaksLocation(VOQRawColldouble location) = 0;
  virtual HRESULT GetPeaksLocation(VOQRawColldouble& location) = 0;
  virtual HRESULT SetPeaksType(VOQRawCollint types) = 0;
  virtual HRESULT GetPeaksType(VOQRawCollint& types) = 0;
  virtual HRESULT SetPeaksSymbol(int symbol) = 0;
  virtual HRESULT GetPeaksSymbol(int& symbol) = 0;
  virtual HRESULT SetPeaksFilter(int filter) = 0;
  virtual HRESULT GetPeaksFilter(int& filter) = 0;
  virtual HRESULT SetPeaksFontName(VOQString name) = 0;
  virtual HRESULT GetPeaksFontName(VOQString& name) = 0;
  virtual HRESULT SetPeaksTextColor(int red, int green, int blue) = 0;
  virtual HRESULT GetPeaksTextColor(int& red, int& green, int& blue) = 0;
  virtual HRESULT SetPeaksTextStyle(int style) = 0;
  virtual HRESULT GetPeaksTextStyle(int& style) = 0;
  virtual HRESULT SetPeaksTextSize(double size) = 0;
  virtual HRESULT GetPeaksTextSize(double& size) = 0;
  virtual HRESULT GetRatedPointsFontSizeParm(VOQIZvrParm_var& parm) = 0;
  virtual HRESULT SetPeaksAnnotAngle(double angle) = 0;
  virtual HRESULT GetPeaksAnnotAngle(double& angle) = 0;
  virtual HRESULT GetRatedPointsOrientationParm(VOQIZvrParm_var& parm) = 0;
  virtual HRESULT SetPeaksAnnotOffset(double offset) = 0;
  virtual HRESULT GetPeaksAnnotOffset(double& offset) = 0;
  virtual HRESULT GetRatedPointsIndentationParm(VOQIZvrParm_var& parm) = 0;
  virtual HRESULT SetPeaksTextAnchor(int anchor) = 0;
  virtual HRESULT GetPeaksTextAnchor(int& anchor) = 0;
  virtual HRESULT SetPeaksNbDecimal(int decimals) = 0;
  virtual HRESULT GetPeaksNbDecimal(int& decimals) = 0;
  virtual HRESULT GetRatedPointsNbDecimalParm(VOQIZvrParm_var& parm) = 0;

  // Curve counts and thicknesses, display flags (DisplayMode bit 2^k is flag k, k = 1 to
  // 14), the filtered level, grid spot heights.
  virtual HRESULT SetMajorScansCount(int count) = 0;
  virtual HRESULT GetMajorScansCount(int& count) = 0;
  virtual HRESULT SetMinorScansCount(int count) = 0;
  virtual HRESULT GetMinorScansCount(int& count) = 0;
  virtual HRESULT SetMajorScansThickness(int thickness) = 0;
  virtual HRESULT GetMajorScansThickness(int& thickness) = 0;
  virtual HRESULT SetMinorScansThickness(int thickness) = 0;
  virtual HRESULT GetMinorScansThickness(int& thickness) = 0;
  virtual HRESULT SetDisplayMode(int mode) = 0;
  virtual HRESULT GetDisplayFlags(bool& flag1, bool& flag2, bool& flag3, bool& flag4, bool& flag5, bool& flag6,
                                  bool& flag7, bool& flag8, bool& flag9, bool& flag10, bool& flag11, bool& flag12,
                                  bool& flag13, bool& flag14) = 0;
  virtual HRESULT GetDisplayMode(int& mode) = 0;
  virtual HRESULT SetLevelFilter(double level) = 0;
  virtual HRESULT GetLevelFilter(double& level) = 0;
  virtual HRESULT SetRatedPointStatus(int status) = 0;
  virtual HRESULT GetRatedPointStatus(int& status) = 0;
  virtual HRESULT SetRatedPointGridStep(double step) = 0;
  virtual HRESULT GetRatedPointGridStepParm(VOQIZvrParm_var& parm) = 0;
  virtual HRESULT GetRatedPointGridStep(double& step) = 0;

  // Other altitudes: up to GetMaxNbOfOtherAltitudes() chosen altitudes instead of the
  // stepped levels.
  virtual HRESULT GetIsOtherAltitudes(bool& other) = 0;
  virtual HRESULT SetIsOtherAltitudes(const bool& other) = 0;
  virtual int GetMaxNbOfOtherAltitudes() = 0;
  virtual HRESULT GetNbOfOtherAltitudes(int& count) = 0;
  virtual HRESULT GetNbOfOtherAltitudesParm(VOQIZvrParm_var& parm) = 0;
  virtual HRESULT GetOtherAltitudesParms(VOQListValVOQISpecObject_var& parms) = 0;
  virtual HRESULT CreateOtherAltitudesParms() = 0;
  virtual HRESULT DistributeOtherAltitudes() = 0;
};
VOQDeclareHandle(VOQICldZLevelMap);
inline constexpr IID IID_VOQICldZLevelMap = VOQICldZLevelMap::ClassId();
