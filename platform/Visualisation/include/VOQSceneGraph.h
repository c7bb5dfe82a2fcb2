#pragma once
// The one scene graph of the host's visualisation: what the process shows, for tests to
// inspect and for the scene writer (VOQSceneWriter) to draw.
//
// It records
// - every live representation and primitive, from construction to destruction, in the order
//   they were made (so a test sees what a module built, and that nothing is left over);
// - the representation each object's visualisation keeps (VOQI3DGeoVisu::GiveRep), object to
//   representation and back; the scene graph holds a reference on each such representation
//   until the visualisation forgets it (it does when it drops the representation or goes);
// - and it flattens a representation tree into the faces, lines, markers and texts it draws,
//   in model coordinates: 2D representations placed through their VOQ2DTo3DRep, colours,
//   opacities and thicknesses after inheritance, hidden representations left out.
//
// Thread-safe registry (one lock); flattening reads the tree on the caller's thread.
#include <vector>

#include "VOQGraphicPrimitive.h"
#include "VOQRep.h"
#include "VOQSceneItem.h"

class VOQSceneGraph {
 public:
  static int GetNbLiveReps();
  static std::vector<const VOQRep*> GetLiveReps();
  static int GetNbLivePrimitives();
  static std::vector<const VOQGraphicPrimitive*> GetLivePrimitives();

  // Records `rep` (a reference is taken) as the representation that `object` shows,
  // replacing the one recorded before (whose reference is released); a null `rep` forgets
  // the object. Null `object`: nothing.
  static void SetRepOf(VOQBaseUnknown* object, VOQRep* rep);
  // The representation recorded for `object`, or null (not counted).
  static VOQRep* GetRepOf(const VOQBaseUnknown* object);
  // The object that shows `rep` as its representation, or null (not counted).
  static VOQBaseUnknown* GetObjectOf(const VOQRep* rep);

  // The items `root` draws, in drawing order (depth first, in the order of children and
  // primitives). Faces with no triangle, lines with fewer than two points, primitives of
  // kinds the writer does not know and everything under a hidden representation give no item.
  // Cost: the size of the tree and of its primitives.
  static std::vector<VOQSceneItem> Flatten(const VOQRep& root);

 private:
  friend class VOQRep;
  friend class VOQGraphicPrimitive;
  static void Register(const VOQRep* rep);
  static void Unregister(const VOQRep* rep);
  static void Register(const VOQGraphicPrimitive* primitive);
  static void Unregister(const VOQGraphicPrimitive* primitive);
};
