#pragma once
// The XML report of a watershed feature: its basins and catchment areas with their figures in
// the user's current units. Made by the feature's XMLExport for one request.
//
// The report: "WatershedReport" holding "WatershedSegmentation" (one "Basin" per basin with
// its "CellName", and "BasinAttributes": "Area", "Depth", "Perimeter", "LongestPathLength",
// then "LowestPointCoord", "HighestPointCoord", "BasinColor", "OutletPointCoord"), then
// "WatershedContribution" (one "CatchmentArea" with its "CellName", and
// "CatchmentAreaAttributes": "Area", "Perimeter", "InputType" and "CatchmentAreaColor"), then
// "ParamsNode" ("DepthUnit", "AreaUnit": the symbols of the current units of "LENGTH" and
// "AREA"). Each group is there only when it has an element.
//
// Figures: model lengths (millimetres) read as metres and converted into the current length
// unit, then divided by 1000 (so that the unit's own figure results: millimetres stay
// millimetres, metres give metres); areas likewise with the area unit and 1000 twice. Basins
// give "%.3f" but "%.2f" for the depth; catchment areas and coordinates "%.2f"; colours "%d".
// Points: the basin's outlet and sink, and its highest vertex (the first met, by ascending
// triangle then vertex order, among equal heights), placed in the terrain's geolocation when
// its part has one.
//
// Export(path, basins, catchments): the selection (the caller's basins, or all the set's; the
// caller's catchment polygons, or all; with both kinds present, basins chosen with every
// catchment drop the catchments, every basin with chosen catchments drops the basins), then
// the document written through VOQCivilXMLServices. Nothing is written on a failure: E_FAIL
// for cell attributes that cannot be had; E_UNEXPECTED (reported) with nothing selected, for
// a unit that cannot be had, or a catchment entry without watershed attribute (a null entry:
// a catchment cell that is not a polygon); the DOM's, the writer's and the longest path's
// codes. An interruption before a basin answers S_OK and writes nothing; one after an element
// shortens the report. A basin without triangles is left out; one whose key points cannot be
// had keeps its name and figures only. Progress: the items reported so far over the total.
#include <vector>

#include "VOQCldPolygon.h"
#include "VOQIDOMDocument.h"
#include "VOQIDOMElement.h"
#include "VOQIGLGeolocalisable.h"
#include "VOQISpecObject.h"
#include "VOQIZvrUnit.h"
#include "VOQString.h"
#include "VOQTrnWatershedFtrBasin.h"
#include "VOQTrnWatershedFtrCallBack.h"
#include "VOQTrnWatershedFtrSetOfBasins.h"

class VOQTrnWatershedFtrImpl;

class VOQTrnWatershedFtrXMLExporter {
 public:
  // The set (its records and mesh), every catchment polygon of the result body and the
  // feature implementation (the longest paths; may be null) are borrowed.
  VOQTrnWatershedFtrXMLExporter(VOQTrnWatershedFtrSetOfBasins* set, VOQISpecObject_var terrain,
                                std::vector<VOQCldPolygon_var>* allCatchments, VOQTrnWatershedFtrImpl* feature);
  ~VOQTrnWatershedFtrXMLExporter();
  VOQTrnWatershedFtrXMLExporter(const VOQTrnWatershedFtrXMLExporter&) = delete;
  VOQTrnWatershedFtrXMLExporter& operator=(const VOQTrnWatershedFtrXMLExporter&) = delete;

  // Holds the callback (a reference; null for none) in place of the one held before.
  void SetCallBack(VOQTrnWatershedFtrCallBack* callback);
  HRESULT Export(const VOQUnicodeString& path, std::vector<VOQTrnWatershedFtrBasin>* basins,
                 std::vector<VOQCldPolygon_var>* catchments);
  // The outlet, sink and highest vertex of the basin in the length unit (see above). E_FAIL
  // without unit, for a vertex or triangle the set's mesh cannot give, or when the
  // geolocation (may be null) cannot place a point.
  HRESULT GetBasinKeyPoints(const VOQIZvrUnit* lengthUnit, VOQIGLGeolocalisable* geolocation,
                            const VOQTrnWatershedFtrBasin& basin, double outlet[3], double lowest[3],
                            double highest[3]);
  // The symbol of the current unit of `magnitude` with the terrain as context. E_UNEXPECTED
  // (reported) without magnitude or unit.
  HRESULT GetUnit(const VOQUnicodeString& magnitude, VOQUnicodeString& symbol);

 private:
  // A new attribute `name` of `element` holding `value`: the first failing DOM call's code.
  HRESULT SetAttribute(const VOQIDOMElement_var& element, const char* name, const VOQUnicodeString& value);
  HRESULT SetNumber(const VOQIDOMElement_var& element, const char* name, double value, const char* format);
  HRESULT SetPoint(const VOQIDOMElement_var& element, const char* suffix, const double point[3]);
  HRESULT SetColour(const VOQIDOMElement_var& element, const unsigned char rgb[3]);
  // One basin's elements under `parent`; `counted` := whether it counts in the progress.
  HRESULT ExportBasin(const VOQTrnWatershedFtrBasin& basin, const VOQIDOMElement_var& parent,
                      const VOQIZvrUnit* length, const VOQIZvrUnit* area, VOQIGLGeolocalisable* geolocation,
                      bool& counted);
  HRESULT ExportCatchment(const VOQCldPolygon_var& polygon, const VOQIDOMElement_var& parent,
                          const VOQIZvrUnit* length, const VOQIZvrUnit* area);

  VOQTrnWatershedFtrSetOfBasins* set_;
  std::vector<VOQCldPolygon_var>* allCatchments_;
  VOQIDOMDocument_var document_;
  VOQISpecObject_var terrain_;
  VOQVar<VOQTrnWatershedFtrCallBack> callback_;
  VOQTrnWatershedFtrImpl* feature_;
};
