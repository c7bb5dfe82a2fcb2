/*
 * Turns the feature's clouds and terrain mesh into a new body with one enriched polygon cell.
 * Inputs are read and checked first, so most refusals happen before any result exists. The
 * enrichment then works on basic copies of the mesh cell and the merged points, and its arrays
 * fill the new cell. Symbols, colours and survey marks come last, because they are addressed by
 * the final vertex numbers. Local owners release the arrays, the work body and an unfinished
 * result on every way out.
 */
#include "VOQTrnRefineTerrainFtrBuild.h"

#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "VOQCldGenServices.h"
#include "VOQCldMeshEnrichment.h"
#include "VOQCldPixellisation.h"
#include "VOQCldPolygonServices.h"
#include "VOQCldSurveyPntAttr.h"
#include "VOQCldTolerance.h"
#include "VOQGeoFactoryProtected.h"
#include "VOQITrnRefineTerrain.h"
#include "VOQMathVector.h"
#include "VOQMsgCatalog.h"
#include "VOQScopeGuard.h"
#include "VOQZEKAttribute.h"

VOQModuleClass(VOQTrnRefineTerrainFtrBuild, VOQCldFtrBaseBuild, "TrnRefineTerrain", TypeOfClass_CodeExtension)
VOQRegisterBOA(VOQIBuild, VOQTrnRefineTerrainFtrBuild)

namespace {
constexpr const char* kCatalog = "VOQTrnRefineTerrainFtr";

// Point identifiers and coordinates read from a body or a cell, freed with them.
struct PointArrays {
  int count = 0;
  int* ids = nullptr;
  double* xyz = nullptr;
  PointArrays() = default;
  PointArrays(const PointArrays&) = delete;
  PointArrays& operator=(const PointArrays&) = delete;
  ~PointArrays() {
    delete[] ids;
    delete[] xyz;
  }
  // Succeeds only with at least one point and both arrays present. Use an object for a single
  // read: the destructor frees just the pointers held at the end.
  template <class Points>
  bool Read(const Points& points) {
    if (FAILED(points.GetPointIdentifiers(count, ids)) || count < 1 || !ids) return false;
    return SUCCEEDED(points.GetPointsCoordinates(count, ids, xyz)) && xyz;
  }
};

// The arrays that the enrichment hands over.
struct EnrichedMesh {
  int nbPoints = 0, nbTriangles = 0;
  float* xyz = nullptr;
  int* vertices = nullptr;
  EnrichedMesh() = default;
  EnrichedMesh(const EnrichedMesh&) = delete;
  EnrichedMesh& operator=(const EnrichedMesh&) = delete;
  ~EnrichedMesh() {
    delete[] xyz;
    delete[] vertices;
  }
};

// The merged work body made from several clouds leaves its factory with the build.
struct WorkBody {
  VOQCldBody* body = nullptr;
  WorkBody() = default;
  WorkBody(const WorkBody&) = delete;
  WorkBody& operator=(const WorkBody&) = delete;
  ~WorkBody() {
    // Only a body made by this build may be stored here, since it is removed from its factory on
    // destruction.
    if (body && body->GetFactory()) body->GetFactory()->Remove(body);
  }
};
}  // namespace

VOQTrnRefineTerrainFtrBuild::VOQTrnRefineTerrainFtrBuild() : VOQCldFtrBaseBuild("VOQTrnRefineTerrainUICmd", true) {}

VOQTrnRefineTerrainFtrBuild::~VOQTrnRefineTerrainFtrBuild() = default;

VOQCldBody* VOQTrnRefineTerrainFtrBuild::BuildCldBody(VOQGeoFactory* factory, VOQTopData* topData,
                                                      VOQUnicodeString& message) {
  // What the build works with.
  if (!factory || !topData) return nullptr;
  VOQGeoFactoryProtected* maker = VOQGeoFactoryProtected::GetFactoryProtectedInterface(factory);
  if (!maker) return nullptr;
  VOQITrnRefineTerrain_var refine(GetFeature());
  if (!refine) return nullptr;

  // The clouds and the terrain mesh.
  VOQListValVOQISpecObject_var clouds;
  HRESULT hr = refine->GetClouds(clouds);
  if (SUCCEEDED(hr) && clouds.Size() < 1) hr = E_FAIL;
  VOQISpecObject_var mesh;
  if (SUCCEEDED(hr)) hr = refine->GetMesh(mesh);
  VOQCldBody* meshBody = mesh ? VOQCldGenServices::GetCldBody(mesh) : nullptr;
  if (!meshBody || FAILED(hr)) {
    message = BuildCommonMessage(VOQCldResErrorEnums::UnreadableInput);
    return nullptr;
  }

  // One body holding every cloud point.
  WorkBody work;
  VOQCldBody* merged = nullptr;
  // A single cloud is used through its own body, which stays out of the work holder; otherwise the
  // end of the build would remove the user's input from its factory.
  if (clouds.Size() == 1) {
    merged = VOQCldGenServices::GetCldBody(clouds[1]);
  } else {
    work.body = maker->CreateCldBody(VOQCldGenServices::GetCldBody(clouds[1]));
    merged = work.body;
    for (int k = 1; merged && k <= clouds.Size(); ++k)
      if (VOQCldBody* body = VOQCldGenServices::GetCldBody(clouds[k])) merged->Merge(body);
  }
  if (!merged) {
    message = BuildCommonMessage(VOQCldResErrorEnums::UnreadableInput);
    return nullptr;
  }

  // Two cloud points at one place in plan cannot both become vertices.
  const double resolution = VOQCldTolerance::ResolutionG0(factory);
  {
    PointArrays points;
    points.Read(*merged);
    // When the points cannot be read there is nothing to compare, and the build goes on without
    // the duplicate test.
    if (points.xyz) {
      // One byte per point, set to 1 beforehand; the filter puts 0 where it rejects a point. With
      // three points, two of them at one place, a result such as 1, 1, 0 is enough to stop the
      // build.
      std::vector<unsigned char> keep(static_cast<std::size_t>(points.count), 1);
      VOQCldPixellisation(resolution).Filtrage(points.count, points.xyz, resolution, keep.data());
      for (unsigned char k : keep)
        if (k == 0) {
          message = VOQMsgCatalog::BuildMessage(kCatalog, "DuplicatedPoints");
          return nullptr;
        }
    }
  }

  // The parameters, each read only while the reads before it succeeded.
  unsigned char survey = 1, activity = 0, normal = 1;
  double threshold = 0.0;
  double direction[3] = {0.0, 0.0, 0.0};
  hr = refine->GetSurvey(survey);
  if (SUCCEEDED(hr)) hr = refine->GetThreshold(threshold);
  if (SUCCEEDED(hr)) hr = refine->GetThresholdActivity(activity);
  if (SUCCEEDED(hr)) hr = refine->GetNormal(normal);
  // The direction matters only when the normal projection is off; otherwise it is not read and
  // stays 0, 0, 0.
  if (SUCCEEDED(hr) && !normal) {
    VOQIGSMDirection_var along;
    hr = refine->GetDirection(along);
    if (SUCCEEDED(hr) && along) hr = along->GetComponents(direction[0], direction[1], direction[2]);
    // This also catches a read that succeeds without giving a direction: the components are then
    // still 0, 0, 0 and their length is 0. The test is exact, so a short vector such as 0, 0,
    // 0.001 passes.
    if (SUCCEEDED(hr) && std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] +
                                   direction[2] * direction[2]) == 0.0)
      hr = E_FAIL;
  }
  if (FAILED(hr)) return nullptr;

  // The tolerances and the one mesh cell of the terrain.
  const VOQTolerance& tolerance = VOQCldTolerance::GetTolerance(factory);
  VOQListPtrVOQCldCell cells;
  meshBody->GetAllCells(cells, VOQCldPolygon::TypeCode, 1);
  if (cells.Size() != 1) {
    message = VOQMsgCatalog::BuildMessage(kCatalog, "MultiCellMesh");
    return nullptr;
  }
  auto* cell = dynamic_cast<VOQCldPolygon*>(cells[1]);
  if (!cell) return nullptr;

  // The enrichment.
  cell->GetNbPoints(1);
  std::unique_ptr<VOQCldMeshEnrichment> enrichment(new (std::nothrow) VOQCldMeshEnrichment());
  std::unique_ptr<VOQCldMeshEnrichment::T_Mesh> seed(VOQCldPolygonServices::CreateBasicMesh(cell));
  std::unique_ptr<VOQCldMeshEnrichment::T_Cloud> cloud(VOQCldPolygonServices::CreateBasicCloud(merged));
  if (!enrichment || !seed || !cloud) return nullptr;
  enrichment->Tolerance = tolerance.GetToleranceLength();
  cloud->Prepare();
  // The operator receives plain pointers while the unique pointers keep ownership, so the seed and
  // the cloud have to live until GetResult has run.
  enrichment->SetPolygonSeed(seed.get());
  enrichment->SetBodyToMerge(cloud.get());
  // With the activity off, the operator keeps the threshold it was constructed with. With it on,
  // 2.5 stays 2.5, 0 stays 0, and -7 becomes -1.
  if (activity) enrichment->Threshold = threshold >= 0.0 ? threshold : -1.0;
  const VOQMathVector along(direction[0], direction[1], direction[2]);
  // Mode 0 goes with no vector, mode 1 with the address of the local one, which must therefore
  // outlive the call to GetResult.
  enrichment->SetProjectionMode(normal ? 0 : 1, normal ? nullptr : &along);
  EnrichedMesh enriched;
  enrichment->GetResult(enriched.nbPoints, enriched.xyz, enriched.nbTriangles, enriched.vertices);
  if (enriched.nbPoints <= 0 || enriched.nbTriangles <= 0 || !enriched.xyz || !enriched.vertices) return nullptr;

  // The result body and its cell, without the vertices that no triangle uses.
  VOQCldBody* result = maker->CreateCldBody(nullptr);
  if (!result) return nullptr;
  // An error that the traps let pass (memory running out) takes the unfinished body out again.
  VOQScopeGuard removeResult([result] {
    if (VOQGeoFactory* container = result->GetFactory()) container->Remove(result, 0);
  });
  VOQCldPolygon* polygon = maker->CreateCldPolygon(result);
  if (!polygon) {
    // The empty body is the answer here, so the guard must not take it out of the factory.
    removeResult.Dismiss();
    return result;
  }
  polygon->SetPointsAndTriangles(enriched.nbPoints, enriched.xyz, enriched.nbTriangles, enriched.vertices);
  polygon->Complete();
  bool removed = false;
  for (int i = 1; i <= polygon->GetNbPoints(0); ++i)
    if (!polygon->IsVertexUsed(i) && SUCCEEDED(polygon->RemoveVertex(i))) removed = true;
  if (removed) polygon->Compact();
  polygon->UpdateBoundingBox();
  // Counted after the unused vertices are gone, because the marks, symbols and colours below use
  // the final numbering from 1 to n.
  const int n = polygon->GetNbPoints(1);

  // Survey marks, all 0 to start with.
  VOQCldSurveyPntAttr* marks = nullptr;
  if (survey) {
    VOQCldSurveyPntAttr::VOQZEKAttrIdSecureInit();
    // A new attribute has its creator's reference, which the polygon takes over when it holds it.
    std::unique_ptr<VOQZEKAttribute, void (*)(VOQZEKAttribute*)> made(
        VOQZEKAttribute::CreateAttribute(&VOQCldSurveyPntAttr::_UAID), [](VOQZEKAttribute* a) { a->Release(); });
    // A plain pointer for later use, not an owner. If the cast or the attachment fails, the holder
    // releases the attribute, marks becomes null, and the build continues without survey marks.
    marks = dynamic_cast<VOQCldSurveyPntAttr*>(made.get());
    if (marks && polygon->PutAttribute(marks)) made.release();
    else marks = nullptr;
    for (int i = 1; marks && i <= n; ++i) marks->SetAttribute(i, 0);
  }

  // Vertices at the place of a cloud point take that cloud's symbol, colour and mark.
  VOQCldPixellisation partition(resolution);
  {
    PointArrays vertices;
    int pixels = 0;
    // If the vertices cannot be read, no points enter the partition.
    if (vertices.Read(*polygon)) partition.AddTableOfPointsInPartition(vertices.count, vertices.xyz, pixels);
  }
  int entries = 0;
  refine->GetNbClouds(entries);
  for (int k = 1; k <= entries; ++k) {
    VOQISpecObject_var element;
    if (FAILED(refine->GetCloudElement(element, k)) || !element) continue;
    // Values for a cloud whose symbol or colour cannot be reached: symbol 1 and opaque black. The
    // statuses of the two reads below are ignored, so a missing colour does not stop the build.
    unsigned char symbol = 1, red = 0, green = 0, blue = 0, alpha = 255;
    refine->GetCloudSymbol(symbol, k);
    refine->GetCloudColor(red, green, blue, alpha, k);
    VOQCldBody* body = VOQCldGenServices::GetCldBody(element);
    if (!body) continue;
    PointArrays points;
    if (!points.Read(*body)) continue;
    for (int p = 0; p < points.count; ++p) {
      int index = -1;
      // Coordinates lie in threes, so point 2 starts at xyz[6]. A point with no vertex within the
      // resolution is passed over.
      if (!partition.ExistePointInPartition(points.xyz + 3 * p, resolution, index)) continue;
      // The partition counts from 0 and the polygon from 1, so index 0 is vertex 1. An index left
      // at -1 gives 0, which the range test rejects.
      const int j = index + 1;
      if (j < 1 || j > n) continue;
      if (marks) marks->SetAttribute(j, 1);
      polygon->SetPointSymbol(j, symbol);
      polygon->SetPointColor(j, red, green, blue, alpha);
    }
  }

  // The result, with the survey marks of the input mesh carried over.
  result->AddCell(polygon);
  result->Complete();
  VOQCldSurveyPntAttr::TransferSurveyPointsAttributes(polygon, cell);
  // Dismissed only after the last step that could throw; from here the body belongs to the caller.
  removeResult.Dismiss();
  return result;
}
