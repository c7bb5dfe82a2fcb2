#pragma once
// The shader material of an image mapping: what the shader pipelines
// (VOQTrnImageMappingShaderManager, VOQTrnImageMappingServices::UpdateTextureShaders) build
// and apply to a terrain. Once the display has baked it offscreen into a plain textured
// material, it answers the platform's questions about its persistent form and its mapping
// operator through that baked material; its shader form is never streamed.
//
// Kind 1: only the module makes it (new, the object model's allocator); counted, a new one
// holds its creator's reference.
#include "VOQGraphicMaterial.h"
#include "VOQRegistrationKit.h"

class VOQTrnImageMappingGraphicMaterial : public VOQGraphicMaterial {
  VOQDeclareModuleClass(VOQTrnImageMappingGraphicMaterial)
 public:
  VOQTrnImageMappingGraphicMaterial() = default;

  void SetBaked(bool baked) { baked_ = baked; }
  bool IsBaked() const { return baked_; }
  // Keeps `material` (a reference taken; null drops the one kept).
  void SetBakedMaterial(VOQGraphicMaterial* material);
  // Not counted; null when none.
  VOQGraphicMaterial* GetBakedMaterial() const { return baked_material_; }

  // The baked material's Stream when one is held; otherwise nothing is written: S_FALSE.
  HRESULT Stream(VOQZEKStream& stream) const override;
  // The baked material's operator when the material is marked baked and one is held; the
  // base's otherwise.
  VOQMappingOperator* GetMappingOperator() const override;

 protected:
  ~VOQTrnImageMappingGraphicMaterial() override;

 private:
  bool baked_ = false;
  VOQGraphicMaterial* baked_material_ = nullptr;  // counted
};
