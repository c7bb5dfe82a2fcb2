#pragma once
// The interface of the features whose result is cloud geometry (clouds, scans, meshes): the
// host's input filters name its identifier to accept such features.
#include "VOQBaseUnknown.h"
#include "VOQVar.h"

class VOQICLDGeom : public VOQBaseUnknown {
  VOQDeclareInterface(VOQICLDGeom)
};
VOQDeclareHandle(VOQICLDGeom);
inline constexpr IID IID_VOQICLDGeom = VOQICLDGeom::ClassId();
