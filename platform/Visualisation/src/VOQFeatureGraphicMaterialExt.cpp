// The graphic materials of every feature: a data extension of the base late type
// "VOQSpecObject" that keeps the materials applied, oldest first, and the record of the calls.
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
  // Hands out the material applied last, with a reference the caller must release. With nothing
  // applied the result is still S_OK and the material null.
  HRESULT GetCurrentMaterial(VOQBaseUnknown*& material) override {
    material = applied_.empty() ? nullptr : applied_.back().material.get();
    if (material) material->AddRef();
    return S_OK;
  }

  // The scope is checked and recorded but not stored: an owner has one material whatever the
  // scope. A refused call leaves neither a record nor a change.
  HRESULT ApplyMaterial(VOQBaseUnknown* material, const VOQUnicodeString& owner, int scope) override {
    if (!IsScope(scope)) return E_INVALIDARG;
    if (!material || owner.IsNull() || VOQFaultPoints::Hit("VOQIGraphicMaterial::ApplyMaterial")) return E_FAIL;
    calls_.push_back("apply " + owner.str() + " " + std::to_string(scope));
    // Dropping the owner's earlier entry keeps one per owner and moves it to the end: after A, B
    // and A again the list is B, A, and A's material is current.
    Forget(owner.str());
    applied_.push_back({owner.str(), VOQBaseUnknown_var(material)});
    return S_OK;
  }

  HRESULT RemoveMaterial(const VOQUnicodeString& owner, int scope) override {
    if (!IsScope(scope)) return E_INVALIDARG;
    if (VOQFaultPoints::Hit("VOQIGraphicMaterial::RemoveMaterial")) return E_FAIL;
    calls_.push_back("remove " + owner.str() + " " + std::to_string(scope));
    // An owner without a material gives S_FALSE, but the call has been recorded by then.
    return Forget(owner.str()) ? S_OK : S_FALSE;
  }

  int GetNbMaterials() override { return static_cast<int>(applied_.size()); }

  // Nothing is cached here, so the call is only recorded.
  void InvalidateMaterialCache() override { calls_.push_back("invalidate"); }

  HRESULT RefreshMaterials(int mode, int flag) override {
    calls_.push_back("refresh " + std::to_string(mode) + " " + std::to_string(flag));
    return S_OK;
  }

  std::vector<std::string> GetCallRecord() override { return calls_; }

 private:
  static bool IsScope(int scope) { return scope >= 0 && scope <= 2; }
  // Erases the owner's entries and tells whether there were any, which RemoveMaterial turns into
  // its result.
  bool Forget(const std::string& owner) {
    return std::erase_if(applied_, [&](const Applied& a) { return a.owner == owner; }) > 0;
  }
  struct Applied {
    std::string owner;
    VOQBaseUnknown_var material;
  };
  std::vector<Applied> applied_;
  std::vector<std::string> calls_;
};

VOQImplementClass(VOQFeatureGraphicMaterialExt, TypeOfClass_DataExtension, VOQIGraphicMaterial, "VOQSpecObject")
VOQImplementPlatformBOA(VOQFeatureGraphicMaterialExt, VOQIGraphicMaterial)
