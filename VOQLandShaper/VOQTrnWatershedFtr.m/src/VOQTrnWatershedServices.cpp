/*
 * Measures terrain meshes, and reads, recolours, shows, hides and removes the cells of a watershed
 * feature's result body. Measuring a feature's terrain leads from the feature to the terrain, then
 * to a cloud polygon and its mesh. The other operations mostly fetch the result body, list its
 * cells of one class and pick by the watershed type read from each cell. The code keeps no state
 * between calls: what it changes lives in the body and the feature. Unexpected states go to the
 * assertion report, and many loops then go on with the next cell.
 */
#include "VOQTrnWatershedServices.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <memory>
#include <new>
#include <ostream>
#include <utility>

#include "VOQAssert.h"
#include "VOQCldCellAttributes.h"
#include "VOQCldCloud.h"
#include "VOQCldGenServices.h"
#include "VOQCldPolygonServices.h"
#include "VOQCldSetOfScans.h"
#include "VOQCldVectors.h"
#include "VOQICldVisUtilitiesUniCell.h"
#include "VOQMsgCatalog.h"
#include "VOQPolySteepestSlopeOperator.h"
#include "VOQPolyTerrainChecker.h"
#include "VOQTrnFeatureServices.h"
#include "VOQTrnPolyPtr.h"
#include "VOQTrnWatershedCells.h"
#include "VOQTrnWatershedFtrSetOfBasins.h"
#include "VOQZEKOutput.h"

namespace {
constexpr const char* kSource = "VOQTrnWatershedFtr.m/src/VOQTrnWatershedServices";
constexpr const char* kCatalog = "VOQTrnWatershedFtr";
// Overhanging triangles are shown only up to this share of the terrain's triangles, percent.
constexpr double kMostOverhanging = 20.0;

using VOQTrnWatershedCells::AttributeOf;
using VOQTrnWatershedCells::TypeOf;

// Callers pass their own __LINE__, so the report names the place that met the state rather than
// this helper.
void Report(int line) { __OmyAssertionFailed(kSource, line); }
// Reports the unexpected state met at `line` and answers `hr`.
HRESULT Reported(int line, HRESULT hr) {
  Report(line);
  return hr;
}

// Null stands both for a null feature and for a feature without result body. Methods that test
// only the body therefore treat a missing feature like one with nothing computed, and several
// answer S_OK for it.
VOQCldBody* ResultBodyOf(const VOQITrnWatershed_var& feature) {
  return feature ? VOQCldGenServices::GetCldBody(VOQISpecObject_var(feature)) : nullptr;
}

// The cells are gathered in a separate list before the caller's loop starts, so loops such as the
// one in RemoveWaterPaths can take cells out of the body while they walk the list. The body must
// not be null. These lists are indexed from 1: a single cell is read as [1].
VOQListPtrVOQCldCell CellsOf(VOQCldBody* body, unsigned int typeCode, int option) {
  VOQListPtrVOQCldCell cells;
  body->GetAllCells(cells, typeCode, option);
  return cells;
}

// The colour the feature holds for `type`: true with its three values.
bool ColorOf(const VOQITrnWatershed_var& feature, WatershedType type, unsigned char rgb[3]) {
  std::vector<int> values;
  if (FAILED(feature->GetColors(type, values)) || values.size() != 3) return false;
  for (int k = 0; k < 3; ++k) rgb[k] = static_cast<unsigned char>(values[static_cast<std::size_t>(k)]);
  return true;
}

bool HasType(const VOQCldCell* cell, WatershedType wanted) {
  WatershedType type = WatershedType_Undefined;
  return TypeOf(cell, type) && type == wanted;
}

// A cell shown or hidden; a set of polylines through the polylines it holds.
void Show(VOQCldCell* cell, bool show) {
  if (auto* set = dynamic_cast<VOQCldSetOfScans*>(cell)) {
    // Scans are numbered from 1. Each is shown or hidden by a call of its own, and nothing is done
    // to the set itself.
    for (int i = 1; i <= set->GetNbScans(); ++i) Show(set->GetScan(i), show);
    return;
  }
  if (VOQICldVisUtilitiesUniCell_var vis = cell) show ? vis->Show() : vis->Hide();
}

// The length of this product is twice the triangle's area, and its z component is twice the signed
// area seen from above. Starting the second edge at p[1] instead of p[0] gives the same product,
// because the two edges differ by the first edge only.
VOQMathVector TriangleCross(const VOQMathPoint p[3]) { return (p[1] - p[0]).Cross(p[2] - p[1]); }
}  // namespace

// --- Names -----------------------------------------------------------------------------------

VOQString VOQTrnWatershedServices::GetWatershedType(const WatershedType& type) {
  // The numeric value of the type is the index, so the order of the names must follow the
  // enumeration. A type outside the table gives an empty string.
  static constexpr const char* kNames[] = {
      "WatershedType_Undefined",
      "WatershedType_Ridge",
      "WatershedType_Slope",
      "WatershedType_Valley",
      "WatershedType_Waterdrop",
      "Watershed_Type_Segmentation",
      "Watershed_Type_SegmentationBoundary",
      "Watershed_Type_Merge",
      "Watershed_Type_LongestPath",
      "Watershed_Type_XMLExport",
      "Watershed_Type_Contribution",
  };
  if (type < 0 || type >= static_cast<int>(std::size(kNames))) return VOQString();
  return VOQString(kNames[type]);
}

// --- Geometry of meshes ----------------------------------------------------------------------

void VOQTrnWatershedServices::ComputeAreaAndPerimeterOfPolygon(const VOQIPolyMesh& mesh, double& area, double& xyArea,
                                                               double& perimeter) {
  // Both areas are summed as twice their value and halved once at the end. For the triangle
  // (0,0,0), (3,0,0), (0,4,0) the cross product is (0,0,12), which gives 6 for both; on a tilted
  // triangle xyArea is the smaller one. Without an iterator the three outputs keep the caller's
  // values.
  VOQIPolyMeshTriangleIterator* raw = nullptr;
  if (FAILED(mesh.GetTriangleIterator(raw)) || !raw) {
    Report(__LINE__);
    return;
  }
  VOQTrnPolyPtr<VOQIPolyMeshTriangleIterator> triangles(raw);
  double surface = 0.0, projected = 0.0;
  for (triangles->Begin(); !triangles->IsAtEnd(); triangles->Next()) {
    VOQMathPoint p[3];
    if (FAILED(mesh.GetTrianglePositions(triangles->GetTriangle(), p))) continue;
    const VOQMathVector cross = TriangleCross(p);
    surface += cross.Norm();
    // The absolute value keeps triangles of opposite orientation from cancelling each other out.
    projected += std::fabs(cross.GetZ());
  }
  triangles.reset();
  area = 0.5 * surface;
  xyArea = 0.5 * projected;
  perimeter = GetPerimeter(mesh);
}

// The border is found without adjacency data: an edge between two triangles is listed twice, a
// border edge once. Edges round a hole count too, since they also belong to one triangle. With
// triangles (1,2,3) and (2,4,3) the edge (2,3) is listed twice and left out, so the other four are
// summed. Without iterator or position accessor the result is 0.
double VOQTrnWatershedServices::GetPerimeter(const VOQIPolyMesh& mesh) {
  VOQIPolyMeshTriangleIterator* rawTriangles = nullptr;
  if (FAILED(mesh.GetTriangleIterator(rawTriangles)) || !rawTriangles) return 0.0;
  VOQTrnPolyPtr<VOQIPolyMeshTriangleIterator> triangles(rawTriangles);
  // Every edge as (smaller, larger) vertex number; sorted, an edge used once is a run of one.
  std::vector<std::pair<int, int>> edges;
  edges.reserve(3 * static_cast<std::size_t>(std::max(mesh.GetNbTriangles(), 0)));
  for (triangles->Begin(); !triangles->IsAtEnd(); triangles->Next()) {
    int v[3] = {0, 0, 0};
    if (FAILED(mesh.GetTriangleVertices(triangles->GetTriangle(), v))) continue;
    // The smaller number comes first because neighbours may run along a shared edge in opposite
    // directions: 2 to 3 and 3 to 2 both become (2,3).
    for (int k = 0; k < 3; ++k) edges.emplace_back(std::minmax(v[k], v[(k + 1) % 3]));
  }
  triangles.reset();
  VOQIPolyMeshVertexPositionAccessor* rawPositions = nullptr;
  if (FAILED(mesh.GetVertexPositionAccessor(rawPositions)) || !rawPositions) return 0.0;
  VOQTrnPolyPtr<VOQIPolyMeshVertexPositionAccessor> positions(rawPositions);
  std::sort(edges.begin(), edges.end());
  double length = 0.0;
  for (std::size_t i = 0; i < edges.size();) {
    std::size_t j = i + 1;
    while (j < edges.size() && edges[j] == edges[i]) ++j;
    // A longer run is an inner edge, or one where three or more triangles meet, and adds nothing.
    if (j - i == 1) {
      VOQMathPoint a, b;
      if (SUCCEEDED(positions->GetPosition(edges[i].first, a)) && SUCCEEDED(positions->GetPosition(edges[i].second, b)))
        length += a.DistanceTo(b);
    }
    i = j;
  }
  return length;
}

HRESULT VOQTrnWatershedServices::ComputeMeanSlope(const VOQIPolyMesh& mesh, const VOQTolerance& tolerance,
                                                  double& meanSlope) {
  const std::unique_ptr<VOQPolySteepestSlopeOperator> slopes(
      VOQPolySteepestSlopeOperator::CreateInstance(&mesh, tolerance));
  if (!slopes) return Reported(__LINE__, E_UNEXPECTED);
  if (FAILED(slopes->Run())) Report(__LINE__);
  VOQIPolyMeshTriangleIterator* raw = nullptr;
  if (FAILED(mesh.GetTriangleIterator(raw)) || !raw) return Reported(__LINE__, E_UNEXPECTED);
  VOQTrnPolyPtr<VOQIPolyMeshTriangleIterator> triangles(raw);
  double weighted = 0.0, total = 0.0;
  int counted = 0;
  for (triangles->Begin(); !triangles->IsAtEnd(); triangles->Next()) {
    const int t = triangles->GetTriangle();
    double v[3] = {0.0, 0.0, 0.0};
    if (FAILED(slopes->GetSteepestSlope(t, v))) Report(__LINE__);
    // A horizontal triangle has no direction of descent.
    if (v[0] == 0.0 && v[1] == 0.0) continue;
    // For the vector (3, 4, -5) this is 5 / 5 = 1. The test above keeps the divisor from being
    // zero.
    const double slope = std::fabs(v[2]) / std::sqrt(v[0] * v[0] + v[1] * v[1]);
    VOQMathPoint p[3];
    if (FAILED(mesh.GetTrianglePositions(t, p))) Report(__LINE__);
    const double a = 0.5 * TriangleCross(p).Norm();
    weighted += slope * a;
    // The triangles skipped above are missing from this total too, so level ground does not pull
    // the mean down.
    total += a;
    ++counted;
  }
  // The total stays zero when no triangle with an area was weighted. The division is then avoided
  // and meanSlope keeps the caller's value.
  if (total == 0.0) return Reported(__LINE__, E_UNEXPECTED);
  meanSlope = weighted / total;
  VOQZEKOutput::GetOut() << VOQFormatC("\nNombre de triangles: %d\n", counted) << VOQFormatC("Mean Slope: %f\n", meanSlope);
  return S_OK;
}

// Delivers the overhanging triangles of the feature's terrain as separate triangles with their
// normals. S_FALSE means that no arrays are delivered, and status then tells none from too many.
// The three pointers are set only together with S_OK; the arrays come from new[] and pass to the
// caller, who has to free them with delete[].
HRESULT VOQTrnWatershedServices::GetBadTriangles(const VOQITrnWatershed_var& feature, float** positions,
                                                 float** normals, int** indices, int& vertexCount, int& triangleCount,
                                                 eComputationStatus& status) {
  status = ComputationStatus_NoTriangle;
  if (!feature) return Reported(__LINE__, E_UNEXPECTED);
  vertexCount = 0;
  triangleCount = 0;
  VOQCldPolygon* polygon = nullptr;
  const HRESULT hr = GetCldPolygonTrnFromFeature(feature, polygon);
  if (FAILED(hr)) return Reported(__LINE__, hr);
  if (!polygon) return Reported(__LINE__, E_UNEXPECTED);
  VOQIPolyMesh* rawMesh = nullptr;
  const bool hasTriangles = polygon->GetMesh(rawMesh);
  // The holder takes the mesh before the answer is tested, so a mesh that comes with a false
  // answer still has an owner.
  VOQTrnPolyPtr<VOQIPolyMesh> mesh(rawMesh);
  if (!mesh || !hasTriangles) return E_FAIL;

  std::vector<int> bad;
  if (FAILED(VOQPolyTerrainChecker(mesh.get()).GetOverhangingTriangles(bad))) return Reported(__LINE__, E_FAIL);
  const int n = static_cast<int>(bad.size());
  if (n == 0) return S_FALSE;
  // The product is formed in 64 bits, because 100 times the count can exceed an int. Of 1000
  // triangles, 200 bad ones make exactly 20 percent and are still delivered; 201 make 20.1 and are
  // too many.
  if (static_cast<double>(100 * static_cast<long long>(n)) / static_cast<double>(mesh->GetNbTriangles()) >
      kMostOverhanging) {
    status = ComputationStatus_TooManyTriangles;
    return S_FALSE;
  }

  VOQIPolyMeshVertexPositionAccessor* rawAccessor = nullptr;
  VOQIPolyMeshTriangleIterator* rawIterator = nullptr;
  // Both requests are made and both results put into holders before either is tested, so the one
  // that succeeded is not lost when the other failed.
  const HRESULT accessed = mesh->GetVertexPositionAccessor(rawAccessor);
  VOQTrnPolyPtr<VOQIPolyMeshVertexPositionAccessor> accessor(rawAccessor);
  const HRESULT iterated = mesh->GetTriangleIterator(rawIterator);
  VOQTrnPolyPtr<VOQIPolyMeshTriangleIterator> iterator(rawIterator);
  if (FAILED(accessed) || FAILED(iterated) || !accessor || !iterator) return Reported(__LINE__, E_FAIL);
  // The arrays stay the service's until they are complete: a failure leaks none of them.
  const std::size_t floats = 9 * static_cast<std::size_t>(n);
  std::unique_ptr<float[]> xyz(new (std::nothrow) float[floats]);
  std::unique_ptr<float[]> unitNormals(new (std::nothrow) float[floats]);
  std::unique_ptr<int[]> offsets(new (std::nothrow) int[3 * static_cast<std::size_t>(n)]);
  if (!xyz || !unitNormals || !offsets) return Reported(__LINE__, E_FAIL);
  // The checker answers its triangles ascending: a binary search finds each.
  std::sort(bad.begin(), bad.end());
  int written = 0;
  for (iterator->Begin(); !iterator->IsAtEnd() && written < n; iterator->Next()) {
    const int t = iterator->GetTriangle();
    if (!std::binary_search(bad.begin(), bad.end(), t)) continue;
    int v[3] = {0, 0, 0};
    VOQMathPoint p[3];
    if (FAILED(mesh->GetTriangleVertices(t, v)) || FAILED(accessor->GetPosition(v[0], p[0])) ||
        FAILED(accessor->GetPosition(v[1], p[1])) || FAILED(accessor->GetPosition(v[2], p[2]))) {
      Report(__LINE__);
      // The count of written triangles does not advance here, so the next triangle takes this
      // place and the arrays stay without gaps.
      continue;
    }
    const std::size_t at = 9 * static_cast<std::size_t>(written);
    for (int k = 0; k < 3; ++k) {
      // Each corner gets its offset in the float array, not a vertex number: the triangle at place
      // 1 has 9, 12 and 15. Corners are not shared between triangles, so each carries the normal
      // of its own triangle.
      offsets[3 * static_cast<std::size_t>(written) + static_cast<std::size_t>(k)] = 9 * written + 3 * k;
      xyz[at + 3 * k] = static_cast<float>(p[k].GetX());
      xyz[at + 3 * k + 1] = static_cast<float>(p[k].GetY());
      xyz[at + 3 * k + 2] = static_cast<float>(p[k].GetZ());
    }
    VOQMathVector normal = (p[1] - p[0]).Cross(p[2] - p[0]);
    const double squared = normal.SquareNorm();
    // A triangle without area keeps its zero normal, which avoids a division by zero.
    if (squared > 0.0) normal = normal * (1.0 / std::sqrt(squared));
    for (int k = 0; k < 3; ++k) {
      unitNormals[at + 3 * k] = static_cast<float>(normal.GetX());
      unitNormals[at + 3 * k + 1] = static_cast<float>(normal.GetY());
      unitNormals[at + 3 * k + 2] = static_cast<float>(normal.GetZ());
    }
    ++written;
  }
  if (written == 0) return Reported(__LINE__, E_FAIL);
  *positions = xyz.release();
  *normals = unitNormals.release();
  *indices = offsets.release();
  // The counts follow the triangles written, which can be fewer than the arrays have room for.
  vertexCount = 3 * written;
  triangleCount = written;
  status = ComputationStatus_Produced;
  return S_OK;
}

// --- Terrains --------------------------------------------------------------------------------

HRESULT VOQTrnWatershedServices::GetCldPolygonFromTerrain(const VOQISpecObject_var& terrain, VOQCldPolygon*& polygon) {
  if (!terrain) return Reported(__LINE__, E_UNEXPECTED);
  // Without a flag the terrain's own cloud body is answered, or the one conversion kept on
  // its polyhedral body: repeated calls make no new body, and a conversion is never older than
  // the body's last edit. A conversion has every triangle active already.
  VOQCldBody* body = nullptr;
  if (FAILED(VOQTrnFeatureServices::GetCldBodyFromTerrain(terrain, body)) || !body) return E_FAIL;
  // Only the first polygon of the body is used. The output is assigned at the very end, so a
  // failure leaves the caller's pointer as it was.
  VOQCldPolygon* first = VOQCldPolygonServices::GetFirstPolygon(body);
  if (!first) return E_FAIL;
  polygon = first;
  return S_OK;
}

HRESULT VOQTrnWatershedServices::GetCldPolygonTrnFromFeature(const VOQITrnWatershed_var& feature,
                                                             VOQCldPolygon*& polygon) {
  polygon = nullptr;
  if (!feature) return Reported(__LINE__, E_UNEXPECTED);
  VOQISpecObject_var terrain;
  const HRESULT read = feature->GetTerrain(terrain);
  if (FAILED(read)) return Reported(__LINE__, read);
  if (!terrain) return Reported(__LINE__, E_UNEXPECTED);
  VOQCldPolygon* whole = nullptr;
  if (FAILED(GetCldPolygonFromTerrain(terrain, whole))) return Reported(__LINE__, E_FAIL);
  // The whole terrain is the answer when the extraction succeeds without giving a polygon. The
  // pointer also holds it when the extraction fails, so callers must go by the returned code and
  // not by the pointer.
  polygon = whole;
  VOQCldPolygon* extracted = nullptr;
  const HRESULT hr = VOQCldPolygonServices::ExtractActivePolygon(whole, extracted);
  if (FAILED(hr)) return Reported(__LINE__, hr);
  if (extracted) polygon = extracted;
  return S_OK;
}

// GetNbTrianglesFromPH is asked first; when it fails, the active triangles of the first cloud
// polygon are counted one by one. A null terrain leaves the count at -1, while a terrain without
// polygon gives 0 with S_OK and a report.
HRESULT VOQTrnWatershedServices::GetTerrainNbTriangle(const VOQISpecObject_var& terrain, int& count) {
  count = -1;
  if (!terrain) return Reported(__LINE__, E_UNEXPECTED);
  if (SUCCEEDED(VOQTrnFeatureServices::GetNbTrianglesFromPH(terrain, count))) return S_OK;
  count = 0;
  VOQCldPolygon* polygon = VOQCldPolygonServices::GetFirstPolygon(VOQCldGenServices::GetCldBody(terrain));
  if (!polygon) return Reported(__LINE__, S_OK);
  for (int t = 1; t <= polygon->GetNbTriangles(1); ++t) count += polygon->IsTriangleActive(t) ? 1 : 0;
  return S_OK;
}

VOQMathPoint VOQTrnWatershedServices::GetMinPointOfCldPolygon(VOQCldPolygon* polygon) {
  // Points are reached through the active triangles, so a point used by inactive triangles alone
  // cannot be the answer. Heights are compared strictly, which keeps the first of equally low
  // points. A null polygon, or one without a readable active triangle, gives (0, 0, infinity),
  // which callers can recognise by the infinite height.
  VOQMathPoint lowest(0.0, 0.0, std::numeric_limits<double>::infinity());
  if (!polygon) return lowest;
  for (int t = 1; t <= polygon->GetNbTriangles(1); ++t) {
    int v[3] = {0, 0, 0};
    if (!polygon->IsTriangleActive(t) || FAILED(polygon->GetTriangle(t, v))) continue;
    for (int k : v) {
      VOQMathPoint p;
      if (SUCCEEDED(polygon->GetPoint(k, p)) && p.GetZ() < lowest.GetZ()) lowest = p;
    }
  }
  return lowest;
}

// --- Look-ups --------------------------------------------------------------------------------

HRESULT VOQTrnWatershedServices::CheckCreatedObject(const VOQITrnWatershed_var& feature, unsigned char& hasBody,
                                                    unsigned char& hasRidges, unsigned char& ridgesNotEmpty,
                                                    unsigned char& hasValleys, unsigned char& valleysNotEmpty,
                                                    unsigned char& hasSlopes, unsigned char& slopesState,
                                                    unsigned char& hasBasins, unsigned char& basinsNotEmpty,
                                                    unsigned char& hasCatchments, unsigned char& catchmentsNotEmpty) {
  // The flags start at 0 and are raised by what is found, so a missing feature or body gives S_OK
  // with all of them 0.
  hasBody = hasRidges = ridgesNotEmpty = hasValleys = valleysNotEmpty = hasSlopes = slopesState = hasBasins =
      basinsNotEmpty = hasCatchments = catchmentsNotEmpty = 0;
  VOQCldBody* body = ResultBodyOf(feature);
  if (!body) return S_OK;
  hasBody = 1;
  // A kind exists; and holds something when its cell does.
  const auto Found = [](unsigned char& exists, unsigned char& notEmpty, bool filled) {
    // One filled cell of a kind is enough for notEmpty, and a later empty one does not lower it
    // again.
    exists = 1;
    if (filled) notEmpty = 1;
  };
  for (VOQCldCell* cell : CellsOf(body, VOQCldSetOfScans::TypeCode, 1)) {
    auto* set = dynamic_cast<VOQCldSetOfScans*>(cell);
    if (!set) {
      Report(__LINE__);
      continue;
    }
    WatershedType type = WatershedType_Undefined;
    if (!TypeOf(set, type)) continue;
    const bool filled = set->GetNbScans() > 0;
    if (type == WatershedType_Ridge) Found(hasRidges, ridgesNotEmpty, filled);
    else if (type == WatershedType_Valley) Found(hasValleys, valleysNotEmpty, filled);
  }
  for (VOQCldCell* cell : CellsOf(body, VOQCldPolygon::TypeCode, 1)) {
    auto* polygon = dynamic_cast<VOQCldPolygon*>(cell);
    WatershedType type = WatershedType_Undefined;
    if (!polygon || !TypeOf(polygon, type)) {
      Report(__LINE__);
      continue;
    }
    const bool filled = polygon->GetNbPoints(1) > 0;
    if (type == Watershed_Type_Segmentation) Found(hasBasins, basinsNotEmpty, filled);
    else if (type == Watershed_Type_Contribution) Found(hasCatchments, catchmentsNotEmpty, filled);
  }
  const VOQListPtrVOQCldCell vectors = CellsOf(body, VOQCldVectors::TypeCode, 1);
  // Slopes count only when the body holds exactly one vectors cell; with two of them hasSlopes
  // stays 0. The slope case of _UpdateDisplay applies the same test.
  if (vectors.Size() == 1) {
    if (auto* slopes = dynamic_cast<VOQCldVectors*>(vectors[1])) {
      hasSlopes = 1;
      int count = 0;
      int* entries = nullptr;
      slopes->GetEntryList(count, entries);
      const std::unique_ptr<int[]> owned(entries);
      // The state of the first entry is taken for the whole cell; without entries it stays 0.
      if (count > 0 && entries) slopesState = slopes->GetEntryState(entries[0]) ? 1 : 0;
    }
  }
  return S_OK;
}

unsigned char VOQTrnWatershedServices::ColorsInFeatAreDefaultColors(const VOQITrnWatershed_var& feature) {
  // The answer 0 can mean other colours, a missing feature or a colour that cannot be read; the
  // last two are also reported.
  if (!feature) return Reported(__LINE__, 0);
  struct Default {
    WatershedType type;
    int rgb[3];
  };
  // The ridge and valley values appear again as fallbacks in GetRVColorsExistingFeat, so the two
  // places have to be changed together.
  static constexpr Default kDefaults[] = {{WatershedType_Ridge, {255, 165, 79}},
                                          {WatershedType_Valley, {100, 149, 237}},
                                          {WatershedType_Slope, {255, 232, 9}},
                                          {WatershedType_Waterdrop, {0, 100, 161}}};
  bool defaults = true;
  for (const Default& d : kDefaults) {
    std::vector<int> rgb;
    if (FAILED(feature->GetColors(d.type, rgb))) return Reported(__LINE__, 0);
    // The size is tested before std::equal reads three values. The loop goes on after a
    // difference, so a later colour that cannot be read is still reported.
    defaults = defaults && rgb.size() >= 3 && std::equal(d.rgb, d.rgb + 3, rgb.begin());
  }
  return defaults ? 1 : 0;
}

HRESULT VOQTrnWatershedServices::CreateWaterPathByScan(const VOQITrnWatershed_var& feature, const VOQCldScan* scan,
                                                       std::vector<VOQMathPoint>& points) {
  if (!feature || !scan) return Reported(__LINE__, E_UNEXPECTED);
  int count = 0;
  int* rawIds = nullptr;
  scan->GetPointIdentifiers(count, rawIds);
  const std::unique_ptr<int[]> ids(rawIds);
  points.assign(static_cast<std::size_t>(std::max(count, 0)), VOQMathPoint());
  double* rawXyz = nullptr;
  if (FAILED(scan->GetPointsCoordinates(count, ids.get(), rawXyz)) || !rawXyz) return S_OK;
  const std::unique_ptr<double[]> xyz(rawXyz);
  // The coordinates lie one point after another: point 2 is read from places 6, 7 and 8.
  for (std::size_t i = 0; i < points.size(); ++i) points[i] = VOQMathPoint(&xyz[3 * i]);
  return S_OK;
}

HRESULT VOQTrnWatershedServices::GetAllCellsOfAType(const VOQITrnWatershed_var& feature, const WatershedType& type,
                                                    VOQListPtrVOQCldCell& cells) {
  cells.RemoveAll();
  if (!feature) return Reported(__LINE__, E_UNEXPECTED);
  if (type == WatershedType_Undefined) return E_INVALIDARG;
  const VOQISpecObject_var spec(feature);
  if (!spec) return Reported(__LINE__, E_UNEXPECTED);
  VOQCldBody* body = VOQCldGenServices::GetCldBody(spec);
  if (!body) return S_OK;
  for (VOQCldCell* cell : CellsOf(body, VOQCldCell::TypeCode, 1)) {
    if (!cell) continue;
    bool match = false;
    // Two classes are matched by the class itself and not by a type attribute: vectors are the
    // slopes, and a point cloud belongs to the basins, whose sinks it holds. Asking for the
    // segmentation therefore gives the basin polygons together with the sinks, and
    // UpdateDisplayOnly shows or hides them as one.
    if (dynamic_cast<VOQCldVectors*>(cell))
      match = type == WatershedType_Slope;
    else if (dynamic_cast<VOQCldCloud*>(cell))
      match = type == Watershed_Type_Segmentation;
    else
      match = HasType(cell, type);
    if (match) cells.Append(cell);
  }
  return S_OK;
}

HRESULT VOQTrnWatershedServices::GetAllWaterDropScansFromFtr(const VOQITrnWatershed_var& feature,
                                                             std::vector<VOQCldScan*>& scans) {
  if (!feature) return Reported(__LINE__, E_UNEXPECTED);
  VOQCldBody* body = ResultBodyOf(feature);
  if (!body) return S_OK;
  for (VOQCldCell* cell : CellsOf(body, VOQCldScan::TypeCode, 1)) {
    auto* scan = dynamic_cast<VOQCldScan*>(cell);
    WatershedType type = WatershedType_Undefined;
    if (!scan || !TypeOf(scan, type)) {
      Report(__LINE__);
      continue;
    }
    // Scans are appended, so what the vector held before stays and a second call lists the drops
    // twice. The pointers refer to cells of the body and are of no use once RemoveWaterPaths has
    // run.
    if (type == WatershedType_Waterdrop) scans.push_back(scan);
  }
  return S_OK;
}

HRESULT VOQTrnWatershedServices::GetColorFromVector(std::vector<int> rgb, unsigned char& red, unsigned char& green,
                                                    unsigned char& blue) {
  // Any other number of values leaves the outputs alone. The masks below keep the low byte, so
  // values out of range wrap instead of being clamped: 256 becomes 0 and 300 becomes 44.
  if (rgb.size() != 3) return E_FAIL;
  red = static_cast<unsigned char>(rgb[0] & 0xFF);
  green = static_cast<unsigned char>(rgb[1] & 0xFF);
  blue = static_cast<unsigned char>(rgb[2] & 0xFF);
  return S_OK;
}

HRESULT VOQTrnWatershedServices::GetRVColorsExistingFeat(const VOQITrnWatershed_var& feature, unsigned char& ridgeRed,
                                                         unsigned char& ridgeGreen, unsigned char& ridgeBlue,
                                                         unsigned char& valleyRed, unsigned char& valleyGreen,
                                                         unsigned char& valleyBlue) {
  // These values remain when there is no body, no scan of the kind, or no colour on the scan that
  // decides.
  ridgeRed = 255, ridgeGreen = 165, ridgeBlue = 79;
  valleyRed = 100, valleyGreen = 149, valleyBlue = 237;
  VOQCldBody* body = ResultBodyOf(feature);
  if (!body) return S_OK;
  bool ridgeFound = false, valleyFound = false;
  for (VOQCldCell* cell : CellsOf(body, VOQCldScan::TypeCode, 0)) {
    if (ridgeFound && valleyFound) break;
    auto* scan = dynamic_cast<VOQCldScan*>(cell);
    WatershedType type = WatershedType_Undefined;
    if (!scan || !TypeOf(scan, type)) continue;
    const bool ridge = type == WatershedType_Ridge && !ridgeFound;
    const bool valley = type == WatershedType_Valley && !valleyFound;
    if (!ridge && !valley) continue;
    unsigned char r = 0, g = 0, b = 0, hasColor = 0, hasName = 0;
    VOQUnicodeString name;
    VOQTrnFeatureServices::GetCellColorAndName(scan, r, g, b, hasColor, name, hasName);
    if (ridge) {
      // The first scan of a kind settles it, coloured or not; later ones are not asked for their
      // colour.
      ridgeFound = true;
      if (hasColor) ridgeRed = r, ridgeGreen = g, ridgeBlue = b;
    } else {
      valleyFound = true;
      if (hasColor) valleyRed = r, valleyGreen = g, valleyBlue = b;
    }
  }
  return S_OK;
}

HRESULT VOQTrnWatershedServices::GetSlopesColorsExistingFeat(const VOQITrnWatershed_var& feature, unsigned char& red,
                                                             unsigned char& green, unsigned char& blue) {
  // Black remains when no vectors cell has a colour, and the answer is then still S_OK; S_FALSE
  // means that there is no result body.
  red = green = blue = 0;
  VOQCldBody* body = ResultBodyOf(feature);
  if (!body) return S_FALSE;
  for (VOQCldCell* cell : CellsOf(body, VOQCldVectors::TypeCode, 1)) {
    auto* vectors = dynamic_cast<VOQCldVectors*>(cell);
    if (!vectors) continue;
    unsigned char r = 0, g = 0, b = 0, hasColor = 0, hasName = 0;
    VOQUnicodeString name;
    VOQTrnFeatureServices::GetCellColorAndName(vectors, r, g, b, hasColor, name, hasName);
    // Cells without colour are passed over until one has it, unlike the ridges and valleys, where
    // the first scan decides.
    if (hasColor) {
      red = r, green = g, blue = b;
      break;
    }
  }
  return S_OK;
}

HRESULT VOQTrnWatershedServices::GetStartPointsOfExistingWaterPaths(const VOQITrnWatershed_var& feature,
                                                                    VOQRawColldouble& points) {
  if (!feature) return Reported(__LINE__, E_UNEXPECTED);
  const std::vector<VOQTrnWaterPath>* stored = feature->GetWaterPaths();
  if (!stored || stored->empty()) return S_FALSE;
  const std::vector<VOQTrnWaterPath> paths = *stored;
  bool appended = false;
  for (const VOQTrnWaterPath& path : paths) {
    // An empty path has no first point and adds nothing. With three paths, the second of them
    // empty, six numbers are appended and the second triple belongs to the third path, so a
    // triple's place is not the path's index.
    if (path.points.empty()) continue;
    const VOQMathPoint& start = path.points.front();
    points.Append(start.GetX());
    points.Append(start.GetY());
    points.Append(start.GetZ());
    appended = true;
  }
  // S_FALSE covers stored paths that are all empty as well as no stored paths.
  return appended ? S_OK : S_FALSE;
}

// --- Edits and display -----------------------------------------------------------------------

HRESULT VOQTrnWatershedServices::CleanBasinVisuFromBody(VOQCldBody*& body) {
  if (!body) return Reported(__LINE__, E_UNEXPECTED);
  // Catchment areas are polygon cells too, so the type decides which cells go.
  for (VOQCldCell* cell : CellsOf(body, VOQCldPolygon::TypeCode, 0))
    if (HasType(cell, Watershed_Type_Segmentation)) body->RemoveCell(cell);
  for (VOQCldCell* cell : CellsOf(body, VOQCldSetOfScans::TypeCode, 0)) {
    WatershedType type = WatershedType_Undefined;
    if (!TypeOf(cell, type)) {
      Report(__LINE__);
      continue;
    }
    if (type == Watershed_Type_SegmentationBoundary) body->RemoveCell(cell);
  }
  // The basins' sinks are the body's one point set; two or more are not the display's.
  const VOQListPtrVOQCldCell clouds = CellsOf(body, VOQCldCloud::TypeCode, 0);
  // The test comes after the polygons and boundaries have been taken out, so with E_FAIL the body
  // has already changed while its point sets are still there.
  if (clouds.Size() > 1) return E_FAIL;
  if (clouds.Size() == 1) body->RemoveCell(clouds[1]);
  return S_OK;
}

HRESULT VOQTrnWatershedServices::RemoveAllResults(const VOQITrnWatershed_var& feature) {
  if (!feature) return Reported(__LINE__, E_UNEXPECTED);
  VOQCldBody* body = ResultBodyOf(feature);
  if (!body) {
    // The feature keeps its basin sets apart from the body, so they are cleared even when there is
    // no body.
    feature->ClearSetsOfBasins();
    return S_OK;
  }
  // Every set of polylines goes, whatever its type, which takes out the ridges and valleys.
  for (VOQCldCell* cell : CellsOf(body, VOQCldSetOfScans::TypeCode, 1)) body->RemoveCell(cell);
  const VOQListPtrVOQCldCell vectors = CellsOf(body, VOQCldVectors::TypeCode, 1);
  if (vectors.Size() == 1) body->RemoveCell(vectors[1]);

  // Basins are recognised here by name and not by type: a polygon goes when its name contains the
  // catalog's text for the segmentation. That message and the names given to the cells therefore
  // have to agree.
  const VOQUnicodeString basinName = VOQMsgCatalog::BuildMessage(kCatalog, "Type.WatershedSegmentation");
  const VOQUnicodeString boundaryName = VOQMsgCatalog::BuildMessage(kCatalog, "Type.WatershedSegmentationBoundary");
  for (VOQCldCell* cell : CellsOf(body, VOQCldPolygon::TypeCode, 1)) {
    if (!cell) return Reported(__LINE__, E_UNEXPECTED);
    VOQCldCellAttributes* attributes = VOQCldCellAttributes::GetCellAttributes(cell, 1);
    VOQUnicodeString name;
    if (attributes && attributes->GetCellName(name) && name.SearchSubString(basinName, 0) >= 0) body->RemoveCell(cell);
  }
  for (VOQCldCell* cell : CellsOf(body, VOQCldSetOfScans::TypeCode, 1)) {
    if (!cell) return Reported(__LINE__, E_UNEXPECTED);
    VOQCldCellAttributes* attributes = VOQCldCellAttributes::GetCellAttributes(cell, 1);
    VOQUnicodeString name;
    if (attributes && attributes->GetCellName(name) && name == boundaryName) body->RemoveCell(cell);
  }
  for (VOQCldCell* cell : CellsOf(body, VOQCldCloud::TypeCode, 1)) body->RemoveCell(cell);
  // The basin sets are cleared after the cells; the early returns for a null cell leave them in
  // place.
  feature->ClearSetsOfBasins();
  return S_OK;
}

HRESULT VOQTrnWatershedServices::RemoveWaterPaths(const VOQITrnWatershed_var& feature) {
  VOQCldBody* body = ResultBodyOf(feature);
  if (!body) return S_OK;
  for (VOQCldCell* cell : CellsOf(body, VOQCldScan::TypeCode, 1)) {
    WatershedType type = WatershedType_Undefined;
    if (!dynamic_cast<VOQCldScan*>(cell) || !TypeOf(cell, type)) {
      Report(__LINE__);
      continue;
    }
    // Scans of any other type stay. Only cells are removed: the paths that GetWaterPaths answers
    // are not touched here, so GetStartPointsOfExistingWaterPaths can still read them.
    if (type == WatershedType_Waterdrop) body->RemoveCell(cell);
  }
  return S_OK;
}

HRESULT VOQTrnWatershedServices::ResetDisplay(const VOQITrnWatershed_var& feature) {
  for (WatershedType type : {WatershedType_Slope, WatershedType_Ridge, WatershedType_Valley,
                             Watershed_Type_Segmentation, WatershedType_Waterdrop, Watershed_Type_Contribution}) {
    VOQListPtrVOQCldCell cells;
    unsigned char found = 0;
    // Recolouring is on and collecting off. A type without cells answers S_OK and does not stop
    // the loop; the first error does, and the types after it are then not updated.
    const HRESULT hr = _UpdateDisplay(feature, 1, type, 1, 0, cells, found);
    if (FAILED(hr)) return Reported(__LINE__, hr);
  }
  return S_OK;
}

HRESULT VOQTrnWatershedServices::UpdateDisplay(const VOQITrnWatershed_var& feature, const unsigned char& flag,
                                               const WatershedType& type, const unsigned char& recolour,
                                               unsigned char& found) {
  // Collecting is off in this form, so the list is only there to fill the parameter.
  VOQListPtrVOQCldCell cells;
  return _UpdateDisplay(feature, flag, type, recolour, 0, cells, found);
}

HRESULT VOQTrnWatershedServices::UpdateDisplay(const VOQITrnWatershed_var& feature, const unsigned char& flag,
                                               const WatershedType& type, const unsigned char& recolour,
                                               VOQListPtrVOQCldCell& cells) {
  unsigned char found = 0;
  return _UpdateDisplay(feature, flag, type, recolour, 1, cells, found);
}

HRESULT VOQTrnWatershedServices::UpdateDisplayOnly(const VOQITrnWatershed_var& feature, const unsigned char& show,
                                                   const WatershedType& type) {
  if (!feature) return Reported(__LINE__, E_UNEXPECTED);
  if (type == WatershedType_Undefined) return E_INVALIDARG;
  const VOQISpecObject_var spec(feature);
  if (!spec) return Reported(__LINE__, E_UNEXPECTED);
  // Nothing is shown, hidden or redrawn while the feature waits for an update; S_FALSE tells the
  // caller so.
  if (!spec->IsUpToDate(nullptr)) return S_FALSE;
  if (VOQCldGenServices::GetCldBody(spec)) {
    VOQListPtrVOQCldCell cells;
    // Feature, type and specification object have been tested above, so this call has none of its
    // error answers left to give. Only the value 1 of show makes the cells visible; any other
    // hides them.
    GetAllCellsOfAType(feature, type, cells);
    for (VOQCldCell* cell : cells)
      if (cell) Show(cell, show == 1);
  }
  VOQCldGenServices::RedrawObject(spec);
  return S_OK;
}

HRESULT VOQTrnWatershedServices::UpdateRVScanColor(const VOQITrnWatershed_var& feature, unsigned char red,
                                                   unsigned char green, unsigned char blue, WatershedType type,
                                                   unsigned char& found) {
  // Scans are found by their own type here, not through the set that holds them as _UpdateDisplay
  // does for ridges and valleys. The colour comes from the arguments and is not stored in the
  // feature, so a later ResetDisplay applies the feature's own colours again.
  found = 0;
  VOQCldBody* body = ResultBodyOf(feature);
  if (!body) return S_OK;
  for (VOQCldCell* cell : CellsOf(body, VOQCldScan::TypeCode, 0)) {
    auto* scan = dynamic_cast<VOQCldScan*>(cell);
    if (!scan) continue;
    WatershedType scanType = WatershedType_Undefined;
    if (!TypeOf(scan, scanType)) {
      Report(__LINE__);
      continue;
    }
    if (scanType != type) continue;
    // This says that a scan of the type exists, even if colouring it fails.
    found = 1;
    if (FAILED(VOQTrnFeatureServices::SetCellColor(scan, red, green, blue))) Report(__LINE__);
  }
  return S_OK;
}

HRESULT VOQTrnWatershedServices::UpdateSlopeVectorColor(const VOQITrnWatershed_var& feature, unsigned char red,
                                                        unsigned char green, unsigned char blue, unsigned char& found) {
  found = 0;
  VOQCldBody* body = ResultBodyOf(feature);
  if (!body) return S_OK;
  const VOQListPtrVOQCldCell vectors = CellsOf(body, VOQCldVectors::TypeCode, 1);
  // All vectors cells are coloured, however many there are, whereas _UpdateDisplay acts only on a
  // single one.
  for (VOQCldCell* cell : vectors) {
    auto* slopes = dynamic_cast<VOQCldVectors*>(cell);
    if (slopes && FAILED(VOQTrnFeatureServices::SetCellColor(slopes, red, green, blue))) Report(__LINE__);
  }
  found = vectors.Size() > 0 ? 1 : 0;
  return S_OK;
}

HRESULT VOQTrnWatershedServices::_UpdateDisplay(const VOQITrnWatershed_var& feature, const unsigned char&,
                                                const WatershedType& type, const unsigned char& recolour,
                                                const unsigned char& collect, VOQListPtrVOQCldCell& cells,
                                                unsigned char& found) {
  if (!feature) return Reported(__LINE__, E_UNEXPECTED);
  // The flag is reset after the feature test, so with a null feature it keeps the caller's value.
  found = 0;
  if (type == WatershedType_Undefined) return E_INVALIDARG;
  VOQCldBody* body = ResultBodyOf(feature);
  if (!body) return S_OK;
  // Only the value 1 switches recolouring or collecting on. With both off the method merely
  // answers whether the body has cells of the type.
  const bool recolouring = recolour == 1, collecting = collect == 1;

  // The kinds lie differently in the body: ridges and valleys inside a set, slopes in a single
  // vectors cell, basins and catchment areas as polygons, water drops as scans. A kind without
  // cells ends with S_OK and found at 0.
  switch (type) {
    case WatershedType_Ridge:
    case WatershedType_Valley: {
      // Only the first set of the type is the ridges (or the valleys).
      VOQCldSetOfScans* lines = nullptr;
      for (VOQCldCell* cell : CellsOf(body, VOQCldSetOfScans::TypeCode, 1)) {
        auto* set = dynamic_cast<VOQCldSetOfScans*>(cell);
        WatershedType setType = WatershedType_Undefined;
        if (!set || !TypeOf(set, setType)) {
          Report(__LINE__);
          continue;
        }
        if (setType == type) {
          lines = set;
          break;
        }
      }
      if (!lines) return S_OK;
      found = 1;
      if (!recolouring && !collecting) return S_OK;
      VOQListPtrVOQCldCell scans;
      for (int i = 1; i <= lines->GetNbScans(); ++i)
        if (VOQCldScan* scan = lines->GetScan(i)) scans.Append(scan);
      if (scans.Size() == 0) return S_OK;
      // The caller's list is replaced here, while the other kinds append to it.
      if (collecting) cells = scans;
      if (!recolouring) return S_OK;
      unsigned char ridge[3], valley[3];
      // Both colours must be readable although only one is applied; otherwise the lines keep
      // theirs and the answer is S_OK with a report.
      if (!ColorOf(feature, WatershedType_Ridge, ridge) || !ColorOf(feature, WatershedType_Valley, valley))
        return Reported(__LINE__, S_OK);
      const unsigned char* rgb = type == WatershedType_Ridge ? ridge : valley;
      for (VOQCldCell* cell : scans) {
        auto* scan = dynamic_cast<VOQCldScan*>(cell);
        if (!scan || FAILED(VOQTrnFeatureServices::SetCellColor(scan, rgb[0], rgb[1], rgb[2]))) Report(__LINE__);
      }
      return S_OK;
    }
    case WatershedType_Slope: {
      const VOQListPtrVOQCldCell vectors = CellsOf(body, VOQCldVectors::TypeCode, 1);
      if (vectors.Size() != 1) return S_OK;
      VOQCldCell* cell = vectors[1];
      if (!cell) return Reported(__LINE__, E_UNEXPECTED);
      found = 1;
      if (collecting) cells.Append(cell);
      if (!recolouring) return S_OK;
      std::vector<int> values;
      const HRESULT read = feature->GetColors(WatershedType_Slope, values);
      if (FAILED(read)) return Reported(__LINE__, read);
      unsigned char rgb[3];
      if (FAILED(GetColorFromVector(values, rgb[0], rgb[1], rgb[2]))) return Reported(__LINE__, E_FAIL);
      if (auto* slopes = dynamic_cast<VOQCldVectors*>(cell)) {
        const HRESULT hr = VOQTrnFeatureServices::SetCellColor(slopes, rgb[0], rgb[1], rgb[2]);
        // A failed colouring is returned to the caller here, while the other kinds report it and
        // go on with the next cell.
        if (FAILED(hr)) return Reported(__LINE__, hr);
      }
      return S_OK;
    }
    case Watershed_Type_Segmentation:
    case Watershed_Type_Contribution: {
      for (VOQCldCell* cell : CellsOf(body, VOQCldPolygon::TypeCode, 1)) {
        auto* polygon = dynamic_cast<VOQCldPolygon*>(cell);
        WatershedType polygonType = WatershedType_Undefined;
        if (!polygon || !TypeOf(polygon, polygonType)) {
          Report(__LINE__);
          continue;
        }
        if (polygonType != type) continue;
        found = 1;
        if (collecting) cells.Append(polygon);
        // Catchment areas are only found and collected: no colour is read for them, so recolouring
        // leaves theirs alone.
        if (!recolouring || type != Watershed_Type_Segmentation) continue;
        // A basin takes the colour of its record in the working set; one without record keeps
        // its own.
        VOQTrnWatershedFtrSetOfBasins* basins = feature->GetMergedSetOfBasins();
        VOQTrnWatershedFtrSetOfBasins::Records::iterator record;
        // The order of the tests matters: the iterator has a value to read only after GetFtrBasin
        // has succeeded.
        if (!basins || FAILED(basins->GetFtrBasin(polygon, record)) || !record->record) continue;
        const auto& rgb = record->record->color;
        if (FAILED(VOQTrnFeatureServices::SetCellColor(polygon, rgb[0], rgb[1], rgb[2]))) Report(__LINE__);
      }
      return S_OK;
    }
    case WatershedType_Waterdrop: {
      for (VOQCldCell* cell : CellsOf(body, VOQCldScan::TypeCode, 1)) {
        auto* scan = dynamic_cast<VOQCldScan*>(cell);
        if (!scan) {
          Report(__LINE__);
          continue;
        }
        if (!HasType(scan, WatershedType_Waterdrop)) continue;
        found = 1;
        if (collecting) cells.Append(scan);
        if (!recolouring) continue;
        unsigned char rgb[3];
        // By now the scan has been counted as found and collected, so a colour that cannot be read
        // costs it only the recolouring.
        if (!ColorOf(feature, WatershedType_Waterdrop, rgb)) {
          Report(__LINE__);
          continue;
        }
        if (FAILED(VOQTrnFeatureServices::SetCellColor(scan, rgb[0], rgb[1], rgb[2]))) Report(__LINE__);
      }
      return S_OK;
    }
    default:
      // Boundaries, merges, longest paths and reports are not updated here.
      return S_OK;
  }
}
