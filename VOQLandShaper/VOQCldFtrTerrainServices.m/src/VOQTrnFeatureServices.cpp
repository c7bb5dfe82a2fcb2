/*
 * Collects the queries and small edits that terrain commands need on features, cells and
 * documents. Most functions first resolve a feature to a cloud body, a polyhedral body or a
 * topological body, then count, measure or convert what they find. Missing input is answered with
 * a null, a zero or a failure status. The display-mode pair packs flags into an integer and back,
 * and the last function rebuilds the colour map of a deviation analysis from the tolerances of a
 * terrain surface. No state is kept between calls.
 */
#include "VOQTrnFeatureServices.h"

#include <algorithm>
#include <cfloat>
#include <string>
#include <vector>

#include "VOQAssert.h"
#include "VOQBodyCloudConversion.h"
#include "VOQCell.h"
#include "VOQCivilTopoServices.h"
#include "VOQCldCellAttributes.h"
#include "VOQCldDistServices.h"
#include "VOQCldGenServices.h"
#include "VOQCldPolygon.h"
#include "VOQCldPolygonServices.h"
#include "VOQCldResTrace.h"
#include "VOQCldSurveyPntAttr.h"
#include "VOQDocument.h"
#include "VOQErrorTrap.h"
#include "VOQGeoFactoryProtected.h"
#include "VOQGmoUtilitiesBody.h"
#include "VOQICldColorMap.h"
#include "VOQICldDistAnalysis.h"
#include "VOQICldVisUtilitiesUniCell.h"
#include "VOQIContainerOfDocument.h"
#include "VOQIMMNotifier.h"
#include "VOQIMechanicalTool.h"
#include "VOQITrnFactory.h"
#include "VOQITrnTerrainSurface.h"
#include "VOQIVisProperties.h"
#include "VOQPGMTopBodyTools.h"
#include "VOQPGMTopTools.h"
#include "VOQSysGetLocalDecimalChar.h"
#include "VOQSystemServices.h"

namespace {
constexpr const char* kSource = "VOQCldFtrTerrainServices.m/src/VOQTrnFeatureServices";
// The flags occupy bits 1 to 14 of the display mode; bit 0 is not used by the conversions below.
constexpr int kNbDisplayFlags = 14;

// The polyhedral body of a feature when it is one the polyhedral tools handle.
VOQBody* PolyhedralBodyOf(const VOQISpecObject_var& feature) {
  VOQBody* body = nullptr;
  if (FAILED(VOQGmoUtilitiesBody::GetBody(feature, body)) || !body) return nullptr;
  // A body of another topology is answered as null, so callers treat it like a feature without
  // body.
  return VOQPGMTopTools::IsAZEKPolyhedralTopology(body) ? body : nullptr;
}
}  // namespace

VOQITrnFactory* VOQTrnFeatureServices::GetTrnFactory(const VOQISpecObject_var& feature) {
  // Finding the part is a step of the look-up too: the host may raise its error there as well.
  VOQDocument* document = nullptr;
  VOQTry { document = VOQCldGenServices::GetPartDocument(feature); }
  VOQCatch(VOQError, error) { return nullptr; }
  VOQEndTry
  return GetTrnFactory(document);
}

VOQITrnFactory* VOQTrnFeatureServices::GetTrnFactory(VOQDocument* document) {
  // On success this holds a reference obtained through QueryInterface, which the caller has to
  // release.
  VOQITrnFactory* factory = nullptr;
  VOQTry {
    VOQIContainerOfDocument_var containers;
    containers.Attach(VOQCldGenServices::GetContainerOfDocument(document));
    if (containers) {
      VOQIContainer* raw = nullptr;
      containers->GetSpecContainer(raw);
      VOQIContainer_var container;
      // Attach takes over the reference handed out by GetSpecContainer, so it is released when the
      // handle goes out of scope.
      container.Attach(raw);
      if (container) container->QueryInterface(VOQITrnFactory::ClassId(), reinterpret_cast<void**>(&factory));
    }
  }
  VOQCatch(VOQError, error) {
    // The look-up failed part-way: no factory, whatever was found before.
    if (factory) factory->Release();
    factory = nullptr;
  }
  VOQEndTry
  return factory;
}

HRESULT VOQTrnFeatureServices::GetCldBodyFromTerrain(const VOQISpecObject_var& terrain, VOQCldBody*& body,
                                                     unsigned char* created) {
  // Cleared before any check, so the caller can rely on the flag after a failure too.
  if (created) *created = 0;
  if (!terrain) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  // A cloud body that the feature already has is answered as it is, without conversion, and the
  // flag stays 0.
  body = VOQCldGenServices::GetCldBody(terrain);
  if (body) return S_OK;

  VOQBody* polyhedral = PolyhedralBodyOf(terrain);
  if (!polyhedral) return E_FAIL;
  VOQGeoFactoryProtected* factory = VOQGeoFactoryProtected::GetFactoryProtectedInterface(polyhedral->GetFactory());
  if (created) {
    // The flag is raised only once the new body exists; from then on the caller is responsible for
    // removing it from the factory.
    body = VOQCldPolygonServices::CreateCldBodyFromBodyPH(factory, polyhedral);
    if (!body) return E_FAIL;
    *created = 1;
    return S_OK;
  }
  // A caller who passed no flag cannot know that the body is new and would leave it in the
  // factory: the conversion kept on the polyhedral body is answered instead, and goes with it.
  body = VOQBodyCloudConversion::Get(factory, polyhedral);
  return body ? S_OK : E_FAIL;
}

HRESULT VOQTrnFeatureServices::GetNbTrianglesFromPH(const VOQISpecObject_var& feature, int& count) {
  count = 0;
  if (!feature) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  VOQBody* body = PolyhedralBodyOf(feature);
  if (!body) return E_FAIL;
  // Starts at a value that is no dimension, so a call that leaves it unset cannot pass the test
  // for 2.
  int dimension = -1;
  const int n = VOQPGMTopBodyTools::GetNbPolySubElementsFromBody(body, dimension);
  // Only sub-elements of dimension 2 count as triangles; for a body made of anything else, count
  // stays 0.
  if (dimension != 2) return E_FAIL;
  count = n;
  return S_OK;
}

// Answers the number of polygon cells, invalid ones included, and gives the valid ones apart: five
// cells with one invalid return 5 and set nbValid to 4.
int VOQTrnFeatureServices::NbCldPolygonInSpec(const VOQISpecObject_var& feature, int& nbValid) {
  nbValid = 0;
  VOQCldBody* body = VOQCldGenServices::GetCldBody(feature);
  if (!body) return 0;
  VOQListPtrVOQCldCell cells;
  body->GetAllCells(cells, VOQCldPolygon::TypeCode, 0);
  for (VOQCldCell* cell : cells)
    if (cell && cell->IsValid()) ++nbValid;
  return cells.Size();
}

// Counts the domains that enclose a volume. A lump counts without further test, a shell only when
// it is closed, and other domains not at all.
int VOQTrnFeatureServices::NbClosedDomainInSpec(const VOQISpecObject_var& feature) {
  VOQBody* body = GetBody(feature);
  if (!body) return 0;
  int closed = 0;
  for (int i = 1; i <= body->GetNbDomains(); ++i) {
    VOQDomain* domain = body->GetDomain(i);
    if (dynamic_cast<VOQLump*>(domain)) {
      ++closed;
    } else if (auto* shell = dynamic_cast<VOQShell*>(domain); shell && shell->IsClosed()) {
      ++closed;
    }
  }
  return closed;
}

// Falls back on the result feature when the feature is a mechanical tool without a body of its
// own, so that callers can pass either.
VOQBody* VOQTrnFeatureServices::GetBody(const VOQISpecObject_var& feature) {
  VOQBody* body = VOQCldGenServices::GetBody(feature);
  if (body) return body;
  VOQIMechanicalTool_var tool = feature;
  if (!tool) return nullptr;
  return VOQCldGenServices::GetBody(tool->GetResultFeature());
}

HRESULT VOQTrnFeatureServices::GetClosedBodiesFromSpecObjects(VOQGeoFactory* factory, VOQTopData* topData,
                                                              const VOQListValVOQISpecObject_var& features,
                                                              VOQListPtrVOQGeometry& made, VOQListPtrVOQBody& bodies) {
  // Both lists must come in empty: the caller has to be able to tell that everything in them comes
  // from this call.
  if (made.Size() > 0 || bodies.Size() > 0) return E_FAIL;
  for (const VOQISpecObject_var& feature : features) {
    // Features without a closed domain are passed over silently, so S_OK may come with fewer
    // bodies than features, or with none.
    if (!feature || NbClosedDomainInSpec(feature) < 1) continue;
    VOQBody* body = GetBody(feature);
    if (!body) continue;
    VOQListPtrVOQCell volumes;
    body->GetAllCells(volumes, 3);
    // A closed shell bounds a volume without holding a cell of dimension 3, so a closed body is
    // made from it. That new body is also listed in made, for the caller to dispose of; when it
    // cannot be made, the original body is used.
    if (volumes.Size() == 0) {
      VOQUnicodeString message;  // why no closed body was made; not shown
      if (VOQBody* closed = VOQCivilTopoServices::CreateCloseBody(factory, topData, body, message)) {
        body = closed;
        made.Append(closed);
      }
    }
    bodies.Append(body);
  }
  return S_OK;
}

HRESULT VOQTrnFeatureServices::GetBoundingBox(const VOQListValVOQISpecObject_var& features, VOQMathPoint& low,
                                              VOQMathPoint& high) {
  // Inverted start values, so the first box found replaces them on each axis.
  double lo[3] = {DBL_MAX, DBL_MAX, DBL_MAX};
  double hi[3] = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
  bool found = false;
  for (const VOQISpecObject_var& feature : features) {
    if (!feature) continue;
    VOQGeometry* geometry = VOQCldDistServices::GetGeomFromSpec(feature, 0);
    if (!geometry) continue;
    // An empty geometry has no limits to widen to: it does not count as found.
    const VOQMathBox box = geometry->GetBoundingBox();
    if (box.IsEmpty()) continue;
    double limits[6];
    box.GetLimits(limits[0], limits[1], limits[2], limits[3], limits[4], limits[5]);
    // The limits alternate low and high for each axis: for k = 1 (y) they are limits[2] and
    // limits[3].
    for (int k = 0; k < 3; ++k) {
      lo[k] = std::min(lo[k], limits[2 * k]);
      hi[k] = std::max(hi[k], limits[2 * k + 1]);
    }
    found = true;
  }
  // Without this the inverted start values would be answered as a box; the caller gets the origin
  // twice and a failure.
  if (!found) {
    low = high = VOQMathPoint(0.0, 0.0, 0.0);
    return E_FAIL;
  }
  low = VOQMathPoint(lo[0], lo[1], lo[2]);
  high = VOQMathPoint(hi[0], hi[1], hi[2]);
  return S_OK;
}

unsigned char VOQTrnFeatureServices::ActivatedZone(const VOQISpecObject_var& feature) {
  VOQCldBody* body = VOQCldGenServices::GetCldBody(feature);
  if (!body) return 0;
  // Compares the active points with all points: 800 active out of 1000 gives 1, and a body with no
  // inactive point gives 0.
  return body->GetNbPoints(1) != body->GetNbPoints(0) ? 1 : 0;
}

void VOQTrnFeatureServices::GetCellColorAndName(VOQCldUniCell* cell, unsigned char& red, unsigned char& green,
                                                unsigned char& blue, unsigned char& hasColor, VOQUnicodeString& name,
                                                unsigned char& hasName) {
  // All outputs are reset before the early returns, so a cell without attributes reads as black,
  // unnamed, with both flags at 0.
  red = green = blue = 0;
  hasColor = hasName = 0;
  name = VOQUnicodeString();
  if (!cell) return;
  VOQCldCellAttributes* attributes = VOQCldCellAttributes::GetCellAttributes(cell, 0);
  if (!attributes) return;
  hasColor = attributes->GetCellColor(red, green, blue);
  hasName = attributes->GetCellName(name);
}

HRESULT VOQTrnFeatureServices::SetCellColor(VOQCldUniCell* cell, const unsigned char& red, const unsigned char& green,
                                            const unsigned char& blue) {
  if (!cell) return E_INVALIDARG;
  VOQCldCellAttributes* attributes = VOQCldCellAttributes::GetCellAttributes(cell, 0);
  if (!attributes) return E_FAIL;
  // The stored colour is set before the display is asked for, so E_FAIL from the display test
  // still leaves the new colour in the attributes.
  attributes->SetCellColor(red, green, blue);
  VOQICldVisUtilitiesUniCell_var display = cell;
  if (!display) return E_FAIL;
  display->SetColor(red, green, blue);
  return S_OK;
}

HRESULT VOQTrnFeatureServices::SetCellName(VOQCldUniCell* cell, const VOQUnicodeString& name) {
  // Refused before the attributes are fetched, so the existing name is kept.
  if (name.IsNull() || !cell) return E_INVALIDARG;
  VOQCldCellAttributes* attributes = VOQCldCellAttributes::GetCellAttributes(cell, 0);
  if (!attributes) return E_FAIL;
  attributes->SetCellName(name);
  return S_OK;
}

void VOQTrnFeatureServices::GetNumSurveyPoints(VOQCldPolygon* polygon, VOQRawCollint& indices) {
  indices.RemoveAll();
  if (!polygon) return;
  // Every point number, inactive ones included: counting the active points only would stop
  // short of the last numbers as soon as one point before them is inactive, and the survey
  // points there would be lost. The point test below leaves the inactive ones out.
  const int n = polygon->GetNbPoints(0);
  // Has to run before the attribute identifier is used in the look-up on the next line.
  VOQCldSurveyPntAttr::VOQZEKAttrIdSecureInit();
  auto* marks = dynamic_cast<VOQCldSurveyPntAttr*>(polygon->GetAttribute(&VOQCldSurveyPntAttr::_UAID));
  if (!marks || n < 1) return;
  for (int i = 1; i <= n; ++i) {
    int value = 0;
    // A value of 1 marks a survey point; a point without value or with another one is left out.
    // The numbers come out in ascending order.
    if (polygon->IsPointActive(i) && SUCCEEDED(marks->GetAttribute(i, value)) && value == 1) indices.Append(i);
  }
}

// The symbol is written only when one was read, so the value the caller put in beforehand serves
// as the default.
void VOQTrnFeatureServices::GetSymbol(VOQISpecObject_var feature, VOQSymbolType& symbol) {
  VOQIVisProperties_var properties = feature;
  if (!properties) return;
  VOQVisPropertiesValues values;
  if (FAILED(properties->GetPropertiesAtt(values, VOQVPSymbol, VOQVPPoint))) return;
  VOQSymbolType read;
  if (SUCCEEDED(values.GetSymbolType(read))) symbol = read;
}

void VOQTrnFeatureServices::RedrawObject(VOQISpecObject_var feature, const VOQBaseUnknown* object) {
  VOQIMMNotifier_var notifier = feature;
  // A feature without the notifier interface is left alone, with no report to the caller.
  if (notifier) notifier->Redraw(object);
}

// The inverse of ParamsToDisplayMode: flag k receives bit k. Mode 6 (bits 1 and 2) sets flag1 and
// flag2 and clears the others; mode 7 gives the same flags, because bit 0 is ignored.
void VOQTrnFeatureServices::DisplayModeToParams(int mode, unsigned char& flag1, unsigned char& flag2,
                                                unsigned char& flag3, unsigned char& flag4, unsigned char& flag5,
                                                unsigned char& flag6, unsigned char& flag7, unsigned char& flag8,
                                                unsigned char& flag9, unsigned char& flag10, unsigned char& flag11,
                                                unsigned char& flag12, unsigned char& flag13, unsigned char& flag14) {
  unsigned char* flags[kNbDisplayFlags] = {&flag1, &flag2,  &flag3,  &flag4,  &flag5,  &flag6,  &flag7,
                                           &flag8, &flag9, &flag10, &flag11, &flag12, &flag13, &flag14};
  // Unsigned, so that shifting a negative mode does not depend on how the sign bit is handled.
  const unsigned int bits = static_cast<unsigned int>(mode);
  for (int k = 1; k <= kNbDisplayFlags; ++k) *flags[k - 1] = (bits >> k) & 1u ? 1 : 0;
}

// Any non-zero flag sets its bit: flag1 and flag3 give 2 + 8 = 10. Bit 0 is never set, so a mode
// that had it does not come back identical from a round trip.
int VOQTrnFeatureServices::ParamsToDisplayMode(int flag1, int flag2, int flag3, int flag4, int flag5, int flag6,
                                               int flag7, int flag8, int flag9, int flag10, int flag11, int flag12,
                                               int flag13, int flag14) {
  const int flags[kNbDisplayFlags] = {flag1, flag2,  flag3,  flag4,  flag5,  flag6,  flag7,
                                      flag8, flag9, flag10, flag11, flag12, flag13, flag14};
  int mode = 0;
  for (int k = 1; k <= kNbDisplayFlags; ++k)
    if (flags[k - 1] != 0) mode |= 1 << k;
  return mode;
}

double VOQTrnFeatureServices::ConvertToDouble(const VOQUnicodeString& text) {
  VOQUnicodeString local(text);
  // The numeric conversion expects the local decimal character: where that is a comma, "2.5" is
  // converted as "2,5".
  local.ReplaceSubString(".", VOQUnicodeString(std::string(1, VOQSysGetLocalDecimalChar())));
  double value = 0.0;
  // Text that is no number gives 0.0, which the caller cannot tell from a real zero.
  if (!local.ConvertToNum(&value, "%le")) return 0.0;
  return value;
}

unsigned char VOQTrnFeatureServices::IsUVTModeAuthorized() {
  // Both conditions are needed, and the variable only has to exist; its value is not looked at.
  return VOQCldResTrace::InUVTReplayMode() && VOQGetEnv("UvtModeForTRN") != nullptr ? 1 : 0;
}

void VOQTrnFeatureServices::UpdateDistAnalysisForTerrainSurface(VOQITrnTerrainSurface_var surface) {
  if (!surface) return;
  VOQICldDistAnalysis_var analysis;
  if (FAILED(surface->GetDeviationAnalysis(analysis)) || !analysis) return;
  VOQISpecObject_var mapFeature;
  analysis->GetColorMap(mapFeature);
  VOQICldColorMap_var map = mapFeature;
  // A surface without analysis or colour map has nothing to update, and the function leaves before
  // changing anything.
  if (!map) return;

  double low = 0.0, upper = 0.0;
  map->GetRange(low, upper);
  double tolerance = 0.0;
  // An unreadable tolerance counts as 0, so the levels below can still be built.
  if (FAILED(surface->GetTolerance(tolerance))) tolerance = 0.0;
  VOQListValVOQISpecObject_var zones;
  VOQRawColldouble zoneTolerances;
  surface->GetWorkingZones(zones, zoneTolerances);

  // The levels the deviations are told apart at: the tolerances that apply somewhere on the
  // surface, ascending, then the map's upper value when deviations reach beyond them.
  std::vector<double> levels;
  // Zone tolerances replace the surface tolerance, which joins them only when the area outside the
  // zones is analysed too. Zones at 0.5, 0.2 and 0.5 with 0.3 outside and an upper value of 2 give
  // the levels 0.2, 0.3, 0.5 and 2.
  if (zoneTolerances.Size() > 0) {
    levels = zoneTolerances.data();
    unsigned char outside = 0;
    if (SUCCEEDED(surface->GetOutsideWZStatus(outside)) && outside) levels.push_back(tolerance);
  } else {
    levels.push_back(tolerance);
  }
  std::sort(levels.begin(), levels.end());
  // unique removes neighbouring duplicates only, hence the sort before it; a repeated level would
  // make a colour band of no width.
  levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
  // Both branches above put in at least one value, so back is valid here.
  if (upper > levels.back()) levels.push_back(upper);
  const int count = static_cast<int>(levels.size());

  map->SetNbColors(count);
  map->SetImposedLevels(1);
  // Level editing is switched on around the SetLevel calls and off again after the last one.
  map->SetLevelEdit(1);
  // A single level means that the map's upper value does not exceed the only tolerance, so the one
  // band gets a fixed colour.
  if (count == 1) {
    const int withinTolerance[4] = {0, 255, 0, 0};
    map->SetColor(1, withinTolerance);
  }
  // Level 1 is the lower bound 0, so count colours need count + 1 levels, and colour i lies
  // between levels i and i + 1.
  map->SetLevel(1, 0.0);
  for (int i = 1; i <= count; ++i) map->SetLevel(i + 1, levels[static_cast<std::size_t>(i - 1)]);
  map->SetLevelEdit(0);
  map->Refresh();

  // The displays are updated last, once the map holds its final levels.
  VOQCldDistServices::UpdateDistAnalysisVisu(analysis, 0);
  VOQCldDistServices::UpdateColorMapVisu(analysis, 1, 1);
}
