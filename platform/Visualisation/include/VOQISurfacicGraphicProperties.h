#pragma once
// The surface drawing properties of an object: a mode value that the host's display reads
// when it draws the object's faces (the image mapping gives 9 when it textures a terrain).
// Every feature answers it; the stand-in keeps the values given, in order, and draws nothing
// from them.
#include <vector>

#include "VOQBaseUnknown.h"
#include "VOQVar.h"

class VOQISurfacicGraphicProperties : public VOQBaseUnknown {
  VOQDeclareInterface(VOQISurfacicGraphicProperties)
 public:
  // Records `mode`: S_OK.
  virtual HRESULT SetSurfacicProperties(int mode) = 0;
  // The last mode given (0 when none was) and every mode given, in order.
  virtual int GetSurfacicProperties() = 0;
  virtual std::vector<int> GetSurfacicPropertiesCalls() = 0;
};
VOQDeclareHandle(VOQISurfacicGraphicProperties);
