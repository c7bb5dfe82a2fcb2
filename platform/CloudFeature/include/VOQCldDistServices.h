#pragma once
// Services of the host's distance analyses: the geometry of features, and the display
// updates of an analysis and of its colour map.
//
// GetGeomFromSpec(feature, mode)
//   The geometry a feature holds: the body its last build returned, a cloud body or a
//   topological body. Not counted (the body belongs to its factory and the feature keeps a
//   reference on it). Null for a null feature or a feature without result. `mode` chooses
//   among a feature's geometries in the host; the stand-in's features hold one, which every
//   mode answers.
//
// GetGeomListFromSpecList(features, geometries, role)
//   Appends the geometry of each feature, in list order, for an analysis's sources (role 0)
//   or targets (role 1). A target must hold triangles: a cloud body with an active triangle
//   in a triangle-mesh cell, or a topological body with a triangle. S_OK when every feature
//   gave its geometry; E_FAIL when the list is empty, an entry is null, a feature has no
//   geometry or a target no triangle (the usable geometries are appended all the same), or
//   when the fault point "VOQCldDistServices::GetGeomListFromSpecList" is armed (nothing
//   appended). O(features + cells).
//
// GetGeomType(features, clouds, meshes, surfaces)
//   What the features' geometries (GetGeomFromSpec(feature, 0)) are, counted per feature:
//   `clouds` the cloud bodies that list a point-set cell, `meshes` those that list a
//   triangle-mesh cell (listing option 0; a body with both counts in both), `surfaces` the
//   topological bodies of dimension 2 or more (surfaces and volumes, which a consumer
//   tessellates). Curves, points, null entries and features without geometry count nowhere.
//   The three counts are set (0 first). S_OK; E_FAIL with the counts 0 when the fault point
//   "VOQCldDistServices::GetGeomType" is armed. O(features + cells).
//
// BuildTextFromLength(length, decimals, convert, withUnit, context)
//   The text of a length for people: with `convert` not 0, the model length (millimetres) in
//   the user's current length unit (VOQCldGenServices::ModelToSessionUnit with "LENGTH" and
//   `context`), otherwise the value as given; written in the "C" locale (a point as decimal
//   sign, no grouping) with `decimals` digits after the point (0 to 15; a negative count is
//   taken as 0, one above 15 as 15), rounded to nearest; with `withUnit` not 0, followed by a
//   space and the current length unit's symbol ("12.50 mm"). Never fails; a value that is
//   not finite gives "nan", "inf" or "-inf".
//
// UpdateDistAnalysisVisu(analysis, mode), UpdateColorMapVisu(analysis, showMap, showLevels)
//   Ask the host to redraw the analysis's result (`mode` 0: the coloured points) and its
//   colour map (the two switches show the map and its levels). The stand-in has no display:
//   it records each request, in order, for the tests (GetVisuUpdates). S_OK; a null analysis
//   is recorded too (the host then has nothing to redraw).
#include <string>
#include <vector>

#include "VOQGeometry.h"
#include "VOQICldDistAnalysis.h"
#include "VOQISpecObject.h"
#include "VOQList.h"

class VOQCldDistServices {
 public:
  static VOQGeometry* GetGeomFromSpec(const VOQISpecObject_var& feature, int mode);
  static HRESULT GetGeomListFromSpecList(const VOQListValVOQISpecObject_var& features,
                                         VOQListPtrVOQGeometry& geometries, int role);
  static HRESULT GetGeomType(const VOQListValVOQISpecObject_var& features, int& clouds, int& meshes, int& surfaces);
  static VOQUnicodeString BuildTextFromLength(double length, int decimals, int convert, int withUnit,
                                              const VOQBaseUnknown_var& context);
  static HRESULT UpdateDistAnalysisVisu(const VOQICldDistAnalysis_var& analysis, int mode);
  static HRESULT UpdateColorMapVisu(const VOQICldDistAnalysis_var& analysis, int showMap, int showLevels);

  struct VisuUpdate {
    std::string operation;     // "UpdateDistAnalysisVisu" or "UpdateColorMapVisu"
    const void* analysis;      // identity of the analysis (its VOQICldDistAnalysis), or null
    int first, second;         // the integers passed (second is 0 for UpdateDistAnalysisVisu)
  };
  static std::vector<VisuUpdate> GetVisuUpdates();
  static void ClearVisuUpdates();
};
