/*
 * Turns the feature's settings into a contour body in one pass: BuildCldBody reads them through
 * the map interface, loads the operator, runs it, and writes its levels, peaks and labels back
 * before returning the body. The settings must be in the operator before Run, and the results are
 * read only after a body is known to exist. EndOfBuild then asks for a redraw.
 */
#include "VOQCldFtrZLevelMapBuild.h"

#include <algorithm>
#include <memory>
#include <new>

#include "VOQCldDistServices.h"
#include "VOQCldGenServices.h"
#include "VOQCldTopZLevelMapOper.h"
#include "VOQFont.h"
#include "VOQICldZLevelMap.h"
#include "VOQMathConstants.h"

VOQModuleClass(VOQCldFtrZLevelMapBuild, VOQIBuild, "VOQCldZLevelMap", TypeOfClass_CodeExtension)
VOQRegisterBOA(VOQIBuild, VOQCldFtrZLevelMapBuild)

VOQCldFtrZLevelMapBuild::VOQCldFtrZLevelMapBuild() : VOQCldFtrBaseBuild("VOQCldFtrZLevelMap", true) {}

VOQCldFtrZLevelMapBuild::~VOQCldFtrZLevelMapBuild() = default;

VOQCldBody* VOQCldFtrZLevelMapBuild::BuildCldBody(VOQGeoFactory* factory, VOQTopData* topData,
                                                   VOQUnicodeString& message) {
  // The interface is asked of the feature this object extends, so map reads and writes the
  // attributes of the feature being built.
  VOQICldZLevelMap_var map = static_cast<VOQBaseUnknown*>(this);
  if (!map) {
    message = BuildCommonMessage(VOQCldResErrorEnums::InvalidFeature);
    return nullptr;
  }
  VOQRawColldouble majors, minors;
  const HRESULT levels = map->GetLevels(majors, minors);
  // Looked at before the status, so that a failed read with no levels still gets a message instead
  // of a silent null.
  if (majors.Size() == 0 && minors.Size() == 0) {
    message = BuildMessage(3);
    return nullptr;
  }
  if (FAILED(levels)) return nullptr;

  double sag = 0.0, spacing = 0.0;
  int major[3] = {255, 255, 128}, minor[3] = {0, 128, 255};
  if (FAILED(map->GetSag(sag)) || FAILED(map->GetAnnotSpacing(spacing)) ||
      FAILED(map->GetMajorPlaneColor(major[0], major[1], major[2])) ||
      FAILED(map->GetMinorPlaneColor(minor[0], minor[1], minor[2])))
    return nullptr;

  // Held by a unique_ptr, so the early returns below delete it too.
  std::unique_ptr<VOQCldTopZLevelMapOper> oper(new (std::nothrow) VOQCldTopZLevelMapOper(factory, topData));
  if (!oper) return nullptr;
  oper->SetFeature(VOQBaseUnknown_var(static_cast<VOQBaseUnknown*>(this)));

  VOQListValVOQISpecObject_var features;
  VOQListPtrVOQGeometry inputs;
  if (FAILED(map->GetInputs(features)) || FAILED(VOQCldDistServices::GetGeomListFromSpecList(features, inputs, 0)))
    return nullptr;

  VOQMathPoint origin;
  map->GetOrigin(origin);
  double peaksOffset = 0.0, peaksAngle = 0.0, textSize = 0.0, interSpacing = 0.0, startEndOffset = 0.0;
  double minLengthForAnnot = 0.0, minLengthClosed = 0.0, gridStep = 0.0;
  // Like the zeros above, these values stand when a read below fails without ending the build.
  int peaksAnchor = 1, peaksDecimals = 2, annotDecimals = 2, gridOn = 0;
  map->GetPeaksAnnotOffset(peaksOffset);
  map->GetPeaksAnnotAngle(peaksAngle);
  map->GetPeaksTextAnchor(peaksAnchor);
  map->GetPeaksNbDecimal(peaksDecimals);
  map->GetAnnotTextSize(textSize);
  map->GetAnnotNbDecimal(annotDecimals);
  map->GetAnnotInterSpacing(interSpacing);
  map->GetAnnotStartEndOffset(startEndOffset);
  map->GetMinScanLengthForAnnot(minLengthForAnnot);
  map->GetMinLengthForClosedScan(minLengthClosed);
  map->GetRatedPointStatus(gridOn);
  // The one read of this group whose failure ends the build.
  if (FAILED(map->GetRatedPointGridStep(gridStep))) return nullptr;

  oper->SetSag(sag);
  oper->SetInputs(inputs);
  oper->SetOrigin(origin);
  oper->SetAnnotTextSize(textSize);
  oper->SetPeaksAnnotOffset(peaksOffset);
  oper->SetPeaksAnnotAngle(peaksAngle);
  oper->SetPeaksTextAnchor(peaksAnchor);
  oper->SetAnnotNbDecimal(annotDecimals);
  oper->SetPeaksNbDecimal(peaksDecimals);
  oper->SetMajorColor(major[0], major[1], major[2]);
  oper->SetMinorColor(minor[0], minor[1], minor[2]);
  oper->SetAnnotSpacing(spacing);
  oper->SetAnnotInterSpacing(interSpacing);
  oper->SetAnnotStartEndOffset(startEndOffset);
  oper->SetMinScanLengthForAnnot(minLengthForAnnot);
  oper->SetMinLengthForClosedScan(minLengthClosed);

  VOQString peaksFont, annotFont;
  map->GetPeaksFontName(peaksFont);
  oper->SetPeaksFont(VOQFont::sGetFont(peaksFont, 0));
  map->GetAnnotFontName(annotFont);
  oper->SetAnnotFont(VOQFont::sGetFont(annotFont, 0));

  int mode = 0;
  map->GetAnnotColorMapMode(mode);
  oper->SetColorMapMode(mode);
  // Put back to 0 before each read; otherwise a failed one would hand the previous setting's value
  // to the next setter.
  mode = 0;
  map->GetScanSmoothing(mode);
  oper->SetScanSmoothing(mode);
  double accuracy = 0.0;
  map->GetSmoothingAccuracy(accuracy);
  oper->smoothingAccuracy = accuracy;
  mode = 0;
  map->GetAnnotOverlapMode(mode);
  oper->SetAnnotOverlapMode(mode);
  mode = 0;
  map->GetAnnotOnAllScans(mode);
  oper->SetAnnotOnAllScans(mode);
  oper->SetRatedPoints(gridOn, gridStep);

  oper->Run(majors, minors);
  // Both flags feed the message when there is no body.
  int failed = 0, noScan = 0;
  oper->GetErrors(failed, noScan);
  VOQCldBody* body = oper->GetResult();
  if (!body) {
    message = BuildSpecMessage(noScan, static_cast<VOQCldResErrorEnums::ErrorCode>(failed));
    return nullptr;
  }

  VOQRawCollint types;
  VOQRawColldouble made;
  int majorCount = 0, minorCount = 0;
  oper->GetLevels(types, made, majorCount, minorCount);
  // Written only now that a body exists, so a failed run leaves the feature's earlier results as
  // they were.
  map->SetLevelType(types);
  map->SetLevel(made);
  map->SetMajorScansCount(majorCount);
  map->SetMinorScansCount(minorCount);
  // The lowest of the levels made, so 5 for 10, 5 and 20. The size test guards the dereference,
  // since min_element on an empty range gives the end.
  map->SetLevelFilter(made.Size() ? *std::min_element(made.begin(), made.end()) : VOQdoubleMax);

  VOQRawColldouble location;
  VOQRawCollint peaks;
  oper->GetPeaks(location, peaks);
  map->SetPeaksLocation(location);
  map->SetPeaksType(peaks);

  VOQRawColldouble x, y, angles;
  VOQRawCollint labelLevels;
  // labelLevels holds positions in the level list written above, so the two must come from the
  // same run.
  oper->GetLabels(x, y, angles, labelLevels);
  map->SetAnnotAnchorX(x);
  map->SetAnnotAnchorY(y);
  map->SetAnnotAngle(angles);
  map->SetAnnotLevel(labelLevels);
  return body;
}

HRESULT VOQCldFtrZLevelMapBuild::EndOfBuild() {
  VOQICldZLevelMap_var map = static_cast<VOQBaseUnknown*>(this);
  if (map) VOQCldGenServices::RedrawObject(VOQISpecObject_var(map));
  return S_OK;
}
