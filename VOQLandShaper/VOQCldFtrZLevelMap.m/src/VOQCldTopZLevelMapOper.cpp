/*
 * Cuts triangulated terrain with horizontal planes and turns the cuts into coloured, optionally
 * smoothed and labelled level curves, plus spot points at summits, depressions, passes and the
 * nodes of a regular grid. The settings and inputs come first, then Run, then the getters; within
 * Run the curves are made and labelled before the spot points, which are derived from them. The
 * level lists hold one entry per curve, majors first, and must stay in step with the scans of the
 * result body, because nearly every later stage finds a curve's kind by its number. Labels and
 * extrema record the ground they cover as circles in one shared list, and later texts are tested
 * against it. Altitudes stay absolute throughout the run, and those of the spot points are made
 * relative to the origin at its very end. The platform's lists and point numbers count from 1, the
 * standard vectors from 0 unless a slot is left unused on purpose.
 */
#include "VOQCldTopZLevelMapOper.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <numbers>
#include <utility>
#include <vector>

#include "VOQAssert.h"
#include "VOQBody.h"
#include "VOQCldBscServices.h"
#include "VOQCldCellAttributes.h"
#include "VOQCldDistServices.h"
#include "VOQCldGeoServices.h"
#include "VOQCldPolygon.h"
#include "VOQCldPolygonPlanarSectionOper.h"
#include "VOQCldPolygonServices.h"
#include "VOQCldScan.h"
#include "VOQCldSetOfScans.h"
#include "VOQCldTolerance.h"
#include "VOQCldTopServices.h"
#include "VOQCldZLevelMapPlanGrid.h"
#include "VOQCldZLevelMapPointSet.h"
#include "VOQCldZLevelMapProjectionOper.h"
#include "VOQCldZLevelMapTextGP.h"
#include "VOQErrorTrap.h"
#include "VOQGeoFactoryProtected.h"
#include "VOQMathConstants.h"
#include "VOQPGMBtoCreateSmoothingOper.h"
#include "VOQPolyBooleanOper2D.h"
#include "VOQPolyFaceIter2D.h"
#include "VOQPolyFaceLoopIter2D.h"
#include "VOQPolyLoopBarIter2D.h"
#include "VOQPolyPolygonBarAttributeLayer.h"
#include "VOQScopeGuard.h"
#include "VOQZEKOutput.h"

namespace {

// The source named in assertion reports: its module path.
constexpr const char* kSource = "VOQCldFtrZLevelMap.m/src/VOQCldTopZLevelMapOper";
// The kinds of curve kept in levelTypes_; they also choose between the two sets of colours.
constexpr int kMajor = 1, kMinor = 2;
// The kinds of spot point kept in peakTypes_, one for each three coordinates of peaks_.
constexpr int kSummit = 1, kDepression = 2, kPass = 3, kGridSpot = 4;
// The colour of the points that open and close the gap under a label.
constexpr unsigned char kGapMark = 99;
// The most nodes a grid of spot heights may have.
constexpr double kMaxGridNodes = 10000.0;
// A pass is searched by bisection within this distance of the two summits' curves.
constexpr double kFarAway = 1000000.0;

// Removes a body through the factory that owns it. Null is accepted, and a body that reports no
// factory is left alone.
void RemoveBody(VOQGeometry* body) {
  if (body && body->GetFactory()) body->GetFactory()->Remove(body, 1);
}

VOQMathPoint PointOf(const VOQCldUniCell* cell, int i) {
  VOQMathPoint p;
  cell->GetPoint(i, p);
  return p;
}

// Heights are ignored, so label spacing and curve lengths are measured as they appear on the map.
double PlanDistance(const VOQMathPoint& a, const VOQMathPoint& b) { return std::hypot(a.GetX() - b.GetX(), a.GetY() - b.GetY()); }

VOQMathPoint2D Plan(const VOQMathPoint& p) { return {p.GetX(), p.GetY()}; }

VOQMathPoint2D Middle(const VOQMathPoint2D& a, const VOQMathPoint2D& b) {
  return {0.5 * (a.GetX() + b.GetX()), 0.5 * (a.GetY() + b.GetY())};
}

// The x y pairs of a level curve: its points but the gap marks of its labels, which lie on the
// chords under the labels and would make the curve cross itself in plan.
std::vector<double> PlanPolygon(const VOQCldUniCell* scan) {
  const int n = scan->GetNbPoints(0);
  std::vector<double> xy;
  xy.reserve(2 * static_cast<std::size_t>(n));
  for (int i = 1; i <= n; ++i) {
    unsigned char r, g, b, a;
    // All four components must match for a point to be taken as a gap mark; a point whose colour
    // cannot be read is kept as part of the curve.
    if (scan->GetPointColor(i, r, g, b, a) == S_OK && r == kGapMark && g == kGapMark && b == kGapMark && a == kGapMark)
      continue;
    const VOQMathPoint p = PointOf(scan, i);
    xy.push_back(p.GetX());
    xy.push_back(p.GetY());
  }
  return xy;
}

// Whether segment a b comes within `radius` (strictly) of c: one of its ends, or the foot of c
// on it when the segment is at least 1e-12 long. Squared lengths throughout; a circle off the
// segment's box by the radius is passed at once.
bool SegmentMeetsCircle(const VOQMathPoint& a, const VOQMathPoint& b, const VOQMathPoint2D& c, double radius) {
  const double cx = c.GetX(), cy = c.GetY();
  if (cx + radius < std::min(a.GetX(), b.GetX()) || cx - radius > std::max(a.GetX(), b.GetX()) ||
      cy + radius < std::min(a.GetY(), b.GetY()) || cy - radius > std::max(a.GetY(), b.GetY()))
    return false;
  const double r2 = radius * radius;
  const double ax = cx - a.GetX(), ay = cy - a.GetY(), bx = cx - b.GetX(), by = cy - b.GetY();
  // The ends are tested first, which also settles the case where the foot of c falls outside the
  // segment.
  if (ax * ax + ay * ay < r2 || bx * bx + by * by < r2) return true;
  const double dx = b.GetX() - a.GetX(), dy = b.GetY() - a.GetY();
  const double length2 = dx * dx + dy * dy;
  // 1e-24 is the square of the 1e-12 length limit; below it the division for t would be
  // meaningless, and the ends have already been tested.
  if (length2 < 1e-24) return false;
  // t places the foot of c along the segment, 0 at a and 1 at b. With a (0, 0), b (10, 0), c (4,
  // 1) and radius 2, the ends are at squared distances 17 and 37, t is 0.4, and the foot is at
  // squared distance 1, below 4: the segment meets the circle.
  const double t = (ax * dx + ay * dy) / length2;
  if (t < 0.0 || t > 1.0) return false;
  const double fx = ax - t * dx, fy = ay - t * dy;
  return fx * fx + fy * fy < r2;
}

// The plan limits of a text box.
void BoxLimits(const VOQMathPoint2D& c1, const VOQMathPoint2D& c2, const VOQMathPoint2D& c3, const VOQMathPoint2D& c4,
               double& xmin, double& xmax, double& ymin, double& ymax) {
  xmin = std::min({c1.GetX(), c2.GetX(), c3.GetX(), c4.GetX()});
  xmax = std::max({c1.GetX(), c2.GetX(), c3.GetX(), c4.GetX()});
  ymin = std::min({c1.GetY(), c2.GetY(), c3.GetY(), c4.GetY()});
  ymax = std::max({c1.GetY(), c2.GetY(), c3.GetY(), c4.GetY()});
}

}  // namespace

// --- Life cycle and settings ------------------------------------------------------------------

VOQCldTopZLevelMapOper::VOQCldTopZLevelMapOper(VOQGeoFactory* factory, VOQTopData* topData)
    : factory_(factory), topData_(topData), tolG0_(VOQCldTolerance::TolG0(factory)), tolG0Square_(tolG0_ * tolG0_) {
  // The font setters ignore null, so these defaults stay in use until a real font is given.
  annotFont_ = peaksFont_ = VOQFont::sGetFont(VOQFont::sGetDefaultFont(), 0);
}

// Removes the bodies this object still owns: the result if GetResult has not handed it over, the
// body of the cut, and the meshes made from surfaces and volumes.
VOQCldTopZLevelMapOper::~VOQCldTopZLevelMapOper() {
  // The operators first: they hold references on the body of the cut and on input cells.
  section_.reset();
  projection_.reset();
  segmentGrid_.reset();
  RemoveBody(result_);
  RemoveBody(sectionBody_);
  for (VOQCldBody* tessellation : tessellations_) RemoveBody(tessellation);
}

void VOQCldTopZLevelMapOper::SetFeature(const VOQBaseUnknown_var& feature) { feature_ = feature; }
// To be set before SetInputs, which uses it both for the tessellation of surfaces and volumes and
// for the projector's parameters.
void VOQCldTopZLevelMapOper::SetSag(double sag) { sag_ = sag; }
void VOQCldTopZLevelMapOper::SetMajorColor(int red, int green, int blue) {
  major_[0] = red;
  major_[1] = green;
  major_[2] = blue;
}
void VOQCldTopZLevelMapOper::SetMinorColor(int red, int green, int blue) {
  minor_[0] = red;
  minor_[1] = green;
  minor_[2] = blue;
}
// Any value but 0 colours the curves by altitude instead of by kind, provided the inputs have a
// height range.
void VOQCldTopZLevelMapOper::SetColorMapMode(int mode) { colorMapMode_ = mode; }
void VOQCldTopZLevelMapOper::SetScanSmoothing(int mode) { smoothing_ = mode; }
// Applies to closed curves alone; an open piece is kept however short it is.
void VOQCldTopZLevelMapOper::SetMinLengthForClosedScan(double length) { minLengthClosed_ = length; }
// 0 asks for the default spacing, a quarter of the diagonal of the inputs' box.
void VOQCldTopZLevelMapOper::SetAnnotSpacing(double spacing) { annotSpacing_ = spacing; }
void VOQCldTopZLevelMapOper::SetAnnotInterSpacing(double spacing) { annotInterSpacing_ = spacing; }
// The length of curve kept free of labels at its start and at its end.
void VOQCldTopZLevelMapOper::SetAnnotStartEndOffset(double offset) { annotStartEndOffset_ = offset; }
void VOQCldTopZLevelMapOper::SetMinScanLengthForAnnot(double length) { minScanLengthForAnnot_ = length; }
// Beyond the text itself, this size sets how straight a curve must be under a label, how finely a
// pass is searched, and how wide the buckets of the occupied circles are.
void VOQCldTopZLevelMapOper::SetAnnotTextSize(double size) { annotTextSize_ = size; }
void VOQCldTopZLevelMapOper::SetAnnotNbDecimal(int decimals) { annotDecimals_ = decimals; }
// With 0, minor curves do not prevent a label or a grid spot height from being placed over them;
// with other values every curve does.
void VOQCldTopZLevelMapOper::SetAnnotOverlapMode(int mode) { annotOverlapMode_ = mode; }
void VOQCldTopZLevelMapOper::SetAnnotOnAllScans(int onAll) { annotOnAllScans_ = onAll; }
void VOQCldTopZLevelMapOper::SetAnnotFont(VOQFont* font) {
  if (font) annotFont_ = font;
}
void VOQCldTopZLevelMapOper::SetPeaksNbDecimal(int decimals) { peaksDecimals_ = decimals; }
void VOQCldTopZLevelMapOper::SetPeaksTextAnchor(int anchor) { peaksTextAnchor_ = anchor; }
void VOQCldTopZLevelMapOper::SetPeaksAnnotOffset(double offset) { peaksOffset_ = offset; }
// Used for the grid spot heights; the room reserved around summits and depressions is computed at
// angle 0.
void VOQCldTopZLevelMapOper::SetPeaksAnnotAngle(double degrees) { peaksAngle_ = degrees; }
void VOQCldTopZLevelMapOper::SetPeaksFont(VOQFont* font) {
  if (font) peaksFont_ = font;
}
void VOQCldTopZLevelMapOper::SetRatedPoints(int on, double step) {
  ratedPoints_ = on;
  gridStep_ = step;
}

// The origin's altitude is subtracted from printed label values and, at the end of the run, from
// spot point heights. Its x and y merely give the cutting planes a point to pass through.
HRESULT VOQCldTopZLevelMapOper::SetOrigin(const VOQMathPoint& origin) {
  origin_ = origin;
  originAltitude_ = origin.GetZ();
  return S_OK;
}

// Collects the meshes to cut and prepares the projector that finds points on the terrain. Clouds
// are taken as they are, bodies of dimension 2 or more through a tessellation, and other geometry
// is not cut. Fails when nothing can be cut or the projector cannot load its targets.
HRESULT VOQCldTopZLevelMapOper::SetInputs(const VOQListPtrVOQGeometry& inputs) {
  inputs_.RemoveAll();
  for (VOQGeometry* geometry : inputs) {
    if (!geometry) continue;
    if (auto* cloud = dynamic_cast<VOQCldBody*>(geometry)) {
      inputs_.Append(cloud);
    } else if (auto* body = dynamic_cast<VOQBody*>(geometry); body && body->GetDimension() >= 2) {
      // Surfaces and volumes are cut on their triangles, made in their own factory and
      // removed with the operator.
      VOQGeoFactoryProtected* container = VOQCldTopServices::GetZEKContainer(body);
      if (VOQCldBody* tessellation = container ? container->CreateCldBody() : nullptr) {
        tessellations_.Append(tessellation);
        // The caller's sag wins when it is positive; otherwise the body's own sag is used. The
        // step comes from the body in both cases.
        double ownSag = 0.0, step = 0.0;
        VOQCldTolerance::GetSagAndStep(body, ownSag, step);
        if (VOQCldPolygon* polygon =
                VOQCldPolygonServices::Tessellate(body, tessellation, sag_ > 0.0 ? sag_ : ownSag, step, VOQPIBY4))
          tessellation->AddCell(polygon);
        tessellation->Complete();
        inputs_.Append(tessellation);
      }
    }
    // This box gives the range of the colour ramp, the default label spacing and the extent of the
    // grids that index labels and closed cuts.
    inputsBox_.AddInside(geometry->GetBoundingBox());
  }
  if (inputs_.Size() == 0) return E_FAIL;

  if (!projection_) {
    // The projector becomes a member only once its targets are loaded, so a failure leaves
    // projection_ null, which the label, pass and grid stages test before using it.
    std::unique_ptr<VOQCldZLevelMapProjectionOper> projection(new (std::nothrow) VOQCldZLevelMapProjectionOper());
    if (!projection) return E_FAIL;
    projection->SetParameters(true, true, 0.0, sag_);
    // Labels, passes and spot heights lie on the inputs themselves, not on their tessellations.
    if (FAILED(projection->LoadTargets(inputs, true))) return E_FAIL;
    projection->SetProjectionMode(0);
    projection_ = std::move(projection);
  }
  return S_OK;
}

// --- Run and results ----------------------------------------------------------------------------

void VOQCldTopZLevelMapOper::Run(const VOQRawColldouble& majors, const VOQRawColldouble& minors) {
  // Without curves there is nothing to derive spot points from. The order below matters: the
  // extrema reserve their ground before the grid heights look for free places, and altitudes
  // become relative only after the last point has been added.
  if (FAILED(ComputeScans(majors, minors))) return;
  ComputePeaks();
  ComputeRatedPoints();
  FinalizePeaks();
}

// Every third value is a height: with the origin at 100, a summit at 350 becomes 250. It must run
// once per filling of the list, since a second call would subtract the origin again.
void VOQCldTopZLevelMapOper::FinalizePeaks() {
  for (int k = 3; k <= peaks_.Size(); k += 3) peaks_[k] -= originAltitude_;
}

// The second flag tells a run that went through but left no curve, for example because no plane
// met the terrain, from one that failed.
void VOQCldTopZLevelMapOper::GetErrors(int& computationFailed, int& noScan) const {
  computationFailed = computationFailed_;
  noScan = noScan_;
}

// Hands the result body over to the caller, so a second call gives null and the destructor no
// longer removes it. When either error flag is set the body is removed here instead and null is
// returned.
VOQCldBody* VOQCldTopZLevelMapOper::GetResult() {
  VOQCldBody* result = std::exchange(result_, nullptr);
  if (result && (computationFailed_ || noScan_)) {
    RemoveBody(result);
    return nullptr;
  }
  return result;
}

// Types and levels run in parallel with one entry per curve, not per altitude: an altitude that
// cuts three hills appears three times.
void VOQCldTopZLevelMapOper::GetLevels(VOQRawCollint& types, VOQRawColldouble& levels, int& majorCount,
                                       int& minorCount) const {
  types = levelTypes_;
  levels = levels_;
  majorCount = majorCount_;
  minorCount = minorCount_;
}

// Three coordinates go with each type, so point s has its x, y and z at 3s - 2, 3s - 1 and 3s.
void VOQCldTopZLevelMapOper::GetPeaks(VOQRawColldouble& coordinates, VOQRawCollint& types) const {
  coordinates = peaks_;
  types = peakTypes_;
}

// The four lists run in parallel: the label's centre, its angle in degrees, and the number of its
// level in the level list, or -1. Should their lengths ever differ, all outputs stay empty and 0
// is returned.
int VOQCldTopZLevelMapOper::GetLabels(VOQRawColldouble& x, VOQRawColldouble& y, VOQRawColldouble& angles,
                                      VOQRawCollint& levels) const {
  x.RemoveAll();
  y.RemoveAll();
  angles.RemoveAll();
  levels.RemoveAll();
  const int n = labelX_.Size();
  if (labelY_.Size() != n || labelAngles_.Size() != n || labelLevels_.Size() != n) return 0;
  x = labelX_;
  y = labelY_;
  angles = labelAngles_;
  levels = labelLevels_;
  return n;
}

// Lists the result's scans and tells whether they agree with the level list. The smaller of the
// two counts is compared so that a doubled layout passes too: with 5 majors and 7 minors, both 12
// and 24 scans give 12. The list is filled even when the answer is false.
bool VOQCldTopZLevelMapOper::GetResultScans(VOQListPtrVOQCldCell& scans) const {
  scans.RemoveAll();
  if (!result_) return false;
  result_->GetAllCells(scans, VOQCldScan::TypeCode, 0);
  return std::min(scans.Size(), majorCount_ + minorCount_) == levelTypes_.Size();
}

// The first n scans take their kind from the level list; those of a doubled layout rely on majors
// coming first. With 3 majors and 4 minors, scan 9 is number 2 of the second half and major, while
// scan 11 is number 4 there and minor.
bool VOQCldTopZLevelMapOper::IsMajorCell(int k) const {
  const int n = majorCount_ + minorCount_;
  if (k <= n) return k <= levelTypes_.Size() && levelTypes_[k] == kMajor;
  return k - n <= majorCount_;
}

// --- Level curves -------------------------------------------------------------------------------

HRESULT VOQCldTopZLevelMapOper::ComputeScans(const VOQRawColldouble& majors, const VOQRawColldouble& minors) {
  // The circles, the segment index and the kept cuts describe one set of curves, so a new run must
  // not see those of the run before.
  occupied_.RemoveAll();
  occupiedGrid_.reset();
  segmentGrid_.reset();
  cuts_.clear();
  // Each failure below goes through here, so that none returns without being recorded for
  // GetErrors.
  const auto fail = [this] {
    Fail();
    return E_FAIL;
  };
  if (!factory_) return fail();
  VOQGeoFactoryProtected* factory = VOQGeoFactoryProtected::GetFactoryProtectedInterface(factory_);
  if (!factory) return fail();

  // Every input mesh is cut at once, through one body that lists all their cells.
  if (!sectionBody_) {
    for (VOQGeometry* input : inputs_) {
      auto* cloud = static_cast<VOQCldBody*>(input);
      if (!sectionBody_ && !(sectionBody_ = factory->CreateCldBody(cloud))) return fail();
      VOQListPtrVOQCldCell cells;
      cloud->GetAllCells(cells, VOQCldCell::TypeCode, 1);
      // The cutting operator takes a single body, hence the gathering of all cells into one. It is
      // built once and reused by later runs.
      for (VOQCldCell* cell : cells) sectionBody_->AddCell(cell);
    }
    if (sectionBody_) sectionBody_->Complete();
  }

  if (!result_ && !(result_ = factory->CreateCldBody(sectionBody_))) return fail();
  VOQCldSetOfScans* majorSet = factory->CreateCldSetOfScans(result_);
  if (!majorSet) return fail();
  section_.reset();
  section_.reset(new (std::nothrow) VOQCldPolygonPlanarSectionOper(sectionBody_));
  if (!section_) return fail();

  // The smoothing modes 1, 2 and 3 stand for 2, 3 and 5 midpoint passes. Mode 4 has no passes
  // because it uses the platform's smoother, and any other mode leaves the section points as they
  // are.
  const int passes = smoothing_ == 1 ? 2 : smoothing_ == 2 ? 3 : smoothing_ == 3 ? 5 : 0;
  // Majors are cut before minors because the level list is filled in this order, and IsMajorCell
  // counts on it.
  if (FAILED(CutLevels(factory, majors, kMajor, majorSet, passes))) return fail();
  VOQCldGeoServices::ScansOrientation(majorSet);
  majorSet->Complete();

  VOQCldSetOfScans* minorSet = nullptr;
  if (minors.Size() > 0) {
    if (!(minorSet = factory->CreateCldSetOfScans(result_))) return fail();
    if (FAILED(CutLevels(factory, minors, kMinor, minorSet, passes))) return fail();
    VOQCldGeoServices::ScansOrientation(minorSet);
    minorSet->Complete();
  }

  // A separate flag from a failure: the planes were cut, yet no curve was kept.
  if (majorCount_ + minorCount_ == 0) {
    noScan_ = 1;
    return E_FAIL;
  }
  // The sets go in with the majors first, the same order as the level list, so that scan k of the
  // body and entry k of the list speak of the same curve.
  result_->AddCell(majorSet);
  if (minorSet) result_->AddCell(minorSet);
  result_->Complete();
  // The labels come last because they find the curves through the result body, which must already
  // hold both sets.
  PlaceLabels();
  return S_OK;
}

// Cuts the terrain at each altitude and adds one scan per polyline found, with one entry in the
// level lists for each. An exception from the operator ends the whole run through ComputeScans.
HRESULT VOQCldTopZLevelMapOper::CutLevels(VOQGeoFactoryProtected* factory, const VOQRawColldouble& altitudes, int kind,
                                          VOQCldSetOfScans* set, int passes) {
  const bool smoothed = passes > 0 || smoothing_ == 4;
  VOQList<VOQMathPoint> points;
  for (const double z : altitudes) {
    const VOQMathPlane plane(VOQMathPoint(origin_.GetX(), origin_.GetY(), z), VOQMathVector(0.0, 0.0, 1.0));
    VOQTry {
      section_->Run(plane);
      section_->InitGetResult();
      int n = 0;
      while (const double* xyz = section_->GetResultInDouble(n)) {
        const VOQMathPoint first(xyz), last(xyz + 3 * (n - 1));
        // The section marks a closed curve by repeating its first point at the end, here within
        // the tolerance.
        const bool closed = first.DistanceTo(last) < tolG0_;
        double length = 0.0;
        for (int i = 1; i < n; ++i) length += VOQMathPoint(xyz + 3 * (i - 1)).DistanceTo(VOQMathPoint(xyz + 3 * i));
        // Tiny closed rings are dropped before a scan is made for them, so they leave no entry in
        // the level lists either.
        if (closed && length < minLengthClosed_) continue;

        unsigned char rgb[3];
        GetScanColor(kind, z, rgb);
        VOQCldScan* scan = factory->CreateCldScan(result_);
        // Skipping before the lists are touched keeps them in step with the scans.
        if (!scan) continue;
        if (VOQCldCellAttributes* attributes = VOQCldCellAttributes::GetCellAttributes(scan, 1)) {
          attributes->SetCellColor(rgb[0], rgb[1], rgb[2]);
          VOQUnicodeString name;
          name.BuildFromNum(z, "%g");
          attributes->SetCellName(name);
        }
        if (smoothed) {
          SmoothPolyline(n, xyz, closed, passes, points);
          scan->ReservePoints(points.Size());
          for (const VOQMathPoint& p : points) scan->AddPoint(p);
        } else {
          scan->AddPoints(n, xyz);
        }
        scan->Complete();
        set->AddScan(scan);
        // These entries are recorded right after the scan joins its set; the scan numbers used
        // everywhere else rest on both growing together.
        levelTypes_.Append(kind);
        levels_.Append(z);
        ++(kind == kMajor ? majorCount_ : minorCount_);
      }
    }
    VOQCatch(VOQError, error) {
      return E_FAIL;
    }
    VOQEndTry
  }
  return S_OK;
}

void VOQCldTopZLevelMapOper::SmoothPolyline(int count, const double* xyz, bool closed, int passes,
                                            VOQList<VOQMathPoint>& points) {
  // The output list is reused from curve to curve by CutLevels, hence the clearing.
  points.RemoveAll();
  if (smoothing_ == 4) {
    SmoothOnPlatform(count, xyz, points);
    return;
  }
  // Each midpoint pass adds one point, so the room for all of them is taken at once.
  points.Reserve(count + passes);
  for (int i = 0; i < count; ++i) points.Append(VOQMathPoint(xyz + 3 * i));
  // A closed curve keeps its closing point once smoothed by a single pass.
  SmoothByMidpoints(points, closed ? 1 : passes);
}

// Each pass moves every point but the first to the middle between itself and its predecessor, then
// appends the old last point, so the ends stay put and the list grows by one. Abscissas 0, 4, 8
// become 0, 2, 6, 8 after one pass and 0, 1, 4, 7, 8 after two.
void VOQCldTopZLevelMapOper::SmoothByMidpoints(VOQList<VOQMathPoint>& points, int passes) {
  std::vector<VOQMathPoint>& p = points.data();
  if (p.empty()) return;
  for (int pass = 0; pass < passes; ++pass) {
    VOQMathPoint before = p.front();
    for (std::size_t i = 1; i < p.size(); ++i) {
      // The old position is kept aside because the next point needs it after this one has been
      // overwritten.
      const VOQMathPoint own = p[i];
      p[i] = VOQMathPoint(0.5 * (own.GetX() + before.GetX()), 0.5 * (own.GetY() + before.GetY()),
                          0.5 * (own.GetZ() + before.GetZ()));
      before = own;
    }
    p.push_back(before);
  }
}

// Has the platform fit a smooth curve to the section points, then projects each of them onto it.
// The number of points does not change, and a point whose projection fails keeps its section
// position.
void VOQCldTopZLevelMapOper::SmoothOnPlatform(int count, const double* xyz, VOQList<VOQMathPoint>& points) {
  // The section points serve whenever the smoother gives nothing.
  points.Reserve(count);
  for (int i = 0; i < count; ++i) points.Append(VOQMathPoint(xyz + 3 * i));
  VOQSoftwareConfiguration* configuration = topData_ ? topData_->GetSoftwareConfiguration() : nullptr;
  if (!configuration) {
    __OmyAssertionFailed(kSource, __LINE__);
    return;
  }
  std::unique_ptr<VOQCldZLevelMapPointSet> set(new VOQCldZLevelMapPointSet(3));
  if (!set) return;
  for (int i = 0; i < count; ++i) set->AddPoint(xyz + 3 * i);
  VOQIPGMBtoSmoothingOper* smoother = VOQPGMBtoCreateSmoothingOper(factory_, configuration, set.get());
  if (!smoother) return;
  VOQCldBody* smoothed = nullptr;
  {
    // The smoother must be released on every way out of this block, whether it gave a body or not.
    VOQScopeGuard release([smoother] { smoother->Release(); });
    smoother->SetTolerance(smoothingAccuracy, 0);
    smoother->SetContinuity(0);
    smoother->SetNeighbourhood(5);
    smoother->SetIterations(50, 2);
    // Points 1 and count are the two ends of the curve; each gets its own constraint in addition
    // to the fixed ends asked for below.
    smoother->SetPointConstraint(1, 0, 0, 1.0, 0, 0.0);
    smoother->SetPointConstraint(count, 0, 0, 1.0, 0, 0.0);
    smoother->SetFixedEnds(true);
    smoother->SetRelaxation(5.0, 0.5, 0, false);
    if (SUCCEEDED(smoother->Run()) && (smoothed = smoother->GetResult())) {
      char line[64];
      std::snprintf(line, sizeof line, "RunSmoothing  max deviation = %g \n", smoother->GetMaxDeviation());
      VOQZEKOutput::GetOut() << line;
    }
  }
  if (!smoothed) return;
  // The smoother's body stays in the factory until removed.
  VOQScopeGuard remove([smoothed] { RemoveBody(smoothed); });
  std::unique_ptr<VOQCldZLevelMapProjectionOper> projection(new (std::nothrow) VOQCldZLevelMapProjectionOper());
  if (!projection) return;
  projection->SetProjectionMode(0);
  if (FAILED(projection->LoadTargets(VOQListPtrVOQGeometry{smoothed}, false))) return;
  for (VOQMathPoint& p : points) {
    VOQMathPoint onCurve;
    // Replaced one at a time, so that one failed projection does not cost the rest of the curve
    // its smoothing.
    if (SUCCEEDED(projection->Run(p)) && projection->GetResult(2, onCurve)) p = onCurve;
  }
}

// With inputs from 0 to 200, altitude 50 gives (127, 127, 128) and altitude 150 gives (255, 128,
// 0). The two early returns also keep a box without height from reaching the divisions by half its
// range.
void VOQCldTopZLevelMapOper::GetRampColor(double z, int& red, int& green, int& blue) const {
  double xmin, xmax, ymin, ymax, zmin, zmax;
  inputsBox_.GetLimits(xmin, xmax, ymin, ymax, zmin, zmax);
  // Blue at the lowest input, yellow half way, red at the highest; the end colours beyond.
  if (!(z > zmin)) {
    red = green = 0;
    blue = 255;
    return;
  }
  if (!(z < zmax)) {
    red = 255;
    green = blue = 0;
    return;
  }
  // 255 (z - zmin) / (zmid - zmin), multiplied before dividing so that zmid gives 255 exactly.
  const double zmid = 0.5 * (zmin + zmax), half = zmid - zmin;
  if (z <= zmid) {
    red = green = std::min(255, static_cast<int>((z - zmin) * 255.0 / half));
    blue = 255 - red;
  } else {
    red = 255;
    green = 255 - std::min(255, static_cast<int>((z - zmid) * 255.0 / half));
    blue = 0;
  }
}

void VOQCldTopZLevelMapOper::GetScanColor(int kind, double z, unsigned char rgb[3]) const {
  const int* own = kind == kMajor ? major_ : minor_;
  int c[3] = {own[0], own[1], own[2]};
  double xmin, xmax, ymin, ymax, zmin, zmax;
  inputsBox_.GetLimits(xmin, xmax, ymin, ymax, zmin, zmax);
  // Inputs without a height range have no ramp: their curves keep the kind's colour.
  if (colorMapMode_ != 0 && zmax > zmin) GetRampColor(z, c[0], c[1], c[2]);
  // Keeps the low byte of each component, so a value outside 0 to 255 wraps around instead of
  // being clamped.
  for (int k = 0; k < 3; ++k) rgb[k] = static_cast<unsigned char>(c[k] & 0xFF);
}

// --- Labels --------------------------------------------------------------------------------------

void VOQCldTopZLevelMapOper::PlaceLabels() {
  VOQListPtrVOQCldCell scans;
  if (!GetResultScans(scans)) return;
  // Curves are labelled in scan order, majors before minors, so where two labels compete for the
  // same ground the major curve gets it.
  for (int k = 1; k <= scans.Size(); ++k)
    if (scans[k] && (annotOnAllScans_ || IsMajorCell(k))) PlaceLabelsOnScan(scans[k]);
  result_->Complete();
}

// Walks along one curve, finding straight stretches long enough for the text, and keeps those
// whose ground is free. The gaps in the curve are made after the walk has ended.
void VOQCldTopZLevelMapOper::PlaceLabelsOnScan(VOQCldCell* cell) {
  auto* scan = dynamic_cast<VOQCldScan*>(cell);
  if (!scan || !projection_) return;
  projection_->SetProjectionMode(0);
  const int n = scan->GetNbPoints(0);
  // A curve of 10 points or fewer gets no label.
  if (n <= 10) return;
  const double spacing =
      annotSpacing_ != 0.0 ? annotSpacing_ : 0.25 * inputsBox_.GetLow().DistanceTo(inputsBox_.GetHigh());
  const Curve& curve = CurveOf(scan);
  const std::vector<VOQMathPoint>& p = curve.points;
  double planLength = 0.0;
  for (int i = 1; i < n; ++i) planLength += curve.segments[i];
  if (planLength < minScanLengthForAnnot_) return;

  // The curve is level, so its first point gives the altitude; the printed value is counted from
  // the origin's altitude.
  const double z1 = p[1].GetZ(), value = z1 - originAltitude_;
  VOQMathPoint2D c1, c2, c3, c4;
  // This box at angle 0 is wanted for its length alone, which tells how much curve a label needs.
  double textLength = GetTextBox(1, value, annotTextSize_, 0.0, VOQMathPoint2D(), c1, c2, c3, c4);
  const double margin = 0.25 * annotTextSize_;

  struct Placed {
    int start, end;
    VOQMathPoint2D m1, m2;
  };
  // Labels are remembered rather than cut into the curve at once: inserting gap points during the
  // walk would renumber the points that the windows and the cached curve refer to.
  std::vector<Placed> placed;
  int index = 1;
  for (;;) {
    int start = 0, end = 0;
    VOQMathPoint2D centre;
    VOQMathVector2D direction;
    if (!GetLabelCandidate(scan, index, textLength, margin, start, end, centre, direction)) break;
    double angle = VOQMathVector2D(1.0, 0.0).GetAngleTo(direction) * 180.0 / std::numbers::pi;

    VOQMathPoint onTerrain;
    // The projection is also what GetTerrainNormal reads afterwards, so no other projection may
    // come between the two calls.
    if (FAILED(projection_->Run(VOQMathPoint(centre.GetX(), centre.GetY(), z1))) ||
        projection_->GetResult(1, onTerrain) == 0)
      break;
    double normal[3];
    if (!GetTerrainNormal(normal)) break;
    // Flat ground gives no uphill to turn the text to; a wall no room to lay it.
    if ((std::fabs(normal[0]) < 0.001 && std::fabs(normal[1]) < 0.001) || std::fabs(normal[2]) < 0.001) {
      // The search moves on by one point, as another window close by may lie on usable ground.
      ++index;
      continue;
    }
    // The text's top points uphill: the slope's descent (the normal in plan) on its right.
    const double sign = normal[2] > 0.0 ? 1.0 : -1.0;
    if (sign * (direction.GetY() * normal[0] - direction.GetX() * normal[1]) < 0.0) angle -= 180.0;

    textLength = GetTextBox(1, value, annotTextSize_, angle, centre, c1, c2, c3, c4);
    VOQMathPoint2D m1, m2;
    // On 0 the place has already been entered among the occupied circles, so from here on the
    // label must be kept.
    if (CheckLabelPlace(scan, start, end, c1, c2, c3, c4, m1, m2) != 0) {
      index = start + 1;
      continue;
    }
    labelX_.Append(centre.GetX());
    labelY_.Append(centre.GetY());
    labelAngles_.Append(angle);
    // The first level within the tolerance is taken; several curves cut at one altitude therefore
    // share a number, which is enough since they share the printed value. Without a match the
    // number is -1.
    int level = -1;
    for (int k = 1; k <= levels_.Size() && level < 0; ++k)
      if (std::fabs(z1 - levels_[k]) < tolG0_) level = k;
    labelLevels_.Append(level);
    placed.push_back({start, end, m1, m2});

    // The next label comes a spacing further along the curve.
    int next = end + 2;
    double walked = 0.0;
    while (walked < spacing && next < n) {
      walked += curve.segments[next];
      ++next;
    }
    if (next >= n) break;
    index = next;
  }

  // Each earlier label has moved the later windows on by its two gap points.
  for (std::size_t k = 0; k < placed.size(); ++k) {
    // With labels on points 5 to 9 and 30 to 34, the second is marked on 32 to 36, because the
    // first has added two points ahead of it.
    const int shift = 2 * static_cast<int>(k);
    MarkLabelGapOnScan(scan, placed[k].start + shift, placed[k].end + shift, placed[k].m1, placed[k].m2);
  }
  if (!placed.empty() && segmentGrid_) {
    // The new points have changed the segment numbers of this curve, so it is indexed again. When
    // no index exists yet nothing is needed, as it will be built from the curve as it now stands.
    const int k = indexedScans_.Locate(scan);
    if (k) IndexScan(k, scan);
  }
}

// Keeps the points and plan segment lengths of the curve last asked for. Slot 0 is unused so that
// numbers match those of the scan, and segment i runs from point i to i + 1. The point count is
// part of the key, so inserted gap marks cause a reload. The reference is good until another curve
// is asked for.
const VOQCldTopZLevelMapOper::Curve& VOQCldTopZLevelMapOper::CurveOf(const VOQCldScan* scan) const {
  const int n = scan->GetNbPoints(0);
  if (curve_.scan != scan || curve_.count != n) {
    curve_.scan = scan;
    curve_.count = n;
    curve_.points.assign(static_cast<std::size_t>(n) + 1, VOQMathPoint());
    curve_.segments.assign(static_cast<std::size_t>(n) + 1, 0.0);
    for (int i = 1; i <= n; ++i) curve_.points[i] = PointOf(scan, i);
    for (int i = 1; i < n; ++i) curve_.segments[i] = PlanDistance(curve_.points[i], curve_.points[i + 1]);
  }
  return curve_;
}

// Gives the terrain normal at the last projected point, averaged over the neighbourhood so that
// one odd triangle does not turn a label. It fails when the projector reports no cell; a cell that
// yields no normal gives a null vector, which the caller steps over.
bool VOQCldTopZLevelMapOper::GetTerrainNormal(double normal[3]) const {
  double position[3];
  int element = 0, type = 0, where = 0;
  VOQCldUniCell* cell = nullptr;
  if (FAILED(projection_->GetInfos(position, element, cell, type, where)) || !cell) return false;
  VOQMathVector sum(0.0, 0.0, 0.0), one;
  int corners[3];
  auto* mesh = dynamic_cast<VOQCldPolygon*>(cell);
  if (mesh && SUCCEEDED(mesh->GetTriangle(element, corners))) {
    // The point fell on a corner of the triangle: the normal of that vertex serves.
    if (type == 2 && where >= 1 && where <= 3) {
      if (SUCCEEDED(mesh->GetVertexNormal(corners[where - 1], one))) sum = one;
    } else if (type == 3 && where >= 1 && where <= 3) {
      // The point fell on an edge, which runs from corner number where to the next one, the third
      // edge closing back to the first corner. The normals of the triangles along it are added.
      VOQRawCollint triangles;
      mesh->GetEdgeTriangles(corners[where - 1], corners[where % 3], triangles);
      for (const int t : triangles)
        if (SUCCEEDED(mesh->GetTriangleNormal(t, one))) sum = sum + one;
    } else {
      // Elsewhere the triangle's own normal is added to those of its neighbours; a neighbour
      // numbered 0 is none, as at the border of the mesh.
      if (SUCCEEDED(mesh->GetTriangleNormal(element, one))) sum = one;
      int neighbours[3];
      if (SUCCEEDED(mesh->GetTriangleNeighbours(element, neighbours)))
        for (const int t : neighbours)
          if (t && SUCCEEDED(mesh->GetTriangleNormal(t, one))) sum = sum + one;
    }
  }
  // A null sum stays null and counts as flat ground.
  sum.Normalize();
  normal[0] = sum.GetX();
  normal[1] = sum.GetY();
  normal[2] = sum.GetZ();
  return true;
}

// Finds the first window of points, from start on, that is at least textLength long and straight
// enough to carry a label. Returns the number of points in the window with its centre and
// direction, or 0 when the curve has no such place left.
int VOQCldTopZLevelMapOper::GetLabelCandidate(VOQCldCell* cell, int start, double textLength, double margin,
                                              int& windowStart, int& windowEnd, VOQMathPoint2D& centre,
                                              VOQMathVector2D& direction) const {
  windowStart = windowEnd = 0;
  centre = VOQMathPoint2D();
  direction = VOQMathVector2D();
  auto* scan = dynamic_cast<VOQCldScan*>(cell);
  if (!scan) return 0;
  const int n = scan->GetNbPoints(0);
  if (start < 1 || start > n) return 0;
  const double offset = annotStartEndOffset_;
  const Curve& curve = CurveOf(scan);
  const auto segment = [&curve](int i) { return curve.segments[i]; };

  // s: the window's first point; from: the point its length is counted from.
  int s = start, from = start;
  if (start == 1) {
    // The curve's start is kept free over the offset: the window opens on the segment that
    // passes it.
    double walked = 0.0;
    // With an offset of 5 and segments of length 2, the third segment passes it: the window opens
    // at point 3, and its length is counted from point 4.
    int i = 1;
    for (;; ++i) {
      if (i >= n) return 0;
      walked += segment(i);
      if (walked > offset) break;
    }
    s = i;
    from = i + 1;
  }
  std::vector<float> coords;
  for (;;) {
    double length = 0.0;
    int e = from;
    for (; length < textLength; ++e) {
      // Running out of points ends the search, since a window starting further on would be shorter
      // still.
      if (e >= n) return 0;
      length += segment(e);
    }
    // The window's points relative to its first one, so that floats keep their precision.
    const VOQMathPoint base = curve.points[s];
    coords.clear();
    for (int i = s; i <= e; ++i) {
      const VOQMathPoint& q = curve.points[i];
      coords.insert(coords.end(), {static_cast<float>(q.GetX() - base.GetX()), static_cast<float>(q.GetY() - base.GetY()), 0.0f});
    }
    double extents[2], axis[2], middle[2];
    // The smallest box around the window tells how far the curve bends: its second extent, the
    // width, must not exceed the margin. Its long axis becomes the direction of the text.
    if (SUCCEEDED(VOQCldBscServices::GetMinBox(e - s + 1, coords.data(), nullptr, 3, extents, axis, middle)) &&
        !(extents[1] > margin)) {
      windowStart = s;
      windowEnd = e;
      centre = VOQMathPoint2D(base.GetX() + middle[0], base.GetY() + middle[1]);
      direction = VOQMathVector2D(axis[0], axis[1]);
      // The rest of the curve is walked only as far as the offset.
      double rest = 0.0;
      for (int i = e; i < n && rest < offset; ++i) rest += segment(i);
      // A window too close to the end finishes the search rather than moving on, because each
      // later one would leave even less curve behind it.
      return rest >= offset ? e - s + 1 : 0;
    }
    // A bent stretch is passed over whole; the next window begins after its last point.
    s = from = e + 1;
    if (s >= n) return 0;
  }
}

// Measures the text as it will be drawn and returns the longer side of its box. The corners follow
// each other around the box, c1 c4 and c2 c3 being the text's ends. Kind 1 is a curve label, any
// other a spot point text, each with its own font and number of decimals.
double VOQCldTopZLevelMapOper::GetTextBox(int kind, double value, double size, double degrees,
                                          const VOQMathPoint2D& anchor, VOQMathPoint2D& c1, VOQMathPoint2D& c2,
                                          VOQMathPoint2D& c3, VOQMathPoint2D& c4) const {
  const int decimals = kind == 1 ? annotDecimals_ : peaksDecimals_;
  // The dots on both sides are measured with the text and leave a little room at its ends.
  const VOQUnicodeString text =
      VOQUnicodeString(".") + VOQCldDistServices::BuildTextFromLength(value, decimals, 1, 0, feature_) + ".";
  // The text is laid out at (0, 0) and the anchor added in double precision below, so large map
  // coordinates do not lose digits in the floats.
  const float origin[2] = {0.0f, 0.0f};
  const float height = static_cast<float>(size);
  VOQCldZLevelMapTextGP* made =
      kind == 1 ? new VOQCldZLevelMapTextGP(origin, text, height, 1, 2, 0, annotFont_, 0, static_cast<float>(degrees),
                                            -10000.0, 1.0, 0, 0, 0)
                : new VOQCldZLevelMapTextGP(origin, text, height, peaksTextAnchor_, 4, 0, peaksFont_, 0,
                                            static_cast<float>(degrees - 90.0), -10000.0, 1.0, 0, 0, 0);
  if (!made) return 0.0;
  VOQVar<VOQCldZLevelMapTextGP> primitive;
  primitive.Attach(made);
  float corners[8];
  primitive->GetBoundingBoxCorners(corners);

  // Spot texts are moved off their point. At angle 0 with an offset of 2, anchor 0 moves the text
  // by (0, -2) and anchor 1 by (2, 0); other anchors leave it in place.
  double dx = 0.0, dy = 0.0;
  if (kind != 1) {
    const double t = degrees * std::numbers::pi / 180.0, o = peaksOffset_;
    if (peaksTextAnchor_ == 0) {
      dx = o * std::sin(t);
      dy = -o * std::cos(t);
    } else if (peaksTextAnchor_ == 1) {
      dx = o * std::cos(t);
      dy = o * std::sin(t);
    }
  }
  VOQMathPoint2D* out[4] = {&c1, &c2, &c3, &c4};
  for (int k = 0; k < 4; ++k)
    *out[k] = VOQMathPoint2D(corners[2 * k] + anchor.GetX() + dx, corners[2 * k + 1] + anchor.GetY() + dy);
  return std::max(c1.DistanceTo(c2), c1.DistanceTo(c4));
}

// Covers a text box with circles of one radius, so that nearness to other texts and to curves
// becomes a matter of distances. Also returns the middles of the text's two ends, where the gap in
// the curve opens and closes.
void VOQCldTopZLevelMapOper::GetLabelCircles(const VOQMathPoint2D& c1, const VOQMathPoint2D& c2,
                                             const VOQMathPoint2D& c3, const VOQMathPoint2D& c4, double& radius,
                                             VOQListValVOQMathPoint2D& centres, VOQMathPoint2D& m1,
                                             VOQMathPoint2D& m2) const {
  centres.RemoveAll();
  // The end circles pass through the corners of the text's ends; the chain between them
  // steps along the text.
  const double d = c1.DistanceTo(c4);
  // Slightly more than half the text's height d, so that the circle through two corners has its
  // centre inside the box. With d equal to 10 the radius is 5.5 and the centre lies r = 2.29 in
  // from the end, the root of 30.25 - 25.
  radius = 0.55 * d;
  const double r = std::sqrt(std::max(0.0, radius * radius - 0.25 * d * d));
  m1 = Middle(c1, c4);
  m2 = Middle(c2, c3);
  const double dx = c4.GetX() - c1.GetX(), dy = c4.GetY() - c1.GetY();
  // p is the unit vector along the text, perpendicular to the side c1 c4. A vertical side gives
  // the x axis; a nearly horizontal one gives the y axis, which avoids dividing by a slope close
  // to 0.
  VOQMathVector2D p(1.0, 0.0);
  if (dx != 0.0) {
    const double m = dy / dx;
    if (std::fabs(m) <= tolG0_) {
      p = VOQMathVector2D(0.0, 1.0);
    } else {
      const VOQMathVector2D q(1.0, -1.0 / m);
      p = q * (1.0 / q.Norm());
    }
  }
  // The perpendicular may point either way; s turns it from c1 towards c2, so that both end
  // centres move inwards.
  const double s = p.Dot(c2 - c1) < 0.0 ? -1.0 : 1.0;
  const VOQMathPoint2D q1 = m1 + p * (s * r), q2 = m2 + p * (-s * r);
  centres.Append(q1);
  centres.Append(q2);
  // Without height the circles have shrunk to points, and the division by r below must not be
  // reached.
  if (!(r > 0.0)) return;
  const double between = q1.DistanceTo(q2);
  // With d equal to 10 and the end centres 20 apart, 20 / 4.58 + 1 is cut to 5, and three circles
  // are added 4, 8 and 12 away from q2.
  const double k = std::trunc(between / (2.0 * r) + 1.0);
  for (int i = 2; i <= k - 1; ++i) centres.Append(m2 + p * (-s * ((i - 1) * between / k + r)));
}

// Returns 1 when another text is too near, 2 when a curve runs through the place, and 0 when it is
// free. In the last case the place is taken at once. The points m1 and m2 are set whatever the
// answer.
int VOQCldTopZLevelMapOper::CheckLabelPlace(VOQCldCell* scan, int start, int end, const VOQMathPoint2D& c1,
                                            const VOQMathPoint2D& c2, const VOQMathPoint2D& c3,
                                            const VOQMathPoint2D& c4, VOQMathPoint2D& m1, VOQMathPoint2D& m2) {
  double xmin, xmax, ymin, ymax;
  BoxLimits(c1, c2, c3, c4, xmin, xmax, ymin, ymax);
  double radius = 0.0;
  VOQListValVOQMathPoint2D centres;
  GetLabelCircles(c1, c2, c3, c4, radius, centres, m1, m2);
  if (IsNearLabels(radius, centres)) return 1;
  if (CrossesScans(scan, start, end, xmin, xmax, ymin, ymax, radius, centres)) return 2;
  Occupy(centres);
  return 0;
}

// Adds circle centres to the list and to its index, which is made on first use. The index holds
// positions in occupied_, so the two must be emptied together, as ComputeScans does.
void VOQCldTopZLevelMapOper::Occupy(const VOQListValVOQMathPoint2D& centres) {
  if (!occupiedGrid_) {
    double xmin, xmax, ymin, ymax, zmin, zmax;
    inputsBox_.GetLimits(xmin, xmax, ymin, ymax, zmin, zmax);
    // Buckets about four text heights wide: a test reads the few around it.
    const double side = std::max(4.0 * annotTextSize_, 1e-6);
    // An empty box gets a single bucket, and the upper clamp keeps a tiny text on a vast terrain
    // from asking for an enormous table.
    const double buckets = inputsBox_.IsEmpty() ? 1.0 : (xmax - xmin) * (ymax - ymin) / (side * side);
    occupiedGrid_ = std::make_unique<VOQCldZLevelMapPlanGrid>(
        xmin, xmax, ymin, ymax, static_cast<std::size_t>(std::clamp(buckets, 1.0, 4194304.0)));
  }
  for (const VOQMathPoint2D& c : centres) {
    occupied_.Append(c);
    occupiedGrid_->Insert(occupied_.Size(), 0, c.GetX(), c.GetX(), c.GetY(), c.GetY());
  }
}

bool VOQCldTopZLevelMapOper::IsNearLabels(double radius, const VOQListValVOQMathPoint2D& centres) const {
  if (!occupiedGrid_) return false;
  // Two circles of this radius touch when their centres are 2 radii apart; the spacing comes on
  // top. With a radius of 5.5 and a spacing of 3, centres less than 14 apart are too near.
  const double limit = 2.0 * radius + annotInterSpacing_;
  for (const VOQMathPoint2D& c : centres) {
    const bool near = occupiedGrid_->Visit(c.GetX() - limit, c.GetX() + limit, c.GetY() - limit, c.GetY() + limit,
                                           [&](int k, int) { return occupied_[k].DistanceTo(c) < limit; });
    if (near) return true;
  }
  return false;
}

// Builds the index of all curve segments on first use. Returns null when the scans disagree with
// the level list, since the kind of a curve could not be told then; CrossesScans reports no
// crossing in that case.
const VOQCldZLevelMapPlanGrid* VOQCldTopZLevelMapOper::Segments() {
  if (!segmentGrid_) {
    VOQListPtrVOQCldCell scans;
    segmentsMatch_ = GetResultScans(scans);
    int segments = 0;
    for (VOQCldCell* cell : scans)
      if (auto* scan = dynamic_cast<VOQCldScan*>(cell)) segments += std::max(0, scan->GetNbPoints(0) - 1);
    double xmin = 0.0, xmax = 0.0, ymin = 0.0, ymax = 0.0, zmin, zmax;
    if (result_) result_->GetBoundingBox().GetLimits(xmin, xmax, ymin, ymax, zmin, zmax);
    // About one bucket for two segments, and at least one when there are none.
    segmentGrid_ = std::make_unique<VOQCldZLevelMapPlanGrid>(xmin, xmax, ymin, ymax,
                                                            static_cast<std::size_t>(segments / 2 + 1));
    indexedScans_ = scans;
    scanStamps_.RemoveAll();
    scanStamps_.Resize(scans.Size(), 0);
    stampScans_.RemoveAll();
    for (int k = 1; k <= scans.Size(); ++k)
      if (auto* scan = dynamic_cast<VOQCldScan*>(scans[k])) IndexScan(k, scan);
  }
  return segmentsMatch_ ? segmentGrid_.get() : nullptr;
}

void VOQCldTopZLevelMapOper::IndexScan(int k, VOQCldScan* scan) {
  // A scan's entries are filed under a new stamp whenever its points are renumbered; those of
  // an older stamp are passed over.
  stampScans_.Append(k);
  // The stamp is the position in stampScans_, which leads back to the scan. Only the latest stamp
  // of a scan is current, so outdated entries need not be taken out of the index.
  const int stamp = stampScans_.Size();
  scanStamps_[k] = stamp;
  const int n = scan->GetNbPoints(0);
  VOQMathPoint a = n > 0 ? PointOf(scan, 1) : VOQMathPoint();
  for (int j = 1; j < n; ++j) {
    const VOQMathPoint b = PointOf(scan, j + 1);
    segmentGrid_->Insert(stamp, j, std::min(a.GetX(), b.GetX()), std::max(a.GetX(), b.GetX()),
                         std::min(a.GetY(), b.GetY()), std::max(a.GetY(), b.GetY()));
    a = b;
  }
}

// Tells whether a curve meets one of the text's circles. Start and end give the window of the
// curve that carries the label; grid heights pass a null scan, so that no curve is exempt for
// them.
bool VOQCldTopZLevelMapOper::CrossesScans(VOQCldCell* scan, int start, int end, double xmin, double xmax,
                                          double ymin, double ymax, double radius,
                                          const VOQListValVOQMathPoint2D& centres) {
  if (!result_ || centres.Size() == 0) return false;
  const VOQCldZLevelMapPlanGrid* grid = Segments();
  if (!grid) return false;
  // A segment that meets a circle has its box within a radius of the circles' centres.
  double cxmin = centres[1].GetX(), cxmax = cxmin, cymin = centres[1].GetY(), cymax = cymin;
  for (const VOQMathPoint2D& c : centres) {
    cxmin = std::min(cxmin, c.GetX());
    cxmax = std::max(cxmax, c.GetX());
    cymin = std::min(cymin, c.GetY());
    cymax = std::max(cymax, c.GetY());
  }
  return grid->Visit(cxmin - radius, cxmax + radius, cymin - radius, cymax + radius, [&](int stamp, int j) {
    const int k = stampScans_[stamp];
    if (scanStamps_[k] != stamp) return false;
    VOQCldCell* cell = indexedScans_[k];
    if (annotOverlapMode_ == 0 && !IsMajorCell(k)) return false;
    // The label sits on its own curve, so the segments of its window and five more on each side
    // are let through. Farther parts of the same curve count, as where it bends back under the
    // text.
    if (cell == scan && j >= start - 5 && j <= end + 5) return false;
    const auto* curve = static_cast<const VOQCldScan*>(cell);
    const VOQMathPoint a = PointOf(curve, j), b = PointOf(curve, j + 1);
    const bool meetsX = std::max(a.GetX(), b.GetX()) >= xmin && std::min(a.GetX(), b.GetX()) <= xmax;
    const bool meetsY = std::max(a.GetY(), b.GetY()) >= ymin && std::min(a.GetY(), b.GetY()) <= ymax;
    // A quick rejection for segments beside the text's box in both x and y; for the others the
    // circles decide.
    if (!meetsX && !meetsY) return false;
    for (const VOQMathPoint2D& c : centres)
      if (SegmentMeetsCircle(a, b, c, radius)) return true;
    return false;
  });
}

// Inserts two coloured points around a label, on the chord from point i to point j, and thereby
// opens the gap in which the text is read. The scan grows by two points, so point numbers taken
// beforehand are outdated after j and shifted between.
void VOQCldTopZLevelMapOper::MarkLabelGapOnScan(VOQCldCell* cell, int i, int j, const VOQMathPoint2D& m1,
                                                const VOQMathPoint2D& m2) {
  auto* scan = dynamic_cast<VOQCldScan*>(cell);
  if (!scan) return;
  const int n = scan->GetNbPoints(0);
  if (!(1 <= i && i < j && j <= n)) return;
  const VOQMathPoint pj = PointOf(scan, j);
  const VOQMathPoint2D a = Plan(PointOf(scan, i)), b = Plan(pj);
  // The end of the text nearer to point i opens the gap, so the marks follow the direction of the
  // curve whichever way the text was turned.
  const bool m1First = m1.DistanceTo(a) <= m2.DistanceTo(a);
  const VOQMathPoint2D& q1 = m1First ? m1 : m2;
  const VOQMathPoint2D& q2 = m1First ? m2 : m1;
  const VOQMathVector2D ab = b - a;
  const auto foot = [&](const VOQMathPoint2D& q) {
    if (a.DistanceTo(b) < 1e-12) return a;
    // Drops the text's end onto the chord. A chord without length has no direction, and its first
    // point is used instead.
    return a + ab * ((q - a).Dot(ab) / ab.SquareNorm());
  };
  // The vectors from f to the two ends point in opposite directions exactly when f lies between
  // them.
  const auto between = [&](const VOQMathPoint2D& f) { return (b - f).Dot(a - f) <= 0.0; };
  const auto mark = [&](int at, const VOQMathPoint2D& f) {
    if (scan->InsertPoint(at, VOQMathPoint(f.GetX(), f.GetY(), pj.GetZ())))
      scan->SetPointColor(at, kGapMark, kGapMark, kGapMark, kGapMark);
  };
  const VOQMathPoint2D f1 = foot(q1), f2 = foot(q2);
  // An end of the text reaching back beyond point i is put before it, so that the points stay in
  // order along the curve.
  mark(between(f1) ? i + 1 : i, f1);
  // B is now point j + 1.
  mark(between(f2) ? j + 1 : j + 2, f2);
  scan->Complete();
}

// --- Summits, depressions and passes -----------------------------------------------------------

void VOQCldTopZLevelMapOper::ComputePeaks() {
  // Arranges the closed curves in plan and reads the terrain's form from the faces between them: a
  // face bounded by one curve holds a summit or a depression, and one with several curves inside
  // another may hold passes.
  if (!result_) return;
  peaks_.RemoveAll();
  peakTypes_.RemoveAll();
  VOQListPtrVOQCldCell scans;
  if (!GetResultScans(scans)) return;

  VOQPolyPolygon2D polygon;
  const VOQPolyExactArithmetic arithmetic(2);
  VOQPolyBooleanOper2D nesting;
  if (FAILED(nesting.Set(&polygon, &arithmetic, nullptr, nullptr))) return;
  // Carries the scan number of each bar, so that a face of the arrangement can be traced back to
  // the curves that bound it.
  VOQPolyPolygonBarAttributeLayer cellOfBar(&polygon);
  for (int k = 1; k <= scans.Size(); ++k) {
    auto* scan = dynamic_cast<VOQCldScan*>(scans[k]);
    if (!scan) continue;
    const std::vector<double> xy = PlanPolygon(scan);
    const int n = static_cast<int>(xy.size() / 2);
    const auto at = [&xy](int i) { return VOQMathPoint2D(xy[2 * (i - 1)], xy[2 * (i - 1) + 1]); };
    // Open curves, which end at the terrain's border, enclose nothing and are left out.
    if (n < 1 || at(1).DistanceTo(at(n)) > tolG0_) continue;
    // A closed curve of fewer than three distinct points bounds nothing.
    std::vector<VOQMathPoint2D> distinct;
    for (int i = 1; i < n && distinct.size() < 3; ++i)
      if (std::find(distinct.begin(), distinct.end(), at(i)) == distinct.end()) distinct.push_back(at(i));
    if (distinct.size() < 3) continue;
    VOQPolyVertex2D *first = nullptr, *previous = nullptr;
    bool complete = true;
    // The closing point is not added; the last bar leads back to the first vertex instead, so that
    // the ring is closed exactly even when the ends differ within the tolerance.
    for (int i = 1; i < n && complete; ++i) {
      VOQPolyVertex2D* vertex = nullptr;
      VOQPolyBar2D* bar = nullptr;
      if (FAILED(nesting.AddVertex(0, at(i), vertex))) {
        complete = false;
      } else if (!first) {
        first = vertex;
      } else if (SUCCEEDED(nesting.AddBar(0, previous, vertex, bar, 1))) {
        cellOfBar.Set(bar, k);
      }
      previous = vertex;
    }
    VOQPolyBar2D* closing = nullptr;
    if (complete && SUCCEEDED(nesting.AddBar(0, previous, first, closing, 1))) cellOfBar.Set(closing, k);
  }
  // Without an arrangement there are neither extrema nor passes; the curves and labels stay.
  if (nesting.Run(0, nullptr) < 0) return;

  // The first bar of a loop that tells its curve, and whether it is the loop's last.
  const auto loopCell = [&](const VOQPolyLoop2D* loop, bool& last) {
    for (VOQPolyLoopBarIter2D bar(loop); !bar.IsEnd(); bar.Next()) {
      int value = 0;
      cellOfBar.Get(bar.Get(), value);
      if (value) {
        last = bar.IsLast();
        return value;
      }
    }
    return 0;
  };
  VOQRawCollint innermost;
  std::vector<std::pair<int, int>> enclosures;
  for (VOQPolyFaceIter2D face(&polygon, 0); !face.IsEnd(); face.Next()) {
    // Take curve 10 around curves 11 and 12. The faces within 11 and 12 have one loop each and are
    // searched for an extremum; the face between the three has three loops and gives the pairs
    // (10, 11) and (10, 12). A face with two loops is a mere ring on a slope and gives nothing.
    const int loops = polygon.GetNbLoops(face.Get());
    bool last = false;
    if (loops == 1) {
      // A curve that touches itself bounds two faces: it is searched once.
      const int k = loopCell(VOQPolyFaceLoopIter2D(face.Get()).Get(), last);
      if (k && !innermost.Locate(k)) innermost.Append(k);
    } else if (loops >= 3) {
      VOQPolyFaceLoopIter2D loop(face.Get());
      // The first loop of the face is taken as the enclosing curve, the rest as the curves within
      // it.
      const int enclosing = loopCell(loop.Get(), last);
      if (!enclosing || last) continue;
      for (loop.Next(); !loop.IsEnd(); loop.Next())
        if (const int k = loopCell(loop.Get(), last); k && k != enclosing) enclosures.emplace_back(enclosing, k);
    }
  }

  // The extrema must be known before the passes, which are searched between summits already in the
  // list.
  ComputeExtremumInScan(innermost, scans);
  for (std::size_t p = 0; p < enclosures.size();) {
    VOQRawCollint group{enclosures[p].first};
    // Pairs with the same enclosing curve follow one another, so (10, 11) and (10, 12) become the
    // group 10, 11, 12 with the enclosing curve first.
    for (; p < enclosures.size() && enclosures[p].first == group[1]; ++p) group.Append(enclosures[p].second);
    ComputePasses(group, scans);
  }
}

HRESULT VOQCldTopZLevelMapOper::ComputeExtremumInScan(const VOQRawCollint& innermost,
                                                      const VOQListPtrVOQCldCell& cells) {
  // The last mesh of the inputs is searched.
  VOQCldPolygon* mesh = nullptr;
  for (VOQGeometry* input : inputs_) {
    VOQListPtrVOQCldCell own;
    static_cast<VOQCldBody*>(input)->GetAllCells(own, VOQCldCell::TypeCode, 1);
    for (VOQCldCell* cell : own)
      if (auto* polygon = dynamic_cast<VOQCldPolygon*>(cell)) mesh = polygon;
  }
  if (!mesh) return E_FAIL;
  // Its active part: the vertices of its active triangles, or all of them when every triangle
  // is active (or none is, when there is no active part to take).
  std::vector<int> vertices;
  // The argument 1 counts every triangle, 0 the active ones.
  const int triangles = mesh->GetNbTriangles(1);
  const int active = mesh->GetNbTriangles(0);
  if (active > 0 && active < triangles) {
    std::vector<char> used(static_cast<std::size_t>(mesh->GetNbPoints(0)) + 1, 0);
    for (int t = 1; t <= triangles; ++t) {
      int corners[3];
      if (mesh->IsTriangleActive(t) && SUCCEEDED(mesh->GetTriangle(t, corners)))
        for (const int v : corners) used[static_cast<std::size_t>(v)] = 1;
    }
    for (std::size_t v = 1; v < used.size(); ++v)
      if (used[v]) vertices.push_back(static_cast<int>(v));
  } else {
    int count = 0;
    int* list = nullptr;
    mesh->GetVertexList(count, list);
    // The vertex list comes as an array that belongs to the caller; this pointer frees it on every
    // way out.
    std::unique_ptr<int[]> owned(list);
    if (list) vertices.assign(list, list + count);
  }
  double xmin, xmax, ymin, ymax, zmin, zmax;
  mesh->GetBoundingBox().GetLimits(xmin, xmax, ymin, ymax, zmin, zmax);
  // Sized for about four vertices a bucket. Each curve then looks at the vertices near its box
  // rather than at the whole mesh.
  VOQCldZLevelMapPlanGrid grid(xmin, xmax, ymin, ymax, vertices.size() / 4 + 1);
  std::vector<VOQMathPoint> at(vertices.size());
  for (std::size_t v = 0; v < vertices.size(); ++v) {
    at[v] = PointOf(mesh, vertices[v]);
    grid.Insert(static_cast<int>(v), 0, at[v].GetX(), at[v].GetX(), at[v].GetY(), at[v].GetY());
  }

  std::vector<int> near;
  for (const int c : innermost) {
    if (c < 1 || c > cells.Size()) continue;
    auto* curve = dynamic_cast<VOQCldScan*>(cells[c]);
    if (!curve) continue;
    const std::vector<double> xy = PlanPolygon(curve);
    const int n = static_cast<int>(xy.size() / 2);
    double cx0, cx1, cy0, cy1, cz0, cz1;
    curve->GetBoundingBox().GetLimits(cx0, cx1, cy0, cy1, cz0, cz1);
    near.clear();
    grid.Visit(cx0, cx1, cy0, cy1, [&](int v, int) {
      near.push_back(v);
      return false;
    });
    // In the order of the mesh's vertex list: the first inside decides summit or depression.
    std::sort(near.begin(), near.end());
    const double z0 = PointOf(curve, 1).GetZ();
    int type = 0;
    VOQMathPoint best;
    for (const int v : near) {
      const VOQMathPoint& p = at[static_cast<std::size_t>(v)];
      // The index answers by box; this test keeps the vertices that are really within the curve.
      if (!IsPointInPolygon(Plan(p), n, xy.data(), tolG0Square_)) continue;
      // For a curve at 100, a first vertex at 103 means a summit and the highest vertex is sought;
      // one at 98 means a depression and the lowest is sought. A vertex at exactly 100 counts as a
      // summit.
      if (!type) {
        type = p.GetZ() >= z0 ? kSummit : kDepression;
        best = p;
      } else if (type == kSummit ? p.GetZ() > best.GetZ() : p.GetZ() < best.GetZ()) {
        best = p;
      }
    }
    // A curve lying within a single triangle may hold no vertex and then gives no spot point.
    if (!type) continue;
    VOQMathPoint2D c1, c2, c3, c4, m1, m2;
    GetTextBox(2, best.GetZ(), annotTextSize_, 0.0, Plan(best), c1, c2, c3, c4);
    double radius = 0.0;
    VOQListValVOQMathPoint2D centres;
    GetLabelCircles(c1, c2, c3, c4, radius, centres, m1, m2);
    // The ground is taken without asking whether it is free: an extremum is kept in all cases, and
    // the grid heights give way to it.
    Occupy(centres);
    peaks_.Append(best.GetX());
    peaks_.Append(best.GetY());
    peaks_.Append(best.GetZ());
    peakTypes_.Append(type);
  }
  return S_OK;
}

// Expects the enclosing curve first and the curves within it after. Looks for a pass between each
// two that hold a summit; fewer than two give E_FAIL, which ComputePeaks does not treat as an
// error.
HRESULT VOQCldTopZLevelMapOper::ComputePasses(const VOQRawCollint& group, const VOQListPtrVOQCldCell& cells) {
  const auto scanOf = [&](int c) -> VOQCldScan* {
    return c >= 1 && c <= cells.Size() ? dynamic_cast<VOQCldScan*>(cells[c]) : nullptr;
  };
  if (group.Size() < 1) return E_FAIL;
  VOQCldScan* enclosing = scanOf(group[1]);
  if (!enclosing) return E_FAIL;
  const double zEnclosing = PointOf(enclosing, 1).GetZ();

  struct Inner {
    VOQCldScan* curve;
    bool found;
    VOQMathPoint2D summit;
  };
  std::vector<Inner> inner;
  int withSummit = 0;
  for (int g = 2; g <= group.Size(); ++g) {
    Inner in{scanOf(group[g]), false, {}};
    if (in.curve) {
      const std::vector<double> xy = PlanPolygon(in.curve);
      double x0, x1, y0, y1, z0, z1;
      in.curve->GetBoundingBox().GetLimits(x0, x1, y0, y1, z0, z1);
      // The first summit found inside the curve stands for it; the box test spares most of the
      // polygon tests.
      for (int s = 1; s <= peakTypes_.Size() && !in.found; ++s) {
        const VOQMathPoint2D p(peaks_[3 * s - 2], peaks_[3 * s - 1]);
        if (peakTypes_[s] != kSummit || p.GetX() < x0 || p.GetX() > x1 || p.GetY() < y0 || p.GetY() > y1) continue;
        if (IsPointInPolygon(p, static_cast<int>(xy.size() / 2), xy.data(), tolG0Square_)) {
          in.found = true;
          in.summit = p;
        }
      }
    }
    withSummit += in.found;
    inner.push_back(in);
  }
  if (withSummit < 2) return E_FAIL;

  // Each pair is tried once, so three curves with summits give up to three passes.
  for (std::size_t a = 0; a < inner.size(); ++a)
    for (std::size_t b = a + 1; b < inner.size(); ++b) {
      if (!inner[a].found || !inner[b].found) continue;
      // A pass lies above the enclosing curve and below the inner ones, so the higher of the two
      // bounds the search.
      const double zHigh = std::max(PointOf(inner[a].curve, 1).GetZ(), PointOf(inner[b].curve, 1).GetZ());
      VOQMathPoint pass;
      if (!FindPassPoint(zEnclosing, zHigh, inner[a].summit, inner[b].summit, pass)) continue;
      peaks_.Append(pass.GetX());
      peaks_.Append(pass.GetY());
      peaks_.Append(pass.GetZ());
      peakTypes_.Append(kPass);
    }
  return S_OK;
}

// Cuts the terrain at one altitude and keeps the closed polylines with their boxes. The returned
// reference lasts until the next call, which may move or drop the entries. An exception from the
// operator is left to the caller.
const VOQCldTopZLevelMapOper::ClosedCut& VOQCldTopZLevelMapOper::CutClosed(double z) {
  // Exact comparison is enough, because bisecting the same bounds yields the same altitudes bit
  // for bit.
  for (const ClosedCut& cut : cuts_)
    if (cut.z == z) return cut;
  ClosedCut cut{z, {}, nullptr};
  section_->Run(VOQMathPlane(VOQMathPoint(origin_.GetX(), origin_.GetY(), z), VOQMathVector(0.0, 0.0, 1.0)));
  section_->InitGetResult();
  int n = 0;
  while (const double* xyz = section_->GetResultInDouble(n)) {
    if (!(VOQMathPoint(xyz).DistanceTo(VOQMathPoint(xyz + 3 * (n - 1))) < tolG0_)) continue;
    // The points are copied because the cut is kept beyond the operator's next run; the box starts
    // at the first point and grows below.
    ClosedLoop loop{xyz[0], xyz[0], xyz[1], xyz[1], std::vector<double>(xyz, xyz + 3 * n), {}};
    loop.xy.resize(2 * static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      loop.xy[2 * i] = xyz[3 * i];
      loop.xy[2 * i + 1] = xyz[3 * i + 1];
      loop.xmin = std::min(loop.xmin, xyz[3 * i]);
      loop.xmax = std::max(loop.xmax, xyz[3 * i]);
      loop.ymin = std::min(loop.ymin, xyz[3 * i + 1]);
      loop.ymax = std::max(loop.ymax, xyz[3 * i + 1]);
    }
    cut.loops.push_back(std::move(loop));
  }
  double xmin, xmax, ymin, ymax, zmin, zmax;
  inputsBox_.GetLimits(xmin, xmax, ymin, ymax, zmin, zmax);
  cut.boxes = std::make_unique<VOQCldZLevelMapPlanGrid>(xmin, xmax, ymin, ymax, 2 * cut.loops.size() + 1);
  for (std::size_t k = 0; k < cut.loops.size(); ++k) {
    const ClosedLoop& loop = cut.loops[k];
    cut.boxes->Insert(static_cast<int>(k), 0, loop.xmin, loop.xmax, loop.ymin, loop.ymax);
  }
  // A cut altitude recurs for every pair of summits of a group and for neighbouring groups.
  constexpr std::size_t kKept = 64;
  // The oldest cut makes room for the new one, which bounds the memory on terrain with many
  // passes.
  if (cuts_.size() == kKept) cuts_.erase(cuts_.begin());
  cuts_.push_back(std::move(cut));
  return cuts_.back();
}

int VOQCldTopZLevelMapOper::FirstLoopHolding(const ClosedCut& cut, const VOQMathPoint2D& p) const {
  std::vector<int> candidates;
  cut.boxes->Visit(p.GetX(), p.GetX(), p.GetY(), p.GetY(), [&](int k, int) {
    const ClosedLoop& loop = cut.loops[static_cast<std::size_t>(k)];
    if (p.GetX() >= loop.xmin && p.GetX() <= loop.xmax && p.GetY() >= loop.ymin && p.GetY() <= loop.ymax)
      candidates.push_back(k);
    return false;
  });
  // The index visits its buckets in an order of its own; sorting brings back that of the section,
  // so the result does not depend on how the index is laid out.
  std::sort(candidates.begin(), candidates.end());
  for (const int k : candidates) {
    const ClosedLoop& loop = cut.loops[static_cast<std::size_t>(k)];
    if (IsPointInPolygon(p, static_cast<int>(loop.xy.size() / 2), loop.xy.data(), tolG0Square_)) return k;
  }
  return -1;
}

// With bounds 100 and 110, the first cut is at 105. If both summits lie in one curve there, the
// next is at 107.5; if they lie in two curves 4 apart there, with a text size of 2, the pass is
// taken midway between them and projected onto the terrain. Returns false when five cuts do not
// settle it.
bool VOQCldTopZLevelMapOper::FindPassPoint(double zLow, double zHigh, const VOQMathPoint2D& summit1,
                                           const VOQMathPoint2D& summit2, VOQMathPoint& pass) {
  if (!factory_ || !section_ || !projection_ || std::fabs(zHigh - zLow) < tolG0_ ||
      !VOQGeoFactoryProtected::GetFactoryProtectedInterface(factory_))
    return false;
  // The scale of the search follows the text size: a finer answer could not be seen beside the
  // label.
  const double tol = 3.0 * annotTextSize_;
  if (!(tol < kFarAway)) return false;
  double lo = zLow, hi = zHigh, d = kFarAway;
  bool found = false;
  // Bisection on the altitude: below the pass the two summits share one curve, above it each
  // has its own; the pass lies between the two curves where they come closest.
  for (int step = 0; step < 5 && d > tol; ++step) {
    const double mid = 0.5 * (lo + hi);
    const ClosedCut* cut = nullptr;
    VOQTry {
      cut = &CutClosed(mid);
    }
    VOQCatch(VOQError, error) {
      cut = nullptr;
    }
    VOQEndTry
    if (!cut) continue;
    // In the section's order, the first closed polyline that holds each summit.
    const int k1 = FirstLoopHolding(*cut, summit1), k2 = FirstLoopHolding(*cut, summit2);
    const ClosedLoop* c1 = k1 >= 0 ? &cut->loops[static_cast<std::size_t>(k1)] : nullptr;
    const ClosedLoop* c2 = k2 >= 0 ? &cut->loops[static_cast<std::size_t>(k2)] : nullptr;
    // Neither summit is inside a closed curve at this altitude, so there is nothing to halve
    // towards.
    if (!c1 && !c2) return false;
    if (!c1 || !c2) {
      // Just one summit still has a curve, so the cut is already above the other: search lower.
      hi = mid;
    } else if (c1 == c2) {
      lo = mid;
    } else {
      VOQMathPoint2D a, b;
      d = GetClosestPoints(static_cast<int>(c1->xyz.size() / 3), c1->xyz.data(), static_cast<int>(c2->xyz.size() / 3),
                           c2->xyz.data(), a, b);
      // Curves more than 15 text heights apart are too far up their hills; they draw closer
      // towards the pass, so the search goes lower.
      if (d > 5.0 * tol) {
        hi = mid;
        continue;
      }
      const VOQMathPoint between(0.5 * (a.GetX() + b.GetX()), 0.5 * (a.GetY() + b.GetY()), 0.5 * (zLow + zHigh));
      VOQMathPoint onTerrain;
      if (SUCCEEDED(projection_->Run(between)) && projection_->GetResult(1, onTerrain)) {
        pass = onTerrain;
        found = true;
      }
      // The bounds stay: a further step would cut the same plane and find the same.
      break;
    }
  }
  return found;
}

// Finds the closest pair of vertices in plan, heights left aside, and returns their distance.
// Returns -1 for a null array; when no pair is nearer than kFarAway, that distance is returned and
// a and b stay as they were.
double VOQCldTopZLevelMapOper::GetClosestPoints(int count1, const double* points1, int count2, const double* points2,
                                                VOQMathPoint2D& a, VOQMathPoint2D& b) {
  if (!points1 || !points2) return -1.0;
  // Squared distances compared; the first pair of a least distance is kept. A point farther
  // from the second polyline's box than the best distance so far cannot improve it.
  double best = kFarAway * kFarAway;
  double x0 = kFarAway, x1 = -kFarAway, y0 = kFarAway, y1 = -kFarAway;
  for (int j = 0; j < count2; ++j) {
    x0 = std::min(x0, points2[3 * j]);
    x1 = std::max(x1, points2[3 * j]);
    y0 = std::min(y0, points2[3 * j + 1]);
    y1 = std::max(y1, points2[3 * j + 1]);
  }
  for (int i = 0; i < count1; ++i) {
    const double px = points1[3 * i], py = points1[3 * i + 1];
    // The distance from the point to the box in x and in y, 0 where the point lies within its
    // range.
    const double ox = std::max({x0 - px, 0.0, px - x1}), oy = std::max({y0 - py, 0.0, py - y1});
    if (ox * ox + oy * oy >= best) continue;
    for (int j = 0; j < count2; ++j) {
      const double dx = points2[3 * j] - px, dy = points2[3 * j + 1] - py, d = dx * dx + dy * dy;
      if (d < best) {
        best = d;
        a = VOQMathPoint2D(px, py);
        b = VOQMathPoint2D(points2[3 * j], points2[3 * j + 1]);
      }
    }
  }
  return std::sqrt(best);
}

// Returns 1 for a point inside the polygon or within the tolerance of an edge, and 0 otherwise.
// The polygon may repeat its first point at the end or not; the last edge leads back to the first
// point either way.
int VOQCldTopZLevelMapOper::IsPointInPolygon(const VOQMathPoint2D& p, int count, const double* xy, double squareTol) {
  if (!xy || count <= 0) return 0;
  int n = count;
  // A repeated closing point would add an edge without length.
  if (n > 1 && xy[0] == xy[2 * (n - 1)] && xy[1] == xy[2 * (n - 1) + 1]) --n;
  const auto X = [xy](int i) { return xy[2 * i]; };
  const auto Y = [xy](int i) { return xy[2 * i + 1]; };
  double xmin = X(0), xmax = xmin, ymin = Y(0), ymax = ymin;
  for (int i = 1; i < n; ++i) {
    xmin = std::min(xmin, X(i));
    xmax = std::max(xmax, X(i));
    ymin = std::min(ymin, Y(i));
    ymax = std::max(ymax, Y(i));
  }
  const double px = p.GetX(), py = p.GetY();
  if (px < xmin || px > xmax || py < ymin || py > ymax) return 0;

  // Crossings of the ray from p towards -x with the edges (edge i from point i to i + 1),
  // each edge taken with one end above the ray and the other at or below it: a vertex on the
  // ray counts once where the curve passes through it and twice or not at all where it only
  // touches, so grid-aligned curves need no second count. A point within the tolerance of an
  // edge lies on the curve: inside.
  const double tol = std::sqrt(squareTol);
  int crossings = 0;
  for (int i = 0; i < n; ++i) {
    const int k = (i + 1) % n;
    const VOQMathPoint2D a(X(i), Y(i)), b(X(k), Y(k));
    const VOQMathVector2D ab = b - a;
    const double length2 = ab.SquareNorm();
    // The nearest point of the edge, clamped to its ends; an edge without length is treated as its
    // first point.
    const double t = length2 > 0.0 ? std::clamp((p - a).Dot(ab) / length2, 0.0, 1.0) : 0.0;
    if (p.DistanceTo(a + ab * t) <= tol) return 1;
    // In the square from (0, 0) to (4, 4) with p at (2, 2), the horizontal edges are passed over,
    // the right one crosses at x = 4 and is not counted, and the left one crosses at 0: one
    // crossing, inside. Passing over level edges also keeps the division below from meeting a zero
    // height.
    if ((a.GetY() > py) == (b.GetY() > py)) continue;
    const double cx = a.GetX() + (py - a.GetY()) * ab.GetX() / ab.GetY();
    if (cx < px) ++crossings;
  }
  return crossings % 2;
}

// --- Grid spot heights ---------------------------------------------------------------------------

bool VOQCldTopZLevelMapOper::GetGridSize(const VOQMathBox& box, double step, double& nx, double& ny,
                                         double& nodes) {
  // nx and ny count the nodes on each side of the centre. For a box of 100 by 40 and a step of 15
  // they are 4 and 2, hence 9 by 5 or 45 nodes. The counts are doubles so that a tiny step cannot
  // overflow an int before the caller has compared them with its limit.
  nx = ny = nodes = 0.0;
  if (!(step > 0.0)) return false;
  double xmin, xmax, ymin, ymax, zmin, zmax;
  box.GetLimits(xmin, xmax, ymin, ymax, zmin, zmax);
  nx = std::max(0.0, std::ceil((xmax - xmin) / 2.0 / step));
  ny = std::max(0.0, std::ceil((ymax - ymin) / 2.0 / step));
  nodes = (2.0 * nx + 1.0) * (2.0 * ny + 1.0);
  return std::isfinite(nodes);
}

void VOQCldTopZLevelMapOper::ComputeRatedPoints() {
  // Lays a regular grid over the inputs and keeps the nodes that lie off the curves and whose text
  // fits between the labels and extrema already placed.
  if (!ratedPoints_ || !factory_) return;
  VOQMathBox box;
  VOQCldBody* lastBody = nullptr;
  VOQCldCell* lastCell = nullptr;
  for (VOQGeometry* input : inputs_) {
    lastBody = static_cast<VOQCldBody*>(input);
    VOQListPtrVOQCldCell cells;
    lastBody->GetAllCells(cells, VOQCldCell::TypeCode, 1);
    for (VOQCldCell* cell : cells) {
      box.AddInside(cell->GetBoundingBox());
      lastCell = cell;
    }
  }
  const double g = gridStep_;
  if (box.IsEmpty() || !(g > 0.0)) return;
  double xmin, xmax, ymin, ymax, zmin, zmax;
  box.GetLimits(xmin, xmax, ymin, ymax, zmin, zmax);
  // A step larger than the terrain in both directions leaves no room for a grid.
  if (g > xmax - xmin && g > ymax - ymin) return;

  // The nodes of the outer half step get no spot height.
  const double r = 0.5 * g;
  VOQMathBox inner;
  inner.SetExtremities(VOQMathPoint(xmin + r, ymin + r, zmin), VOQMathPoint(xmax - r, ymax - r, zmax));
  double nx = 0.0, ny = 0.0, nodes = 0.0;
  // The limit is checked before the counts are turned into ints and before the table of nodes is
  // allocated.
  if (!GetGridSize(inner, g, nx, ny, nodes) || nodes > kMaxGridNodes) return;
  VOQMathPoint centre;
  inner.GetBoxCenter(centre);
  // The grid is centred on the inner box. With x from 0 to 100 and a step of 20, the inner box
  // runs from 10 to 90, nx is 2, and the five columns stand at 10, 30, 50, 70 and 90.
  const double x0 = centre.GetX() - nx * g, y0 = centre.GetY() - ny * g;
  const int columns = 2 * static_cast<int>(nx) + 1, rows = 2 * static_cast<int>(ny) + 1;

  VOQListPtrVOQCldCell scans;
  if (!lastBody || !lastCell || !result_ || !projection_ || !GetResultScans(scans)) return;

  // Nodes within half a step of a curve's point are dropped; node (i, j) is number i rows + j.
  std::vector<char> keep(static_cast<std::size_t>(columns) * rows, 1);
  const auto node = [&](int i, int j) { return VOQMathPoint2D(x0 + i * g, y0 + j * g); };
  for (VOQCldCell* cell : scans) {
    auto* scan = dynamic_cast<VOQCldScan*>(cell);
    const int m = scan ? scan->GetNbPoints(0) : 0;
    if (m < 2) continue;
    for (int k = 1; k <= m; ++k) {
      const VOQMathPoint2D p = Plan(PointOf(scan, k));
      // The range of columns and rows near the point is widened by one on each side against
      // rounding; the exact distance test below decides.
      const int i0 = std::max(0, static_cast<int>(std::ceil((p.GetX() - r - x0) / g)) - 1);
      const int i1 = std::min(columns - 1, static_cast<int>(std::floor((p.GetX() + r - x0) / g)) + 1);
      const int j0 = std::max(0, static_cast<int>(std::ceil((p.GetY() - r - y0) / g)) - 1);
      const int j1 = std::min(rows - 1, static_cast<int>(std::floor((p.GetY() + r - y0) / g)) + 1);
      for (int i = i0; i <= i1; ++i)
        for (int j = j0; j <= j1; ++j)
          if (node(i, j).SquareDistanceTo(p) < r * r) keep[static_cast<std::size_t>(i) * rows + j] = 0;
    }
  }

  // From here on the projector works along the vertical, so that a height keeps the x and y of its
  // node. This must follow the labels and passes, which use the same projector in mode 0.
  projection_->SetProjectionDirection(VOQMathVector(0.0, 0.0, 1.0));
  projection_->SetProjectionMode(2);
  const double zMiddle = 0.5 * (zmin + zmax);
  for (int i = 0; i < columns; ++i)
    for (int j = 0; j < rows; ++j) {
      if (!keep[static_cast<std::size_t>(i) * rows + j]) continue;
      const VOQMathPoint2D at = node(i, j);
      // Rounding the counts up can put the outer nodes beyond the inner box, as with 4 steps of 15
      // over a half width of 50; those are dropped here.
      if (!inner.IsContaining(VOQMathPoint(at.GetX(), at.GetY(), zMiddle), 0.0)) continue;
      if (FAILED(projection_->Run(VOQMathPoint(at.GetX(), at.GetY(), 0.0)))) continue;
      VOQMathPoint q;
      if (projection_->GetResult(1, q) == 0) return;
      VOQMathPoint2D c1, c2, c3, c4, m1, m2;
      GetTextBox(2, q.GetZ(), annotTextSize_, peaksAngle_, Plan(q), c1, c2, c3, c4);
      double radius = 0.0;
      VOQListValVOQMathPoint2D centres;
      GetLabelCircles(c1, c2, c3, c4, radius, centres, m1, m2);
      if (IsNearLabels(radius, centres)) continue;
      double bx0, bx1, by0, by1;
      BoxLimits(c1, c2, c3, c4, bx0, bx1, by0, by1);
      // An accepted height is not entered among the occupied circles, so the heights are tested
      // against labels and extrema but not against one another.
      if (CrossesScans(nullptr, 0, 0, bx0, bx1, by0, by1, radius, centres)) continue;
      peaks_.Append(q.GetX());
      peaks_.Append(q.GetY());
      peaks_.Append(q.GetZ());
      peakTypes_.Append(kGridSpot);
    }
}
