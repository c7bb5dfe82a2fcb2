// The graphic materials of every feature: a data extension of the base late type
// "VOQSpecObject" that keeps the materials applied, oldest first.
#include <algorithm>
#include <string>
#include <vector>

#include "VOQDictionary.h"
#include "VOQFaultPoints.h"
#include "VOQIGraphicMaterial.h"

VOQImplementInterface(VOQIGraphicMaterial, VOQBaseUnknown)

class VOQFeatureGraphicMaterialExt : public VOQIGraphicMaterial {
  VOQDeclareClass
 public:
  HRESULT GetCurrentMaterial(VOQBaseUnknown*& material) override {
    material = applied_.empty() ? nullptr : applied_.back().material.get();
    if (material) material->AddRef();
    return S_OK;
  }

  HRESULT ApplyMaterial(VOQBaseUnknown* material, const VOQUnicodeString& owner, int scope) override {
    if (scope != 1) return E_INVALIDARG;
    if (!material || owner.IsNull() || VOQFaultPoints::Hit("VOQIGraphicMaterial::ApplyMaterial")) return E_FAIL;
    Forget(owner.str());
    applied_.push_back({owner.str(), VOQBaseUnknown_var(material)});
    return S_OK;
  }

  HRESULT RemoveMaterial(const VOQUnicodeString& owner, int scope) override {
    if (scope != 1) return E_INVALIDARG;
    if (VOQFaultPoints::Hit("VOQIGraphicMaterial::RemoveMaterial")) return E_FAIL;
    return Forget(owner.str()) ? S_OK : S_FALSE;
  }

  int GetNbMaterials() override { return static_cast<int>(applied_.size()); }

 private:
  bool Forget(const std::string& owner) {
    return std::erase_if(applied_, [&](const Applied& a) { return a.owner == owner; }) > 0;
  }
  struct Applied {
    std::string owner;
    VOQBaseUnknown_var material;
  };
  std::vector<Applied> applied_;
};

VOQImplementClass(VOQFeatureGraphicMaterialExt, TypeOfClass_DataExtension, VOQIGraphicMaterial, "VOQSpecObject")
VOQImplementPlatformBOA(VOQFeatureGraphicMaterialExt, VOQIGraphicMaterial)
