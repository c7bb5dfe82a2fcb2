/*
 * Turns a segmentation into cells of the result body. Display walks the set's basins and, for
 * each, finds the lowest vertex, builds a polygon, settles name and colour, attaches the attribute
 * and adds the cell; the sinks follow in one cloud. The lowest vertex links one display to the
 * next, because it is the key under which names and colours are kept in the maps. The callback is
 * asked between basins, so an interruption never leaves a polygon half built.
 */
#include "VOQTrnWatershedBasinsDisplayer.h"

#include <limits>
#include <unordered_map>

#include "VOQAssert.h"
#include "VOQCldCellAttributes.h"
#include "VOQTrnPolyPtr.h"
#include "VOQTrnWatershedCells.h"
#include "VOQTrnWatershedFtrCallBack.h"
#include "VOQTrnWatershedPalette.h"
#include "VOQTrnWatershedServices.h"

namespace {
constexpr const char* kSource = "VOQTrnWatershedFtr.m/src/VOQTrnWatershedBasinsDisplayer";
// The point symbol of the sinks.
constexpr int kSinkSymbol = 5;

// The caller passes its own line, so the report points to the check that failed and not to this
// helper.
HRESULT Reported(int line, HRESULT hr) {
  __OmyAssertionFailed(kSource, line);
  return hr;
}

// The positions of the three vertices of triangle t of the mesh; false when it cannot give
// the triangle or one of them.
bool TrianglePositions(const VOQIPolyMesh& mesh, int t, int vertices[3], VOQMathPoint positions[3]) {
  // On false the output arrays may be partly filled, so they are used only after true.
  if (FAILED(mesh.GetTriangleVertices(t, vertices))) return false;
  for (int k = 0; k < 3; ++k)
    if (FAILED(mesh.GetVertexPosition(vertices[k], positions[k]))) return false;
  return true;
}
}  // namespace

VOQTrnWatershedBasinsDisplayer::VOQTrnWatershedBasinsDisplayer(VOQGeoFactoryProtected* factory,
                                                               VOQTrnWatershedFtrCallBack* callback)
    : factory_(factory), callback_(callback) {}

VOQTrnWatershedBasinsDisplayer::~VOQTrnWatershedBasinsDisplayer() {
  factory_ = nullptr;
  callback_ = nullptr;
}

VOQTrnWatershedBasinsDisplayer::Palette VOQTrnWatershedBasinsDisplayer::BuildPalette() {
  return VOQTrnWatershedPalette::Build(
      {{244, 140, 157}, {204, 137, 210}, {252, 109, 163}, {102, 194, 7}, {133, 12, 97}, {64, 243, 153}},
      {{189, 41, 249}, {96, 23, 83}}, 0x5EED0F8A51B5ull);
}

int VOQTrnWatershedBasinsDisplayer::PaletteRow(int basinId) { return VOQTrnWatershedPalette::Row(basinId); }

HRESULT VOQTrnWatershedBasinsDisplayer::GetBasinLowestPoint(const VOQTrnWatershedFtrSetOfBasins* set,
                                                            const VOQPolyWatershedBasin_t* record,
                                                            VOQMathPoint& point) {
  point = VOQMathPoint(0.0, 0.0, std::numeric_limits<double>::infinity());
  if (!record) return E_FAIL;
  const VOQIPolyMesh* mesh = set ? set->GetMesh() : nullptr;
  if (!mesh) return S_OK;
  for (int t : record->triangles) {
    int vertices[3] = {0, 0, 0};
    if (FAILED(mesh->GetTriangleVertices(t, vertices))) continue;
    for (int v : vertices) {
      VOQMathPoint p(0.0, 0.0, 0.0);
      if (FAILED(mesh->GetVertexPosition(v, p))) p = VOQMathPoint(0.0, 0.0, 0.0);
      // The strict comparison keeps the first vertex among equal heights: with 12, 8, 8 the second
      // one stays. The whole point serves as a map key, so this choice decides which entry is
      // found.
      if (p.GetZ() < point.GetZ()) point = p;
    }
  }
  return S_OK;
}

HRESULT VOQTrnWatershedBasinsDisplayer::Display(VOQTrnWatershedFtrSetOfBasins* set, VOQCldBody* body,
                                                VOQTrnWatershedBasinMaps* maps) {
  const VOQIPolyMesh* mesh = set ? set->GetMesh() : nullptr;
  if (!factory_ || !mesh || !body) return E_FAIL;
  const Palette palette = BuildPalette();
  // Without a callback this is false at each check and the display runs to its end.
  const auto interrupted = [this] { return callback_ && callback_->IsInterrupted(); };
  if (interrupted()) return S_OK;

  std::vector<const VOQPolyWatershedBasin_t*> shown;
  bool stopped = false;
  for (auto& [id, basin] : set->segmentationData.basins) {
    if (interrupted()) {
      stopped = true;
      break;
    }
    VOQMathPoint lowest;
    // The status can be dropped: the only failure is for a null record, and this one is the
    // address of a map entry.
    GetBasinLowestPoint(set, &basin, lowest);
    const VOQTrnWatershedBasinMaps::PointKey key = VOQTrnWatershedBasinMaps::Key(lowest);

    VOQCldPolygon* polygon = factory_->CreateCldPolygon(body);
    if (!polygon) return Reported(__LINE__, E_UNEXPECTED);
    std::unordered_map<int, int> indexOf;
    for (int t : basin.triangles) {
      int vertices[3];
      VOQMathPoint positions[3];
      // All three positions are read before a vertex is added, so a skipped triangle leaves no
      // stray vertex in the polygon.
      if (!TrianglePositions(*mesh, t, vertices, positions)) continue;
      int corners[3];
      for (int k = 0; k < 3; ++k) {
        // Maps mesh vertices to polygon vertices so that neighbouring triangles share them:
        // triangles (4, 7, 9) and (7, 9, 12) add four vertices, not six. The 0 is a placeholder,
        // replaced at once by the index AddVertex gives.
        auto [at, added] = indexOf.try_emplace(vertices[k], 0);
        if (added) at->second = polygon->AddVertex(positions[k]);
        corners[k] = at->second;
      }
      polygon->AddTriangle(corners[0], corners[1], corners[2]);
    }
    polygon->Complete();

    std::array<unsigned char, 3> colour{0, 0, 0};
    VOQUnicodeString name;
    if (maps) {
      const auto entry = maps->basinStyles.find(key);
      if (entry != maps->basinStyles.end()) {
        colour = entry->second.color;
        name = entry->second.name;
      }
    }
    // The name decides, not the colour: an entry with a null name loses its stored colour to the
    // palette.
    if (name.IsNull()) colour = palette[static_cast<std::size_t>(PaletteRow(id))];
    basin.color = colour;
    set->records.emplace_back(&basin, polygon);
    // Points into the set's own map, which this loop neither extends nor shrinks, so the pointers
    // still hold for the sinks below.
    shown.push_back(&basin);

    VOQTrnWatershedAttributes* attribute =
        VOQTrnWatershedCells::NewAttribute(Watershed_Type_Segmentation, colour[0], colour[1], colour[2]);
    if (!attribute) return Reported(__LINE__, E_UNEXPECTED);
    VOQIPolyMesh* rawPolygonMesh = nullptr;
    const bool hasTriangles = polygon->GetMesh(rawPolygonMesh);
    // Adopts the reference whatever GetMesh answered, so it is released at the end of each pass.
    const VOQTrnPolyPtr<VOQIPolyMesh> polygonMesh(rawPolygonMesh);
    if (hasTriangles && polygonMesh) {
      double area = 0.0, xyArea = 0.0, perimeter = 0.0;
      VOQTrnWatershedServices::ComputeAreaAndPerimeterOfPolygon(*polygonMesh, area, xyArea, perimeter);
      // Only the x-y area is taken from the computation; perimeter and depth come from the basin's
      // record.
      attribute->SetAreaAttribute(xyArea);
      attribute->SetPerimeterAttribute(basin.perimeter);
      attribute->SetDepthAttribute(basin.depth);
    }
    if (!VOQTrnWatershedCells::Attach(polygon, attribute)) __OmyAssertionFailed(kSource, __LINE__);

    VOQCldCell* cell = body->AddCell(polygon);
    if (!cell) return Reported(__LINE__, E_UNEXPECTED);
    VOQCldCellAttributes* attributes = VOQCldCellAttributes::GetCellAttributes(cell, 1);
    // The cell stays in the body, but without the name and colour set below, and no style is
    // stored for it.
    if (!attributes) {
      __OmyAssertionFailed(kSource, __LINE__);
      continue;
    }
    attributes->SetCellColor(colour[0], colour[1], colour[2]);
    if (name.IsNull()) name = VOQTrnWatershedCells::NumberedName("Type.WatershedSegmentation", id);
    attributes->SetCellName(name);
    // Stored for palette colours too. A basin first shown as 3 keeps that name and colour if a
    // later segmentation numbers it 7 but its lowest vertex is the same.
    if (maps) maps->basinStyles[key] = {name, colour};
  }

  // The flag remembers a stop seen in the loop, whatever the callback answers now; the second test
  // catches one that came after the last basin.
  if (!stopped && !interrupted()) {
    VOQCldCloud* sinks = factory_->CreateCldCloud(body);
    if (!sinks) return Reported(__LINE__, E_UNEXPECTED);
    for (const VOQPolyWatershedBasin_t* basin : shown) {
      VOQMathPoint sink;
      if (FAILED(mesh->GetVertexPosition(basin->sinkVertex, sink))) continue;
      const int i = sinks->AddPoint(sink);
      sinks->SetPointColor(i, 0, 0, 0, 255);
      sinks->SetPointSymbol(i, kSinkSymbol);
    }
    sinks->Complete();
    body->AddCell(sinks);
  }
  // Also reached after a stop between basins, so the body is completed with the cells it has.
  body->Complete();
  return S_OK;
}
