#pragma once
// Services that every part of the terrain module (and the host's commands) uses on terrain
// features and on the cells of their cloud bodies. All operations are static; the class keeps
// no state. "Feature" is a VOQISpecObject_var; results use the host's status codes. None of
// them throws on its own; only GetCldBodyFromTerrain and GetNbTrianglesFromPH report an
// assertion (for a null feature handle).
//
// GetTrnFactory(feature), GetTrnFactory(document)
//   The terrain factory of the part document that holds the feature
//   (VOQCldGenServices::GetPartDocument), or of the document: the VOQITrnFactory of the
//   document's feature container (VOQCldGenServices::GetContainerOfDocument, then its
//   GetSpecContainer), made there on demand. Counted: the caller releases it. Null when any
//   step finds nothing. A VOQError raised on the way gives null; any other error passes on.
//
// GetCldBodyFromTerrain(terrain, body, created)
//   The cloud body of a terrain. *created := 0 first (when given). A null terrain handle:
//   assertion report, E_UNEXPECTED, body untouched. The terrain's own cloud body
//   (VOQCldGenServices::GetCldBody): S_OK, it belongs to the feature. Otherwise the conversion
//   of its polyhedral body (VOQGmoUtilitiesBody::GetBody; none, or not a polyhedral topology:
//   E_FAIL with body null):
//   - with `created` given, a new cloud body (VOQCldPolygonServices::CreateCldBodyFromBodyPH
//     in the body's geometric factory), *created := 1: the caller owns it and removes it from
//     its factory when done;
//   - without `created`, the caller could not know it owns a new body, so none is made for
//     it: the conversion kept on the polyhedral body (VOQBodyCloudConversion) is answered, the
//     same at every call while the terrain's body is unchanged, and freed with that body.
//   E_FAIL with body null when no conversion can be made.
//
// GetNbTrianglesFromPH(feature, count)
//   count := 0. A null handle: assertion report, E_UNEXPECTED. The triangles of the feature's
//   polyhedral body (VOQPGMTopBodyTools::GetNbPolySubElementsFromBody with dimension 2):
//   S_OK with their number; no polyhedral body, or sub-elements of another dimension: E_FAIL.
//
// NbCldPolygonInSpec(feature, nbValid)
//   nbValid := 0. The number of triangle-mesh cells (VOQCldPolygon::TypeCode, option off) of the
//   feature's cloud body, 0 without one; nbValid counts those that pass their validity test.
//
// NbClosedDomainInSpec(feature)
//   The number of volumes and closed shells among the domains of the feature's body
//   (GetBody below); 0 without one.
//
// GetBody(feature)
//   VOQCldGenServices::GetBody(feature); when that is null and the feature is a mechanical
//   tool (VOQIMechanicalTool), the body of the tool's result feature; else null. Not counted.
//
// GetClosedBodiesFromSpecObjects(factory, topData, features, made, bodies)
//   E_FAIL, nothing done, when made or bodies is not empty on entry. For each feature in
//   order, skipping null handles and features with no closed domain (NbClosedDomainInSpec
//   below 1): its body (as GetBody); when the body has no volume cell, a closed body made from
//   it (VOQCivilTopoServices::CreateCloseBody) replaces it and is appended to made; the body
//   (closed, or else the feature's own) is appended to bodies. S_OK. The caller owns the bodies
//   in made and removes them from their factory when done; the others belong to their features.
//
// GetBoundingBox(features, low, high)
//   The smallest box holding the geometry (VOQCldDistServices::GetGeomFromSpec(feature, 0))
//   of every non-null feature of the list that has one: S_OK with its corners. None found
//   (an empty list included): E_FAIL with low = high = (0, 0, 0).
//
// ActivatedZone(feature)
//   1 when the feature's cloud body has points that are not active (its count of active
//   points differs from its count of all points); 0 otherwise and without cloud body.
//
// GetCellColorAndName(cell, red, green, blue, hasColor, name, hasName)
//   red, green, blue, hasColor, hasName := 0 and name := "" first; then, for a cell with
//   attributes (VOQCldCellAttributes::GetCellAttributes(cell, 0)), hasColor := 1 with the
//   colour when it has one, hasName := 1 with the name when it has one.
//
// SetCellColor(cell, red, green, blue)
//   Null cell: E_INVALIDARG. No cell attributes: E_FAIL. Otherwise the attribute colour is
//   set, then the displayed colour (VOQICldVisUtilitiesUniCell): S_OK; without that interface
//   E_FAIL (the attribute colour stays set).
//
// SetCellName(cell, name)
//   Empty name or null cell: E_INVALIDARG. No cell attributes: E_FAIL. Otherwise the name is
//   set: S_OK.
//
// GetNumSurveyPoints(polygon, indices)
//   Empties indices. For a polygon with a survey-point attribute (VOQCldSurveyPntAttr): the
//   point numbers, ascending, of the points that are active and whose mark reads 1. Every
//   number is looked at, also those after an inactive point. Cost O(n).
//
// GetSymbol(feature, symbol)
//   The point symbol of the feature's visual properties (VOQIVisProperties, kind VOQVPSymbol
//   for geometry VOQVPPoint); symbol is left as it was when the feature has none or the read
//   fails.
//
// RedrawObject(feature, object)
//   Asks the feature's notifier (VOQIMMNotifier) to redraw `object`; nothing without one.
//
// DisplayModeToParams(mode, flag1 ... flag14), ParamsToDisplayMode(flag1 ... flag14)
//   Display-mode bit sets: bit k (value 2^k) stands for flag k, k = 1 to 14; bit 0 and the
//   bits above 14 carry no flag. DisplayModeToParams sets flag k to 1 exactly when bit k is
//   set (0 otherwise); ParamsToDisplayMode answers the set with bit k set exactly when flag k
//   is not 0.
//
// ConvertToDouble(text)
//   The number that a text written with "." as decimal mark (message catalogs, files) holds,
//   whatever the process locale: "." is replaced by the local decimal character
//   (VOQSysGetLocalDecimalChar) before the host's conversion ("%le"), which follows the
//   locale. 0.0 when nothing converts.
//
// IsUVTModeAuthorized()
//   1 when the host replays recorded sessions (VOQCldResTrace::InUVTReplayMode) and the
//   environment variable "UvtModeForTRN" is set, whatever its value; else 0.
//
// UpdateDistAnalysisForTerrainSurface(surface)
//   Recomputes the levels of the colour map of the surface's deviation analysis: intervals
//   from 0.0 to each tolerance that matters (the zone tolerances, with the surface tolerance
//   when the surface also builds outside its zones; the surface tolerance alone without
//   zones), sorted without duplicates, plus one to the map's upper value when that lies above
//   them; a single interval is coloured (0, 255, 0, 0). Then asks the host to redraw the
//   analysis and its map. Nothing for a null surface, a surface without deviation analysis,
//   or an analysis whose colour map is not one.
#include "VOQBody.h"
#include "VOQCldBody.h"
#include "VOQISpecObject.h"
#include "VOQLandShaperExport.h"
#include "VOQList.h"
#include "VOQMathPoint.h"
#include "VOQString.h"
#include "VOQSymbolType.h"
#include "VOQTypes.h"
#include "VOQVar.h"

class VOQCldPolygon;
class VOQCldUniCell;
class VOQDocument;
class VOQGeoFactory;
class VOQITrnFactory;
class VOQITrnTerrainSurface;
class VOQTopData;

class ExportedByVOQLandShaper VOQTrnFeatureServices {
 public:
  static VOQITrnFactory* GetTrnFactory(const VOQISpecObject_var& feature);
  static VOQITrnFactory* GetTrnFactory(VOQDocument* document);
  static HRESULT GetCldBodyFromTerrain(const VOQISpecObject_var& terrain, VOQCldBody*& body,
                                       unsigned char* created = nullptr);
  static HRESULT GetNbTrianglesFromPH(const VOQISpecObject_var& feature, int& count);
  static int NbCldPolygonInSpec(const VOQISpecObject_var& feature, int& nbValid);
  static int NbClosedDomainInSpec(const VOQISpecObject_var& feature);
  static VOQBody* GetBody(const VOQISpecObject_var& feature);
  static HRESULT GetClosedBodiesFromSpecObjects(VOQGeoFactory* factory, VOQTopData* topData,
                                                const VOQListValVOQISpecObject_var& features,
                                                VOQListPtrVOQGeometry& made, VOQListPtrVOQBody& bodies);
  static HRESULT GetBoundingBox(const VOQListValVOQISpecObject_var& features, VOQMathPoint& low, VOQMathPoint& high);
  static unsigned char ActivatedZone(const VOQISpecObject_var& feature);
  static void GetCellColorAndName(VOQCldUniCell* cell, unsigned char& red, unsigned char& green, unsigned char& blue,
                                  unsigned char& hasColor, VOQUnicodeString& name, unsigned char& hasName);
  static HRESULT SetCellColor(VOQCldUniCell* cell, const unsigned char& red, const unsigned char& green,
                              const unsigned char& blue);
  static HRESULT SetCellName(VOQCldUniCell* cell, const VOQUnicodeString& name);
  static void GetNumSurveyPoints(VOQCldPolygon* polygon, VOQRawCollint& indices);
  static void GetSymbol(VOQISpecObject_var feature, VOQSymbolType& symbol);
  static void RedrawObject(VOQISpecObject_var feature, const VOQBaseUnknown* object);
  static void DisplayModeToParams(int mode, unsigned char& flag1, unsigned char& flag2, unsigned char& flag3,
                                  unsigned char& flag4, unsigned char& flag5, unsigned char& flag6,
                                  unsigned char& flag7, unsigned char& flag8, unsigned char& flag9,
                                  unsigned char& flag10, unsigned char& flag11, unsigned char& flag12,
                                  unsigned char& flag13, unsigned char& flag14);
  static int ParamsToDisplayMode(int flag1, int flag2, int flag3, int flag4, int flag5, int flag6, int flag7,
                                 int flag8, int flag9, int flag10, int flag11, int flag12, int flag13, int flag14);
  static double ConvertToDouble(const VOQUnicodeString& text);
  static unsigned char IsUVTModeAuthorized();
  static void UpdateDistAnalysisForTerrainSurface(VOQVar<VOQITrnTerrainSurface> surface);
};
