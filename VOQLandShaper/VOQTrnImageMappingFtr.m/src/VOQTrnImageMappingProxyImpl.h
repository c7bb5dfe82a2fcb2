#pragma once
// The image-mapping proxy: VOQITrnImageMappingProxy on late type "TrnImageMappingProxy", a
// BOA code extension. The proxy is not built yet: every operation answers E_NOTIMPL and
// leaves its output as it was.
#include "VOQITrnImageMappingProxy.h"
#include "VOQRegistrationKit.h"

class VOQTrnImageMappingProxyImpl : public VOQITrnImageMappingProxy {
  VOQDeclareModuleClass(VOQTrnImageMappingProxyImpl)
 public:
  VOQTrnImageMappingProxyImpl() = default;
  ~VOQTrnImageMappingProxyImpl() override = default;

  HRESULT GetImageMapping(VOQITrnImageMapping_var&) override { return E_NOTIMPL; }
  HRESULT SetImageMapping(const VOQITrnImageMapping_var&) override { return E_NOTIMPL; }
  HRESULT GetTerrain(VOQISpecObject_var&) override { return E_NOTIMPL; }
  HRESULT SetTerrain(const VOQISpecObject_var&) override { return E_NOTIMPL; }
};
