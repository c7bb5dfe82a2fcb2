#pragma once
// The host's display of a feature that shows its result body with the material applied to
// it (a terrain draped by an image mapping): what the host draws for such a feature, which
// the offscreen renderer (VOQSupport::DrawSceneDirectly) draws textured.
#include "VOQBaseUnknown.h"

class VOQRep;

class VOQFeatureDisplay {
 public:
  // A new 3D bag (its one reference for the caller) holding the representation of the
  // feature's result body (VOQISpecObject::GetResult, through its VOQI3DGeoVisu: the cells of
  // a cloud body, its triangle meshes as faces). When the feature shows a material
  // (VOQIGraphicMaterial::GetCurrentMaterial) that is a VOQGraphicMaterial, the bag keeps it
  // (VOQRep::SetGraphicMaterial) and every face below gets the texture coordinates of the
  // material's mapping operator, when it has one; otherwise the bag has no material. Null
  // for a null object, an object that is no feature, or a feature whose result has no
  // representation. The body's representation is shared with the body's own display.
  // Cost: O(vertices of the body).
  static VOQRep* BuildRep(VOQBaseUnknown* feature);
};
