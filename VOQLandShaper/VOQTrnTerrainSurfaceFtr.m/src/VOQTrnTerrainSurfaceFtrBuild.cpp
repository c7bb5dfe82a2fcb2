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
constexpr unsigned int kMeshCells = 0x0D214005u;
constexpr int kMinSurfaceDetail = 10;
constexpr int kMaxSurfaceDetail = 5000;
constexpr int kTestModeSurfaceDetail = 100;
constexpr int kMaxSurveyPoints = 500;
constexpr int kIntersection = 2;

VOQUnicodeString Message(const char* key) { return VOQMsgCatalog::BuildMessage(kCatalog, key); }

// The message of a mesh-check code that refuses the build, for the codes of the catalog.
const char* MeshCheckKey(int code) {
  switch (code) {
    case 3: return "MeshNMFEdges";
    case 4: return "MeshNMFVertices";
    case 5: return "MeshConnectedZones";
    default: return nullptr;
  }
}

// Whether some vertex of the cells lies inside the zone body (or the test cannot tell).
bool ZoneCoversMesh(VOQGeoFactory* factory, VOQTopData* topData, const VOQListPtrVOQCldCell& cells, VOQBody* zone) {
  for (VOQCldCell* c : cells) {
    auto* cell = dynamic_cast<VOQCldUniCell*>(c);
    if (!cell) continue;
    cell->Open();
    bool found = false;
    const int n = cell->GetNbPoints(1);
    for (int i = 1; i <= n && !found; ++i) {
      VOQMathPoint p;
      if (FAILED(cell->GetPoint(i, p))) continue;
      const int where = VOQCivilTopoServices::PointInBody(factory, topData, p, zone);
      found = where == VOQCivilTopoServices::PointInBodyInside || where == VOQCivilTopoServices::PointInBodyUndetermined;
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

  // Progress, stopped through the feature's interrupt function.
  VOQTrnTerrainSurfaceProgressBar* progress = new VOQTrnTerrainSurfaceProgressBar;
  if (progress) {
    VOQIInterrupt_var interrupt(GetFeature());
    VOQInterruptFunction function = nullptr;
    if (interrupt && SUCCEEDED(interrupt->GetInterruptFunction(function))) progress->SetProgressBarFunction(function);
  }

  bool refused = false;
  bool traced = false;
  auto traceLevel = [&] {
    if (traced) return;
    traced = true;
    VOQZEKOutput::GetOut() << "ipTopData -> GetSoftwareConfiguration() : ZEKLevel : "
                           << GetZEKLevel(topData->GetSoftwareConfiguration(), VOQString()) << '\n';
  };

  // The meshes.
  VOQListValVOQISpecObject_var terrains;
  VOQListPtrVOQCldCell cells;
  if (FAILED(surface->GetTerrains(terrains))) refused = true;
  bool meshFailed = false;
  for (int k = 1; !refused && !meshFailed && k <= terrains.Size(); ++k) {
    const VOQISpecObject_var& terrain = terrains[k];
    if (!terrain) continue;
    const int code = VOQCldGenServices::CheckMesh(terrain, 0);
    if (code != 0 && code != 2) {
      const char* key = MeshCheckKey(code);
      message = key ? Message(key) : BuildCommonMessage(VOQCldResErrorEnums::ComputationFailed);
      meshFailed = true;
      break;
    }
    if (VOQCldBody* body = VOQCldGenServices::GetCldBody(terrain)) {
      VOQListPtrVOQCldCell found;
      body->GetAllCells(found, kMeshCells, 0);
      cells.Append(found);
    }
  }
  if (meshFailed) refused = true;
  if (!refused && cells.Size() == 0) {
    message = BuildCommonMessage(VOQCldResErrorEnums::NoMesh);
    refused = true;
  }

  // The parameters.
  double tolerance = 0.0, accuracy = 0.0;
  int mappingMode = 0, detail = 1000;
  unsigned char outside = 0;
  if (!refused)
    refused = FAILED(surface->GetTolerance(tolerance)) || FAILED(surface->GetMappingMode(mappingMode)) ||
              FAILED(surface->GetRequiredAccuracy(accuracy)) || FAILED(surface->GetSurfaceDetail(detail)) ||
              detail < kMinSurfaceDetail || detail > kMaxSurfaceDetail || FAILED(surface->GetOutsideWZStatus(outside));

  // The working zones: one closed body (or null) per zone, at the zone's place.
  VOQListValVOQISpecObject_var zones;
  VOQRawColldouble zoneTolerances;
  VOQListPtrVOQGeometry made;
  VOQListPtrVOQBody zoneBodies;
  if (!refused && SUCCEEDED(surface->GetWorkingZones(zones, zoneTolerances)) && zones.Size() > 0) {
    for (int k = 1; !refused && k <= zones.Size(); ++k) {
      VOQListValVOQISpecObject_var one;
      one.Append(zones[k]);
      VOQListPtrVOQGeometry madeHere;
      VOQListPtrVOQBody bodies;
      if (FAILED(VOQTrnFeatureServices::GetClosedBodiesFromSpecObjects(factory, topData, one, madeHere, bodies))) {
        refused = true;
        break;
      }
      made.Append(madeHere);
      zoneBodies.Append(bodies.Size() > 0 ? bodies[1] : nullptr);
    }
    // Zones may touch but not overlap.
    for (int i = 1; !refused && i <= zoneBodies.Size(); ++i)
      for (int j = i + 1; !refused && j <= zoneBodies.Size(); ++j) {
        if (!zoneBodies[i] || !zoneBodies[j]) continue;
        VOQTry {
          VOQZEKDynBoolean* op = VOQZEKCreateDynBoolean(factory, topData, kIntersection, zoneBodies[i], zoneBodies[j]);
          VOQBody* common = nullptr;
          if (op) {
            std::unique_ptr<VOQZEKDynBoolean, void (*)(VOQZEKDynBoolean*)> held(op,
                                                                               [](VOQZEKDynBoolean* o) { o->Release(); });
            op->Run();
            common = op->GetResult();
          }
          if (common) {
            factory->Remove(common, 1);
            message = Message("IntersectingWorkingZone");
            refused = true;
          }
        }
        VOQCatch(VOQError, error) {
          message = VOQUnicodeString(error->GetMessageText());
          refused = true;
        }
        VOQEndTry;
      }
    // Every zone must cover some of the terrain.
    for (int k = 1; !refused && k <= zoneBodies.Size(); ++k) {
      if (!zoneBodies[k]) continue;
      if (!ZoneCoversMesh(factory, topData, cells, zoneBodies[k])) {
        message = Message("IntersectionWorkingZoneTerrain");
        refused = true;
      }
    }
  }
  traceLevel();

  // Survey points, each held to the resolution length of the factory.
  VOQBody* result = nullptr;
  std::vector<VOQRawCollint> surveyIndices;
  std::vector<VOQRawColldouble> surveyWeights;
  if (!refused) {
    const VOQTolerance& factoryTolerance = VOQCldTolerance::GetTolerance(factory);
    if (factoryTolerance.GetErrorIndicator() > 0) VOQToleranceError(factoryTolerance);
    const double weight = factoryTolerance.GetResolutionLength();
    surveyIndices.resize(static_cast<std::size_t>(cells.Size()));
    surveyWeights.resize(static_cast<std::size_t>(cells.Size()));
    for (int k = 1; k <= cells.Size(); ++k) {
      VOQRawCollint& indices = surveyIndices[static_cast<std::size_t>(k - 1)];
      if (auto* polygon = dynamic_cast<VOQCldPolygon*>(cells[k])) VOQTrnFeatureServices::GetNumSurveyPoints(polygon, indices);
      surveyWeights[static_cast<std::size_t>(k - 1)].Resize(indices.Size(), weight);
    }
    for (const VOQRawCollint& indices : surveyIndices)
      if (indices.Size() > kMaxSurveyPoints) {
        message = Message("TooManySurveyPoints");
        refused = true;
        break;
      }
  }

  // The surface.
  if (!refused) {
    if (VOQTrnFeatureServices::IsUVTModeAuthorized()) detail = kTestModeSurfaceDetail;
    VOQSttTerrainSurface* op = nullptr;
    VOQTry {
      op = new VOQSttTerrainSurface(factory, topData, cells, zoneBodies, zoneTolerances);
      if (op) {
        op->SetCallback(progress);
        op->SetParameters(tolerance);
        op->SetSurfaceDensity(detail, 1);
        if (mappingMode == 1) op->ImposedDirection(VOQMathVector(0.0, 0.0, 1.0));
        op->SetDeformSurfaceToMesh(1, 1, 1);
        op->ForceOutSideWorkingZones(outside);
        for (int k = 1; k <= cells.Size(); ++k)
          op->ImposedPoints(k, surveyIndices[static_cast<std::size_t>(k - 1)],
                            surveyWeights[static_cast<std::size_t>(k - 1)]);
        op->Run();
        result = op->GetBody();
      }
    }
    VOQCatch(VOQError, error) {
      message = VOQUnicodeString(error->GetMessageText());
      result = nullptr;
    }
    VOQEndTry;
    delete op;
  }
  surveyIndices.clear();
  surveyWeights.clear();

  // Clean-up on every path.
  for (VOQGeometry* body : made)
    if (body && body->GetFactory()) body->GetFactory()->Remove(body, 0);
  if (progress) progress->Release();
  VOQZEKOutput::GetOut() << "VOQPGMTopoDebug::GetCompletedLevel : ZEKLevel : "
                         << VOQPGMTopoDebug::GetCompletedLevel(result) << '\n';
  return result;
}
