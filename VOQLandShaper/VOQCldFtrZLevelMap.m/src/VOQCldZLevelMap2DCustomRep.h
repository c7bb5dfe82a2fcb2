#pragma once
// The 2D representation of one Z-level label or spot-point text: its one text primitive.
#include "VOQ2DCustomRep.h"

class VOQCldZLevelMap2DCustomRep : public VOQ2DCustomRep {
 public:
  using VOQ2DCustomRep::VOQ2DCustomRep;

 protected:
  ~VOQCldZLevelMap2DCustomRep() override;
};
