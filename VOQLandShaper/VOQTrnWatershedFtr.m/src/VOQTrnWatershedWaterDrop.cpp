/*
 * Traces where water runs when dropped on a terrain mesh and draws each run as a polyline cell in
 * a result body. Init must come first: it takes the feature's basin sets and builds the drop path
 * operator, the triangle iterator, the optional path extender and the longest path operator from
 * them. DropWater then shoots a line at the mesh, follows the flow from the hit, extends the path
 * and turns it into a scan. DropFromStartPoints repeats this for a list of points. The last
 * colour, hit point and scan stay in members, where the batch loop and the getters read them.
 */
#include "VOQTrnWatershedWaterDrop.h"

#include "VOQAssert.h"
#include "VOQCldCellAttributes.h"
#include "VOQCldGenServices.h"
#include "VOQCldProjectionOnTriangle.h"
#include "VOQI3DGeoVisu.h"
#include "VOQPolyBasinMergerOperator.h"
#include "VOQPolyDropPathOnTerrainOperator.h"
#include "VOQPolyLongestPathInBasinOper.h"
#include "VOQPolyRayMeshIntersector.h"
#include "VOQPolyWatershedPathExtender.h"
#include "VOQPolyWatershedSegmentationOperator.h"
#include "VOQTrnWaterPath.h"
#include "VOQTrnWatershedCells.h"
#include "VOQTrnWatershedFtrCallBack.h"
#include "VOQTrnWatershedFtrSetOfBasins.h"

namespace {
constexpr const char* kSource = "VOQTrnWatershedFtr.m/src/VOQTrnWatershedWaterDrop";
// Hits within this of a triangle's edge (millimetres) count as hits.
constexpr double kRayTolerance = 0.001;

// Passes hr through so that a check can log and return in one statement. The caller supplies
// __LINE__; taken in here, it would name this helper instead of the failing check.
HRESULT Reported(int line, HRESULT hr) {
  __OmyAssertionFailed(kSource, line);
  return hr;
}
}  // namespace

VOQTrnWatershedWaterDrop::VOQTrnWatershedWaterDrop(VOQIPolyMesh*& terrainMesh, const VOQTolerance& tolerance,
                                                   VOQGeoFactoryProtected*& factory)
    : terrainMesh_(terrainMesh),
      tolerance_(tolerance),
      factory_(factory),
      rayIntersector_(std::make_unique<VOQPolyRayMeshIntersector>(kRayTolerance)) {
  // Taken once at construction, so a later change of the part transformation does not reach drops
  // made by this object.
  VOQCldGenServices::GetPartTransformation().GetInverse(inversePlacement_);
}

VOQTrnWatershedWaterDrop::~VOQTrnWatershedWaterDrop() {
  // Goes first because it was built from raw pointers to dropPath_ and pathExtender_, which must
  // outlive it.
  longestPath_.reset();
  terrainMesh_.reset();
  factory_ = nullptr;
  lastScan_ = nullptr;
  dropPath_.reset();
  pathExtender_.reset();
  rayIntersector_.reset();
  triangles_.reset();
  dropMesh_ = nullptr;
}

// Builds the helpers that DropWater and GetLongestPath depend on. Null operators are allowed: they
// are fetched from the feature, and if either is still missing, paths are simply not extended.
HRESULT VOQTrnWatershedWaterDrop::Init(VOQPolyWatershedSegmentationOperator* segmentation,
                                       VOQPolyBasinMergerOperator* merger, const VOQITrnWatershed_var& feature,
                                       VOQTrnWatershedFtrCallBack* callback) {
  // The segmentation made below may renew the feature's engine, which releases this one:
  // the engine stays alive until its own Init ends.
  const VOQVar<VOQTrnWatershedWaterDrop> self(this);
  if (!feature || !terrainMesh_) return Reported(__LINE__, E_UNEXPECTED);
  VOQTrnWatershedFtrSetOfBasins* unmerged = feature->GetSetOfBasins();
  if (!unmerged) {
    feature->ComputeSegmentation(callback);
    unmerged = feature->GetSetOfBasins();
    VOQISpecObject_var terrain;
    feature->GetTerrain(terrain);
    if (!terrain) return Reported(__LINE__, E_UNEXPECTED);
    // The basins are shown in the watershed's own result body, never in the terrain's.
    VOQCldBody* body = VOQCldGenServices::GetCldBody(VOQISpecObject_var(feature));
    // This return comes before any helper is built, so S_OK from Init alone does not prove that
    // this object can drop water; DropWater still checks dropPath_.
    if (body && feature->CreateSegmentation(body) == S_OK) return S_OK;
    unmerged = feature->GetSetOfBasins();
    if (!unmerged) return Reported(__LINE__, E_UNEXPECTED);
  }
  VOQTrnWatershedFtrSetOfBasins* working = feature->GetMergedSetOfBasins();
  if (!working) return Reported(__LINE__, E_UNEXPECTED);

  // The path runs on the mesh of the merged set but with the segmentation data of the unmerged
  // one. This call is also the only place here where dropMesh_ can receive a mesh, hence the
  // fallback to terrainMesh_ wherever it is null.
  dropPath_.reset(VOQPolyDropPathOnTerrainOperator::CreateInstance(working->GetMesh(), tolerance_,
                                                                   unmerged->segmentationData, dropMesh_));
  if (!dropPath_) return Reported(__LINE__, E_UNEXPECTED);
  VOQIPolyMeshTriangleIterator* iterator = nullptr;
  (dropMesh_ ? dropMesh_ : terrainMesh_.get())->GetTriangleIterator(iterator);
  // The iterator must belong to the mesh that ProjectOnTerrain searches, so both make the same
  // choice between dropMesh_ and terrainMesh_.
  triangles_.reset(iterator);
  dropPath_->InitFlowModel(0);
  if (FAILED(dropPath_->InitFaceDirections())) return Reported(__LINE__, S_OK);

  if (!segmentation) feature->GetSegmentationOperator(segmentation);
  if (!merger) feature->GetMergerOperator(merger);
  if (segmentation && merger) {
    pathExtender_.reset(VOQPolyWatershedPathExtender::CreateInstance(
        merger, segmentation, VOQTrnWatershedFtrSetOfBasins::GetBasinIds(working->segmentationData),
        unmerged->segmentationData, &tolerance_, dropPath_.get()));
    if (!pathExtender_) return Reported(__LINE__, S_OK);
  }
  // The merged set is asked for again after the operators were fetched. If there is none, the
  // longest path is skipped and Init still succeeds.
  if (VOQTrnWatershedFtrSetOfBasins* again = feature->GetMergedSetOfBasins())
    if (FAILED(InitLongestPath(segmentation, again, feature, callback))) return E_FAIL;
  return S_OK;
}

HRESULT VOQTrnWatershedWaterDrop::InitLongestPath(VOQPolyWatershedSegmentationOperator* segmentation,
                                                  VOQTrnWatershedFtrSetOfBasins* working,
                                                  const VOQITrnWatershed_var& feature, VOQTrnWatershedFtrCallBack*) {
  if (!dropMesh_ || !dropPath_) return E_FAIL;
  if (!feature || !working) return Reported(__LINE__, E_UNEXPECTED);
  const std::vector<int> ids = VOQTrnWatershedFtrSetOfBasins::GetBasinIds(working->segmentationData);
  // thresholdSet_ is shared with DropWater: whichever runs first with an extender hands over the
  // depth threshold, and the other then leaves it alone.
  if (!thresholdSet_ && pathExtender_) {
    double threshold = 0.0;
    const HRESULT hr = feature->GetDepthThreshold(threshold);
    if (FAILED(hr)) return Reported(__LINE__, hr);
    pathExtender_->SetDepthThreshold(threshold);
    thresholdSet_ = true;
  }
  VOQTrnWatershedFtrSetOfBasins* current = feature->GetMergedSetOfBasins();
  if (!current) return Reported(__LINE__, E_UNEXPECTED);
  longestPath_.reset();
  longestPath_.reset(VOQPolyLongestPathInBasinOper::CreateInstance(
      dropMesh_, tolerance_, ids, segmentation, dropPath_.get(), current->segmentationData, pathExtender_.get()));
  if (!longestPath_) return Reported(__LINE__, E_UNEXPECTED);
  longestPath_->Prepare(working->segmentationData);
  return S_OK;
}

// Points are flat x, y, z triples, and z is ignored because the line spans the mesh's full height.
// A size that is not a multiple of 3 gives S_FALSE with nothing appended; an empty list gives
// S_OK.
HRESULT VOQTrnWatershedWaterDrop::DropFromStartPoints(VOQRawColldouble points, unsigned char red, unsigned char green,
                                                      unsigned char blue, const VOQITrnWatershed_var& feature,
                                                      VOQCldBody* body, std::vector<VOQCldScan*>& scans,
                                                      std::vector<std::uint32_t>& colours) {
  if (points.Size() % 3 != 0) return S_FALSE;
  const VOQIPolyMesh* mesh = terrainMesh_ ? terrainMesh_.get() : dropMesh_;
  const VOQMathBox box = mesh ? mesh->GetBox() : VOQMathBox();
  const double low = box.GetLow().GetZ(), high = box.GetHigh().GetZ();
  // The collection counts from 1. With 6 values, i takes 1 and 4, and the second pass ends exactly
  // at 4 + 2 = 6.
  for (int i = 1; i + 2 <= points.Size(); i += 3) {
    const double x = points[i], y = points[i + 1];
    const VOQMathLine line(VOQMathPoint(x, y, low), VOQMathPoint(x, y, high));
    if (FAILED(DropWater(line, red, green, blue, 1, feature, body))) {
      __OmyAssertionFailed(kSource, __LINE__);
      continue;
    }
    // Both lists grow together, so equal indexes belong to the same drop. A drop that misses the
    // terrain returns S_OK and adds a null scan, while a failed one adds to neither list.
    colours.push_back(GetLastColor());
    scans.push_back(lastScan_);
  }
  return S_OK;
}

HRESULT VOQTrnWatershedWaterDrop::DropWater(const VOQMathLine& line, unsigned char red, unsigned char green,
                                            unsigned char blue, unsigned char batch,
                                            const VOQITrnWatershed_var& feature, VOQCldBody* body) {
  lastColor_[0] = red;
  lastColor_[1] = green;
  lastColor_[2] = blue;
  lastColor_[3] = 255;
  // Cleared up front and set again only at the very end, so a miss or failure cannot hand out the
  // scan of an earlier drop.
  lastScan_ = nullptr;
  if (!feature || !terrainMesh_ || !dropPath_ || !factory_ || !body) return Reported(__LINE__, E_UNEXPECTED);

  int triangle = 0;
  double hit[3] = {0.0, 0.0, 0.0};
  // No hit is not an error: the method succeeds and lastScan_ stays null.
  if (ProjectOnTerrain(line, triangle, hit) != 0) return S_OK;
  const VOQIPolyMesh* mesh = dropMesh_ ? dropMesh_ : terrainMesh_.get();
  VOQMathPoint corners[3];
  HRESULT hr = mesh->GetTrianglePositions(triangle, corners);
  if (FAILED(hr)) return Reported(__LINE__, hr);
  VOQMathPoint onTriangle;
  double weights[3];
  int location = 0, index = 0;
  // The ray test accepts hits slightly beyond an edge, so the point is brought onto the triangle
  // before the path starts from it.
  if (!VOQCldProjectionOnTriangle(corners[0], corners[1], corners[2])
           .Project(VOQMathPoint(hit), onTriangle, weights, location, index))
    return S_OK;

  VOQPolyDropPath path;
  hr = dropPath_->ComputeDropPath(onTriangle, triangle, 1, path);
  if (FAILED(hr)) return Reported(__LINE__, hr);
  if (pathExtender_) {
    double threshold = 0.0;
    hr = feature->GetDepthThreshold(threshold);
    if (FAILED(hr)) return Reported(__LINE__, hr);
    if (!thresholdSet_) {
      pathExtender_->SetDepthThreshold(threshold);
      thresholdSet_ = true;
    }
    pathExtender_->ExtendPath(path);
  }

  VOQCldScan* scan = factory_->CreateCldScan(body);
  if (!scan) return Reported(__LINE__, E_UNEXPECTED);
  // Segments are joined end to end, so the first start and then each segment's end suffice. Three
  // segments give 1 + 3 = 4 points, the number used in the cell name.
  if (!path.empty()) scan->AddPoint(inversePlacement_ * path.front().a);
  for (const VOQPolyDropSegment& segment : path) scan->AddPoint(inversePlacement_ * segment.b);
  const int pointCount = 1 + static_cast<int>(path.size());
  VOQCldCellAttributes* attributes = VOQCldCellAttributes::GetCellAttributes(scan, 1);
  if (!attributes) return Reported(__LINE__, E_UNEXPECTED);
  attributes->SetCellColor(red, green, blue);
  attributes->SetCellName(VOQTrnWatershedCells::NumberedName("Type.Waterdrop", pointCount));
  scan->Complete();
  VOQTrnWatershedAttributes* attribute = VOQTrnWatershedCells::NewAttribute(WatershedType_Waterdrop, red, green, blue);
  if (!attribute) return Reported(__LINE__, E_UNEXPECTED);
  if (!VOQTrnWatershedCells::Attach(scan, attribute)) return E_FAIL;
  body->AddCell(scan);
  body->Complete();

  if (!batch) {
    // The drop's own representation takes its colour: that of the body would recolour every
    // cell the body shows.
    const VOQI3DGeoVisu_var visu(scan);
    if (!visu) return Reported(__LINE__, E_UNEXPECTED);
    if (VOQRep* rep = visu->GiveRep()) {
      for (int mode : {VOQRep::InheritColor, VOQRep::InheritLineType, VOQRep::InheritThickness,
                       VOQRep::InheritMaterial | VOQRep::InheritOpacity})
        rep->SetInheritanceMode(mode);
      rep->SetColor(red, green, blue, 255);
    }
  }
  lastScan_ = scan;
  return S_OK;
}

// Returns 0 only for a hit; other results leave triangle, point and lastPoint_ untouched.
int VOQTrnWatershedWaterDrop::ProjectOnTerrain(const VOQMathLine& line, int& triangle, double point[3]) {
  if (!terrainMesh_ || !triangles_ || !rayIntersector_) return E_FAIL;
  VOQPolyRayMeshIntersector::Result result;
  result.triangle = 0;
  result.t = 0.0;
  // Weights inside a triangle lie between 0 and 1, so 2.0 cannot be mistaken for a real hit.
  result.weights[0] = result.weights[1] = result.weights[2] = 2.0;
  const VOQIPolyMesh* mesh = dropMesh_ ? dropMesh_ : terrainMesh_.get();
  const HRESULT hr = rayIntersector_->Run(line.GetOrigin(), line.GetDirection(), mesh, triangles_.get(), result);
  if (hr != S_OK) return hr;
  VOQMathPoint corners[3];
  mesh->GetTrianglePositions(result.triangle, corners);
  // Rebuilds one coordinate of the hit from the corner weights. With weights 0.5, 0.25, 0.25 and
  // heights 10, 20, 40, the result is 5 + 5 + 10 = 20.
  const auto blend = [&](auto coordinate) {
    return result.weights[0] * (corners[0].*coordinate)() + result.weights[1] * (corners[1].*coordinate)() +
           result.weights[2] * (corners[2].*coordinate)();
  };
  const VOQMathPoint p(blend(&VOQMathPoint::GetX), blend(&VOQMathPoint::GetY), blend(&VOQMathPoint::GetZ));
  triangle = result.triangle;
  p.GetCoord(point);
  p.GetCoord(lastPoint_);
  return 0;
}

HRESULT VOQTrnWatershedWaterDrop::GetLongestPath(int basinVertex, VOQPolyDropPath& path) {
  if (!longestPath_) return E_FAIL;
  return longestPath_->GetLongestPath(basinVertex, path, 0);
}

// Gives the latest successful projection; after a miss this is still the earlier hit.
void VOQTrnWatershedWaterDrop::GetLastPoint(double point[3]) const {
  for (int k = 0; k < 3; ++k) point[k] = lastPoint_[k];
}

// The colour is stored before DropWater makes its checks, so it belongs to the latest call even if
// that one failed. Alpha is not packed.
std::uint32_t VOQTrnWatershedWaterDrop::GetLastColor() const {
  return VOQTrnWaterPath::PackColor(lastColor_[0], lastColor_[1], lastColor_[2]);
}
