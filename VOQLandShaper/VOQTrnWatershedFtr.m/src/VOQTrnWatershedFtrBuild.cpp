/*
 * Builds the cloud body shown for a terrain watershed feature. BuildCldBody reads the feature's
 * display-mode bits and fills one body in a fixed order: slope vectors, ridge and valley scans,
 * basin segmentation, catchment areas, then water drops. Catchments pass through
 * ComputeContribution, which turns point, curve and cloud inputs into meshes and attributes kept
 * in parallel vectors until ShowContributions gives them to the body. The phases share the
 * feature's set of basins, its depth threshold and one callback that is polled for interruption.
 * EndOfBuild works on a body already built and sets how its vectors look.
 */
#include "VOQTrnWatershedFtrBuild.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <utility>

#include "VOQBody.h"
#include "VOQCivilFeatureServices.h"
#include "VOQCivilTopoServices.h"
#include "VOQCldCellAttributes.h"
#include "VOQCldDisplayModes.h"
#include "VOQCldGenServices.h"
#include "VOQCldPolygonServices.h"
#include "VOQCldScanServices.h"
#include "VOQCldTolerance.h"
#include "VOQCldVectors.h"
#include "VOQErrorTrap.h"
#include "VOQICldDisplayModesEdit.h"
#include "VOQIModelEvents.h"
#include "VOQITrnWatershedObservable.h"
#include "VOQIVisProperties.h"
#include "VOQMathVector.h"
#include "VOQModifyVisProperties.h"
#include "VOQMsgCatalog.h"
#include "VOQPolyBasinMergerOperator.h"
#include "VOQPolyDropPathOnTerrainOperator.h"
#include "VOQPolyFlatAreaTilter.h"
#include "VOQPolyRayMeshIntersector.h"
#include "VOQPolySteepestSlopeOperator.h"
#include "VOQPolyWatershedContributionsOperator.h"
#include "VOQPolyWatershedContributorExtender.h"
#include "VOQPolyWatershedPathExtender.h"
#include "VOQPolyWatershedSegmentationOperator.h"
#include "VOQScopeGuard.h"
#include "VOQSysDynamicCast.h"
#include "VOQTrnWatershedCells.h"
#include "VOQTrnWatershedFtrCallBack.h"
#include "VOQTrnWatershedFtrSetOfBasins.h"
#include "VOQTrnWatershedPalette.h"
#include "VOQTrnWatershedServices.h"

// Ties this class to the VOQIBuild interface of the TrnWatershed type as a code extension; both
// macros have to name the same interface and class.
VOQModuleClass(VOQTrnWatershedFtrBuild, VOQIBuild, "TrnWatershed", TypeOfClass_CodeExtension)
VOQRegisterBOA(VOQIBuild, VOQTrnWatershedFtrBuild)

namespace {
constexpr const char* kSource = "VOQTrnWatershedFtr.m/src/VOQTrnWatershedFtrBuild";
constexpr const char* kCatalog = "VOQTrnWatershedFtr";
// Used both as the weight key given to BeginStep and as the name given to Progress, so the two
// have to stay the same string.
constexpr const char* kContribution = "Contribution.computation";

using Weights = std::unordered_map<std::string, std::int64_t>;

// Reports the unexpected state met at `line` and answers `hr`.
HRESULT Reported(int line, HRESULT hr) {
  __OmyAssertionFailed(kSource, line);
  return hr;
}

VOQUnicodeString Text(const char* key) { return VOQMsgCatalog::BuildMessage(kCatalog, key); }

// Calls `notify` with the feature's observable when it has one.
template <class Notify>
void Tell(const VOQITrnWatershed_var& feature, Notify notify) {
  // A feature without an observable makes the call do nothing, so callers need no test of their
  // own. The pointer handed to notify is meant for the length of the call.
  const VOQITrnWatershedObservable_var observable(feature);
  if (observable) notify(observable.get());
}

// The type a finished build tells its observers: that of its one phase, else Undefined.
WatershedType DoneType(unsigned short mode) {
  // The mask keeps the five phase bits and drops 0x01, 0x20 and 0x80. Mode 0x09 gives 0x08 and so
  // Slope, while 0x06, ridges and valleys together, matches no single case and gives Undefined.
  switch (mode & 0x5E) {
    case 0x02:
      return WatershedType_Ridge;
    case 0x04:
      return WatershedType_Valley;
    case 0x08:
      return WatershedType_Slope;
    case 0x10:
      return Watershed_Type_Segmentation;
    case 0x40:
      return Watershed_Type_Contribution;
    default:
      return WatershedType_Undefined;
  }
}

// Removes from the body every listed cell of `typeCode` that is a `Cell`; a listed cell of
// another class is reported and left.
template <class Cell>
void RemoveCells(VOQCldBody* body, unsigned int typeCode, int option) {
  // The cells are listed before the first removal, so the loop never walks the body while it is
  // being changed.
  VOQListPtrVOQCldCell cells;
  body->GetAllCells(cells, typeCode, option);
  for (VOQCldCell* cell : cells) {
    if (!dynamic_cast<Cell*>(cell)) {
      __OmyAssertionFailed(kSource, __LINE__);
      continue;
    }
    body->RemoveCell(cell);
  }
}

// The arrow of triangle t along the unit descent v: from c - h v to c + h v, c the centroid,
// h the area over the perimeter. False for a triangle without perimeter (coinciding corners),
// whose arrow would be 0 / 0.
bool SlopeArrow(const VOQIPolyMesh& mesh, int t, const double v[3], float origin[3], float vector[3]) {
  int corners[3] = {0, 0, 0};
  VOQMathPoint p[3];
  if (SUCCEEDED(mesh.GetTriangleVertices(t, corners)))
    for (int k = 0; k < 3; ++k) mesh.GetVertexPosition(corners[k], p[k]);
  const VOQMathVector e1(p[1].GetX() - p[0].GetX(), p[1].GetY() - p[0].GetY(), p[1].GetZ() - p[0].GetZ());
  const VOQMathVector e2(p[2].GetX() - p[0].GetX(), p[2].GetY() - p[0].GetY(), p[2].GetZ() - p[0].GetZ());
  const double twiceArea = e1.Cross(e2).Norm();
  const double perimeter = p[1].DistanceTo(p[2]) + p[0].DistanceTo(p[1]) + p[2].DistanceTo(p[0]);
  // The negated test also refuses a NaN perimeter. Three distinct corners on one line do pass:
  // their area is 0, so h is 0 and the arrow has no length.
  if (!(perimeter > 0.0)) return false;
  // For a triangle with sides 3, 4 and 5, twiceArea is 12 and the perimeter 12, so h is 0.5 and
  // the arrow is 1 long. Half the inscribed circle's radius is less than the centroid's distance
  // to any side, so an arrow lying in the triangle's plane stays inside the triangle.
  const double h = (twiceArea / perimeter) * 0.5;
  const double c[3] = {(p[1].GetX() + p[0].GetX() + p[2].GetX()) * (1.0 / 3.0),
                       (p[1].GetY() + p[0].GetY() + p[2].GetY()) * (1.0 / 3.0),
                       (p[1].GetZ() + p[0].GetZ() + p[2].GetZ()) * (1.0 / 3.0)};
  for (int k = 0; k < 3; ++k) {
    const double from = c[k] - h * v[k], to = c[k] + h * v[k];
    origin[k] = static_cast<float>(from);
    // The difference is taken in double and narrowed afterwards; subtracting two floats would lose
    // short arrows on terrain with large coordinates.
    vector[k] = static_cast<float>(to - from);
  }
  return true;
}

// A segmentation operator run on the mesh into a scratch set, for the catchment operators that
// take their flow model from it: null with `hr` E_UNEXPECTED (reported) when it cannot be
// made, E_FAIL when its run fails.
std::unique_ptr<VOQPolyWatershedSegmentationOperator> ScratchSegmentation(const VOQIPolyMesh* mesh,
                                                                          const VOQTolerance& tolerance, HRESULT& hr) {
  std::unique_ptr<VOQPolyWatershedSegmentationOperator> op(
      VOQPolyWatershedSegmentationOperator::CreateInstance(mesh, tolerance));
  if (!op) {
    hr = Reported(__LINE__, E_UNEXPECTED);
    return nullptr;
  }
  // The basins written here go with the scope. Callers pair the returned operator with a copy of
  // the segmentation data held by the feature instead.
  VOQTrnWatershedFtrSetOfBasins scratch;
  if (FAILED(op->Run(scratch.segmentationData))) {
    hr = E_FAIL;
    return nullptr;
  }
  hr = S_OK;
  return op;
}

// The lists that ComputePolylineContribution reads from a cloud body, deleted with the scope.
struct OwnedSets {
  VOQListPtrVOQMathSetOfPointsND sets;
  // Deletes entries only when the scope is left before ConvertPolylines has run, because that
  // method deletes them itself and empties the list.
  ~OwnedSets() {
    for (VOQMathSetOfPointsND* set : sets) delete set;
  }
};

// True when every point of the polyline lies in the box (its bounds included).
bool InBox(const VOQMathSetOfPoints& polyline, const VOQMathBox& box) {
  // One point outside is enough to refuse the whole polyline; a polyline without points is
  // accepted.
  const VOQMathPoint low = box.GetLow(), high = box.GetHigh();
  for (const VOQMathPoint& p : polyline.GetPoints())
    if (p.GetX() < low.GetX() || p.GetX() > high.GetX() || p.GetY() < low.GetY() || p.GetY() > high.GetY() ||
        p.GetZ() < low.GetZ() || p.GetZ() > high.GetZ())
      return false;
  return true;
}
}  // namespace

VOQTrnWatershedFtrBuild::VOQTrnWatershedFtrBuild() : VOQCldFtrBaseBuild("VOQTrnWatershedUICmd", true) {}

VOQTrnWatershedFtrBuild::~VOQTrnWatershedFtrBuild() = default;

// --- The build ------------------------------------------------------------------------------

VOQCldBody* VOQTrnWatershedFtrBuild::BuildCldBody(VOQGeoFactory* factory, VOQTopData* topData,
                                                  VOQUnicodeString& message) {
  // The caller can meet three outcomes besides success: null with a text, null with an empty text
  // (no callback, a failed segmentation or an unreadable display mode), and a partly filled body,
  // with a text when a phase failed.
  message = VOQUnicodeString();
  VOQGeoFactoryProtected* protectedFactory = VOQGeoFactoryProtected::GetFactoryProtectedInterface(factory);
  if (!protectedFactory) {
    message = Text("CreationError");
    return nullptr;
  }
  const VOQTolerance& tolerance = VOQCldTolerance::GetTolerance(protectedFactory);
  const VOQITrnWatershed_var feature(this);
  if (!feature) {
    message = Text("CreationError");
    return nullptr;
  }
  VOQTrnWatershedFtrCallBack* given = nullptr;
  feature->GetCallBack(given);
  auto* callback = static_cast<VOQTrnWatershedFtrCallBack*>(
      VOQSysDynamicCast(VOQTrnWatershedFtrCallBack::MetaObject(), given, "VOQTrnWatershedFtrCallBack"));
  if (!callback) return nullptr;

  VOQCldPolygon* polygon = nullptr;
  if (FAILED(VOQTrnWatershedServices::GetCldPolygonTrnFromFeature(feature, polygon)) || !polygon) {
    message = Text("TerrainError");
    return nullptr;
  }
  // Basins are computed only when the feature holds none, so a rebuild that changes just the
  // display reuses them. Existing basin results are collected right after a fresh computation and
  // not otherwise.
  if (!feature->GetSetOfBasins()) {
    if (FAILED(feature->ComputeSegmentation(callback))) return nullptr;
    feature->CollectExistingBasinResults();
  }
  VOQIPolyMesh* terrainMesh = nullptr;
  const bool hasMesh = polygon->GetMesh(terrainMesh);
  // The smart pointer takes the mesh before hasMesh is tested, so a pointer handed out along with
  // a false answer is let go as well.
  VOQTrnPolyPtr<VOQIPolyMesh> mesh(terrainMesh);
  if (!hasMesh || !mesh) {
    message = Text("TerrainError");
    return nullptr;
  }
  // Bits as they are read below: 0x02 ridges, 0x04 valleys, 0x08 slopes, 0x10 basins, 0x40
  // catchments, and 0x80 to remove the basin display. They combine freely, so 0x0A draws slopes
  // and ridges. The starting value 1 selects none of these phases.
  unsigned short mode = 1;
  if (FAILED(feature->GetDisplayMode(mode))) return nullptr;

  VOQCldSetOfPointsD_var points;
  points.Attach(protectedFactory->CreateCldSetOfPointsD());
  VOQCldBody* body = points ? protectedFactory->CreateCldBody(points.get()) : nullptr;
  if (!body) {
    message = Text("CreationError");
    return nullptr;
  }

  // From here on a failing phase returns the body as it stands and skips the phases after it. What
  // earlier phases added stays in the body.
  if ((mode & 0x08) && FAILED(VisuSlopes(protectedFactory, tolerance, mesh.get(), callback, body))) {
    message = Text("SlopeCreationError");
    return body;
  }
  // VisuSlopes answers S_OK when it is interrupted, so the interruption has to be asked for here
  // before more work starts.
  if ((mode & 0x06) && !callback->IsInterrupted() &&
      FAILED(VisuRV(protectedFactory, tolerance, mesh.get(), callback, mode, body))) {
    message = Text("RidgeValleyCreationError");
    return body;
  }
  if (mode & 0x10) {
    // The sets held so far, including one computed a moment ago, are dropped before
    // CreateSegmentation. Later catchment work does not depend on this phase having left a set:
    // PointContribution computes one when the feature has none.
    feature->ClearSetsOfBasins();
    if (FAILED(feature->CreateSegmentation(body))) {
      message = Text("WatershedSegmentationCreationError");
      return body;
    }
  }
  if ((mode & 0x40) && !ShowContributions(factory, topData, protectedFactory, tolerance, mesh.get(), callback, body))
    return body;
  // The callback is polled again after the notification, so an interruption raised while the
  // observers run still skips the water drops.
  if (!callback->IsInterrupted()) Tell(feature, [](VOQITrnWatershedObservable* o) { o->NotifyBeforeWaterDrops(); });
  if (!callback->IsInterrupted()) {
    VOQRawColldouble starts;
    feature->GetStartPointsWaterDrop(starts);
    if (starts.Size() > 0) {
      // Starting colour, passed by reference to GetColorFromVector, which can replace it with the
      // feature's own colour for water drops.
      unsigned char red = 0, green = 100, blue = 161;
      std::vector<int> rgb;
      feature->GetColors(WatershedType_Waterdrop, rgb);
      VOQTrnWatershedServices::GetColorFromVector(rgb, red, green, blue);
      if (FAILED(feature->ComputeWaterDrops(red, green, blue, body))) {
        message = Text("WatershedSegmentationCreationError");
        return body;
      }
    }
  }
  // Interrupted phases return S_OK, so this is where an interruption is finally dealt with: scans
  // and vectors already in the body are taken out, and the observers get Undefined with the flag
  // set to true.
  if (callback->IsInterrupted()) {
    RemoveCells<VOQCldScan>(body, VOQCldScan::TypeCode, 0);
    RemoveCells<VOQCldVectors>(body, VOQCldVectors::TypeCode, 1);
    Tell(feature, [](VOQITrnWatershedObservable* o) { o->NotifyComputationDone(WatershedType_Undefined, true); });
  } else {
    const WatershedType done = DoneType(mode);
    Tell(feature, [done](VOQITrnWatershedObservable* o) { o->NotifyComputationDone(done, false); });
  }
  mesh.reset();
  body->Complete();
  VOQCldGenServices::RedrawObject(VOQISpecObject_var(feature));
  // Counted after the removal above, so an interrupted build that ends with no cells sends this
  // notice in addition to the one for the end of the computation.
  if (body->GetNbCells(VOQCldCell::TypeCode, 1) <= 0)
    Tell(feature, [](VOQITrnWatershedObservable* o) { o->NotifyEmptyResult(); });
  // The basin display is removed only if this build did not draw it: mode 0x80 cleans the body,
  // while mode 0x90 keeps the basins just made.
  if ((mode & 0x80) && !(mode & 0x10)) VOQTrnWatershedServices::CleanBasinVisuFromBody(body);
  return body;
}

// Runs ComputeContribution and turns catchment k into cell number k + 1 with attribute k. The
// status of the computation is not tested, so catchments found before a failure or an interruption
// are still shown. The result is false only when a polygon refuses its attribute; a polygon or
// cell that cannot be made is reported and passed over.
bool VOQTrnWatershedFtrBuild::ShowContributions(VOQGeoFactory* factory, VOQTopData* topData,
                                                VOQGeoFactoryProtected* protectedFactory, const VOQTolerance& tolerance,
                                                VOQIPolyMesh* mesh, VOQTrnWatershedFtrCallBack* callback,
                                                VOQCldBody* body) {
  callback->BeginStep("VOQTrnWatershedFtrBuild", Weights{{kContribution, 1}});
  std::vector<VOQMathSetOfPoints> pointSets;
  Catchments catchments;
  Attributes attributes;
  ComputeContribution(factory, topData, tolerance, mesh, pointSets, catchments, attributes, callback);
  const VOQTrnWatershedPalette::Rows palette = VOQTrnWatershedPalette::Contributions();
  const std::size_t count = catchments.size();
  for (std::size_t k = 0; k < count; ++k) {
    // Names and colours follow the position in the vector, not the count of cells made. The
    // catchment at k = 2 is named with ".3" even if an earlier one was skipped, and its colour
    // does not shift.
    const int n = static_cast<int>(k) + 1;
    if (!catchments[k]) continue;
    VOQCldPolygon* polygon =
        VOQCldPolygonServices::CreatePolygonFromPolyMesh(protectedFactory, catchments[k].get(), body);
    if (!polygon) {
      __OmyAssertionFailed(kSource, __LINE__);
      continue;
    }
    VOQTrnWatershedAttributes* attribute = k < attributes.size() ? attributes[k].get() : nullptr;
    // Until the polygon accepts the attribute it belongs to the vector, which frees it on this
    // return. Releasing it earlier would leak it on a refusal.
    if (polygon->PutAttribute(attribute) != 1) return false;
    // The polygon owns its attribute from here on.
    attributes[k].release();
    VOQCldCellAttributes* cellAttributes = VOQCldCellAttributes::GetCellAttributes(body->AddCell(polygon), 1);
    if (!cellAttributes) {
      __OmyAssertionFailed(kSource, __LINE__);
      continue;
    }
    cellAttributes->SetCellName(VOQTrnWatershedCells::NumberedName("Type.WatershedContribution", n));
    const VOQTrnWatershedPalette::Colour& colour = palette[static_cast<std::size_t>(VOQTrnWatershedPalette::Row(n))];
    cellAttributes->SetCellColor(colour[0], colour[1], colour[2]);
    // The raw pointer stays usable because the polygon now owns the attribute. The attribute was
    // made with black as its default colour, and this brings it in line with the colour given to
    // the cell.
    attribute->SetDefaultColor(colour[0], colour[1], colour[2]);
    callback->Progress(static_cast<double>(k) / static_cast<double>(count), kContribution);
  }
  return true;
}

HRESULT VOQTrnWatershedFtrBuild::EndOfBuild() {
  VOQCldBody* body = VOQCldGenServices::GetCldBody(GetFeature());
  if (!body) return S_OK;
  // Only a result with slope vectors is touched.
  if (body->GetNbCells(VOQCldVectors::TypeCode, 1) == 0) return S_OK;
  // The modes are read, changed and written back, so display modes other than the two set here
  // keep their values.
  if (const VOQICldDisplayModesEdit_var edit = body) {
    VOQCldDisplayModes modes;
    edit->GetDisplayModes(modes);
    modes.Set(VOQCldDisplayModes::Vectors, true);
    modes.Set(VOQCldDisplayModes::VectorArrows, true);
    edit->SetDisplayModes(modes);
  }
  if (const VOQIVisProperties_var properties = this) {
    VOQVisPropertiesValues values;
    // Each step depends on the one before. The current values are read first so that writing them
    // back changes the symbol type alone, and the change event goes out only once the write has
    // succeeded.
    if (SUCCEEDED(properties->GetPropertiesAtt(values, VOQVPSymbol, VOQVPPoint, 0, 0)) &&
        SUCCEEDED(values.SetSymbolType(VOQSymbolDot)) &&
        SUCCEEDED(properties->SetPropertiesAtt(values, VOQVPSymbol, VOQVPPoint, 0, 1))) {
      const VOQModifyVisProperties modify(properties->GetImpl(), VOQPathElement(), VOQVPPoint, VOQVPSymbol, values);
      if (const VOQIModelEvents_var events = properties) events->Dispatch(modify);
    }
  }
  const VOQITrnWatershed_var feature(this);
  if (!feature) return Reported(__LINE__, E_UNEXPECTED);
  std::vector<int> rgb;
  feature->GetColors(WatershedType_Slope, rgb);
  unsigned char red = 255, green = 232, blue = 9;
  // The colour is set again on any status but S_OK, because the components are passed by reference
  // and a call that stopped halfway could have changed some of them.
  if (VOQTrnWatershedServices::GetColorFromVector(rgb, red, green, blue) != S_OK) {
    red = 255;
    green = 232;
    blue = 9;
  }
  VOQCldGenServices::ChangeColor(GetFeature(), VOQVPPoint, red, green, blue);
  return S_OK;
}

// --- Slope vectors --------------------------------------------------------------------------

HRESULT VOQTrnWatershedFtrBuild::VisuSlopes(VOQGeoFactoryProtected* factory, const VOQTolerance& tolerance,
                                            const VOQIPolyMesh* mesh, VOQTrnWatershedFtrCallBack* callback,
                                            VOQCldBody* body) {
  // Two kinds of trouble are kept apart in this method. A failing status makes BuildCldBody stop
  // with its slope message, whereas Reported with S_OK records the problem and lets the later
  // phases run without arrows.
  if (!callback || !factory || !mesh || !body) return Reported(__LINE__, E_UNEXPECTED);
  if (!VOQITrnWatershed_var(this)) return Reported(__LINE__, E_UNEXPECTED);
  const std::unique_ptr<VOQPolySteepestSlopeOperator> op(VOQPolySteepestSlopeOperator::CreateInstance(mesh, tolerance));
  if (!op) return Reported(__LINE__, E_UNEXPECTED);
  op->SetCallback(callback);
  const HRESULT ran = op->Run();
  // The observers are told which phase failed before the status goes back, since BuildCldBody
  // itself sends no failure notice.
  if (FAILED(ran)) {
    const VOQITrnWatershedObservable_var observable(VOQITrnWatershed_var(this));
    if (observable)
      observable->NotifyComputationFailed(WatershedType_Slope);
    else
      __OmyAssertionFailed(kSource, __LINE__);
    return Reported(__LINE__, ran);
  }
  VOQCldVectors* vectors = factory->CreateCldVectors(body);
  if (!vectors) return Reported(__LINE__, S_OK);
  VOQIPolyMeshTriangleIterator* given = nullptr;
  const HRESULT iterated = mesh->GetTriangleIterator(given);
  const VOQTrnPolyPtr<VOQIPolyMeshTriangleIterator> triangles(given);
  // The empty vector set stays in the body.
  if (FAILED(iterated) || !triangles) return Reported(__LINE__, S_OK);

  const int n = mesh->GetNbTriangles();
  callback->BeginStep("VOQTrnWatershedFtrBuild::VisuSlopes", Weights{});
  callback->StartSubStep("VOQTrnWatershedFtrBuild", "VisuSlopes");
  int done = 0;
  for (triangles->Begin(); !triangles->IsAtEnd(); triangles->Next()) {
    // Once interrupted, the remaining triangles pass without work.
    if (callback->IsInterrupted()) continue;
    const int t = triangles->GetTriangle();
    double v[3] = {0.0, 0.0, 0.0};
    float origin[3], vector[3];
    // A triangle without a steepest slope, or without a perimeter, gets no arrow, yet it still
    // counts as done so that the progress keeps pace with the mesh.
    if (SUCCEEDED(op->GetSteepestSlope(t, v)) && SlopeArrow(*mesh, t, v, origin, vector))
      vectors->AddVector(origin, vector, 1);
    ++done;
    // The fraction of triangles handled: 50 of 200 gives 25 percent, passed on as 0.25.
    callback->Progress(((done * 100.0) / n) / 100.0, "VOQTrnWatershedFtrBuild::VisuSlopes");
  }
  vectors->Complete();

  // A partial set of arrows is discarded whole and never becomes a cell. S_OK is answered because
  // an interruption is no error; BuildCldBody polls the callback itself.
  if (callback->IsInterrupted()) {
    factory->Remove(vectors, 0);
    return S_OK;
  }
  VOQCldCell* cell = body->AddCell(vectors);
  if (!cell) return Reported(__LINE__, S_OK);
  VOQCldCellAttributes* attributes = VOQCldCellAttributes::GetCellAttributes(cell, 1);
  if (!attributes) return Reported(__LINE__, S_OK);
  // The same fallback colour as in EndOfBuild, which colours the same vectors through their point
  // properties; a change in one place has to be made in the other.
  unsigned char red = 255, green = 232, blue = 9;
  const VOQITrnWatershed_var feature(this);
  if (!feature) return Reported(__LINE__, E_UNEXPECTED);
  std::vector<int> rgb;
  feature->GetColors(WatershedType_Slope, rgb);
  VOQTrnWatershedServices::GetColorFromVector(rgb, red, green, blue);
  attributes->SetCellColor(red, green, blue);
  attributes->SetCellName(Text("Type.Slope"));
  return S_OK;
}

// --- Ridges and valleys ---------------------------------------------------------------------

HRESULT VOQTrnWatershedFtrBuild::VisuRV(VOQGeoFactoryProtected* factory, const VOQTolerance& tolerance,
                                        const VOQIPolyMesh* mesh, VOQTrnWatershedFtrCallBack* callback,
                                        unsigned short displayMode, VOQCldBody* body) {
  // Scans are produced in one of two ways. In extended mode a graph operator joins the edges and
  // WriteRVLines writes each line as one scan; otherwise CreateRVScans writes one scan for each
  // group of edges. Both fill the same ridge and valley sets, which the loop at the end either
  // adds to the body or removes.
  if (!callback || !factory || !mesh || !body) return Reported(__LINE__, E_UNEXPECTED);
  const VOQITrnWatershed_var feature(this);
  const VOQITrnWatershedObservable_var observable(feature);
  if (!feature || !observable) return Reported(__LINE__, E_UNEXPECTED);
  unsigned char extended = 0;
  const HRESULT read = feature->GetExtendedMode(extended);
  if (FAILED(read)) return Reported(__LINE__, read);
  const std::unique_ptr<VOQPolyRidgeValleyOperator> op(VOQPolyRidgeValleyOperator::CreateInstance(mesh, tolerance));
  if (!op) return Reported(__LINE__, E_UNEXPECTED);

  VOQCldSetOfScans* ridges = nullptr;
  VOQCldSetOfScans* valleys = nullptr;
  // The set is created inside the condition, so it exists only when its bit is on. A null set
  // therefore means that this kind was not asked for, and the code below relies on that.
  if ((displayMode & 0x02) && !(ridges = factory->CreateCldSetOfScans(body))) return Reported(__LINE__, S_OK);
  if ((displayMode & 0x04) && !(valleys = factory->CreateCldSetOfScans(body))) return Reported(__LINE__, S_OK);
  op->SetCallback(callback);
  // A failed run is told to the observers and answered with S_OK, so the build goes on with its
  // next phases instead of ending with the ridge and valley message.
  if (FAILED(op->Run())) {
    observable->NotifyComputationFailed(WatershedType_Ridge);
    return S_OK;
  }

  // A run the user interrupted has no edges to join: the sets go at the end, and nothing is
  // told failed.
  const bool ran = callback->IsInterrupted() == 0;
  if (ran && extended) {
    // The graph operator is given a raw pointer to op. Being declared later, it is destroyed
    // first, so op outlives it.
    const std::unique_ptr<VOQPolyRidgeValleyGraphOperator> graphOp =
        VOQPolyRidgeValleyGraphOperator::CreateInstanceNew(op.get(), mesh, tolerance);
    if (!graphOp) return Reported(__LINE__, S_OK);
    graphOp->SetCallback(callback);
    double maximumLength = 0.0, minimumSlope = 0.0;
    if (FAILED(feature->GetMaximumExtensionLength(maximumLength)) ||
        FAILED(feature->GetMinimumExtensionSlope(minimumSlope)))
      return Reported(__LINE__, S_OK);
    if (FAILED(graphOp->Run(GraphOptions(displayMode, maximumLength, minimumSlope)))) {
      observable->NotifyComputationFailed(WatershedType_Ridge);
      return S_OK;
    }
    VOQPolyRidgeValleyGraph graph;
    graphOp->GetGraph(graph);
    if (FAILED(WriteRVLines(graph, factory, body, callback, ridges, valleys))) return Reported(__LINE__, S_OK);
  } else if (ran) {
    callback->BeginStep("VOQTrnWatershedFtrBuild::VisuRV", Weights{});
    callback->StartSubStep("VOQTrnWatershedFtrBuild", "VisuRV");
    if ((displayMode & 0x02) && FAILED(CreateRVScans(op.get(), 0, callback, factory, body, mesh, ridges)))
      return Reported(__LINE__, S_OK);
    if ((displayMode & 0x04) && FAILED(CreateRVScans(op.get(), 1, callback, factory, body, mesh, valleys)))
      return Reported(__LINE__, S_OK);
    callback->Progress(1.0, "VOQTrnWatershedFtrBuild::VisuRV");
  }

  const bool interrupted = callback->IsInterrupted() != 0;
  // A set becomes a cell only if the build was not interrupted, it holds at least one scan and it
  // took its attribute. When valleys were asked for but none were found, the empty set is removed
  // from the factory and no empty cell appears.
  for (const auto& [set, type] : {std::pair{ridges, WatershedType_Ridge}, std::pair{valleys, WatershedType_Valley}}) {
    if (!set) continue;
    bool keep = !interrupted && set->GetNbScans() > 0;
    if (keep) {
      VOQTrnWatershedAttributes* attribute = VOQTrnWatershedCells::NewAttribute(type);
      // Attach releases a refused attribute itself, so nothing is left to free here; the test
      // before it keeps a null attribute from reaching it.
      keep = attribute && VOQTrnWatershedCells::Attach(set, attribute);
      if (!keep) __OmyAssertionFailed(kSource, __LINE__);
    }
    if (keep) {
      set->Complete();
      body->AddCell(set);
    } else {
      factory->Remove(set, 0);
    }
  }
  return S_OK;
}

// Fills a set with one scan for each usable group. Kind 0 reads the ridges and other accepted
// kinds read the valleys; 6, the value WriteRVLines uses for an unclassified line, is refused. A
// group that fails is reported and skipped without failing the call.
HRESULT VOQTrnWatershedFtrBuild::CreateRVScans(VOQPolyRidgeValleyOperator* op, int kind,
                                               VOQTrnWatershedFtrCallBack* callback, VOQGeoFactoryProtected* factory,
                                               VOQCldBody* body, const VOQIPolyMesh* mesh, VOQCldSetOfScans*& set) {
  if (!callback || !factory || !body || !mesh || !set || !op || kind == 6) return Reported(__LINE__, E_UNEXPECTED);
  if (!VOQITrnWatershed_var(this)) return Reported(__LINE__, E_UNEXPECTED);
  VOQPolyRidgeValleyOperator::Groups groups;
  const auto all = [](const VOQPolyRidgeValleyOperator::Edge&) { return true; };
  const HRESULT found = kind == 0 ? op->GetRidges(groups, all) : op->GetValleys(groups, all);
  if (FAILED(found)) return Reported(__LINE__, found);
  int number = 1;
  for (const VOQPolyRidgeValleyOperator::Group& group : groups) {
    // Leaving early still gives S_OK. The scans already added do not show, because VisuRV removes
    // both sets after an interruption.
    if (callback->IsInterrupted()) break;
    if (group.empty()) continue;
    VOQMathPoint p0, p1;
    if (FAILED(mesh->GetVertexPosition(group.front().first, p0)) ||
        FAILED(mesh->GetVertexPosition(group.front().second, p1))) {
      __OmyAssertionFailed(kSource, __LINE__);
      continue;
    }
    VOQCldScan* scan = factory->CreateCldScan(body);
    if (!scan) {
      __OmyAssertionFailed(kSource, __LINE__);
      continue;
    }
    const double a[3] = {p0.GetX(), p0.GetY(), p0.GetZ()}, b[3] = {p1.GetX(), p1.GetY(), p1.GetZ()};
    if (FAILED(FinishRidgeValleyCell(a, b, kind, number, scan, true))) {
      __OmyAssertionFailed(kSource, __LINE__);
      // A scan that did not get its cell never shows.
      factory->Remove(scan, 0);
      continue;
    }
    scan->Complete();
    set->AddScan(scan);
    // Raised only after a scan has joined the set, so the numbers in the names have no gaps: if
    // the second of three groups fails, the third is named with 2.
    ++number;
  }
  return S_OK;
}

// Writes each graph line as a single scan and adds it to the set of its kind. At least one set has
// to be given, and lines whose kind has a null set are passed over. Ridges and valleys are
// numbered separately, each from 1.
HRESULT VOQTrnWatershedFtrBuild::WriteRVLines(const VOQPolyRidgeValleyGraph& graph, VOQGeoFactoryProtected* factory,
                                              VOQCldBody* body, VOQTrnWatershedFtrCallBack* callback,
                                              VOQCldSetOfScans*& ridges, VOQCldSetOfScans*& valleys) {
  if (!callback || !factory || !body) return Reported(__LINE__, E_UNEXPECTED);
  if (!VOQITrnWatershed_var(this)) return Reported(__LINE__, E_UNEXPECTED);
  if (!ridges && !valleys) return E_INVALIDARG;
  int ridgeNumber = 1, valleyNumber = 1, written = 0;
  const std::size_t n = graph.GetLines().size();
  callback->BeginStep("VOQTrnWatershedFtrBuild::VisuRV", Weights{});
  callback->StartSubStep("VOQTrnWatershedFtrBuild", "VisuRV");
  for (const std::shared_ptr<const VOQPolyRidgeValleyGraph::Line>& line : graph.GetLines()) {
    if (callback->IsInterrupted()) continue;
    if (!line || line->edges.empty()) continue;
    int kind = 6;
    // The class counts of the first edge decide the kind for the whole line, so one line never
    // ends up divided between the two sets.
    if (!line->edges.front() || FAILED(ClassifyRVLine(line->edges.front()->classCounts, kind))) {
      __OmyAssertionFailed(kSource, __LINE__);
      continue;
    }
    VOQCldScan* scan = nullptr;
    // Consecutive edges share a vertex, so the start point is added for the first edge only: edges
    // A-B and B-C give the points A, B, C. Adding it each time would double B.
    bool addAFirst = true;
    for (const std::shared_ptr<const VOQPolyRidgeValleyGraph::Edge>& edge : line->edges) {
      if (!edge || kind == 6 || (kind == 0 && !ridges) || (kind == 1 && !valleys)) continue;
      // The edges hold their vertices weakly. Locking gives shared owners that keep both positions
      // alive while they are read, and an edge whose vertex is gone is skipped.
      const std::shared_ptr<const VOQPolyRidgeValleyGraph::Vertex> start = edge->start.lock(), end = edge->end.lock();
      if (!start || !end) continue;
      // The scan is made at the first usable edge, not at the start of the line, so a line without
      // one leaves no empty scan in the factory.
      if (!scan && !(scan = factory->CreateCldScan(body))) {
        __OmyAssertionFailed(kSource, __LINE__);
        continue;
      }
      const double a[3] = {start->position.GetX(), start->position.GetY(), start->position.GetZ()};
      const double b[3] = {end->position.GetX(), end->position.GetY(), end->position.GetZ()};
      if (SUCCEEDED(FinishRidgeValleyCell(a, b, kind, kind == 0 ? ridgeNumber : valleyNumber, scan, addAFirst)))
        addAFirst = false;
      else
        __OmyAssertionFailed(kSource, __LINE__);
    }
    if (scan && kind != 6) {
      scan->Complete();
      if (kind == 0 && ridges) {
        // The number goes up once per line, after its edges are done, so all calls to
        // FinishRidgeValleyCell for one scan write the same name.
        ++ridgeNumber;
        ridges->AddScan(scan);
      }
      if (kind == 1 && valleys) {
        ++valleyNumber;
        valleys->AddScan(scan);
      }
    }
    ++written;
    callback->Progress(((written * 100.0) / static_cast<double>(n)) / 100.0, "VOQTrnWatershedFtrBuild::VisuRV");
  }
  return S_OK;
}

// Adds one edge to a scan and sets the scan's colour, name and watershed type. It is called once
// for a group and once per edge for a graph line, so repeated calls on the same scan have to be
// harmless. The points go in first: after a failure the scan already holds them, which is why
// CreateRVScans removes such a scan.
HRESULT VOQTrnWatershedFtrBuild::FinishRidgeValleyCell(const double a[3], const double b[3], int kind, int number,
                                                       VOQCldScan*& scan, bool addAFirst) {
  if (!scan) return Reported(__LINE__, E_UNEXPECTED);
  if (addAFirst) scan->AddPoint(a[0], a[1], a[2]);
  scan->AddPoint(b[0], b[1], b[2]);
  const VOQITrnWatershed_var feature(this);
  if (!feature) return Reported(__LINE__, E_UNEXPECTED);
  std::vector<int> ridgeRgb, valleyRgb;
  HRESULT hr = feature->GetColors(WatershedType_Ridge, ridgeRgb);
  if (SUCCEEDED(hr)) hr = feature->GetColors(WatershedType_Valley, valleyRgb);
  if (FAILED(hr)) return Reported(__LINE__, hr);
  // Kinds 1 to 3 are drawn, named and typed as valleys, and the remaining values, 0 among them, as
  // ridges.
  const bool valley = kind >= 1 && kind <= 3;
  const std::vector<int>& rgb = valley ? valleyRgb : ridgeRgb;
  const auto component = [&rgb](std::size_t i) {
    // A missing component counts as 0 and larger values keep their low byte, so 300 becomes 44. A
    // short or empty colour vector is therefore never read past its end.
    return static_cast<unsigned char>(i < rgb.size() ? rgb[i] & 0xFF : 0);
  };
  VOQCldCellAttributes* attributes = VOQCldCellAttributes::GetCellAttributes(scan, 1);
  if (!attributes) return Reported(__LINE__, E_UNEXPECTED);
  attributes->SetCellColor(component(0), component(1), component(2));
  attributes->SetCellName(VOQTrnWatershedCells::NumberedName(valley ? "Type.Valley" : "Type.Ridge", number));
  const WatershedType type = valley ? WatershedType_Valley : WatershedType_Ridge;
  // A graph line calls once per edge: its scan keeps the attribute of the first call.
  if (VOQTrnWatershedAttributes* held = VOQTrnWatershedCells::AttributeOf(scan)) {
    held->SetWatershedType(type);
    return S_OK;
  }
  VOQTrnWatershedAttributes* attribute = VOQTrnWatershedCells::NewAttribute(type);
  if (!attribute) return Reported(__LINE__, E_UNEXPECTED);
  return VOQTrnWatershedCells::Attach(scan, attribute) ? S_OK : E_FAIL;
}

// --- Catchment areas ------------------------------------------------------------------------

HRESULT VOQTrnWatershedFtrBuild::ComputeContribution(VOQGeoFactory* factory, VOQTopData* topData,
                                                     const VOQTolerance& tolerance, VOQIPolyMesh* mesh,
                                                     std::vector<VOQMathSetOfPoints>& pointSets, Catchments& catchments,
                                                     Attributes& attributes, VOQTrnWatershedFtrCallBack* callback) {
  // Progress can be reported without a callback, in which case it does nothing. Results are
  // appended to the caller's vectors input by input, so after a failing input those of the inputs
  // before it are still there.
  const auto progress = [callback](double fraction) {
    if (callback) callback->Progress(fraction, kContribution);
  };
  if (!mesh) return Reported(__LINE__, E_UNEXPECTED);
  progress(0.0);
  // The tilter is held for the whole walk and goes on every way out.
  const std::unique_ptr<VOQPolyFlatAreaTilter> tilter(VOQPolyFlatAreaTilter::CreateInstance(mesh, tolerance));
  if (!tilter) return E_FAIL;
  progress(0.05);
  if (FAILED(tilter->Run())) return E_FAIL;
  progress(0.1);
  const VOQMathBox box = mesh->GetBox();
  VOQIPolyMeshVertexPositionAccessor* accessor = nullptr;
  mesh->GetVertexPositionAccessor(accessor);
  if (!accessor) return Reported(__LINE__, E_UNEXPECTED);
  // The accessor is fetched only to find out whether the mesh can give one. Nothing is read
  // through it, so it is released at once.
  accessor->Release();
  progress(0.15);
  progress(0.2);
  const VOQITrnWatershed_var feature(this);
  if (!feature) return Reported(__LINE__, E_UNEXPECTED);
  VOQListValVOQISpecObject_var inputs;
  feature->GetContributionInput(inputs);
  const int n = inputs.Size();
  progress(0.25);
  if (n <= 0) return E_FAIL;
  progress(0.3);
  progress(0.35);

  // The list is indexed from 1. A null input is reported and skipped, while an input that is
  // neither a point, a curve nor a cloud ends the walk with E_FAIL.
  for (int i = 1; i <= n; ++i) {
    const VOQISpecObject_var input = inputs[i];
    if (!input) {
      __OmyAssertionFailed(kSource, __LINE__);
      continue;
    }
    // The geometric body is tried first, as a point and then as a curve; the cloud body is asked
    // for only when there is no geometric one. Points go to PointContribution, and the two other
    // forms both end in ComputePolylineContribution.
    if (VOQBody* shape = VOQCldGenServices::GetBody(input)) {
      VOQMathPoint point;
      if (SUCCEEDED(VOQCivilTopoServices::GetPointFromBody(shape, point))) {
        const HRESULT hr = PointContribution(point, box, tolerance, mesh, catchments, attributes, callback);
        if (FAILED(hr)) return hr;
      } else if (VOQCivilTopoServices::IsCurve(shape)) {
        int made = 0;
        VOQBody* polylines = VOQCivilFeatureServices::TessellateSpec(factory, topData, input, made);
        VOQGeoFactoryProtected* protectedFactory = VOQGeoFactoryProtected::GetFactoryProtectedInterface(factory);
        VOQCldBody* cloud = polylines && protectedFactory
                                ? VOQCldPolygonServices::CreateCldBodyFromBodyPH(protectedFactory, polylines)
                                : nullptr;
        // The tessellation and its cloud body serve this input only: nothing stays in the model.
        VOQScopeGuard removeWork([&] {
          // The guard runs on each way out of this branch, including the return for a missing
          // cloud. The polylines are removed only when TessellateSpec set made, so a body it did
          // not mark as new stays in the model.
          if (cloud) factory->Remove(cloud, 0);
          if (polylines && made) factory->Remove(polylines, 0);
        });
        if (!cloud) return E_FAIL;
        Catchments found;
        // A curve that yields no catchment is passed over and the walk goes on, unlike a failing
        // point, whose status ends it.
        if (ComputePolylineContribution(cloud, tolerance, mesh, found, pointSets) == S_OK)
          CreateContributionAttribute(found, ContributionInput_Curves, attributes, catchments, tolerance);
      } else {
        return E_FAIL;
      }
    } else if (VOQCldBody* cloud = VOQCldGenServices::GetCldBody(input)) {
      Catchments found;
      if (ComputePolylineContribution(cloud, tolerance, mesh, found, pointSets) == S_OK)
        CreateContributionAttribute(found, ContributionInput_Curves, attributes, catchments, tolerance);
    } else {
      return E_FAIL;
    }
    // An interruption ends the walk with S_OK, and the catchments found so far remain in the
    // vectors.
    if (callback && callback->IsInterrupted()) break;
    // The inputs share the rest of the scale after the preparation steps. With two inputs the
    // first gives (0.5 + 0.35) / 1.35, about 0.63, and the last gives exactly 1.
    progress((static_cast<double>(i) / n + 0.35) / 1.35);
  }
  return S_OK;
}

// Finds the catchment of one point. A vertical ray from the bottom of the terrain box to its top
// picks the triangle at the point's x and y, so the point's own height plays no part, and the
// contributions operator gives the mesh that belongs to that triangle. A point that misses the
// terrain adds nothing and still answers S_OK.
HRESULT VOQTrnWatershedFtrBuild::PointContribution(const VOQMathPoint& point, const VOQMathBox& box,
                                                   const VOQTolerance& tolerance, VOQIPolyMesh* mesh,
                                                   Catchments& catchments, Attributes& attributes,
                                                   VOQTrnWatershedFtrCallBack* callback) {
  const VOQITrnWatershed_var feature(this);
  VOQTrnWatershedFtrSetOfBasins* basins = feature->GetSetOfBasins();
  if (!basins) {
    feature->ComputeSegmentation(callback);
    basins = feature->GetSetOfBasins();
  }
  if (!basins) return Reported(__LINE__, E_UNEXPECTED);
  const VOQPolyWatershedSegmentationData_t data = basins->segmentationData;
  HRESULT segmented = S_OK;
  // Declared before the contributions operator, which receives a raw pointer to it, so that it is
  // destroyed after that operator.
  const std::unique_ptr<VOQPolyWatershedSegmentationOperator> segmentation =
      ScratchSegmentation(mesh, tolerance, segmented);
  if (!segmentation) return segmented;
  const std::unique_ptr<VOQPolyWatershedContributionsOperator> contributions(
      VOQPolyWatershedContributionsOperator::CreateInstance2(mesh, segmentation.get(), data));
  if (!contributions) return Reported(__LINE__, E_UNEXPECTED);
  VOQTry { contributions->Run(); }
  VOQCatch(VOQError, error) {}
  VOQEndTry

  Catchments found(1);
  // These separate three cases. Without a hit, found holds a null mesh that
  // CreateContributionAttribute skips; with a hit and an answer the mesh is recorded; with a hit
  // but a failed or throwing query, answered stays false and nothing is recorded.
  bool queried = false, answered = false;
  VOQTry {
    const VOQMathPoint from(point.GetX(), point.GetY(), box.GetLow().GetZ());
    const VOQMathVector upward(0.0, 0.0, box.GetHigh().GetZ() - box.GetLow().GetZ());
    VOQIPolyMeshTriangleIterator* given = nullptr;
    mesh->GetTriangleIterator(given);
    const VOQTrnPolyPtr<VOQIPolyMeshTriangleIterator> triangles(given);
    VOQPolyRayMeshIntersector intersector(0.001);
    VOQPolyRayMeshIntersector::Result hit;
    hit.weights[0] = hit.weights[1] = hit.weights[2] = 2.0;
    intersector.Run(from, upward, mesh, triangles.get(), hit);
    if (hit.triangle > 0) {
      queried = true;
      VOQIPolyMesh* catchment = nullptr;
      std::map<int, int> counts;
      answered = SUCCEEDED(contributions->GetContribution(hit.triangle, catchment, counts));
      // The result goes into the smart pointer whatever the status was, so a mesh returned along
      // with a failure is let go too.
      found[0].reset(catchment);
    }
  }
  VOQCatch(VOQError, error) {}
  VOQEndTry
  if (!queried || answered)
    CreateContributionAttribute(found, ContributionInput_Points, attributes, catchments, tolerance);
  return S_OK;
}

// Computes a catchment for each polyline read from a cloud body and extends them when the feature
// has a depth threshold. S_OK means that at least one catchment has triangles; otherwise the
// answer is a failure and callers leave the vector unused. pointSets also receives entries for
// polylines without a catchment, so its indices do not match those of catchments.
HRESULT VOQTrnWatershedFtrBuild::ComputePolylineContribution(VOQCldBody* body, const VOQTolerance& tolerance,
                                                             VOQIPolyMesh* mesh, Catchments& catchments,
                                                             std::vector<VOQMathSetOfPoints>& pointSets) {
  std::vector<VOQMathSetOfPoints> polylines;
  {
    // The block ends the life of the raw point lists before the costly work starts; only the
    // converted copies in polylines are needed after it.
    OwnedSets read;
    if (!VOQCldScanServices::InitPoints(body, read.sets, 1)) return E_FAIL;
    VOQRawCollint reorg;
    VOQCldScanServices::PointsReorg(read.sets, reorg, tolerance.EpsgForLengthTest());
    const HRESULT converted = ConvertPolylines(read.sets, polylines);
    if (FAILED(converted)) return converted;
  }
  const VOQMathBox box = mesh->GetBox();
  // The catchments kept, each with its polyline.
  std::vector<VOQMathSetOfPoints> sources;
  std::unique_ptr<VOQPolyWatershedContributionsOperator> last;
  VOQTry {
    for (const VOQMathSetOfPoints& polyline : polylines) {
      std::unique_ptr<VOQPolyWatershedContributionsOperator> op(
          VOQPolyWatershedContributionsOperator::CreateInstanceForPolyline(mesh, tolerance));
      if (!op) continue;
      // Kept beyond the loop because ExtendCatchments needs a contributions operator; it receives
      // the one made for the last polyline handled.
      last = std::move(op);
      // A polyline that leaves the terrain box is not clipped: it gets no catchment at all,
      // although its point set is still stored below.
      if (InBox(polyline, box)) {
        VOQIPolyMesh* catchment = nullptr;
        std::vector<VOQPolyDropPath> drops;
        last->GetContribution(polyline, catchment, drops, nullptr);
        // Taken into a smart pointer before it is looked at, so a mesh without triangles is let go
        // instead of leaking.
        VOQTrnPolyPtr<VOQIPolyMesh> held(catchment);
        if (held && held->GetNbTriangles() > 0) {
          catchments.push_back(std::move(held));
          // Pushed together with its catchment, since ExtendCatchments reads polylines[k] for
          // catchments[k]. If the second of three polylines gives nothing, both vectors hold the
          // first and the third.
          sources.push_back(polyline);
        }
      }
      VOQMathSetOfPoints draped;
      last->GetPointSet(draped);
      pointSets.push_back(std::move(draped));
    }
  }
  VOQCatch(VOQError, error) {}
  VOQEndTry
  if (catchments.empty()) return E_FAIL;
  const VOQITrnWatershed_var feature(this);
  if (!feature) return E_FAIL;
  double threshold = 0.0;
  feature->GetDepthThreshold(threshold);
  // With a threshold of 0 the catchments are returned as computed. A positive one lets them grow
  // across basins that merge at that depth.
  if (threshold > 0.0) return ExtendCatchments(threshold, tolerance, mesh, last.get(), sources, catchments);
  return S_OK;
}

// Replaces each catchment by its extension under the depth threshold. The unmerged and merged
// segmentations, a drop-path operator and a path extender are set up once and shared by the whole
// loop. A failure can leave some catchments extended and others not, which does no harm because
// ComputeContribution drops the vector unless it gets S_OK.
HRESULT VOQTrnWatershedFtrBuild::ExtendCatchments(double threshold, const VOQTolerance& tolerance, VOQIPolyMesh* mesh,
                                                  const VOQPolyWatershedContributionsOperator* last,
                                                  const std::vector<VOQMathSetOfPoints>& polylines,
                                                  Catchments& catchments) {
  const VOQITrnWatershed_var feature(this);
  VOQTrnWatershedFtrSetOfBasins* basins = feature->GetSetOfBasins();
  if (!basins) return E_FAIL;
  // A copy, so the merge below leaves the feature's own basins as they are.
  const VOQPolyWatershedSegmentationData_t unmerged = basins->segmentationData;
  // Declared in the reverse of the order they go in: the path extender first, then the drop
  // operator, the merger, the mesh, the segmentation operator.
  HRESULT made = S_OK;
  const std::unique_ptr<VOQPolyWatershedSegmentationOperator> segmentation = ScratchSegmentation(mesh, tolerance, made);
  if (!segmentation) return made;
  const VOQTrnPolyPtr<VOQIPolyMesh> segmented(segmentation->GetMesh());
  const std::unique_ptr<VOQPolyBasinMergerOperator> merger(
      VOQPolyBasinMergerOperator::CreateInstance(segmented.get(), unmerged));
  if (!merger) return E_FAIL;
  feature->GetDepthThreshold(threshold);
  VOQPolyWatershedSegmentationData_t merged;
  if (merger->Run(merged, threshold) == E_FAIL) return E_FAIL;
  VOQIPolyMesh* dropMesh = nullptr;
  const std::unique_ptr<VOQPolyDropPathOnTerrainOperator> drop(
      VOQPolyDropPathOnTerrainOperator::CreateInstance(segmented.get(), tolerance, merged, dropMesh));
  if (!drop) return E_FAIL;
  drop->InitFlowModel(0);
  drop->InitFaceDirections();
  const std::unique_ptr<VOQPolyWatershedPathExtender> extender(VOQPolyWatershedPathExtender::CreateInstance(
      merger.get(), segmentation.get(), VOQTrnWatershedFtrSetOfBasins::GetBasinIds(merged), unmerged, &tolerance,
      drop.get()));
  if (!extender) return E_FAIL;
  if (extender->SetDepthThreshold(threshold) == E_FAIL) return E_FAIL;
  for (std::size_t k = 0; k < catchments.size(); ++k) {
    if (!last) {
      __OmyAssertionFailed(kSource, __LINE__);
      // Emptied rather than erased, which keeps the remaining indices in step with polylines;
      // CreateContributionAttribute skips the null entry.
      catchments[k].reset();
      continue;
    }
    const std::unique_ptr<VOQPolyWatershedContributorExtender> contributor(
        VOQPolyWatershedContributorExtender::CreateInstance(last, polylines[k], extender.get()));
    if (!contributor) return E_FAIL;
    VOQIPolyMesh* extended = nullptr;
    if (contributor->Extend(catchments[k].get(), threshold, extended, true) == E_FAIL) return E_FAIL;
    // The former mesh is freed only here, after Extend has read it. When no extended mesh comes
    // back the entry becomes null and is skipped later.
    catchments[k].reset(extended);
  }
  return S_OK;
}

// Moves the non-null catchments into meshes and pushes a filled attribute for each one, leaving
// null entries behind in the input. Callers pass a local vector that they do not use again.
HRESULT VOQTrnWatershedFtrBuild::CreateContributionAttribute(Catchments& catchments, ContributionInputType inputType,
                                                             Attributes& attributes, Catchments& meshes,
                                                             const VOQTolerance& tolerance) {
  for (VOQTrnPolyPtr<VOQIPolyMesh>& catchment : catchments) {
    if (!catchment) continue;
    AttributePtr attribute(VOQTrnWatershedCells::NewAttribute(Watershed_Type_Contribution));
    if (!attribute) {
      __OmyAssertionFailed(kSource, __LINE__);
      continue;
    }
    attribute->SetContributionInputType(inputType);
    double area = 0.0, xyArea = 0.0, perimeter = 0.0, slope = 0.0;
    VOQTrnWatershedServices::ComputeAreaAndPerimeterOfPolygon(*catchment, area, xyArea, perimeter);
    // A slope that cannot be computed is reported and stored as 0, so the catchment is kept with
    // its area and perimeter.
    if (FAILED(VOQTrnWatershedServices::ComputeMeanSlope(*catchment, tolerance, slope))) {
      __OmyAssertionFailed(kSource, __LINE__);
      slope = 0.0;
    }
    // The area stored is the one measured in the xy plane; the other area that the service returns
    // is not kept.
    attribute->SetAreaAttribute(xyArea);
    attribute->SetPerimeterAttribute(perimeter);
    attribute->SetMeanSlopeAttribute(slope);
    // Both vectors grow together, after the last step that can skip a catchment. ShowContributions
    // depends on this when it pairs them by index.
    attributes.push_back(std::move(attribute));
    meshes.push_back(std::move(catchment));
  }
  return S_OK;
}

// Copies point sets of any dimension into 3D ones and consumes the input: its entries are deleted
// and the list emptied on failure as well as on success.
HRESULT VOQTrnWatershedFtrBuild::ConvertPolylines(VOQListPtrVOQMathSetOfPointsND& polylines,
                                                  std::vector<VOQMathSetOfPoints>& out) {
  HRESULT hr = S_OK;
  for (int i = 1; i <= polylines.Size(); ++i) {
    const VOQMathSetOfPointsND* entry = polylines[i];
    if (!entry) {
      // The loop stops at a null entry, but the clean-up below still runs over the whole list,
      // where deleting a null pointer has no effect. Sets converted before it stay in out.
      hr = Reported(__LINE__, E_UNEXPECTED);
      break;
    }
    VOQMathSetOfPoints set(entry->GetNbPoints());
    const int dimension = entry->GetDimension();
    for (int j = 0; j < entry->GetNbPoints(); ++j) {
      const double* c = entry->GetCoords(j + 1);
      // Coordinates the entry lacks become 0, so a 2D point (5, 7) turns into (5, 7, 0). Points
      // are numbered from 1 on both sides, hence j + 1.
      set.SetPoint(j + 1, VOQMathPoint(c[0], dimension > 1 ? c[1] : 0.0, dimension > 2 ? c[2] : 0.0));
    }
    out.push_back(set);
  }
  for (VOQMathSetOfPointsND* entry : polylines) delete entry;
  // Without this the destructor of OwnedSets would delete the same entries a second time.
  polylines.RemoveAll();
  return hr;
}
