#pragma once
// The marker of a Z-level spot point (summit, depression, pass, grid spot height) in the map's 3D display.
#include "VOQ3DMarkerGP.h"

class VOQCldZLevelMapMarkerGP : public VOQ3DMarkerGP {
 public:
  using VOQ3DMarkerGP::VOQ3DMarkerGP;

 protected:
  ~VOQCldZLevelMapMarkerGP() override;
};
