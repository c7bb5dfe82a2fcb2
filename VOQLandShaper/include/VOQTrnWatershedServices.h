#pragma once
// Static services on watershed features and on the terrain meshes they analyse, for the
// host's commands and the watershed module itself. They keep no state; they read and change
// the feature's result body and must not run while a build of the same feature runs.
//
// Result cells. A watershed feature shows its results as the cells of one cloud body (its
// result body, VOQCldGenServices::GetCldBody of the feature). Every cell but the slope vectors
// and the basins' sink cloud carries a VOQTrnWatershedAttributes whose WatershedType says
// what it shows: point sets (0x0D211005) the sinks; polylines (0x0D212005) water drops,
// longest paths and the lines of ridges and valleys; triangle meshes (0x0D214005) basins and
// catchment areas; vector sets (0x0D215005) the slope arrows; sets of polylines (0x0D222005)
// ridges, valleys and basin boundaries. Walks over cells report (assertion, source
// "VOQTrnWatershedFtr.m/src/VOQTrnWatershedServices") and skip a null entry, a cell of the
// wrong class or one without attribute where the operation says so, and go on.
//
// Colours are (red, green, blue) bytes; the feature's "Colors" give Ridge, Slope, Valley and
// Waterdrop (VOQITrnWatershed::GetColors). Lengths and areas are in model millimetres.
//
// Names.
//   GetWatershedType(type): "WatershedType_Undefined", "WatershedType_Ridge",
//   "WatershedType_Slope", "WatershedType_Valley", "WatershedType_Waterdrop" (0 to 4),
//   "Watershed_Type_Segmentation", "Watershed_Type_SegmentationBoundary",
//   "Watershed_Type_Merge", "Watershed_Type_LongestPath", "Watershed_Type_XMLExport",
//   "Watershed_Type_Contribution" (5 to 10); "" for any other value.
//
// Geometry of meshes (every triangle, active or not).
//   ComputeAreaAndPerimeterOfPolygon(mesh, area, xyArea, perimeter): the 3-D area, the area
//     projected on the x-y plane, and the length of the boundary edges (used by exactly one
//     triangle). Outputs untouched (reported) when the mesh gives no triangle iterator.
//     Cost O(T log T).
//   ComputeMeanSlope(mesh, tolerance, slope): the mean over the triangles, weighted by their
//     area, of the slope (rise over run) of each triangle's steepest descent
//     (VOQPolySteepestSlopeOperator); horizontal triangles are left out. Writes
//     "\nNombre de triangles: %d\n" and "Mean Slope: %f\n" to standard output. E_UNEXPECTED
//     (reported, slope untouched, nothing written) when the operator cannot be made, the mesh
//     has no iterator, or no triangle has a slope (a flat mesh). Cost O(T).
//   GetBadTriangles(feature, positions, normals, indices, vertexCount, triangleCount, status):
//     the triangles of the feature's terrain that overhang (VOQPolyTerrainChecker), as three
//     new arrays that the caller frees with delete[]: for the k-th triangle written, x, y, z of
//     its three vertices (floats, 9 per triangle), its unit normal written once per vertex
//     (9 per triangle), and the offsets 9k, 9k + 3, 9k + 6 (3 per triangle); vertexCount = 3 x
//     triangleCount. status 0 and S_OK then. No overhanging triangle: S_FALSE, status 2; more
//     than 20 % of the terrain's triangles: S_FALSE, status 1; counts 0 and the pointers
//     untouched then and on every failure (status 2). E_UNEXPECTED for a null feature or when
//     the terrain has no polygon; the polygon service's code when it fails; E_FAIL when the
//     polygon has no triangle, the checker fails, or the arrays cannot be had. Cost O(T log n)
//     for n overhanging triangles.
//
// Terrains.
//   GetCldPolygonFromTerrain(terrain, polygon): the first triangle-mesh cell of the terrain's
//     cloud body: its own, or for a polyhedral terrain the conversion kept on its body
//     (VOQTrnFeatureServices::GetCldBodyFromTerrain without flag): the same polygon at every
//     call while the body is unchanged, a new one once a vertex moved or the topology changed;
//     nothing is left behind. E_UNEXPECTED (reported) for a null terrain; E_FAIL without body
//     or polygon.
//   GetCldPolygonTrnFromFeature(feature, polygon): polygon := null, then the terrain polygon of
//     the feature's "Terrain" as above, or the part of it made of its active triangles when
//     only some are (VOQCldPolygonServices::ExtractActivePolygon). Codes of GetTerrain and of
//     the extraction are answered when they fail; E_UNEXPECTED for a null feature or terrain,
//     E_FAIL without body or polygon (all reported).
//   GetTerrainNbTriangle(terrain, count): count := -1; the triangles of the terrain's
//     polyhedral body, else the active triangles of the first polygon of its own cloud body
//     (0, reported, without one). S_OK; E_UNEXPECTED (reported) for a null terrain.
//   GetMinPointOfCldPolygon(polygon): the lowest vertex of its active triangles, the first met
//     among equal heights; (0, 0, +infinity) without active triangle.
//
// Look-ups.
//   CheckCreatedObject(feature, 11 flags): which results the result body holds (body; ridges
//     and not empty; valleys and not empty; exactly one vector cell and its first entry's
//     state; basins and not empty; catchment areas and not empty). S_OK.
//   ColorsInFeatAreDefaultColors(feature): 1 when the four triples are the defaults.
//   CreateWaterPathByScan(feature, scan, points): the scan's active points in order.
//     E_UNEXPECTED (reported) for a null feature or scan.
//   GetAllCellsOfAType(feature, type, cells): cells emptied, then every cell of the result body
//     of that type: vector cells for Slope (whatever their attribute), point sets and basin
//     polygons for Segmentation, otherwise the cells whose attribute has the type.
//     E_INVALIDARG for Undefined; E_UNEXPECTED (reported) for a null feature.
//   GetAllWaterDropScansFromFtr(feature, scans): appends the water-drop scans.
//   GetColorFromVector(rgb, red, green, blue): the low bytes of exactly three integers; E_FAIL
//     (outputs untouched) for another length.
//   GetRVColorsExistingFeat(feature, 6 bytes): the colour of the first ridge and of the first
//     valley scan, the defaults for what is not found. S_OK.
//   GetSlopesColorsExistingFeat(feature, red, green, blue): (0, 0, 0), then the colour of the
//     first vector cell that has one. S_FALSE without result body.
//   GetStartPointsOfExistingWaterPaths(feature, points): appends the first point of each of
//     the feature's water paths that has one: S_OK when it appended one, S_FALSE otherwise;
//     E_UNEXPECTED (reported) for a null feature.
//
// Edits and display.
//   CleanBasinVisuFromBody(body): removes the basin polygons, the basin boundary sets and the
//     sink cloud; E_FAIL (after the removals, clouds kept) when the body holds two clouds or
//     more; E_UNEXPECTED (reported) for a null body.
//   RemoveAllResults(feature): removes the sets of scans, a single vector cell, the polygons
//     whose name holds the basin name of catalog "VOQTrnWatershedFtr", the boundary sets and
//     the clouds, and clears the feature's sets of basins. Water drops, longest paths,
//     catchment areas and basins renamed without the basin name stay.
//   RemoveWaterPaths(feature): removes the water-drop scans (the stored paths stay).
//   ResetDisplay(feature): gives Slope, Ridge, Valley, Segmentation, Waterdrop and Contribution
//     their colours again (basins the colour of their record in the working set); the first
//     failure is answered.
//   UpdateDisplay(feature, flag, type, recolour, found): recolours one kind when recolour is
//     1 and tells whether it exists. UpdateDisplay(feature, flag, type, recolour, cells): the
//     same, and lists its cells (Ridge and Valley replace the list by the first set's scans,
//     the others append). `flag` is not read. Undefined: E_INVALIDARG.
//   UpdateDisplayOnly(feature, show, type): shows or hides the cells of one kind
//     (GetAllCellsOfAType; a set of scans through its scans) and redraws the feature: S_OK;
//     S_FALSE, nothing done, when the feature is not up to date.
//   UpdateRVScanColor(feature, red, green, blue, type, found): colours every scan of the type.
//   UpdateSlopeVectorColor(feature, red, green, blue, found): colours every vector cell.
#include <vector>

#include "VOQCldBody.h"
#include "VOQCldCell.h"
#include "VOQCldPolygon.h"
#include "VOQCldScan.h"
#include "VOQIPolyMesh.h"
#include "VOQISpecObject.h"
#include "VOQITrnWatershed.h"
#include "VOQLandShaperExport.h"
#include "VOQList.h"
#include "VOQMathPoint.h"
#include "VOQString.h"
#include "VOQTolerance.h"
#include "VOQWatershedType.h"

// The outcome of GetBadTriangles.
enum eComputationStatus : int {
  ComputationStatus_Produced = 0,
  ComputationStatus_TooManyTriangles = 1,
  ComputationStatus_NoTriangle = 2,
};

class ExportedByVOQLandShaper VOQTrnWatershedServices {
 public:
  VOQTrnWatershedServices& operator=(const VOQTrnWatershedServices&) { return *this; }
  VOQTrnWatershedServices& operator=(VOQTrnWatershedServices&&) { return *this; }

  static VOQString GetWatershedType(const WatershedType& type);

  static HRESULT CheckCreatedObject(const VOQITrnWatershed_var& feature, unsigned char& hasBody,
                                    unsigned char& hasRidges, unsigned char& ridgesNotEmpty, unsigned char& hasValleys,
                                    unsigned char& valleysNotEmpty, unsigned char& hasSlopes,
                                    unsigned char& slopesState, unsigned char& hasBasins, unsigned char& basinsNotEmpty,
                                    unsigned char& hasCatchments, unsigned char& catchmentsNotEmpty);
  static unsigned char ColorsInFeatAreDefaultColors(const VOQITrnWatershed_var& feature);
  static void ComputeAreaAndPerimeterOfPolygon(const VOQIPolyMesh& mesh, double& area, double& xyArea,
                                               double& perimeter);
  static HRESULT ComputeMeanSlope(const VOQIPolyMesh& mesh, const VOQTolerance& tolerance, double& meanSlope);
  static HRESULT CreateWaterPathByScan(const VOQITrnWatershed_var& feature, const VOQCldScan* scan,
                                       std::vector<VOQMathPoint>& points);
  static HRESULT GetAllCellsOfAType(const VOQITrnWatershed_var& feature, const WatershedType& type,
                                    VOQListPtrVOQCldCell& cells);
  static HRESULT GetAllWaterDropScansFromFtr(const VOQITrnWatershed_var& feature, std::vector<VOQCldScan*>& scans);
  static HRESULT GetBadTriangles(const VOQITrnWatershed_var& feature, float** positions, float** normals, int** indices,
                                 int& vertexCount, int& triangleCount, eComputationStatus& status);
  static HRESULT GetCldPolygonFromTerrain(const VOQISpecObject_var& terrain, VOQCldPolygon*& polygon);
  static HRESULT GetCldPolygonTrnFromFeature(const VOQITrnWatershed_var& feature, VOQCldPolygon*& polygon);
  static HRESULT GetColorFromVector(std::vector<int> rgb, unsigned char& red, unsigned char& green,
                                    unsigned char& blue);
  static VOQMathPoint GetMinPointOfCldPolygon(VOQCldPolygon* polygon);
  static HRESULT GetRVColorsExistingFeat(const VOQITrnWatershed_var& feature, unsigned char& ridgeRed,
                                         unsigned char& ridgeGreen, unsigned char& ridgeBlue, unsigned char& valleyRed,
                                         unsigned char& valleyGreen, unsigned char& valleyBlue);
  static HRESULT GetSlopesColorsExistingFeat(const VOQITrnWatershed_var& feature, unsigned char& red,
                                             unsigned char& green, unsigned char& blue);
  static HRESULT GetStartPointsOfExistingWaterPaths(const VOQITrnWatershed_var& feature, VOQRawColldouble& points);
  static HRESULT GetTerrainNbTriangle(const VOQISpecObject_var& terrain, int& count);

  static HRESULT CleanBasinVisuFromBody(VOQCldBody*& body);
  static HRESULT RemoveAllResults(const VOQITrnWatershed_var& feature);
  static HRESULT RemoveWaterPaths(const VOQITrnWatershed_var& feature);
  static HRESULT ResetDisplay(const VOQITrnWatershed_var& feature);
  static HRESULT UpdateDisplay(const VOQITrnWatershed_var& feature, const unsigned char& flag,
                               const WatershedType& type, const unsigned char& recolour, unsigned char& found);
  static HRESULT UpdateDisplay(const VOQITrnWatershed_var& feature, const unsigned char& flag,
                               const WatershedType& type, const unsigned char& recolour, VOQListPtrVOQCldCell& cells);
  static HRESULT UpdateDisplayOnly(const VOQITrnWatershed_var& feature, const unsigned char& show,
                                   const WatershedType& type);
  static HRESULT UpdateRVScanColor(const VOQITrnWatershed_var& feature, unsigned char red, unsigned char green,
                                   unsigned char blue, WatershedType type, unsigned char& found);
  static HRESULT UpdateSlopeVectorColor(const VOQITrnWatershed_var& feature, unsigned char red, unsigned char green,
                                        unsigned char blue, unsigned char& found);

 private:
  static double GetPerimeter(const VOQIPolyMesh& mesh);
  static HRESULT _UpdateDisplay(const VOQITrnWatershed_var& feature, const unsigned char& flag,
                                const WatershedType& type, const unsigned char& recolour, const unsigned char& collect,
                                VOQListPtrVOQCldCell& cells, unsigned char& found);
};
