#pragma once
// The modeler's copy of geometry: deep copies of cloud bodies into a geometric factory.
//
// A copy of a cloud body is a new body of the manager's factory that lists, in the same order,
// a copy of every cell the original lists itself: point sets, polylines, triangle meshes and
// vector sets with their points (positions, active flags, colours, symbols; new identifiers
// from the factory), mesh triangles with their active flags, vector entries with their states,
// and sets of polylines holding copies of their polylines (a polyline of a set that the body
// does not list itself is copied for the set alone). Clonable attributes of the body and of
// every cell are reported to their copies (VOQGeometry::ReportClonableAttributesTo); a
// complete original gives a complete copy.
//
// Use: construct on a factory, Add the bodies, Run, then ReadImage of each. Geometry that is
// no cloud body is not copied (its image stays null). Cost: linear in the points, triangles
// and cells copied.
#include <utility>
#include <vector>

#include "VOQCldBody.h"
#include "VOQGeoFactory.h"
#include "VOQTypes.h"
#include "VOQVar.h"

class VOQSoftwareConfiguration;

class VOQCloneManager {
 public:
  // Clone type 100: the deep copy above (the only type the stand-in makes). `configuration`
  // would journal the copy in a software configuration; the stand-in keeps none.
  explicit VOQCloneManager(VOQGeoFactory* factory, int cloneType = 100,
                           VOQSoftwareConfiguration* configuration = nullptr);
  ~VOQCloneManager();
  VOQCloneManager(const VOQCloneManager&) = delete;
  VOQCloneManager& operator=(const VOQCloneManager&) = delete;

  // Adds a geometry to copy (null is ignored, a geometry added twice is copied once).
  // `target` must be null: the copy is always a new body.
  void Add(VOQGeometry* geometry, VOQGeometry* target = nullptr);
  // Makes the copies. S_OK; E_FAIL, with the copies made so far removed from the factory,
  // when a body or cell cannot be made, for a null factory, another clone type, a non-null
  // target, or when the fault point "VOQCloneManager::Run" is armed.
  HRESULT Run();
  // The copy of `geometry` that Run made; null before Run, for a geometry that was not added
  // or not copied. The copy belongs to the factory (not counted).
  VOQGeometry* ReadImage(VOQGeometry* geometry) const;

 private:
  VOQCldBody* CopyBody(VOQCldBody* body);
  VOQGeoFactory_var factory_;
  int type_;
  bool targeted_ = false;
  std::vector<std::pair<VOQGeometry*, VOQGeometry*>> images_;  // (original, copy or null)
};
