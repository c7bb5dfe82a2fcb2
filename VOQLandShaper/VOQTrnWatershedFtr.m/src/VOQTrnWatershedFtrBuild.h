#pragma once
// The build of the watershed feature ("TrnWatershed"): its one result cloud body, filled with
// the phases that the feature's "DisplayMode" selects, in this order: slope vectors (0x08),
// ridge and valley lines (0x02, 0x04), basins merged under the depth threshold and shown
// (0x10), catchment areas of the contribution inputs (0x40), water drops (whenever the feature
// holds start points). 0x80 without 0x10 removes the basin display at the end; 0x20 and 0x01
// select nothing.
//
// BuildCldBody(factory, topData, message):
// - no body, message "CreationError" (catalog "VOQTrnWatershedFtr"): no protected factory,
//   the feature's VOQITrnWatershed out of reach, the result body or its point set not made;
//   "TerrainError": no terrain polygon, or no mesh in it; no message: the progress callback
//   missing or of another class, the segmentation computed at the start fails;
// - the body with the cells made so far, message "SlopeCreationError",
//   "RidgeValleyCreationError" or "WatershedSegmentationCreationError" (basins and water
//   drops) when that phase fails; no later step runs then (no notification, no redraw);
// - otherwise the body after NotifyComputationDone (the phase's type when exactly one of
//   0x02, 0x04, 0x08, 0x10, 0x40 is set, Undefined else; Undefined and interrupted after an
//   interruption, which removes every scan and vector set), the redraw, NotifyEmptyResult for
//   a body without cell.
// The result body is made from a set of points that it keeps as its store, so that it lists
// no cloud beside the basins' sinks.
//
// Catchment areas: one polygon per catchment that ComputeContribution answers, named "Type.
// WatershedContribution" "." n for its 1-based position n, coloured with row n mod 1000 of the
// contribution palette (VOQTrnWatershedPalette), carrying its watershed attribute (type
// Contribution, default colour the same). A catchment whose polygon cannot be made is
// skipped (its number is not reused); one whose attribute the polygon refuses ends the build
// at once (the body, no message).
//
// EndOfBuild(): for a result with a vector set, the body's display modes get the vectors and
// their arrows (VOQCldDisplayModes 0x30), the feature's points the symbol 8 (dispatched as a
// VOQModifyVisProperties) and the feature the slope colour. S_OK; E_UNEXPECTED (reported)
// without the feature's VOQITrnWatershed.
//
// Phases (statuses below zero are failures; every assertion report names the source
// "VOQTrnWatershedFtr.m/src/VOQTrnWatershedFtrBuild"):
// VisuSlopes: one vector set "Type.Slope" in the feature's slope colour, one arrow per
//   triangle whose steepest descent v the operator gives: from c - h v to c + h v, c the
//   centroid, h = area / perimeter (a unit v gives the inscribed circle's radius as length).
//   A triangle without perimeter (its corners coincide) gets no arrow. Interrupted: the set
//   is removed (S_OK). Negative only for a null input, a missing interface, an operator not
//   made (E_UNEXPECTED) or its failed run (the run's status, observers told Slope failed).
// VisuRV: the ridge set (0x02) and the valley set (0x04) of scans, each scan named
//   "Type.Ridge" or "Type.Valley" "." its number in its kind, coloured with the kind's colour,
//   carrying a watershed attribute of its kind, as the set does. Plain mode ("ExtendedMode"
//   false): a straight scan per edge group between the ends of its first edge; graph mode:
//   one polyline per line of the ridge-valley graph, classified by its first edge's class
//   counts (ClassifyRVLine), extended under "MaximumExtensionLength" and
//   "MinimumExtensionSlope" (GraphOptions). A set left without scan, and every set after an
//   interruption, is removed. Negative only for a null input, a missing interface or the
//   ridge-valley operator not made (E_UNEXPECTED), or "ExtendedMode" unreadable; a failed run
//   tells the observers Ridge failed and answers S_OK.
// ComputeContribution: the catchment areas of the feature's "ContributionInput" in input
//   order (see the .cpp for the walk), appended to `catchments` and `attributes` (one each,
//   same position) and the polylines' draped points to `pointSets`; the build reads only the
//   first two lists.
#include <cfloat>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "VOQAssert.h"
#include "VOQCldFtrBaseBuild.h"
#include "VOQCldPolygon.h"
#include "VOQCldScan.h"
#include "VOQCldSetOfScans.h"
#include "VOQGeoFactoryProtected.h"
#include "VOQIPolyMesh.h"
#include "VOQITrnWatershed.h"
#include "VOQList.h"
#include "VOQMathSetOfPointsND.h"
#include "VOQMathSetOfPoints.h"
#include "VOQPolyRidgeValleyGraph.h"
#include "VOQPolyRidgeValleyGraphOperator.h"
#include "VOQPolyRidgeValleyOperator.h"
#include "VOQRegistrationKit.h"
#include "VOQTolerance.h"
#include "VOQTrnPolyPtr.h"
#include "VOQTrnWatershedAttributes.h"

class VOQPolyWatershedContributionsOperator;
class VOQTopData;
class VOQTrnWatershedFtrCallBack;

class VOQTrnWatershedFtrBuild : public VOQCldFtrBaseBuild {
  VOQDeclareModuleClass(VOQTrnWatershedFtrBuild)
 public:
  // A watershed attribute held until a cell takes it over.
  struct AttributeRelease {
    void operator()(VOQTrnWatershedAttributes* attribute) const {
      if (attribute) attribute->Release();
    }
  };
  using AttributePtr = std::unique_ptr<VOQTrnWatershedAttributes, AttributeRelease>;
  using Catchments = std::vector<VOQTrnPolyPtr<VOQIPolyMesh>>;
  using Attributes = std::vector<AttributePtr>;

  VOQTrnWatershedFtrBuild();
  ~VOQTrnWatershedFtrBuild() override;

  VOQCldBody* BuildCldBody(VOQGeoFactory* factory, VOQTopData* topData, VOQUnicodeString& message) override;
  HRESULT EndOfBuild() override;

  HRESULT VisuSlopes(VOQGeoFactoryProtected* factory, const VOQTolerance& tolerance, const VOQIPolyMesh* mesh,
                     VOQTrnWatershedFtrCallBack* callback, VOQCldBody* body);

  HRESULT VisuRV(VOQGeoFactoryProtected* factory, const VOQTolerance& tolerance, const VOQIPolyMesh* mesh,
                 VOQTrnWatershedFtrCallBack* callback, unsigned short displayMode, VOQCldBody* body);
  // Plain mode, one kind (0 ridges, 1 valleys) into `set`.
  HRESULT CreateRVScans(VOQPolyRidgeValleyOperator* op, int kind, VOQTrnWatershedFtrCallBack* callback,
                        VOQGeoFactoryProtected* factory, VOQCldBody* body, const VOQIPolyMesh* mesh,
                        VOQCldSetOfScans*& set);
  // Graph mode; a null set means its kind is not written. E_INVALIDARG when both are null.
  HRESULT WriteRVLines(const VOQPolyRidgeValleyGraph& graph, VOQGeoFactoryProtected* factory, VOQCldBody* body,
                       VOQTrnWatershedFtrCallBack* callback, VOQCldSetOfScans*& ridges, VOQCldSetOfScans*& valleys);
  // Appends A (when `addAFirst`) and B to the scan, then gives it the colour, the name
  // (number `number`) and the watershed attribute of kind `kind` (1, 2, 3: a valley; any
  // other a ridge). A scan that carries its watershed attribute already keeps it, with the
  // kind's type.
  HRESULT FinishRidgeValleyCell(const double a[3], const double b[3], int kind, int number, VOQCldScan*& scan,
                                bool addAFirst);

  // The kind of a graph line from its class counts: R the counts of classes 0, 4, 5, V those
  // of 1, 2, 3 (32-bit sums; an absent class counts 0); 6 (not classified) when R + V <= 0,
  // else 1 (valley) when V > R, else 0 (a tie is a ridge). E_UNEXPECTED (reported), kind 6,
  // for an empty map.
  static HRESULT ClassifyRVLine(const std::map<int, std::int64_t>& counts, int& kind);
  // The graph options of a display mode and the feature's extension limits: kinds 0 (0x02)
  // and 1 (0x04); the maximum length when positive (else no limit, DBL_MAX); the minimum
  // slope in percent when positive, as a ratio (else none); the extension on.
  static VOQPolyRidgeValleyGraphOperator::Options GraphOptions(unsigned short displayMode, double maximumLength,
                                                               double minimumSlope);

  HRESULT ComputeContribution(VOQGeoFactory* factory, VOQTopData* topData, const VOQTolerance& tolerance,
                              VOQIPolyMesh* mesh, std::vector<VOQMathSetOfPoints>& pointSets, Catchments& catchments,
                              Attributes& attributes, VOQTrnWatershedFtrCallBack* callback);
  // The catchments of the polylines of one curve or scan input, extended when the depth
  // threshold is positive: S_OK when it made some.
  HRESULT ComputePolylineContribution(VOQCldBody* body, const VOQTolerance& tolerance, VOQIPolyMesh* mesh,
                                      Catchments& catchments, std::vector<VOQMathSetOfPoints>& pointSets);
  // Appends, for each catchment that is not null, its attribute (type Contribution, the input
  // type, x-y area, perimeter, mean slope) and the catchment itself. S_OK.
  HRESULT CreateContributionAttribute(Catchments& catchments, ContributionInputType inputType,
                                      Attributes& attributes, Catchments& meshes, const VOQTolerance& tolerance);
  // The polylines as 3-D point sets, appended to `out`; the list is taken over and destroyed.
  // E_UNEXPECTED (reported) at a null entry, the sets before it appended.
  HRESULT ConvertPolylines(VOQListPtrVOQMathSetOfPointsND& polylines, std::vector<VOQMathSetOfPoints>& out);

 private:
  // The contribution phase of BuildCldBody: false when a catchment's attribute could not be
  // attached (the build ends at once).
  bool ShowContributions(VOQGeoFactory* factory, VOQTopData* topData, VOQGeoFactoryProtected* protectedFactory,
                         const VOQTolerance& tolerance, VOQIPolyMesh* mesh, VOQTrnWatershedFtrCallBack* callback,
                         VOQCldBody* body);
  // One point input: its catchment, when the vertical at its point, from the lowest to the
  // highest z of the mesh's box, meets the terrain.
  HRESULT PointContribution(const VOQMathPoint& point, const VOQMathBox& box, const VOQTolerance& tolerance,
                            VOQIPolyMesh* mesh, Catchments& catchments, Attributes& attributes,
                            VOQTrnWatershedFtrCallBack* callback);
  // The depth-threshold extension of the kept catchments (step 5 of the polyline walk).
  HRESULT ExtendCatchments(double threshold, const VOQTolerance& tolerance, VOQIPolyMesh* mesh,
                           const VOQPolyWatershedContributionsOperator* last,
                           const std::vector<VOQMathSetOfPoints>& polylines, Catchments& catchments);
};

inline HRESULT VOQTrnWatershedFtrBuild::ClassifyRVLine(const std::map<int, std::int64_t>& counts, int& kind) {
  kind = 6;
  if (counts.empty()) {
    __OmyAssertionFailed("VOQTrnWatershedFtr.m/src/VOQTrnWatershedFtrBuild", __LINE__);
    return E_UNEXPECTED;
  }
  const auto count = [&](int key) -> std::int32_t {
    const auto at = counts.find(key);
    return at == counts.end() ? 0 : static_cast<std::int32_t>(at->second & 0xFFFFFFFF);
  };
  // 32-bit sums, wrapping as the host's do.
  const auto sum = [](std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
  };
  const std::int32_t ridge = sum(sum(count(0), count(5)), count(4));
  const std::int32_t valley = sum(sum(count(1), count(3)), count(2));
  if (sum(ridge, valley) <= 0) return S_OK;
  kind = valley > ridge ? 1 : 0;
  return S_OK;
}

inline VOQPolyRidgeValleyGraphOperator::Options VOQTrnWatershedFtrBuild::GraphOptions(unsigned short displayMode,
                                                                                       double maximumLength,
                                                                                       double minimumSlope) {
  VOQPolyRidgeValleyGraphOperator::Options options;
  if (displayMode & 0x02) options.lineKinds.insert(0);
  if (displayMode & 0x04) options.lineKinds.insert(1);
  options.flagA = false;
  options.valueA = 0.0;
  options.maximumLengthFlag = maximumLength > 0.0;
  options.maximumLength = maximumLength > 0.0 ? maximumLength : DBL_MAX;
  options.valueB = DBL_MAX;
  options.minimumSlopeFlag = minimumSlope > 0.0;
  options.minimumSlope = minimumSlope > 0.0 ? minimumSlope / 100.0 : 0.0;
  options.extension = options.maximumLength != 0.0 || options.minimumSlopeFlag;
  return options;
}
