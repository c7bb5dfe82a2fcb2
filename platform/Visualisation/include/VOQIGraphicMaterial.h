#pragma once
// The graphic materials applied to an object (a texture on a terrain ...). Every feature
// answers it (the platform's VOQFeatureGraphicMaterialExt). Materials are objects of the
// object model (VOQBaseUnknown; the visualisation's materials derive from it); the object
// holds one counted reference on each material applied to it.
//
// Each material is applied under an owner name (the module or command that applies it, such
// as "VOQTrnImageMappingVisu"): a new material of an owner replaces the one the owner applied
// before. The object shows the material applied last among those still applied.
//
// `scope` names what the material is applied to; the stand-in knows only 1, the object as a
// whole (E_INVALIDARG for another scope).
#include "VOQBaseUnknown.h"
#include "VOQString.h"
#include "VOQVar.h"

class VOQIGraphicMaterial : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIGraphicMaterial)
 public:
  // material := the material the object shows, counted for the caller; null when none is
  // applied. S_OK.
  virtual HRESULT GetCurrentMaterial(VOQBaseUnknown*& material) = 0;
  // Applies `material` under `owner`; it becomes the one shown. S_OK; E_FAIL for a null
  // material or an empty owner, and when the fault point "VOQIGraphicMaterial::ApplyMaterial"
  // is armed.
  virtual HRESULT ApplyMaterial(VOQBaseUnknown* material, const VOQUnicodeString& owner, int scope = 1) = 0;
  // Removes the material that `owner` applied (its reference released); the material applied
  // before it shows again. S_OK when one was removed, S_FALSE when the owner had none; E_FAIL
  // when the fault point "VOQIGraphicMaterial::RemoveMaterial" is armed.
  virtual HRESULT RemoveMaterial(const VOQUnicodeString& owner, int scope = 1) = 0;
  // The number of materials applied (one per owner at most).
  virtual int GetNbMaterials() = 0;
};
VOQDeclareHandle(VOQIGraphicMaterial);
