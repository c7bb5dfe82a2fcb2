#pragma once
// The contour operator of the Z-level map: cuts its input meshes by horizontal planes into
// level curves, labels them, finds summits, depressions and passes, and lays grid spot
// heights. The build makes one per update, configures it, runs it once, reads its results
// and deletes it; it is no object of the host's object model and is never shared.
//
// Calling order: constructor, SetFeature, SetSag, SetInputs, SetOrigin, the other setters,
// Run once, GetErrors, GetResult, the getters, destructor. An operator serves one run (its
// lists are not reset between runs, only the spot points and the occupied circles are).
//
// Units: lengths and coordinates in millimetres (model units), angles of labels and spot
// texts in degrees. Levels are the altitudes given to Run (model heights); spot-point z values
// are relative to the origin's altitude.
//
// Inputs (SetInputs): cloud bodies are cut as they are; surfaces and volumes (topological
// bodies of dimension 2 or more) are cut on a tessellation of their own, made in their factory
// with the operator's sag when it is above 0, else the body's own (VOQCldTolerance::
// GetSagAndStep); other geometry (curves, points) is left out but widens the inputs' box.
// Labels, passes and grid spot heights project onto the inputs as the caller gave them.
// E_FAIL when nothing is left to cut or the projection cannot load the inputs (no triangle).
//
// Run(majors, minors):
// 1. Level curves (ComputeScans): one scan per section polyline of every altitude, majors
//    first, held by a set of scans per kind in a new result body; a closed polyline (ends
//    closer than TolG0) shorter than the minimum length of a closed scan is dropped. Each scan
//    is smoothed (mode 1, 2, 3: 2, 3, 5 midpoint passes on an open polyline and 1 on a closed
//    one; mode 4: the platform smoother within the smoothing accuracy, its points projected
//    back onto its result, each smoothing written to the modeler's trace stream, and without
//    a software configuration an assertion report and the section points; another mode:
//    none), coloured (the kind's colour; by altitude,
//    blue at the inputs' lowest z through yellow to red at their highest, the ramp's end
//    colours beyond them and the kind's colour on inputs without height range) and named
//    after its altitude ("%g"). Level type (1 major, 2 minor) and level per scan.
// 2. Labels along the majors (and the minors when asked): nearly straight stretches, the
//    text's top uphill, clear of other labels and curves; each label inserts two gap marks
//    (colour 99, 99, 99, 99) into its curve.
// 3. Summits and depressions inside the innermost closed curves of the last input mesh;
//    passes between summits whose curves lie in one common curve.
// 4. Grid spot heights at the nodes of a grid over the meshes, clear of the curves and texts.
// The result body's scans (VOQCldBody::GetAllCells with VOQCldScan::TypeCode, option 0) are
// exactly the produced scans, majors then minors, in the order of the level lists.
//
// Errors: two flags (GetErrors). Computation failed: no factory or protected factory, a
// body, set of scans or section operator that cannot be made, or a VOQError raised by a cut;
// no scan: no altitude cuts the inputs. Either stops the run after the curves; GetResult then
// removes the result body from its factory and answers null. Later phases that cannot run
// add nothing.
//
// Ownership: the operator owns the result body until GetResult hands it over, and removes
// every body it made itself from its factory when it is destroyed (tessellations, the body
// of the cut and a result body never handed over); input bodies are never touched. Fonts
// belong to the platform.
//
// Cost: the cut is the section operator's (one pass over the triangles of each altitude's
// z slice); labels, passes and spot heights test conflicts through plan grids of the curves'
// segments, of the occupied circles and of the mesh's vertices, so that a test reads only
// what lies near it. Summits cost the nesting of the closed curves (an exact arrangement,
// O((n + k) log n) for n curve points).
#include <memory>
#include <vector>

#include "VOQBaseUnknown.h"
#include "VOQCldBody.h"
#include "VOQCldCell.h"
#include "VOQFont.h"
#include "VOQGeoFactory.h"
#include "VOQGeometry.h"
#include "VOQList.h"
#include "VOQMathBox.h"
#include "VOQMathPlane.h"
#include "VOQMathPoint.h"
#include "VOQMathPoint2D.h"
#include "VOQMathVector2D.h"
#include "VOQTopData.h"
#include "VOQVar.h"

class VOQCldPolygon;
class VOQCldPolygonPlanarSectionOper;
class VOQCldScan;
class VOQCldSetOfScans;
class VOQCldZLevelMapPlanGrid;
class VOQCldZLevelMapProjectionOper;
class VOQGeoFactoryProtected;

VOQDeclareListVal(VOQMathPoint2D);

class VOQCldTopZLevelMapOper {
 public:
  // The factory the result body goes to and the topological data the platform smoother runs
  // under (mode 4); neither is owned. TolG0 is read from the factory.
  VOQCldTopZLevelMapOper(VOQGeoFactory* factory, VOQTopData* topData);
  virtual ~VOQCldTopZLevelMapOper();
  VOQCldTopZLevelMapOper(const VOQCldTopZLevelMapOper&) = delete;
  VOQCldTopZLevelMapOper& operator=(const VOQCldTopZLevelMapOper&) = delete;

  // The feature whose unit settings the label and spot texts are written in.
  void SetFeature(const VOQBaseUnknown_var& feature);
  // Must come after SetSag. S_OK; E_FAIL as above (the inputs' box is widened all the same).
  HRESULT SetInputs(const VOQListPtrVOQGeometry& inputs);
  // Keeps the point; its z is the origin's altitude. S_OK.
  HRESULT SetOrigin(const VOQMathPoint& origin);

  void SetSag(double sag);
  void SetMajorColor(int red, int green, int blue);
  void SetMinorColor(int red, int green, int blue);
  // 0: the kind's colour; any other value: colour by altitude.
  void SetColorMapMode(int mode);
  // 0 to 4 as above.
  void SetScanSmoothing(int mode);
  void SetMinLengthForClosedScan(double length);
  // 0 spaces the labels of a curve by a quarter of the inputs' box diagonal.
  void SetAnnotSpacing(double spacing);
  // The least gap between the circles of two texts.
  void SetAnnotInterSpacing(double spacing);
  // The length of curve kept free of labels at each end of a curve.
  void SetAnnotStartEndOffset(double offset);
  // Curves shorter than this in plan get no label.
  void SetMinScanLengthForAnnot(double length);
  // The height of every text measured (labels and spot points); 1 by default.
  void SetAnnotTextSize(double size);
  void SetAnnotNbDecimal(int decimals);
  // 0: labels and spot heights avoid the major curves only; any other value: every curve.
  void SetAnnotOverlapMode(int mode);
  // Not 0: minor curves get labels too.
  void SetAnnotOnAllScans(int onAll);
  // A null font keeps the previous one (the platform's default font at first).
  void SetAnnotFont(VOQFont* font);
  void SetPeaksNbDecimal(int decimals);
  // 0: the offset runs across the text; 1: along it; another value: no offset.
  void SetPeaksTextAnchor(int anchor);
  void SetPeaksAnnotOffset(double offset);
  void SetPeaksAnnotAngle(double degrees);
  void SetPeaksFont(VOQFont* font);
  // Grid spot heights on (not 0) and the grid step; a step of 0 or below lays no grid.
  void SetRatedPoints(int on, double step);

  // The accuracy of the platform smoother (mode 4), millimetres; set by the caller directly.
  double smoothingAccuracy = 0.0;

  void Run(const VOQRawColldouble& majors, const VOQRawColldouble& minors);
  void GetErrors(int& computationFailed, int& noScan) const;
  // The result body for the caller when both flags are 0 (the operator forgets it); null
  // otherwise, the body then removed from its factory. A second call answers null.
  VOQCldBody* GetResult();
  // Each list emptied, then filled from the run.
  void GetLevels(VOQRawCollint& types, VOQRawColldouble& levels, int& majorCount, int& minorCount) const;
  void GetPeaks(VOQRawColldouble& coordinates, VOQRawCollint& types) const;
  // The label count; 0 with the lists empty when the operator's label lists disagree.
  int GetLabels(VOQRawColldouble& x, VOQRawColldouble& y, VOQRawColldouble& angles, VOQRawCollint& levels) const;

  // The phases of Run and their steps, usable one by one on an operator whose earlier phases
  // ran (the benchmark times them, the tests reach their cases).
  //
  // The level curves and, at their end, PlaceLabels. S_OK or E_FAIL with a flag set.
  HRESULT ComputeScans(const VOQRawColldouble& majors, const VOQRawColldouble& minors);
  // Labels on every curve that qualifies; nothing when the result body's scans do not match
  // the level lists.
  void PlaceLabels();
  void ComputePeaks();
  void ComputeRatedPoints();
  // Spot-point z values made relative to the origin's altitude.
  void FinalizePeaks();

  // Midpoint smoothing: `passes` times, each point but the first moves to the middle of it
  // and the point before it, and the last point is appended again; n + passes points.
  static void SmoothByMidpoints(VOQList<VOQMathPoint>& points, int passes);
  // The colour of a scan at altitude z in the inputs' box (colour by altitude on).
  void GetRampColor(double z, int& red, int& green, int& blue) const;
  // The colour a scan of kind 1 (major) or 2 (minor) at altitude z receives.
  void GetScanColor(int kind, double z, unsigned char rgb[3]) const;

  // Labels along one scan (a VOQCldScan of the result body).
  void PlaceLabelsOnScan(VOQCldCell* scan);
  // The next nearly straight window of the scan from point `start` long enough for the text:
  // its point count (end - start + 1), or 0 when there is none (or the rest of the scan is
  // shorter than the start/end offset).
  int GetLabelCandidate(VOQCldCell* scan, int start, double textLength, double margin, int& windowStart,
                        int& windowEnd, VOQMathPoint2D& centre, VOQMathVector2D& direction) const;
  // The box of the text of `value` (kind 1 label, 2 spot point) of height `size` turned by
  // `degrees` at `anchor`: its corners and its length (the longer side); 0 when the text
  // primitive cannot be made (corners untouched).
  double GetTextBox(int kind, double value, double size, double degrees, const VOQMathPoint2D& anchor,
                    VOQMathPoint2D& c1, VOQMathPoint2D& c2, VOQMathPoint2D& c3, VOQMathPoint2D& c4) const;
  // The circles that cover a text box: their radius and centres along the text, and the
  // middles of its two ends.
  void GetLabelCircles(const VOQMathPoint2D& c1, const VOQMathPoint2D& c2, const VOQMathPoint2D& c3,
                       const VOQMathPoint2D& c4, double& radius, VOQListValVOQMathPoint2D& centres,
                       VOQMathPoint2D& m1, VOQMathPoint2D& m2) const;
  // 0 free (the circles are then occupied), 1 too near another text, 2 crosses a curve.
  int CheckLabelPlace(VOQCldCell* scan, int start, int end, const VOQMathPoint2D& c1, const VOQMathPoint2D& c2,
                      const VOQMathPoint2D& c3, const VOQMathPoint2D& c4, VOQMathPoint2D& m1,
                      VOQMathPoint2D& m2);
  // True when a centre lies closer than 2 radius + the inter-spacing to an occupied circle.
  bool IsNearLabels(double radius, const VOQListValVOQMathPoint2D& centres) const;
  // True when a circle meets a curve of the result body; the segments of `scan` between
  // start - 5 and end + 5 are not tested (the label's own stretch). `scan` may be null.
  bool CrossesScans(VOQCldCell* scan, int start, int end, double xmin, double xmax, double ymin, double ymax,
                    double radius, const VOQListValVOQMathPoint2D& centres);
  // Inserts the two gap marks of the label between points i and j (i < j) of the scan.
  void MarkLabelGapOnScan(VOQCldCell* scan, int i, int j, const VOQMathPoint2D& m1, const VOQMathPoint2D& m2);

  HRESULT ComputeExtremumInScan(const VOQRawCollint& innermost, const VOQListPtrVOQCldCell& cells);
  HRESULT ComputePasses(const VOQRawCollint& group, const VOQListPtrVOQCldCell& cells);
  bool FindPassPoint(double zLow, double zHigh, const VOQMathPoint2D& summit1, const VOQMathPoint2D& summit2,
                     VOQMathPoint& pass);
  // The least plan distance between a point of one polyline and a point of the other (x, y,
  // z triples), with the pair; -1 when a polyline is null.
  static double GetClosestPoints(int count1, const double* points1, int count2, const double* points2,
                                 VOQMathPoint2D& a, VOQMathPoint2D& b);
  // 1 when p lies inside the polygon of `count` points (x, y pairs; a last point equal to the
  // first is left out) or within the square root of `squareTol` of its boundary, 0 outside.
  // Exact for rays through vertices (crossings of edges with one end above p's line).
  static int IsPointInPolygon(const VOQMathPoint2D& p, int count, const double* xy, double squareTol);
  // The grid of spot heights over a mesh box for a step: nodes per axis (2n + 1) and their
  // count, in double so that no extent overflows it; false for a step of 0 or below.
  static bool GetGridSize(const VOQMathBox& box, double step, double& nx, double& ny, double& nodes);

 private:
  // The result body's scans (option 0), and whether their count matches the level lists.
  bool GetResultScans(VOQListPtrVOQCldCell& scans) const;
  // Cell k (1-based) of the result body's scans counts as a major curve.
  bool IsMajorCell(int k) const;
  // The kinds' cut: the scans of one kind's planes into `set`. E_FAIL when a cut raised.
  HRESULT CutLevels(VOQGeoFactoryProtected* factory, const VOQRawColldouble& altitudes, int kind,
                    VOQCldSetOfScans* set, int passes);
  // The points a section polyline becomes (smoothed or not).
  void SmoothPolyline(int count, const double* xyz, bool closed, int passes, VOQList<VOQMathPoint>& points);
  void SmoothOnPlatform(int count, const double* xyz, VOQList<VOQMathPoint>& points);
  // The points of a scan and the plan lengths of its segments, both from 1, read once while
  // the scan keeps its point count (the label search reads them many times over).
  struct Curve {
    const VOQCldScan* scan = nullptr;
    int count = 0;
    std::vector<VOQMathPoint> points;
    std::vector<double> segments;  // segment i from point i to i + 1
  };
  const Curve& CurveOf(const VOQCldScan* scan) const;
  // The closed polylines of the inputs' cut at one altitude (first and last points closer than
  // TolG0), in the section's order, with their plan boxes: the pass search cuts the same
  // altitudes for every pair of summits of a group, so the last few cuts are kept. Raises the
  // section's VOQError (nothing kept then).
  struct ClosedLoop {
    double xmin, xmax, ymin, ymax;
    std::vector<double> xyz, xy;
  };
  struct ClosedCut {
    double z;
    std::vector<ClosedLoop> loops;
    std::unique_ptr<VOQCldZLevelMapPlanGrid> boxes;  // the loops by their boxes
  };
  const ClosedCut& CutClosed(double z);
  // The first loop of the cut (its index from 0) that holds p, or -1.
  int FirstLoopHolding(const ClosedCut& cut, const VOQMathPoint2D& p) const;
  // The terrain's normal at the last projection, made unit; false without one.
  bool GetTerrainNormal(double normal[3]) const;
  // The plan grid of the result body's segments, built on first use after the curves; null
  // when the result body's scans do not match the level lists.
  const VOQCldZLevelMapPlanGrid* Segments();
  void IndexScan(int k, VOQCldScan* scan);
  void Occupy(const VOQListValVOQMathPoint2D& centres);
  void Fail() { computationFailed_ = 1; }

  // Inputs and context.
  VOQGeoFactory* factory_;
  VOQTopData* topData_;
  VOQBaseUnknown_var feature_;
  VOQListPtrVOQGeometry inputs_;
  VOQMathBox inputsBox_;
  VOQMathPoint origin_;
  double originAltitude_ = 0.0;
  double tolG0_, tolG0Square_;

  // Settings.
  double sag_ = 0.0;
  int major_[3] = {0, 0, 0}, minor_[3] = {0, 0, 0};
  int colorMapMode_ = 0;
  int smoothing_ = 0;
  double minLengthClosed_ = 0.0;
  double annotSpacing_ = 0.0, annotInterSpacing_ = 0.0, annotStartEndOffset_ = 0.0;
  double minScanLengthForAnnot_ = 0.0, annotTextSize_ = 1.0;
  int annotDecimals_ = 2, annotOverlapMode_ = 0, annotOnAllScans_ = 0;
  VOQFont* annotFont_;
  int peaksDecimals_ = 2, peaksTextAnchor_ = 0;
  double peaksOffset_ = 0.0, peaksAngle_ = 0.0;
  VOQFont* peaksFont_;
  int ratedPoints_ = 0;
  double gridStep_ = 0.0;

  // Working state.
  std::unique_ptr<VOQCldZLevelMapProjectionOper> projection_;
  std::unique_ptr<VOQCldPolygonPlanarSectionOper> section_;
  VOQCldBody* sectionBody_ = nullptr;
  VOQListPtrVOQCldBody tessellations_;  // the cloud bodies made for surfaces and volumes
  VOQCldBody* result_ = nullptr;
  mutable Curve curve_;
  std::vector<ClosedCut> cuts_;  // the latest last
  VOQListValVOQMathPoint2D occupied_;
  std::unique_ptr<VOQCldZLevelMapPlanGrid> occupiedGrid_;
  std::unique_ptr<VOQCldZLevelMapPlanGrid> segmentGrid_;
  bool segmentsMatch_ = false;         // the indexed scans match the level lists
  VOQListPtrVOQCldCell indexedScans_;  // the scans the segment grid was built from
  VOQRawCollint scanStamps_;           // per indexed scan: the stamp of its current entries
  VOQRawCollint stampScans_;           // per stamp: its indexed scan

  // Results.
  VOQRawCollint levelTypes_;
  VOQRawColldouble levels_;
  int majorCount_ = 0, minorCount_ = 0;
  VOQRawColldouble peaks_;
  VOQRawCollint peakTypes_;
  VOQRawColldouble labelX_, labelY_, labelAngles_;
  VOQRawCollint labelLevels_;
  int computationFailed_ = 0, noScan_ = 0;
};
