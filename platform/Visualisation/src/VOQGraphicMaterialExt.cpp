// The graphic materials of features: a data extension of the base late type "VOQSpecObject"
// that keeps the materials applied to the feature, per owner.
#include <algorithm>
#include <string>
#include <vector>

#include "VOQDictionary.h"
#include "VOQFaultPoints.h"
#include "VOQIGraphicMaterial.h"

// Entries hold plain pointers with one reference each, so every path that adds or erases an entry
// must also count or release its material. The last entry is the current material.
class VOQGraphicMaterialExt : public VOQIGraphicMaterial {
  VOQDeclareClass
 public:
  ~VOQGraphicMaterialExt() override {
    for (Applied& a : applied_) a.material->Release();
  }

  // The pointer is not counted for the caller, who must not release it. With nothing applied it is
  // null and the result S_FALSE.
  HRESULT GetCurrentMaterial(VOQGraphicMaterial*& material) override {
    material = applied_.empty() ? nullptr : applied_.back().material;
    return material ? S_OK : S_FALSE;
  }

  void InvalidateMaterialCache() override { calls_.push_back("invalidate"); }

  // The flag is recorded but does not affect what is removed. The call is recorded even when the
  // owner has no material and the result is S_FALSE.
  HRESULT RemoveMaterial(const char* owner, int flag) override {
    if (!owner || !*owner) return E_INVALIDARG;
    calls_.push_back("remove " + std::string(owner) + " " + std::to_string(flag));
    auto it = Find(owner);
    if (it == applied_.end()) return S_FALSE;
    // Kept aside because erasing destroys the entry. The release comes last, when the list no
    // longer names a material that may be destroyed by it.
    VOQGraphicMaterial* material = it->material;
    applied_.erase(it);
    material->Release();
    return S_OK;
  }

  HRESULT ApplyMaterial(VOQGraphicMaterial* material, int mode, const char* owner) override {
    if (!material || !owner || !*owner) return E_INVALIDARG;
    if (VOQFaultPoints::Hit("VOQIGraphicMaterial::ApplyMaterial")) return E_FAIL;
    calls_.push_back("apply " + std::string(owner) + " " + std::to_string(mode));
    // Counted before the previous material is released: if the owner applies the same one again
    // and the list holds its sole reference, the count goes 1, 2, 1 and not through 0.
    material->AddRef();
    VOQGraphicMaterial* previous = nullptr;
    if (auto it = Find(owner); it != applied_.end()) {
      previous = it->material;
      // Erasing and appending, rather than replacing in place, makes the new material current:
      // owners A, B become B, A when A applies again.
      applied_.erase(it);
    }
    applied_.push_back({owner, material, mode});
    if (previous) previous->Release();
    return S_OK;
  }

  HRESULT RefreshMaterials(int mode, int flag) override {
    calls_.push_back("refresh " + std::to_string(mode) + " " + std::to_string(flag));
    return S_OK;
  }

  // The list is copied but its materials are not counted, so a pointer in the copy is good only
  // while something else keeps the material alive.
  std::vector<Applied> GetAppliedMaterials() override { return applied_; }
  std::vector<std::string> GetCallRecord() override { return calls_; }

 private:
  std::vector<Applied>::iterator Find(const char* owner) {
    return std::find_if(applied_.begin(), applied_.end(), [&](const Applied& a) { return a.owner == owner; });
  }
  std::vector<Applied> applied_;  // counted materials, in the order applied
  std::vector<std::string> calls_;
};

VOQImplementClass(VOQGraphicMaterialExt, TypeOfClass_DataExtension, VOQIGraphicMaterial, "VOQSpecObject")

namespace {
VOQBaseUnknown* NewGraphicMaterial() { return new VOQGraphicMaterialExt; }
VOQBaseUnknown* CreateGraphicMaterial(VOQBaseUnknown* object, void* context) {
  return ToCreateBOA(object, context, VOQGraphicMaterialExt::MetaObject(), VOQIGraphicMaterial::ClassId(),
                     &NewGraphicMaterial);
}
// Built during static initialisation, which offers CreateGraphicMaterial as the creation function
// for this class and interface before any explicit call.
VOQFillDictionary graphicMaterialEntry{VOQGraphicMaterialExt::MetaObject(), VOQIGraphicMaterial::MetaObject(),
                                       &CreateGraphicMaterial, nullptr, 1};
}  // namespace
