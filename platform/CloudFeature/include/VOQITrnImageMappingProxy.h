#pragma once
// The proxy of an image mapping (late type "TrnImageMappingProxy"): an object that stands for
// the image mapping of a terrain in another document. The operations, in the order of the
// interface: GetImageMapping, SetImageMapping, GetTerrain, SetTerrain. The module implements
// it; what the proxy is for is left to a later version of the module, which answers E_NOTIMPL
// to every operation until then.
#include "VOQBaseUnknown.h"
#include "VOQISpecObject.h"
#include "VOQITrnImageMapping.h"
#include "VOQVar.h"

class VOQITrnImageMappingProxy : public VOQBaseUnknown {
  VOQDeclareInterface(VOQITrnImageMappingProxy)
 public:
  // The image mapping the proxy stands for, and the terrain that carries it.
  virtual HRESULT GetImageMapping(VOQITrnImageMapping_var& mapping) = 0;
  virtual HRESULT SetImageMapping(const VOQITrnImageMapping_var& mapping) = 0;
  virtual HRESULT GetTerrain(VOQISpecObject_var& terrain) = 0;
  virtual HRESULT SetTerrain(const VOQISpecObject_var& terrain) = 0;
};
VOQDeclareHandle(VOQITrnImageMappingProxy);
