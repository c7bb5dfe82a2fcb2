#pragma once
// The display modes of a cloud body (VOQCldDisplayModes), read and changed. Every VOQCldBody
// answers it (a platform extension of the late type "VOQCldBody" keeps the modes per body).
#include "VOQBaseUnknown.h"
#include "VOQCldDisplayModes.h"
#include "VOQVar.h"

class VOQICldDisplayModesEdit : public VOQBaseUnknown {
  VOQDeclareInterface(VOQICldDisplayModesEdit)
 public:
  // Copies the body's modes into `modes`: S_OK.
  virtual HRESULT GetDisplayModes(VOQCldDisplayModes& modes) = 0;
  virtual HRESULT SetDisplayModes(const VOQCldDisplayModes& modes) = 0;
};
VOQDeclareHandle(VOQICldDisplayModesEdit);
