/*
 * Builds the terrain body in two phases that share one Inputs record. ReadInputs fills the record
 * from the feature: meshes first, then the scalar settings, then the working zones, whose test
 * against the terrain needs the cells already gathered. MakeSurface only reads the record, picks
 * the survey points of each cell and runs the surface operator. BuildBody owns the record and
 * takes the temporary zone bodies out of the factory once the operator has finished with them.
 */
#include "VOQTrnTerrainSurfaceFtrBuild.h"

#include <memory>
#include <new>
#include <ostream>
#include <vector>

#include "VOQBody.h"
#include "VOQCivilTopoServices.h"
#include "VOQCldGenServices.h"
#include "VOQCldPolygon.h"
#include "VOQCldTolerance.h"
#include "VOQError.h"
#include "VOQErrorTrap.h"
#include "VOQGeoFactory.h"
#include "VOQIInterrupt.h"
#include "VOQITrnTerrainSurface.h"
#include "VOQMsgCatalog.h"
#include "VOQPGMTopoDebug.h"
#include "VOQScopeGuard.h"
#include "VOQSttTerrainSurface.h"
#include "VOQToleranceError.h"
#include "VOQTopData.h"
#include "VOQTrnFeatureServices.h"
#include "VOQTrnTerrainSurfaceProgressBar.h"
#include "VOQZEKCreateDynBoolean.h"
#include "VOQZEKDynBoolean.h"
#include "VOQZEKLevel.h"
#include "VOQZEKOutput.h"

VOQModuleClass(VOQTrnTerrainSurfaceFtrBuild, VOQCldFtrBaseBuild, "TrnSurface", TypeOfClass_CodeExtension)
VOQRegisterBOA(VOQIBuild, VOQTrnTerrainSurfaceFtrBuild)

namespace {
constexpr const char* kCatalog = "VOQTrnTerrainSurfaceFtr";
constexpr int kMinSurfaceDetail = 10;
constexpr int kMaxSurfaceDetail = 5000;
constexpr int kTestModeSurfaceDetail = 100;
constexpr int kMaxSurveyPoints = 500;
constexpr int kIntersection = 2;

VOQUnicodeString Message(const char* key) { return VOQMsgCatalog::BuildMessage(kCatalog, key); }

// The message of a mesh-check code that refuses the build, for the codes of the catalog.
const char* MeshCheckKey(int code) {
  // ReadMeshes asks only for codes it refuses, so 0 and 2 never get here. Null makes it fall back
  // to the common message.
  switch (code) {
    case 3: return "MeshNMFEdges";
    case 4: return "MeshNMFVertices";
    case 5: return "MeshConnectedZones";
    default: return nullptr;
  }
}

// Whether two zone bodies do not overlap: their intersection (VOQZEKCreateDynBoolean) has no
// result. An overlap or an error of the test refuses, with its message.
bool ZonesApart(VOQGeoFactory* factory, VOQTopData* topData, VOQBody* a, VOQBody* b, VOQUnicodeString& message) {
  bool apart = true;
  // A test that ends in a VOQError counts as an overlap, so a pair of zones that could not be
  // compared stops the build.
  VOQTry {
    std::unique_ptr<VOQZEKDynBoolean, void (*)(VOQZEKDynBoolean*)> op(
        VOQZEKCreateDynBoolean(factory, topData, kIntersection, a, b), [](VOQZEKDynBoolean* o) {
          // The operator is given up through Release rather than delete, hence the custom deleter.
          if (o) o->Release();
        });
    VOQBody* common = nullptr;
    if (op) {
      op->Run();
      common = op->GetResult();
    }
    if (common) {
      // The common body serves only as proof of the overlap, so it is removed at once and does not
      // stay in the factory beside the real geometry.
      factory->Remove(common, 1);
      message = Message("IntersectingWorkingZone");
      apart = false;
    }
  }
  VOQCatch(VOQError, error) {
    message = VOQUnicodeString(error->GetMessageText());
    apart = false;
  }
  VOQEndTry;
  return apart;
}

// Whether some vertex of the cells lies inside the zone body (or the test cannot tell).
bool ZoneCoversMesh(VOQGeoFactory* factory, VOQTopData* topData, const VOQListPtrVOQCldCell& cells, VOQBody* zone) {
  for (VOQCldCell* c : cells) {
    auto* cell = dynamic_cast<VOQCldUniCell*>(c);
    if (!cell) continue;
    // Open and Close bracket the point reads. The search therefore ends through the loop
    // condition, since a return from inside the loop would leave the cell open.
    cell->Open();
    bool found = false;
    const int n = cell->GetNbPoints(1);
    for (int i = 1; i <= n && !found; ++i) {
      VOQMathPoint p;
      if (FAILED(cell->GetPoint(i, p))) continue;
      const int where = VOQCivilTopoServices::PointInBody(factory, topData, p, zone);
      // An undetermined answer counts as covered, so that a doubtful test does not refuse the
      // zone. One such vertex ends the search.
      found =
          where == VOQCivilTopoServices::PointInBodyInside || where == VOQCivilTopoServices::PointInBodyUndetermined;
    }
    cell->Close();
    if (found) return true;
  }
  return false;
}
}  // namespace

VOQTrnTerrainSurfaceFtrBuild::VOQTrnTerrainSurfaceFtrBuild() : VOQCldFtrBaseBuild("VOQTrnTerrainSurfaceUICmd", true) {}

VOQTrnTerrainSurfaceFtrBuild::~VOQTrnTerrainSurfaceFtrBuild() = default;

VOQBody* VOQTrnTerrainSurfaceFtrBuild::BuildBody(VOQGeoFactory* factory, VOQTopData* topData,
                                                 VOQUnicodeString& message) {
  if (!factory || !topData) return nullptr;
  VOQITrnTerrainSurface_var surface(GetFeature());
  if (!surface) return nullptr;

  // The closed bodies made for the zones leave the factory on every path, an error that the
  // traps let pass included.
  Inputs in;
  // The guard refers to the record and is declared after it, so it runs before the lists are
  // destroyed. It also runs after MakeSurface, which needs the zone bodies still in place.
  VOQScopeGuard removeZoneBodies([&in] {
    for (VOQGeometry* body : in.made)
      if (body && body->GetFactory()) body->GetFactory()->Remove(body, 0);
  });
  const bool read = ReadInputs(factory, topData, surface, in, message);
  VOQZEKOutput::GetOut() << "ipTopData -> GetSoftwareConfiguration() : ZEKLevel : "
                         << GetZEKLevel(topData->GetSoftwareConfiguration(), VOQString()) << '\n';
  // A refusal does not return early: the result is null, the second trace line is still written,
  // and GetCompletedLevel is called with that null.
  VOQBody* result = read ? MakeSurface(factory, topData, in, message) : nullptr;
  VOQZEKOutput::GetOut() << "VOQPGMTopoDebug::GetCompletedLevel : ZEKLevel : "
                         << VOQPGMTopoDebug::GetCompletedLevel(result) << '\n';
  return result;
}

bool VOQTrnTerrainSurfaceFtrBuild::ReadInputs(VOQGeoFactory* factory, VOQTopData* topData,
                                              VOQITrnTerrainSurface* surface, Inputs& in, VOQUnicodeString& message) {
  if (!ReadMeshes(surface, in, message)) return false;
  // Both limits of the detail are allowed: 10 and 5000 pass, 9 and 5001 refuse. The accuracy
  // matters only in that its read must succeed.
  if (FAILED(surface->GetTolerance(in.tolerance)) || FAILED(surface->GetMappingMode(in.mappingMode)) ||
      FAILED(surface->GetRequiredAccuracy(in.accuracy)) || FAILED(surface->GetSurfaceDetail(in.detail)) ||
      in.detail < kMinSurfaceDetail || in.detail > kMaxSurfaceDetail || FAILED(surface->GetOutsideWZStatus(in.outside)))
    return false;
  return ReadZones(factory, topData, surface, in, message);
}

// Each terrain must pass the mesh check; its triangle-mesh cells are the samples.
bool VOQTrnTerrainSurfaceFtrBuild::ReadMeshes(VOQITrnTerrainSurface* surface, Inputs& in, VOQUnicodeString& message) {
  VOQListValVOQISpecObject_var terrains;
  if (FAILED(surface->GetTerrains(terrains))) return false;
  for (int k = 1; k <= terrains.Size(); ++k) {
    const VOQISpecObject_var& terrain = terrains[k];
    if (!terrain) continue;
    // The first terrain with a refused code ends the read, so one bad mesh refuses the whole
    // feature even when the others pass.
    const int code = VOQCldGenServices::CheckMesh(terrain, 0);
    if (code != 0 && code != 2) {
      const char* key = MeshCheckKey(code);
      message = key ? Message(key) : BuildCommonMessage(VOQCldResErrorEnums::ComputationFailed);
      return false;
    }
    // A terrain without a cloud body just adds no cells; the refusal comes below, when all
    // terrains together have given none.
    if (VOQCldBody* body = VOQCldGenServices::GetCldBody(terrain)) {
      VOQListPtrVOQCldCell found;
      body->GetAllCells(found, VOQCldPolygon::TypeCode, 0);
      in.cells.Append(found);
    }
  }
  if (in.cells.Size() == 0) {
    message = BuildCommonMessage(VOQCldResErrorEnums::NoMesh);
    return false;
  }
  return true;
}

// One closed body (or null) per zone, at the zone's place; zones may touch but not overlap,
// and each must cover some of the terrain.
bool VOQTrnTerrainSurfaceFtrBuild::ReadZones(VOQGeoFactory* factory, VOQTopData* topData,
                                             VOQITrnTerrainSurface* surface, Inputs& in, VOQUnicodeString& message) {
  VOQListValVOQISpecObject_var zones;
  // Zones are optional: an unreadable or empty list lets the build go on without them.
  if (FAILED(surface->GetWorkingZones(zones, in.zoneTolerances)) || zones.Size() == 0) return true;
  for (int k = 1; k <= zones.Size(); ++k) {
    // Each zone is converted in a call of its own and adds exactly one entry. If the second of
    // three zones has no closed body, zoneBodies becomes A, null, C, and the third tolerance still
    // belongs to C.
    VOQListValVOQISpecObject_var one;
    one.Append(zones[k]);
    VOQListPtrVOQGeometry madeHere;
    VOQListPtrVOQBody bodies;
    const HRESULT hr = VOQTrnFeatureServices::GetClosedBodiesFromSpecObjects(factory, topData, one, madeHere, bodies);
    // Recorded before the result is checked, so that bodies made by a call that then failed are
    // removed by the guard in BuildBody too.
    in.made.Append(madeHere);
    if (FAILED(hr)) return false;
    in.zoneBodies.Append(bodies.Size() > 0 ? bodies[1] : nullptr);
  }
  // Each pair is tested once: three zones give 1-2, 1-3 and 2-3. Null bodies take no part.
  for (int i = 1; i <= in.zoneBodies.Size(); ++i)
    for (int j = i + 1; j <= in.zoneBodies.Size(); ++j)
      if (in.zoneBodies[i] && in.zoneBodies[j] &&
          !ZonesApart(factory, topData, in.zoneBodies[i], in.zoneBodies[j], message))
        return false;
  for (int k = 1; k <= in.zoneBodies.Size(); ++k)
    if (in.zoneBodies[k] && !ZoneCoversMesh(factory, topData, in.cells, in.zoneBodies[k])) {
      message = Message("IntersectionWorkingZoneTerrain");
      return false;
    }
  return true;
}

// Survey points, each held to the resolution length of the factory, then the operator.
VOQBody* VOQTrnTerrainSurfaceFtrBuild::MakeSurface(VOQGeoFactory* factory, VOQTopData* topData, const Inputs& in,
                                                   VOQUnicodeString& message) {
  const VOQTolerance& factoryTolerance = VOQCldTolerance::GetTolerance(factory);
  if (factoryTolerance.GetErrorIndicator() > 0) VOQToleranceError(factoryTolerance);
  const double weight = factoryTolerance.GetResolutionLength();
  // Cells count from 1 and the vectors from 0, so cell k has its points and weights at k - 1. A
  // cell that is not a polygon keeps an empty entry, which holds the numbering in step.
  std::vector<VOQRawCollint> surveyIndices(static_cast<std::size_t>(in.cells.Size()));
  std::vector<VOQRawColldouble> surveyWeights(surveyIndices.size());
  for (int k = 1; k <= in.cells.Size(); ++k) {
    VOQRawCollint& indices = surveyIndices[static_cast<std::size_t>(k - 1)];
    if (auto* polygon = dynamic_cast<VOQCldPolygon*>(in.cells[k]))
      VOQTrnFeatureServices::GetNumSurveyPoints(polygon, indices);
    // The limit holds for each cell, not for the total: two cells with 400 points each pass, while
    // one cell with 501 refuses.
    if (indices.Size() > kMaxSurveyPoints) {
      message = Message("TooManySurveyPoints");
      return nullptr;
    }
    surveyWeights[static_cast<std::size_t>(k - 1)].Resize(indices.Size(), weight);
  }

  // Progress, stopped through the feature's interrupt function.
  VOQVar<VOQZEKProgressBar> progress;
  progress.Attach(new VOQTrnTerrainSurfaceProgressBar);
  if (progress) {
    // A feature without an interrupt function is still built; its progress object is then simply
    // left unconnected.
    VOQIInterrupt_var interrupt(GetFeature());
    VOQInterruptFunction function = nullptr;
    if (interrupt && SUCCEEDED(interrupt->GetInterruptFunction(function))) progress->SetProgressBarFunction(function);
  }
  // The detail was range-checked before this point, so in test mode a stored 2000 passes the check
  // and the operator still gets 100.
  const int detail = VOQTrnFeatureServices::IsUVTModeAuthorized() ? kTestModeSurfaceDetail : in.detail;
  VOQBody* result = nullptr;
  VOQTry {
    std::unique_ptr<VOQSttTerrainSurface> op(
        new VOQSttTerrainSurface(factory, topData, in.cells, in.zoneBodies, in.zoneTolerances));
    if (op) {
      op->SetCallback(progress.get());
      op->SetParameters(in.tolerance);
      op->SetSurfaceDensity(detail, 1);
      if (in.mappingMode == 1) op->ImposedDirection(VOQMathVector(0.0, 0.0, 1.0));
      op->SetDeformSurfaceToMesh(1, 1, 1);
      op->ForceOutSideWorkingZones(in.outside);
      // The number k is the cell's position in the list given to the constructor, so that list and
      // the two vectors must keep the same order. Like the other settings, the points are handed
      // over before Run.
      for (int k = 1; k <= in.cells.Size(); ++k)
        op->ImposedPoints(k, surveyIndices[static_cast<std::size_t>(k - 1)],
                          surveyWeights[static_cast<std::size_t>(k - 1)]);
      op->Run();
      result = op->GetBody();
    }
  }
  VOQCatch(VOQError, error) {
    // The result is declared outside the trap and reset here, so an operator error gives the
    // caller a message and no body.
    message = VOQUnicodeString(error->GetMessageText());
    result = nullptr;
  }
  VOQEndTry;
  return result;
}
