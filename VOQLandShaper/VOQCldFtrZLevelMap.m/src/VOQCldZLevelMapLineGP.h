#pragma once
// A piece of a Z-level curve in the map's 3D display.
#include "VOQ3DLineGP.h"

class VOQCldZLevelMapLineGP : public VOQ3DLineGP {
 public:
  using VOQ3DLineGP::VOQ3DLineGP;

 protected:
  ~VOQCldZLevelMapLineGP() override;
};
