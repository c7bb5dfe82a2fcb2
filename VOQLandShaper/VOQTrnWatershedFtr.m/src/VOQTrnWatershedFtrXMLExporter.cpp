/*
 * Builds the XML report of basins and catchment areas as a DOM tree and writes it to the given
 * path. Export creates the document, settles which basins and catchments go in, looks up the
 * units, then hands each item to a helper that adds its element under the proper section; the unit
 * symbols come last. The document is a member that the attribute helpers work through, so they
 * need Export to have created it. Writing the file is the final step, so a run that fails earlier
 * writes none.
 */
#include "VOQTrnWatershedFtrXMLExporter.h"

#include <algorithm>
#include <cfloat>
#include <string>
#include <unordered_map>
#include <utility>

#include "VOQAssert.h"
#include "VOQCivilXMLServices.h"
#include "VOQCldCellAttributes.h"
#include "VOQExtremeScaleServices.h"
#include "VOQIPLMNavReference.h"
#include "VOQParmDictionary.h"
#include "VOQTrnGeolocationServices.h"
#include "VOQTrnWatershedCells.h"
#include "VOQTrnWatershedFtrImpl.h"

namespace {
constexpr const char* kSource = "VOQTrnWatershedFtr.m/src/VOQTrnWatershedFtrXMLExporter";
constexpr const char* kBasinsExport = "XMLExport.BasinsExport";

// Takes the line as an argument because __LINE__ has to expand where the failure is met; handing
// the code back lets a caller report and return in one statement.
HRESULT Reported(int line, HRESULT hr) {
  __OmyAssertionFailed(kSource, line);
  return hr;
}

// A model length (millimetres, read as metres) in `unit`'s figure; an area alike with 1000
// twice.
double Length(const VOQIZvrUnit* unit, double value) { return unit->AntiConvert(value) / 1000.0; }
// When AntiConvert gives 2500000, the figure is 2.5.
double Area(const VOQIZvrUnit* unit, double value) { return unit->AntiConvert(value) / 1000.0 / 1000.0; }

// The current unit of a magnitude with `context`; null without one.
VOQIZvrUnit_var CurrentUnit(const char* magnitude, const VOQISpecObject_var& context) {
  const VOQIZvrMagnitude_var found = VOQParmDictionary::FindMagnitude(magnitude);
  if (!found) return nullptr;
  return VOQExtremeScaleServices::GetCurrentUnit(found, context.get());
}

// The name and colour a cell shows; false when its cell attributes cannot be had.
bool NameAndColour(VOQCldCell* cell, VOQUnicodeString& name, unsigned char rgb[3]) {
  VOQCldCellAttributes* attributes = VOQCldCellAttributes::GetCellAttributes(cell, 1);
  if (!attributes) return false;
  attributes->GetCellName(name);
  attributes->GetCellColor(rgb[0], rgb[1], rgb[2]);
  return true;
}

// The choice goes by the enumeration's number: 2 and 3 share one text, and anything outside 1 to 3
// gets the default. The texts go into the report as they stand, so changing one changes what
// readers of the file find.
const char* InputTypeName(ContributionInputType type) {
  switch (static_cast<int>(type)) {
    case 1:
      return "Point";
    case 2:
    case 3:
      return "Polyline";
    default:
      return "Undifined";
  }
}
}  // namespace

// The set and the catchment list are read through these pointers during Export, so they have to
// live until it returns. A null set or list counts as empty, and without a feature the longest
// path lengths are written as 0.
VOQTrnWatershedFtrXMLExporter::VOQTrnWatershedFtrXMLExporter(VOQTrnWatershedFtrSetOfBasins* set,
                                                             VOQISpecObject_var terrain,
                                                             std::vector<VOQCldPolygon_var>* allCatchments,
                                                             VOQTrnWatershedFtrImpl* feature)
    : set_(set), allCatchments_(allCatchments), terrain_(std::move(terrain)), feature_(feature) {}

VOQTrnWatershedFtrXMLExporter::~VOQTrnWatershedFtrXMLExporter() = default;

void VOQTrnWatershedFtrXMLExporter::SetCallBack(VOQTrnWatershedFtrCallBack* callback) { callback_ = callback; }

// Each step runs only when the one before succeeded, so the attribute is not used unless it was
// created. A failure is reported here already, which is why several callers just pass the code on.
HRESULT VOQTrnWatershedFtrXMLExporter::SetAttribute(const VOQIDOMElement_var& element, const char* name,
                                                    const VOQUnicodeString& value) {
  VOQIDOMAttr_var attribute;
  HRESULT hr = document_->CreateAttribute(name, attribute);
  if (SUCCEEDED(hr)) hr = attribute->SetValue(value);
  if (SUCCEEDED(hr)) hr = element->SetAttributeNode(attribute);
  return FAILED(hr) ? Reported(__LINE__, hr) : S_OK;
}

// The format settles the number of decimals: 2.5 with "%.3f" becomes 2.500.
HRESULT VOQTrnWatershedFtrXMLExporter::SetNumber(const VOQIDOMElement_var& element, const char* name, double value,
                                                 const char* format) {
  VOQUnicodeString text;
  text.BuildFromNum(value, format);
  return SetAttribute(element, name, text);
}

HRESULT VOQTrnWatershedFtrXMLExporter::SetPoint(const VOQIDOMElement_var& element, const char* suffix,
                                                const double point[3]) {
  HRESULT hr = S_OK;
  const char* axes[3] = {"x", "y", "z"};
  // The suffix completes the attribute's name: "Outlet" gives xOutlet, yOutlet and zOutlet. The
  // joined string is a temporary that lives until the call returns, long enough for its c_str().
  for (int k = 0; k < 3 && SUCCEEDED(hr); ++k)
    hr = SetNumber(element, (std::string(axes[k]) + suffix).c_str(), point[k], "%.2f");
  return hr;
}

HRESULT VOQTrnWatershedFtrXMLExporter::SetColour(const VOQIDOMElement_var& element, const unsigned char rgb[3]) {
  HRESULT hr = S_OK;
  const char* names[3] = {"red", "green", "blue"};
  for (int k = 0; k < 3 && SUCCEEDED(hr); ++k) {
    VOQUnicodeString text;
    // The cast hands the byte over as the int that "%d" expects, so 255 is written as a number.
    text.BuildFromNum(static_cast<int>(rgb[k]), "%d");
    hr = SetAttribute(element, names[k], text);
  }
  return hr;
}

// Looks the unit up with the same terrain as context as the figures do, so the symbol fits the
// numbers in the report. Unlike CurrentUnit it reports a missing magnitude or unit.
HRESULT VOQTrnWatershedFtrXMLExporter::GetUnit(const VOQUnicodeString& magnitude, VOQUnicodeString& symbol) {
  const VOQIZvrMagnitude_var found = VOQParmDictionary::FindMagnitude(magnitude.str());
  if (!found) return Reported(__LINE__, E_UNEXPECTED);
  const VOQIZvrUnit_var unit = VOQExtremeScaleServices::GetCurrentUnit(found, terrain_.get());
  if (!unit) return Reported(__LINE__, E_UNEXPECTED);
  symbol = unit->GetSymbol();
  return S_OK;
}

// Finds the outlet, the sink and the highest corner of the basin's triangles, places them when
// there is a geolocation, and converts them to the length unit. The three arrays are valid only on
// S_OK, since a failing placement can leave some of them already written.
HRESULT VOQTrnWatershedFtrXMLExporter::GetBasinKeyPoints(const VOQIZvrUnit* lengthUnit,
                                                         VOQIGLGeolocalisable* geolocation,
                                                         const VOQTrnWatershedFtrBasin& basin, double outlet[3],
                                                         double lowest[3], double highest[3]) {
  if (!lengthUnit || !basin.record || !set_) return E_FAIL;
  const VOQIPolyMesh* mesh = set_->GetMesh();
  if (!mesh) return E_FAIL;
  // Starts below any real elevation, so the first corner read replaces it. A basin without
  // triangles would keep this value; Export skips such basins beforehand.
  VOQMathPoint top(0.0, 0.0, -DBL_MAX);
  std::vector<int> triangles = basin.record->triangles;
  // Fixes the order of the visit, on a copy because the basin is const. Only a strictly higher
  // corner replaces the one held, so ties go to the lowest triangle number: with triangles 9 and 4
  // both peaking at 120, the corner from triangle 4 stays, however the list was stored.
  std::sort(triangles.begin(), triangles.end());
  for (int t : triangles) {
    int corners[3];
    if (FAILED(mesh->GetTriangleVertices(t, corners))) return E_FAIL;
    for (int v : corners) {
      VOQMathPoint p;
      if (FAILED(mesh->GetVertexPosition(v, p))) return E_FAIL;
      if (p.GetZ() > top.GetZ()) top = p;
    }
  }
  VOQMathPoint out, sink;
  // Vertex numbers start at 1, so a smaller one means that the basin has no such point. The test
  // comes first to keep the mesh from being asked for it.
  if (basin.record->outletVertex < 1 || basin.record->sinkVertex < 1 ||
      FAILED(mesh->GetVertexPosition(basin.record->outletVertex, out)) ||
      FAILED(mesh->GetVertexPosition(basin.record->sinkVertex, sink)))
    return E_FAIL;
  double* points[3] = {outlet, lowest, highest};
  const VOQMathPoint* found[3] = {&out, &sink, &top};
  for (int i = 0; i < 3; ++i) {
    points[i][0] = found[i]->GetX();
    points[i][1] = found[i]->GetY();
    points[i][2] = found[i]->GetZ();
    // Placement works on the model coordinates in place, before any unit conversion; swapping the
    // two steps would feed it already scaled values. The highest point was chosen by model Z,
    // ahead of this.
    if (geolocation && FAILED(geolocation->ConvertModelPoint(points[i][0], points[i][1], points[i][2]))) return E_FAIL;
  }
  for (double* point : points)
    for (int k = 0; k < 3; ++k) point[k] = Length(lengthUnit, point[k]);
  return S_OK;
}

HRESULT VOQTrnWatershedFtrXMLExporter::Export(const VOQUnicodeString& path,
                                              std::vector<VOQTrnWatershedFtrBasin>* basins,
                                              std::vector<VOQCldPolygon_var>* catchments) {
  if (callback_)
    callback_->BeginStep("VOQTrnWatershedFtrBuild", std::unordered_map<std::string, std::int64_t>{{kBasinsExport, 1}});
  // The geolocation of the terrain's part, when the part has one: without it points stay in
  // model coordinates (the geolocation services would refuse to place them).
  VOQIPLMNavReference* given = nullptr;
  VOQIPLMNavReference_var reference;
  if (SUCCEEDED(VOQTrnGeolocationServices::GetReference(given, terrain_)) && given) reference.Attach(given);
  VOQIGLGeolocalisable_var geolocation = reference;
  if (geolocation) {
    VOQIGLExtension_var extension;
    // Dropping the handle keeps the key points in the report: one failing placement makes
    // GetBasinKeyPoints give up, and the basin would then be written without its points and
    // colour.
    if (FAILED(geolocation->GetGeolocation(extension)) || !extension) geolocation = nullptr;
  }

  HRESULT hr = VOQCivilXMLServices::CreateDOMDocument(document_);
  if (FAILED(hr)) return Reported(__LINE__, hr);
  if (!document_) return Reported(__LINE__, E_UNEXPECTED);
  VOQIDOMElement_var root;
  hr = document_->CreateElement("WatershedReport", root);
  if (FAILED(hr)) return Reported(__LINE__, hr);
  if (!root) return Reported(__LINE__, E_UNEXPECTED);
  hr = document_->AppendChild(root);
  if (FAILED(hr)) return Reported(__LINE__, hr);

  const std::vector<VOQTrnWatershedFtrBasin> none;
  const std::vector<VOQCldPolygon_var> noPolygon;
  const bool chosenBasins = basins && !basins->empty();
  const bool chosenCatchments = catchments && !catchments->empty();
  const std::vector<VOQTrnWatershedFtrBasin>& allBasins = set_ ? set_->records : none;
  const std::vector<VOQCldPolygon_var>& everyCatchment = allCatchments_ ? *allCatchments_ : noPolygon;
  // These are copies, so that clearing a list below leaves the set's records and the caller's
  // lists alone.
  std::vector<VOQTrnWatershedFtrBasin> basinList = chosenBasins ? *basins : allBasins;
  std::vector<VOQCldPolygon_var> catchmentList = chosenCatchments ? *catchments : everyCatchment;
  // Choosing from one kind alone leaves the other out. With 10 basins and 4 catchments, choosing 3
  // basins gives 3 and 0, choosing 2 catchments gives 0 and 2, choosing 3 and 2 gives both, and
  // choosing nothing gives all 14 items. Sizes are compared, so passing all 4 catchments along
  // with 3 basins drops the catchments just as passing none does. When either kind has no items at
  // all, nothing is cleared.
  if (!allBasins.empty() && !everyCatchment.empty()) {
    if (chosenBasins && catchmentList.size() == everyCatchment.size())
      catchmentList.clear();
    else if (basinList.size() == allBasins.size() && chosenCatchments)
      basinList.clear();
  }
  const std::size_t total = basinList.size() + catchmentList.size();
  // An empty report is refused, which also keeps the progress quotient from dividing by zero.
  if (total == 0) return Reported(__LINE__, E_UNEXPECTED);
  if (callback_) callback_->StartSubStep("VOQTrnWatershedFtrBuild", kBasinsExport);
  std::size_t items = 0;
  // Answers false once the user has interrupted, true otherwise. The count rises after the call to
  // Progress, so 4 items give 0, 0.25, 0.5 and 0.75.
  const auto reported = [&]() {
    if (!callback_) return true;
    if (callback_->IsInterrupted()) return false;
    callback_->Progress(static_cast<double>(items) / static_cast<double>(total), kBasinsExport);
    ++items;
    return true;
  };

  // Both units are looked up once and passed down, so that all items are written in the same ones.
  // Both are required, whichever kind of item is in the list.
  const VOQIZvrUnit_var length = CurrentUnit("LENGTH", terrain_);
  if (!length) return Reported(__LINE__, E_UNEXPECTED);
  const VOQIZvrUnit_var area = CurrentUnit("AREA", terrain_);
  if (!area) return Reported(__LINE__, E_UNEXPECTED);

  if (!basinList.empty()) {
    VOQIDOMElement_var segmentation;
    hr = VOQCivilXMLServices::AddNode(document_, root, "WatershedSegmentation", segmentation);
    if (SUCCEEDED(hr)) hr = root->AppendChild(segmentation);
    if (FAILED(hr)) return Reported(__LINE__, hr);
    for (const VOQTrnWatershedFtrBasin& basin : basinList) {
      // An interruption seen here leaves before the document is written, so S_OK does not by
      // itself mean that there is a file.
      if (callback_ && callback_->IsInterrupted()) return S_OK;
      // ExportBasin uses the record without a check of its own. A basin skipped here is still part
      // of the total, but makes no progress.
      if (!basin.record || basin.record->triangles.empty()) continue;
      bool counted = false;
      hr = ExportBasin(basin, segmentation, length.get(), area.get(), geolocation.get(), counted);
      if (FAILED(hr)) return hr;
      // Only a completely written basin moves the progress on. An interruption noticed at this
      // point ends the loop alone; the rest of the report is still put together and written.
      if (counted && !reported()) break;
    }
  }
  if (!catchmentList.empty()) {
    VOQIDOMElement_var contribution;
    hr = VOQCivilXMLServices::AddNode(document_, root, "WatershedContribution", contribution);
    if (SUCCEEDED(hr)) hr = root->AppendChild(contribution);
    if (FAILED(hr)) return Reported(__LINE__, hr);
    for (const VOQCldPolygon_var& polygon : catchmentList) {
      // Unlike a basin without a record, which is skipped, a null polygon or one without watershed
      // attribute makes this fail and ends the whole export.
      hr = ExportCatchment(polygon, contribution, length.get(), area.get());
      if (FAILED(hr)) return hr;
      if (!reported()) break;
    }
  }

  VOQIDOMElement_var params;
  hr = VOQCivilXMLServices::AddNode(document_, root, "ParamsNode", params);
  if (FAILED(hr)) return Reported(__LINE__, hr);
  VOQUnicodeString depthUnit, areaUnit;
  // The length symbol is stored as DepthUnit but holds equally for perimeters, path lengths and
  // point coordinates, which are converted with the same unit.
  hr = GetUnit("LENGTH", depthUnit);
  if (FAILED(hr)) return Reported(__LINE__, hr);
  hr = GetUnit("AREA", areaUnit);
  if (FAILED(hr)) return Reported(__LINE__, hr);
  hr = SetAttribute(params, "DepthUnit", depthUnit);
  if (SUCCEEDED(hr)) hr = SetAttribute(params, "AreaUnit", areaUnit);
  if (SUCCEEDED(hr)) hr = root->AppendChild(params);
  if (FAILED(hr)) return hr;
  // The file is written here and nowhere earlier, and the code of this call is the answer of the
  // export.
  return VOQCivilXMLServices::WriteDOMDocument(document_, path);
}

// Adds one basin with its name, figures, key points and colour. The record must not be null. S_OK
// with `counted` false means that the key points were not to be had.
HRESULT VOQTrnWatershedFtrXMLExporter::ExportBasin(const VOQTrnWatershedFtrBasin& basin,
                                                   const VOQIDOMElement_var& parent, const VOQIZvrUnit* length,
                                                   const VOQIZvrUnit* area, VOQIGLGeolocalisable* geolocation,
                                                   bool& counted) {
  counted = false;
  VOQIDOMElement_var element;
  HRESULT hr = VOQCivilXMLServices::AddNode(document_, parent, "Basin", element);
  if (FAILED(hr)) return Reported(__LINE__, hr);
  VOQUnicodeString name;
  // A basin without polygon is written with an empty name and the colour 0, 0, 0. A polygon whose
  // cell attributes cannot be had ends the export instead.
  unsigned char rgb[3] = {0, 0, 0};
  if (basin.polygon && !NameAndColour(basin.polygon, name, rgb)) return E_FAIL;
  hr = SetAttribute(element, "CellName", name);
  if (FAILED(hr)) return hr;

  VOQIDOMElement_var figures;
  hr = VOQCivilXMLServices::AddNode(document_, element, "BasinAttributes", figures);
  if (FAILED(hr)) return Reported(__LINE__, hr);
  double pathLength = 0.0;
  if (feature_) {
    // The path is found from the basin's sink by the feature's water-drop engine. Without an
    // engine, or without a path for this sink, the call fails and the whole report is given up.
    hr = feature_->GetLongestPathLength(basin.record->sinkVertex, pathLength);
    if (FAILED(hr)) return Reported(__LINE__, hr);
  }
  hr = SetNumber(figures, "Area", Area(area, basin.record->area), "%.3f");
  if (SUCCEEDED(hr)) hr = SetNumber(figures, "Depth", Length(length, basin.record->depth), "%.2f");
  if (SUCCEEDED(hr)) hr = SetNumber(figures, "Perimeter", Length(length, basin.record->perimeter), "%.3f");
  if (SUCCEEDED(hr)) hr = SetNumber(figures, "LongestPathLength", Length(length, pathLength), "%.3f");
  if (FAILED(hr)) return hr;

  // Left unset on purpose of speed alone would be no reason to read them early: they hold values
  // only once GetBasinKeyPoints has succeeded.
  double outlet[3], lowest[3], highest[3];
  // A basin whose key points cannot be had keeps its name and figures alone.
  if (FAILED(GetBasinKeyPoints(length, geolocation, basin, outlet, lowest, highest))) return S_OK;
  VOQIDOMElement_var outletElement, lowestElement, highestElement, colourElement;
  // After the moves further down, the children stand in the order LowestPointCoord,
  // HighestPointCoord, BasinColor, OutletPointCoord, which differs from the order of creation
  // here.
  hr = VOQCivilXMLServices::AddNode(document_, figures, "OutletPointCoord", outletElement);
  if (SUCCEEDED(hr)) hr = VOQCivilXMLServices::AddNode(document_, figures, "LowestPointCoord", lowestElement);
  if (SUCCEEDED(hr)) hr = VOQCivilXMLServices::AddNode(document_, figures, "HighestPointCoord", highestElement);
  if (SUCCEEDED(hr)) hr = VOQCivilXMLServices::AddNode(document_, figures, "BasinColor", colourElement);
  if (FAILED(hr)) return Reported(__LINE__, hr);
  hr = SetPoint(outletElement, "Outlet", outlet);
  if (SUCCEEDED(hr)) hr = SetPoint(lowestElement, "Lowest", lowest);
  if (SUCCEEDED(hr)) hr = SetPoint(highestElement, "Highest", highest);
  if (SUCCEEDED(hr)) hr = SetColour(colourElement, rgb);
  // The colour, then the outlet, move to the end: the outlet comes last.
  if (SUCCEEDED(hr)) hr = figures->AppendChild(colourElement);
  if (SUCCEEDED(hr)) hr = figures->AppendChild(outletElement);
  if (SUCCEEDED(hr)) hr = element->AppendChild(figures);
  if (SUCCEEDED(hr)) hr = parent->AppendChild(element);
  if (FAILED(hr)) return Reported(__LINE__, hr);
  // Set only after the last append, so that a partly written basin is not counted as progress.
  counted = true;
  return S_OK;
}

// Adds one catchment area with its name, figures and colour, all read from the polygon's cell and
// its watershed attribute, with no use of the mesh or the set of basins. A failure part way leaves
// an unfinished element in the tree, but Export then returns without writing the file.
HRESULT VOQTrnWatershedFtrXMLExporter::ExportCatchment(const VOQCldPolygon_var& polygon,
                                                       const VOQIDOMElement_var& parent, const VOQIZvrUnit* length,
                                                       const VOQIZvrUnit* area) {
  // An entry that is not a polygon (a null handle) has no watershed attribute either.
  const VOQTrnWatershedAttributes* attribute = polygon ? VOQTrnWatershedCells::AttributeOf(polygon.get()) : nullptr;
  VOQIDOMElement_var element;
  HRESULT hr = VOQCivilXMLServices::AddNode(document_, parent, "CatchmentArea", element);
  if (FAILED(hr)) return Reported(__LINE__, hr);
  if (!polygon) return Reported(__LINE__, E_UNEXPECTED);
  VOQUnicodeString name;
  unsigned char rgb[3] = {0, 0, 0};
  if (!NameAndColour(polygon.get(), name, rgb)) return E_FAIL;
  hr = SetAttribute(element, "CellName", name);
  if (FAILED(hr)) return hr;
  VOQIDOMElement_var figures;
  hr = VOQCivilXMLServices::AddNode(document_, element, "CatchmentAreaAttributes", figures);
  if (FAILED(hr)) return Reported(__LINE__, hr);
  if (!attribute) return Reported(__LINE__, E_UNEXPECTED);
  // Starting values for the figures, which the attribute's getters overwrite; their return codes
  // are not looked at.
  double areaValue = 0.0, perimeter = 0.0;
  ContributionInputType inputType = ContributionInput_None;
  attribute->GetAreaAttribute(areaValue);
  attribute->GetPerimeterAttribute(perimeter);
  attribute->GetContributionInputType(inputType);
  // Area and perimeter carry two decimals here, against three for a basin.
  hr = SetNumber(figures, "Area", Area(area, areaValue), "%.2f");
  if (SUCCEEDED(hr)) hr = SetNumber(figures, "Perimeter", Length(length, perimeter), "%.2f");
  if (SUCCEEDED(hr)) hr = SetAttribute(figures, "InputType", InputTypeName(inputType));
  if (FAILED(hr)) return hr;
  VOQIDOMElement_var colourElement;
  hr = VOQCivilXMLServices::AddNode(document_, figures, "CatchmentAreaColor", colourElement);
  if (SUCCEEDED(hr)) hr = SetColour(colourElement, rgb);
  if (SUCCEEDED(hr)) hr = figures->AppendChild(colourElement);
  if (SUCCEEDED(hr)) hr = element->AppendChild(figures);
  if (SUCCEEDED(hr)) hr = parent->AppendChild(element);
  return FAILED(hr) ? Reported(__LINE__, hr) : S_OK;
}
