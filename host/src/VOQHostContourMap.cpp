/*
 * Drives the host's contour feature from settings to build, then copies its curves, labels and
 * spot points into plain structures and draws a plan view of it. The settings depend on each
 * other: the inputs give the altitude range, the range gives the default step and the limits, and
 * the levels can be asked only after these. What is read back arrives as parallel lists counted
 * from 1, so their sizes are compared or bounded before use. A failure at any stage throws and
 * leaves the results partly filled.
 */
#include "VOQHostContourMap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "VOQCivilFeatureServices.h"
#include "VOQCldBody.h"
#include "VOQCldGenServices.h"
#include "VOQCldScan.h"
#include "VOQDftGenContext.h"
#include "VOQDftGenerator.h"
#include "VOQDftStandard.h"
#include "VOQDocument.h"
#include "VOQExtremeScaleServices.h"
#include "VOQHostError.h"
#include "VOQHostMemoryBudget.h"
#include "VOQHostProgress.h"
#include "VOQHostTerrainModel.h"
#include "VOQICldZLevelMap.h"

namespace {

// DisplayMode bits (flag k is bit 2^k) of the in-place context: on (2), major curves (4),
// minor curves (6), major labels (8), spot points (12).
constexpr int kInPlaceDisplay = (1 << 2) | (1 << 4) | (1 << 6) | (1 << 8) | (1 << 12);
// The contour build marks the two ends of each label's gap with this colour on every
// channel; those points are inserted on the curve, which runs whole without them.
constexpr unsigned char kGapMark = 99;
// Grid spot heights: this many steps along the larger plan extent.
constexpr double kGridDivisions = 20.0;

// All four channels have to match, and a point whose colour cannot be read counts as an ordinary
// curve point, so it stays on the curve.
bool IsGapPoint(const VOQCldScan& scan, int i) {
  unsigned char r = 0, g = 0, b = 0, a = 0;
  return scan.GetPointColor(i, r, g, b, a) == S_OK && r == kGapMark && g == kGapMark && b == kGapMark &&
         a == kGapMark;
}

// Scan points are counted from 1. Inactive points and points that cannot be read are left out as
// well as the gap marks, so the result can be shorter than the scan, or empty.
std::vector<VOQHostContourMap::Point> CurvePoints(const VOQCldScan& scan) {
  std::vector<VOQHostContourMap::Point> points;
  for (int i = 1; i <= scan.GetNbPoints(0); ++i) {
    double p[3];
    if (scan.IsPointActive(i) && !IsGapPoint(scan, i) && SUCCEEDED(scan.GetPoint(i, p)))
      points.push_back({p[0], p[1], p[2]});
  }
  return points;
}

// The clamp bounds the decimals taken from the map, and snprintf cuts a text that would overrun
// the buffer. Fixed(12.345, 1) gives "12.3".
std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", std::clamp(decimals, 0, 12), value);
  return text;
}

// A value as the user would write it back (no trailing zeros).
std::string Shortest(double value) {
  // Up to ten significant digits: 20.0 gives "20" and 0.5 gives "0.5".
  char text[64];
  std::snprintf(text, sizeof text, "%.10g", value);
  return text;
}

std::string BuildMessage(const VOQISpecObject_var& feature) {
  const std::string text = feature->GetBuildMessage().str();
  return text.empty() ? std::string("no reason given") : text;
}

}  // namespace

VOQHostContourMap::VOQHostContourMap(const VOQHostTerrainModel& model, double stepMm, int minor)
    : model_(model), stepMm_(stepMm), minor_(minor) {}

// This also runs when Run() throws, since the object is fully constructed by then, so a failed map
// does not leave the unit set.
VOQHostContourMap::~VOQHostContourMap() { VOQExtremeScaleServices::ResetCurrentUnits(); }

// Tries 1, 2, 5, 10, 20, 50 and so on, counting the multiples of each inside the range with both
// ends included. From 100000 to 400000 mm, 10000 gives 40 - 10 + 1 = 31, too many; 20000 gives 20
// - 5 + 1 = 16, so 20000 is returned.
double VOQHostContourMap::DefaultStep(double lowest, double highest) {
  const auto majors = [&](double step) { return std::floor(highest / step) - std::ceil(lowest / step) + 1.0; };
  for (double power = 1.0;; power *= 10.0)
    for (double factor : {1.0, 2.0, 5.0})
      if (majors(factor * power) <= kDefaultMajors) return factor * power;
}

void VOQHostContourMap::Run() {
  if (!model_.Surface()) throw VOQHostError("the contour map needs the terrain surface first");
  if (VOQExtremeScaleServices::SetCurrentUnit("M") != S_OK) throw VOQHostError("the unit M is unknown to the host");
  VOQHostProgress progress("computing the contour map");
  VOQHostMemoryBudget::Guard("compute the contour map", [&] {
    VOQISpecObject_var feature = VOQCivilFeatureServices::InstanciateFeature(
        model_.Document()->GetFeatContainer(), "VOQCldZLevelMap", "CloudEditor.feat");
    VOQICldZLevelMap_var map = feature;
    if (!feature || !map) throw VOQHostError("the host made no contour map feature");
    const auto refuse = [](const std::string& what) { throw VOQHostError("the contour map refused " + what); };
    if (FAILED(map->InitParameters())) refuse("its parameters");
    VOQListValVOQISpecObject_var inputs;
    inputs.Append(model_.Surface());
    if (FAILED(map->SetInputs(inputs))) refuse("the terrain surface");

    // The results are filled in place and the lists are appended to, so Run() is meant to be
    // called once per object.
    Results& r = results_;
    if (map->GetAltitudeRange(r.lowest, r.highest) != S_OK) refuse("the terrain surface's altitudes");
    r.stepMm = stepMm_ > 0.0 ? stepMm_ : DefaultStep(r.lowest, r.highest);
    r.minor = minor_;
    if (map->SetLowerDistance(0.0) != S_OK || map->SetStep(r.stepMm) != S_OK) refuse("the step");
    if (map->SetUpperAltitude(r.highest) != S_OK || map->SetLowerAltitude(r.lowest) != S_OK)
      refuse("the terrain's altitudes");
    if (map->SetMinorPlaneCount(r.minor) != S_OK) refuse("the minor count");
    if (FAILED(map->UpdateGeolocation())) refuse("the document's geolocation");

    // Starting from inverted infinite bounds, the first vertex sets both ends of each axis.
    double x0 = std::numeric_limits<double>::infinity(), x1 = -x0, y0 = x0, y1 = -x0;
    for (const auto& v : model_.SurfaceMesh().vertices) {
      x0 = std::min(x0, v[0]);
      x1 = std::max(x1, v[0]);
      y0 = std::min(y0, v[1]);
      y1 = std::max(y1, v[1]);
    }
    // A surface of 4000000 by 2500000 mm gets a grid step of 4000000 / 20 = 200000 mm.
    if (map->SetRatedPointStatus(1) != S_OK || map->SetRatedPointGridStep(std::max(x1 - x0, y1 - y0) / kGridDivisions) != S_OK)
      refuse("the grid spot heights");
    if (map->SetDisplayMode(kInPlaceDisplay) != S_OK) refuse("its display");

    VOQRawColldouble majors, minors;
    // The message turns millimetres into metres: a step of 20000 reads "20", an altitude of 100000
    // reads "100.000".
    if (map->GetLevels(majors, minors) != S_OK)
      throw VOQHostError("--step: " + Shortest(r.stepMm / 1000.0) + " m with " + std::to_string(r.minor) +
                         " minor contours gives more levels over the terrain's altitudes (" +
                         Fixed(r.lowest / 1000.0, 3) + " to " + Fixed(r.highest / 1000.0, 3) +
                         " m) than the contour map allows");
    r.majorLevels = static_cast<std::size_t>(majors.Size());
    r.minorLevels = static_cast<std::size_t>(minors.Size());
    progress.Update(0.1);

    // A successful update is not enough: the feature must also have a body, since the curves are
    // read from it below.
    if (feature->Update() != S_OK || !VOQCldGenServices::GetCldBody(feature))
      throw VOQHostError("the contour map failed: " + BuildMessage(feature));
    progress.Update(0.8);

    VOQRawCollint types;
    VOQRawColldouble levels;
    map->GetLevelType(types);
    map->GetLevel(levels);
    VOQListPtrVOQCldCell scans;
    VOQCldGenServices::GetCldBody(feature)->GetAllCells(scans, VOQCldScan::TypeCode, 0);
    // Scan k takes its kind from types[k] and its height from levels[k]. With unequal sizes a
    // curve would get another one's height or an index would run past the end, so a mismatch ends
    // the run.
    if (scans.Size() != types.Size() || types.Size() != levels.Size())
      throw VOQHostError("the contour map's curves do not match its levels");
    for (int k = 1; k <= scans.Size(); ++k) {
      Curve curve;
      // Only type 2 is minor; every other value is taken as major.
      curve.kind = types[k] == 2 ? Kind::Minor : Kind::Major;
      curve.level = levels[k];
      curve.points = CurvePoints(*static_cast<const VOQCldScan*>(scans[k]));
      r.curves.push_back(std::move(curve));
    }

    VOQMathPoint origin;
    map->GetOrigin(origin);
    int decimals = 0;
    map->GetAnnotNbDecimal(decimals);
    VOQRawColldouble xs, ys, angles;
    VOQRawCollint labelLevels;
    map->GetAnnotAnchorX(xs);
    map->GetAnnotAnchorY(ys);
    map->GetAnnotAngle(angles);
    map->GetAnnotLevel(labelLevels);
    // The shortest of the four lists sets the count, so no label is built from incomplete data.
    const int labels = std::min({xs.Size(), ys.Size(), angles.Size(), labelLevels.Size()});
    for (int k = 1; k <= labels; ++k) {
      const int level = labelLevels[k];
      // The label gives the 1-based index of its entry in levels, not a height; an index outside
      // the list drops the label.
      if (level < 1 || level > levels.Size()) continue;
      const double z = levels[level];
      // The position keeps the model height, while the text is measured from the map's origin: z
      // 120000 with the origin at 100000 and one decimal reads "20.0".
      r.labels.push_back({{xs[k], ys[k], z}, angles[k], Fixed((z - origin.GetZ()) / 1000.0, decimals)});
    }

    VOQRawColldouble location;
    VOQRawCollint spotTypes;
    map->GetPeaksLocation(location);
    map->GetPeaksType(spotTypes);
    // Locations are packed as x, y, z, so spot 2 reads entries 4, 5 and 6. The second condition
    // stops the loop before an incomplete triple.
    for (int k = 1; k <= spotTypes.Size() && 3 * k <= location.Size(); ++k) {
      const int type = spotTypes[k];
      // Only 1 to 4 have a SpotType, so other values are dropped before the cast.
      if (type < 1 || type > 4) continue;
      // Spot heights are stored above the origin's plane.
      r.spots.push_back({static_cast<SpotType>(type),
                         {location[3 * k - 2], location[3 * k - 1], location[3 * k] + origin.GetZ()}});
    }

    VOQDftGenContext view = VOQDftGenContext::Plan();
    VOQVar<VOQDftStandard> standard;
    standard.Attach(VOQDftStandard::Create("ISO"));
    view.SetStandard(standard.get());
    VOQListValVOQISpecObject_var drawn;
    drawn.Append(feature);
    // A generator that succeeds without a representation is refused too, as the writers need one
    // to draw.
    if (FAILED(VOQDftGenerator::Generate(view, drawn, r.drawing)) || !r.drawing.GetRep())
      throw VOQHostError("the contour map gave no drawing");
  });
  // Reached only when everything above succeeded, so Seconds() stays 0 after a failed run.
  progress.Update(1.0);
  seconds_ = progress.Finish();
}
