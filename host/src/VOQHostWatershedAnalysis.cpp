/*
 * Drives one watershed feature from its settings to plain result data. Run holds the feature
 * handles in a State that lives for the run only: Update gives the feature its settings and inputs
 * and evaluates it, then Read turns the cells of the result body into results_ and the report into
 * xml_. The feature hands back drop paths and catchments without saying which input they came
 * from, so two matching steps pair them by order and position. The order inside Read matters as
 * well, since its last step changes the feature's threshold and so has to follow all other
 * reading.
 */
#include "VOQHostWatershedAnalysis.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <numbers>
#include <sstream>

#include "VOQBody.h"
#include "VOQCldBody.h"
#include "VOQCldCellAttributes.h"
#include "VOQCldGenServices.h"
#include "VOQCldPolygon.h"
#include "VOQCldScan.h"
#include "VOQCldVectors.h"
#include "VOQDocument.h"
#include "VOQExtremeScaleServices.h"
#include "VOQGeoFactoryProtected.h"
#include "VOQHostError.h"
#include "VOQHostMemoryBudget.h"
#include "VOQHostProgress.h"
#include "VOQHostTerrainModel.h"
#include "VOQHostWatershedObserver.h"
#include "VOQITrnWatershed.h"
#include "VOQITrnWatershedObservable.h"
#include "VOQSpecObjectImpl.h"
#include "VOQSysTemporaryDirectory.h"
#include "VOQZEKAttrId.h"
#include "VOQZEKStream.h"
#include "VOQZEKStreamAttribute.h"

namespace {

using Results = VOQHostWatershedResults;

// Slopes, ridges, valleys, basins and catchments; the drops run whenever start points are set.
constexpr unsigned short kDisplayMode = 0x5E;
// The identifier under which the module registers the attribute of its result cells.
constexpr const char* kAttributeId = "VOQTrnWatershedAttributesId";

// What a result cell's watershed attribute holds, as its stored form gives it: version
// (16-bit), type (32-bit), then from version 2 on the input kind (32-bit), depth, area,
// perimeter and longest-path length (doubles) and the colour (three bytes).
struct Figures {
  int type = WatershedType_Undefined;
  int inputKind = 0;
  double depth = 0.0, area = 0.0, perimeter = 0.0, longestPath = 0.0;
};

// Streams the attribute into a buffer and reads the fields back in their stored order, so the
// sequence of reads must stay in step with the layout above. False means no attribute or an
// unreadable head, and figures then keeps its defaults.
bool FiguresOf(VOQCldCell* cell, Figures& figures) {
  const VOQZEKAttrId* id = VOQZEKAttrId::Find(kAttributeId);
  auto* attribute = id && cell ? dynamic_cast<VOQZEKStreamAttribute*>(cell->GetAttribute(id)) : nullptr;
  if (!attribute) return false;
  VOQZEKStream stream;
  attribute->Stream(stream);
  std::uint16_t version = 0;
  std::int32_t type = 0, kind = 0;
  if (FAILED(stream.ReadUShort(version, "")) || FAILED(stream.ReadLong(type, ""))) return false;
  figures.type = type;
  // A version 1 attribute holds the type alone: the call still answers true, with every other
  // figure left at 0.
  if (version > 1 && SUCCEEDED(stream.ReadLong(kind, ""))) {
    figures.inputKind = kind;
    stream.ReadDouble(figures.depth, "");
    stream.ReadDouble(figures.area, "");
    stream.ReadDouble(figures.perimeter, "");
    stream.ReadDouble(figures.longestPath, "");
  }
  return true;
}

// A cell without the attribute comes out as undefined rather than as an error, so callers that
// compare with one wanted type simply pass over it.
int TypeOf(VOQCldCell* cell) {
  Figures figures;
  return FiguresOf(cell, figures) ? figures.type : WatershedType_Undefined;
}

std::string NameOf(VOQCldCell* cell) {
  VOQUnicodeString name;
  if (VOQCldCellAttributes* attributes = VOQCldCellAttributes::GetCellAttributes(cell, 0)) attributes->GetCellName(name);
  return name.str();
}

Results::Colour ColourOf(VOQCldCell* cell) {
  unsigned char rgb[3] = {0, 0, 0};
  if (VOQCldCellAttributes* attributes = VOQCldCellAttributes::GetCellAttributes(cell, 0))
    attributes->GetCellColor(rgb[0], rgb[1], rgb[2]);
  return {rgb[0], rgb[1], rgb[2]};
}

// A null body gives an empty list, so callers can loop over the answer without a test of their
// own.
std::vector<VOQCldCell*> CellsOf(VOQCldBody* body, unsigned int typeCode, int option) {
  VOQListPtrVOQCldCell cells;
  if (body) body->GetAllCells(cells, typeCode, option);
  return cells.data();
}

// The active points of a polyline, in order.
std::vector<Results::Point> PointsOf(const VOQCldScan* scan) {
  std::vector<Results::Point> points;
  const int count = scan ? scan->GetNbPoints(0) : 0;
  // Points are counted from 1 in the scan. Inactive or unreadable ones are skipped, so the answer
  // can be shorter than count.
  for (int i = 1; i <= count; ++i) {
    double p[3];
    if (scan->IsPointActive(i) && SUCCEEDED(scan->GetPoint(i, p))) points.push_back({p[0], p[1], p[2]});
  }
  return points;
}

// The active triangles of a mesh cell, renumbered from 0 over the vertices they use.
Results::Triangles TrianglesOf(const VOQCldPolygon* polygon) {
  Results::Triangles shape;
  // Maps the mesh's vertex numbers, which start at 1, to positions in shape.vertices; -1 marks a
  // vertex not met yet, and the extra slot leaves index 0 unused. If the first triangle is (5, 9,
  // 7) it becomes (0, 1, 2), and a following (9, 5, 12) becomes (1, 0, 3), so shared corners stay
  // shared by index.
  std::vector<int> number(static_cast<std::size_t>(polygon->GetNbPoints(0)) + 1, -1);
  const int count = polygon->GetNbTriangles(1);
  for (int t = 1; t <= count; ++t) {
    int v[3];
    if (!polygon->IsTriangleActive(t) || FAILED(polygon->GetTriangle(t, v))) continue;
    std::array<int, 3> corners{};
    bool usable = true;
    for (int k = 0; k < 3 && usable; ++k) {
      // A corner outside 1 to the point count would index past the table, so the whole triangle is
      // left out.
      usable = v[k] >= 1 && static_cast<std::size_t>(v[k]) < number.size();
      if (!usable) break;
      int& n = number[static_cast<std::size_t>(v[k])];
      if (n < 0) {
        double p[3];
        polygon->GetPoint(v[k], p);
        n = static_cast<int>(shape.vertices.size());
        shape.vertices.push_back({p[0], p[1], p[2]});
      }
      corners[static_cast<std::size_t>(k)] = n;
    }
    if (usable) shape.triangles.push_back(corners);
  }
  return shape;
}

// Sums the absolute cross product of two sides of each triangle, so the winding does not matter
// and z is not read. For corners (0,0), (4,0), (0,3) the product is 12 and the area 6.
double PlanArea(const Results::Triangles& shape) {
  double twice = 0.0;
  for (const auto& t : shape.triangles) {
    const auto &a = shape.vertices[static_cast<std::size_t>(t[0])], &b = shape.vertices[static_cast<std::size_t>(t[1])],
               &c = shape.vertices[static_cast<std::size_t>(t[2])];
    twice += std::fabs((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]));
  }
  return twice / 2.0;
}

// The length is measured in space, height included, unlike the plan area. Fewer than two points
// give 0.
double Length(const std::vector<Results::Point>& points) {
  double length = 0.0;
  for (std::size_t k = 1; k < points.size(); ++k)
    length += std::hypot(points[k][0] - points[k - 1][0], points[k][1] - points[k - 1][1], points[k][2] - points[k - 1][2]);
  return length;
}

// The number that ends a cell's name ("Basin.7": 7); 0 without one.
std::int64_t NumberOf(const std::string& name) {
  std::size_t k = name.size();
  while (k > 0 && name[k - 1] >= '0' && name[k - 1] <= '9') --k;
  // Up to 17 digits are converted, which keeps std::stoll within its range; a longer run of digits
  // gives 0 instead of an exception.
  return k < name.size() && name.size() - k < 18 ? std::stoll(name.substr(k)) : 0;
}

// Starts inside out, with the lower bounds at plus infinity and the upper ones at minus infinity,
// so the first Add sets all four. The initialisers of x1, y0 and y1 read x0, which therefore has
// to be declared first.
struct Box {
  double x0 = std::numeric_limits<double>::infinity(), x1 = -x0, y0 = x0, y1 = -x0;
  void Add(double x, double y) {
    x0 = std::min(x0, x);
    x1 = std::max(x1, x);
    y0 = std::min(y0, y);
    y1 = std::max(y1, y);
  }
  // Widens this box by margin on each side, and touching counts: x from 0 to 10 with margin 1
  // meets a box that begins at 11. A box with no points meets nothing.
  bool Meets(const Box& other, double margin) const {
    return x0 - margin <= other.x1 && other.x0 <= x1 + margin && y0 - margin <= other.y1 && other.y0 <= y1 + margin;
  }
};

std::string BuildMessage(const VOQISpecObject_var& feature) {
  const std::string text = feature->GetBuildMessage().str();
  return text.empty() ? std::string("no reason given") : text;
}

}  // namespace

// The feature and what the run made for it, released in reverse order.
struct VOQHostWatershedAnalysis::State {
  // Both handles stand for the same feature: this one takes the settings and the watershed
  // queries, the next one the update, the build message and the result body.
  VOQITrnWatershed_var watershed;
  VOQISpecObject_var feature;
  std::vector<VOQISpecObject_var> inputs;
};

VOQHostWatershedAnalysis::VOQHostWatershedAnalysis(const VOQHostTerrainModel& model, Inputs inputs)
    : model_(model), inputs_(std::move(inputs)) {}

// Undoes the unit choice made in Run. The XML export in Read depends on those units, so they must
// not be reset between the two.
VOQHostWatershedAnalysis::~VOQHostWatershedAnalysis() { VOQExtremeScaleServices::ResetCurrentUnits(); }

void VOQHostWatershedAnalysis::Run() {
  if (!model_.Surface()) throw VOQHostError("the watershed needs the terrain surface first");
  if (VOQExtremeScaleServices::SetCurrentUnit("M") != S_OK || VOQExtremeScaleServices::SetCurrentUnit("M2") != S_OK)
    throw VOQHostError("the units M and M2 are unknown to the host");
  VOQHostProgress progress("computing the watershed");
  // State is local to this block, so the handles are let go before the progress is finished. If
  // anything throws, seconds_ stays 0.
  VOQHostMemoryBudget::Guard("compute the watershed", [&] {
    State state;
    Update(state, progress);
    Read(state);
  });
  progress.Update(1.0);
  seconds_ = progress.Finish();
}

// Every setting is made before the single Update call, and a refused one stops the run with its
// name in the message. Drops and catchment inputs are set only when there are some.
void VOQHostWatershedAnalysis::Update(State& state, VOQHostProgress& progress) {
  state.watershed = model_.Factory()->CreateWatershed();
  state.feature = state.watershed;
  if (!state.watershed || !state.feature) throw VOQHostError("the factory made no watershed feature");
  VOQITrnWatershed_var& w = state.watershed;
  const auto refuse = [](const std::string& what) { throw VOQHostError("the watershed feature refused " + what); };
  if (w->SetTerrain(model_.Surface()) != S_OK) refuse("the terrain surface");
  if (w->SetDepthThreshold(inputs_.thresholdMm) != S_OK) refuse("--threshold");
  if (w->SetDisplayMode(kDisplayMode) != S_OK) refuse("its display mode");
  if (w->SetExtendedMode(1) != S_OK) refuse("its extended mode");
  if (!inputs_.drops.empty()) {
    VOQRawColldouble starts;
    for (const VOQHostDropFile::Drop& drop : inputs_.drops) {
      // Coordinates go in as one flat list of x, y, z, scaled by 1000 from CRS units: a drop at
      // (12.5, 3) appends 12500, 3000, 0.
      starts.Append(drop.point[0] * 1000.0);
      starts.Append(drop.point[1] * 1000.0);
      starts.Append(0.0);
    }
    if (w->SetStartPointsWaterDrop(starts) != S_OK) refuse("the drops' start points");
  }
  if (!inputs_.catchments.empty()) {
    auto* factory = dynamic_cast<VOQGeoFactory*>(model_.Document()->GetGeometricFactory());
    if (!factory) throw VOQHostError("the document has no geometric modeler");
    double z0 = std::numeric_limits<double>::infinity(), z1 = -z0;
    for (const auto& v : model_.SurfaceMesh().vertices) {
      z0 = std::min(z0, v[2]);
      z1 = std::max(z1, v[2]);
    }
    // Input vertices need some height, and this one lies within the terrain's range: heights from
    // 200000 to 300000 give 250000.
    const double middle = (z0 + z1) / 2.0;
    VOQListValVOQISpecObject_var list;
    for (const VOQHostCatchmentFile::Input& input : inputs_.catchments) {
      VOQBody* body = VOQBody::Create(factory);
      if (!body) throw VOQHostError("no body could be made for the catchment inputs");
      std::vector<int> vertices;
      for (const auto& p : input.points) vertices.push_back(body->AddVertex({p[0] * 1000.0, p[1] * 1000.0, middle}));
      // A point input stops at its vertex; the short circuit means AddWire is called for lines
      // only.
      if (input.kind == VOQHostCatchmentFile::Input::Kind::Line && !body->AddWire(vertices))
        throw VOQHostError("no wire could be made for the catchment input of line " + std::to_string(input.line));
      VOQISpecObject_var feature;
      feature.Attach(new VOQSpecObjectImpl("VOQSpecObject", nullptr, nullptr));
      if (model_.Document()->GetFeatContainer()->Adopt(feature.get()) != S_OK)
        throw VOQHostError("the document refused a catchment input");
      feature->SetResult(body);
      // Appended in the order of inputs_.catchments, which MatchCatchments relies on when it pairs
      // results with inputs.
      list.Append(feature);
      state.inputs.push_back(feature);
    }
    if (w->SetContributionInput(list) != S_OK) refuse("the catchment inputs");
  }

  const VOQITrnWatershedObservable_var observable = state.watershed;
  VOQHostWatershedObserver* observer = VOQHostWatershedObserver::Make(progress);
  // The observer is attached for the update alone, and taken off again before its reference is
  // released.
  if (observable) observable->AddObserver(observer);
  const HRESULT updated = state.feature->Update();
  if (observable) observable->RemoveObserver(observer);
  // Copied out before Release, after which the observer must not be touched.
  const std::vector<int> failed = observer->Failed();
  observer->Release();
  if (updated != S_OK || !VOQCldGenServices::GetCldBody(state.feature))
    throw VOQHostError("watershed failed: " + BuildMessage(state.feature));
  // A phase can report a failure although the update answered S_OK and left a body, so the
  // observer's list is tested separately.
  if (!failed.empty()) throw VOQHostError("watershed failed: " + BuildMessage(state.feature));
}

void VOQHostWatershedAnalysis::Read(State& state) {
  VOQITrnWatershed_var& w = state.watershed;
  VOQCldBody* body = VOQCldGenServices::GetCldBody(state.feature);

  // The polygons are sorted by type first, so the walk over the body's cells is over before
  // ShowLongestPath is called on any basin. The casts rely on CellsOf having been asked for this
  // type code.
  std::vector<VOQCldPolygon*> basins, catchments;
  for (VOQCldCell* cell : CellsOf(body, VOQCldPolygon::TypeCode, 1)) {
    const int type = TypeOf(cell);
    if (type == Watershed_Type_Segmentation) basins.push_back(static_cast<VOQCldPolygon*>(cell));
    if (type == Watershed_Type_Contribution) catchments.push_back(static_cast<VOQCldPolygon*>(cell));
  }
  for (VOQCldPolygon* polygon : basins) {
    Results::Basin basin;
    Figures figures;
    FiguresOf(polygon, figures);
    basin.name = NameOf(polygon);
    basin.id = NumberOf(basin.name);
    basin.colour = ColourOf(polygon);
    basin.shape = TrianglesOf(polygon);
    // The area comes from the triangles read here, not from the attribute; only the depth is taken
    // from there.
    basin.area = PlanArea(basin.shape);
    basin.depth = figures.depth;
    double lowest = std::numeric_limits<double>::infinity();
    for (const auto& v : basin.shape.vertices) lowest = std::min(lowest, v[2]);
    // The depth is counted up from the lowest vertex: a bottom at 1000 with a depth of 250 puts
    // the outlet at 1250.
    basin.outletZ = lowest + figures.depth;
    VOQCldScan* scan = nullptr;
    int number = 0;
    // A path is computed only once it has been shown. A basin for which either call fails is kept,
    // with an empty path.
    if (w->ShowLongestPath(polygon, 1) == S_OK && SUCCEEDED(w->ComputeLongestPath(polygon, scan, number)) && scan) {
      basin.longestPath = PointsOf(scan);
      basin.longestPathLength = Length(basin.longestPath);
    }
    results_.basins.push_back(std::move(basin));
  }

  // Ridges and valleys are told apart by type and other polylines are passed over; drop paths come
  // from GetWaterPaths below.
  for (VOQCldCell* cell : CellsOf(body, VOQCldScan::TypeCode, 0)) {
    const int type = TypeOf(cell);
    if (type != WatershedType_Ridge && type != WatershedType_Valley) continue;
    Results::Line line{NameOf(cell), ColourOf(cell), PointsOf(static_cast<VOQCldScan*>(cell))};
    (type == WatershedType_Ridge ? results_.ridges : results_.valleys).push_back(std::move(line));
  }

  std::vector<std::vector<Results::Point>> paths;
  if (const std::vector<VOQTrnWaterPath>* found = w->GetWaterPaths())
    for (const VOQTrnWaterPath& path : *found) {
      std::vector<Results::Point> points;
      for (const VOQMathPoint& p : path.points) points.push_back({p.GetX(), p.GetY(), p.GetZ()});
      paths.push_back(std::move(points));
    }
  // With no paths at all this still has to be called, as it counts every given drop as missed.
  MatchDrops(paths);

  for (VOQCldCell* cell : CellsOf(body, VOQCldVectors::TypeCode, 1)) {
    const auto* vectors = static_cast<VOQCldVectors*>(cell);
    for (int i = 1; i <= vectors->GetNbVectors(); ++i) {
      float origin[3], vector[3];
      if (FAILED(vectors->GetVector(i, origin, vector))) continue;
      const double run = std::hypot(double{vector[0]}, double{vector[1]});
      // A vector without horizontal extent has no azimuth and would divide by zero below; written
      // this way, the test also drops NaN.
      if (!(run > 0.0)) continue;
      Results::Slope slope;
      for (int k = 0; k < 3; ++k) slope.centre[static_cast<std::size_t>(k)] = origin[k] + vector[k] / 2.0;
      // Clockwise from the y axis (grid north), towards where the water runs.
      double azimuth = std::atan2(double{vector[0]}, double{vector[1]}) * 180.0 / std::numbers::pi;
      // atan2 answers from -180 to 180 degrees, so a vector pointing west, (-1, 0), gives -90 and
      // becomes 270.
      if (azimuth < 0.0) azimuth += 360.0;
      slope.azimuthDegrees = azimuth;
      // Fall over horizontal run, as a ratio without sign: 1 down over 2 across gives 0.5.
      slope.slope = std::fabs(double{vector[2]}) / run;
      results_.slopes.push_back(slope);
    }
  }

  std::vector<Results::Catchment> found;
  for (VOQCldPolygon* polygon : catchments) {
    Results::Catchment catchment;
    catchment.name = NameOf(polygon);
    catchment.colour = ColourOf(polygon);
    catchment.shape = TrianglesOf(polygon);
    catchment.area = PlanArea(catchment.shape);
    found.push_back(std::move(catchment));
  }
  MatchCatchments(found);

  // The report, every basin and catchment, in the current units (M, M2).
  const std::string path = VOQSysTemporaryDirectory::MakeFile("watershed.xml", "VOQHostWatershedAnalysis");
  // Removes the file on every way out of Read, throws included. The stream that reads it is
  // declared later and so is destroyed, and closed, before the removal.
  struct Removal {
    std::string path;
    ~Removal() { VOQSysTemporaryDirectory::Remove(path); }
  } removal{path};
  if (w->XMLExport(VOQUnicodeString(path), {}, {}) != S_OK) throw VOQHostError("the watershed feature wrote no XML report");
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  xml_ = text.str();
  // Also catches a report that could not be opened, since nothing is read from it then.
  if (xml_.empty()) throw VOQHostError("the watershed feature wrote an empty XML report");

  // The basins before any merging: the segmentation merged at threshold 0, shown in a
  // scratch body that is removed at once.
  results_.unmergedBasins = results_.basins.size();
  // At threshold 0 nothing was merged, so the count set above already holds. It also stands when
  // the scratch segmentation cannot be made.
  if (inputs_.thresholdMm > 0.0) {
    auto* modeler = dynamic_cast<VOQGeoFactoryProtected*>(model_.Document()->GetGeometricFactory());
    VOQCldBody* scratch = modeler ? modeler->CreateCldBody() : nullptr;
    // From here on the feature no longer has the run's threshold, so nothing that depends on it
    // may be read afterwards.
    if (scratch && w->SetDepthThreshold(0.0) == S_OK && SUCCEEDED(w->CreateSegmentation(scratch))) {
      std::size_t count = 0;
      for (VOQCldCell* cell : CellsOf(scratch, VOQCldPolygon::TypeCode, 1))
        if (TypeOf(cell) == Watershed_Type_Segmentation) ++count;
      results_.unmergedBasins = count;
    }
    if (scratch) modeler->Remove(scratch, 0);
  }
}

// Walks both lists forward once, so each drop takes at most one path. With three drops and paths
// starting at the first and third, the second path steps over drop 1 to drop 2, and one drop is
// missed.
void VOQHostWatershedAnalysis::MatchDrops(const std::vector<std::vector<Results::Point>>& paths) {
  std::size_t next = 0;
  for (const auto& path : paths) {
    if (path.empty()) continue;
    std::size_t k = next;
    while (k < inputs_.drops.size() && std::hypot(inputs_.drops[k].point[0] * 1000.0 - path.front()[0],
                                                  inputs_.drops[k].point[1] * 1000.0 - path.front()[1]) > 1.0)
      ++k;
    // next stays where it was, so a stray path does not use up the drops that later paths may
    // belong to.
    if (k == inputs_.drops.size()) continue;  // a path of no start point given: not ours to show
    results_.drops.push_back({inputs_.drops[k].point, k, path});
    next = k + 1;
  }
  results_.missedDrops = inputs_.drops.size() - results_.drops.size();
}

void VOQHostWatershedAnalysis::MatchCatchments(std::vector<Results::Catchment>& found) {
  const VOQHostMesh& mesh = model_.SurfaceMesh();
  Box terrain;
  for (const auto& v : mesh.vertices) terrain.Add(v[0], v[1]);
  // For a terrain 1000000 by 500000 with 10000 vertices the mean spacing is 1000000 / 100 = 10000,
  // and the margin 1000. The floor of 1 under the root avoids a division by zero.
  const double margin = 0.1 * std::max(terrain.x1 - terrain.x0, terrain.y1 - terrain.y0) /
                        std::sqrt(std::max<double>(1.0, static_cast<double>(mesh.vertices.size())));
  std::size_t next = 0;
  for (Results::Catchment& catchment : found) {
    Box box;
    for (const auto& v : catchment.shape.vertices) box.Add(v[0], v[1]);
    std::size_t k = next;
    for (; k < inputs_.catchments.size(); ++k) {
      Box input;
      for (const auto& p : inputs_.catchments[k].points) input.Add(p[0] * 1000.0, p[1] * 1000.0);
      // The box of a point input has no width at all, so the margin is what lets it meet a
      // catchment that begins just beside it.
      if (input.Meets(box, margin)) break;
    }
    if (k == inputs_.catchments.size()) continue;
    catchment.input = k;
    catchment.isLine = inputs_.catchments[k].kind == VOQHostCatchmentFile::Input::Kind::Line;
    // Moves the catchment out of found, whose entries are not to be used after this call.
    results_.catchments.push_back(std::move(catchment));
    next = k + 1;
  }
  results_.inputsWithoutCatchment = inputs_.catchments.size() - results_.catchments.size();
}
