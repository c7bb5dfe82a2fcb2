/*
 * Wraps a counted baked material to which it passes streaming, and the mapping operator too once
 * the baked flag is set.
 */
#include "VOQTrnImageMappingGraphicMaterial.h"

#include <utility>

VOQModuleClass(VOQTrnImageMappingGraphicMaterial, VOQGraphicMaterial, "VOQNull", TypeOfClass_Implementation)

VOQTrnImageMappingGraphicMaterial::~VOQTrnImageMappingGraphicMaterial() { SetBakedMaterial(nullptr); }

// The new material is counted before the old one is released, so passing the one already held
// cannot destroy it.
void VOQTrnImageMappingGraphicMaterial::SetBakedMaterial(VOQGraphicMaterial* material) {
  if (material) material->AddRef();
  if (VOQGraphicMaterial* previous = std::exchange(baked_material_, material)) previous->Release();
}

HRESULT VOQTrnImageMappingGraphicMaterial::Stream(VOQZEKStream& stream) const {
  if (!baked_material_) return S_FALSE;
  return baked_material_->Stream(stream);
}

VOQMappingOperator* VOQTrnImageMappingGraphicMaterial::GetMappingOperator() const {
  if (baked_ && baked_material_) return baked_material_->GetMappingOperator();
  return VOQGraphicMaterial::GetMappingOperator();
}
