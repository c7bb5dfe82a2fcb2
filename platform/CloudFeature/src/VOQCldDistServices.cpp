/*
 * Turns features into the geometry they hold, counts that geometry by kind, and writes lengths as
 * text. The list and counting methods both go through GetGeomFromSpec, so a feature with no usable
 * result is treated alike in each. The display updates draw nothing here: they append to one
 * shared log, guarded by a mutex, which callers read back as a copy and empty explicitly.
 */
#include "VOQCldDistServices.h"

#include <algorithm>
#include <mutex>

#include "VOQBody.h"
#include "VOQCldBody.h"
#include "VOQCldCloud.h"
#include "VOQCldGenServices.h"
#include "VOQCldPolygon.h"
#include "VOQExtremeScaleServices.h"
#include "VOQFaultPoints.h"
#include "VOQParmDictionary.h"

namespace {
std::mutex g_visuMutex;
std::vector<VOQCldDistServices::VisuUpdate> g_visuUpdates;

// The log keeps entries in call order; a call with a single argument, such as the analysis update,
// records 0 as its second number.
void Record(const char* operation, const VOQICldDistAnalysis_var& analysis, int first, int second) {
  std::lock_guard<std::mutex> lock(g_visuMutex);
  g_visuUpdates.push_back({operation, analysis.get(), first, second});
}

// A body answers from its triangle count alone, whereas a cloud body needs at least one active
// triangle in one of its polygon cells, so a mesh whose triangles are all inactive counts as
// empty.
bool HoldsTriangles(VOQGeometry* geometry) {
  if (auto* body = dynamic_cast<VOQBody*>(geometry)) return body->GetNbTriangles() > 0;
  auto* cloud = dynamic_cast<VOQCldBody*>(geometry);
  if (!cloud) return false;
  VOQListPtrVOQCldCell cells;
  cloud->GetAllCells(cells, VOQCldPolygon::TypeCode, 0);
  for (VOQCldCell* cell : cells) {
    auto* polygon = static_cast<VOQCldPolygon*>(cell);
    for (int t = 1; t <= polygon->GetNbTriangles(1); ++t)
      if (polygon->IsTriangleActive(t)) return true;
  }
  return false;
}
}  // namespace

VOQGeometry* VOQCldDistServices::GetGeomFromSpec(const VOQISpecObject_var& feature, int) {
  if (!feature) return nullptr;
  VOQBaseUnknown_var result = feature->GetResult();
  return dynamic_cast<VOQGeometry*>(result.get());
}

// One bad feature makes the whole call fail, yet the loop goes on: with three features of which
// the second has no result, the first and third are still appended and E_FAIL is returned. Callers
// must therefore not read E_FAIL as an empty list. An empty input also fails.
HRESULT VOQCldDistServices::GetGeomListFromSpecList(const VOQListValVOQISpecObject_var& features,
                                                    VOQListPtrVOQGeometry& geometries, int role) {
  if (VOQFaultPoints::Hit("VOQCldDistServices::GetGeomListFromSpecList")) return E_FAIL;
  HRESULT status = features.Size() > 0 ? S_OK : E_FAIL;
  for (const VOQISpecObject_var& feature : features) {
    VOQGeometry* geometry = GetGeomFromSpec(feature, 0);
    // Role 1 additionally demands triangles; other roles accept whatever geometry the feature
    // holds.
    if (!geometry || (role == 1 && !HoldsTriangles(geometry))) {
      status = E_FAIL;
      continue;
    }
    geometries.Append(geometry);
  }
  return status;
}

HRESULT VOQCldDistServices::GetGeomType(const VOQListValVOQISpecObject_var& features, int& clouds, int& meshes,
                                        int& surfaces) {
  // The counts are cleared before any exit, so a failing call leaves zeros rather than old values.
  clouds = meshes = surfaces = 0;
  if (VOQFaultPoints::Hit("VOQCldDistServices::GetGeomType")) return E_FAIL;
  for (const VOQISpecObject_var& feature : features) {
    VOQGeometry* geometry = GetGeomFromSpec(feature, 0);
    if (auto* body = dynamic_cast<VOQBody*>(geometry)) {
      if (body->GetDimension() >= 2) ++surfaces;
    } else if (auto* cloud = dynamic_cast<VOQCldBody*>(geometry)) {
      // The two tests are independent: a cloud body with both kinds of cell adds one to clouds and
      // one to meshes, however many cells it has.
      if (cloud->GetNbCells(VOQCldCloud::TypeCode, 0) > 0) ++clouds;
      if (cloud->GetNbCells(VOQCldPolygon::TypeCode, 0) > 0) ++meshes;
    }
  }
  return S_OK;
}

HRESULT VOQCldDistServices::UpdateDistAnalysisVisu(const VOQICldDistAnalysis_var& analysis, int mode) {
  Record("UpdateDistAnalysisVisu", analysis, mode, 0);
  return S_OK;
}

HRESULT VOQCldDistServices::UpdateColorMapVisu(const VOQICldDistAnalysis_var& analysis, int showMap, int showLevels) {
  Record("UpdateColorMapVisu", analysis, showMap, showLevels);
  return S_OK;
}

std::vector<VOQCldDistServices::VisuUpdate> VOQCldDistServices::GetVisuUpdates() {
  std::lock_guard<std::mutex> lock(g_visuMutex);
  return g_visuUpdates;
}

void VOQCldDistServices::ClearVisuUpdates() {
  std::lock_guard<std::mutex> lock(g_visuMutex);
  g_visuUpdates.clear();
}

VOQUnicodeString VOQCldDistServices::BuildTextFromLength(double length, int decimals, int convert, int withUnit,
                                                         const VOQBaseUnknown_var& context) {
  const double value = convert ? VOQCldGenServices::ModelToSessionUnit(length, "LENGTH", context) : length;
  // The clamp keeps the precision within 0 to 15, so -2 prints no decimals; an unconverted 12.346
  // with 2 decimals gives "12.35".
  VOQUnicodeString text(VOQFormatC("%.*f", std::clamp(decimals, 0, 15), value));
  if (withUnit) {
    const VOQIZvrUnit_var unit =
        VOQExtremeScaleServices::GetCurrentUnit(VOQParmDictionary::FindMagnitude("LENGTH"), context.get());
    if (unit) text = text + " " + unit->GetSymbol();
  }
  return text;
}
