#pragma once
// The 2D bag of one Z-level label or spot-point text, placed by the map's 3D display in one or both of its contexts.
#include "VOQ2DBagRep.h"

class VOQCldZLevelMap2DBagRep : public VOQ2DBagRep {
 public:
  using VOQ2DBagRep::VOQ2DBagRep;

 protected:
  ~VOQCldZLevelMap2DBagRep() override;
};
