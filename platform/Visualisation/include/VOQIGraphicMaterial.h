#pragma once
// The graphic materials applied to an object (a texture on a terrain ...). Every feature
// answers it (the platform's VOQFeatureGraphicMaterialExt). Materials are objects of the
// object model (VOQBaseUnknown; the visualisation's materials, VOQGraphicMaterial, derive from
// it); the object holds one counted reference on each material applied to it.
//
// Each material is applied under an owner name (the module or command that applies it, such
// as "VOQTrnImageMappingVisu"): a new material of an owner replaces the one the owner applied
// before. The object shows the material applied last among those still applied.
//
// `scope` names what the material is applied to or removed from. The stand-in's objects have
// no parts of their own: the values the host's callers pass, 0, 1 and 2 (the image mapping
// removes its display's material with 0 and applies it with 2; 1 is the object as a whole),
// all mean the object; any other value is refused (E_INVALIDARG).
//
// The calls that bracket a change of materials (InvalidateMaterialCache, RefreshMaterials)
// keep no state in the stand-in, which has no drawing cache. Every call that changes or
// brackets materials is recorded, with its values (GetCallRecord).
#include <string>
#include <vector>

#include "VOQBaseUnknown.h"
#include "VOQString.h"
#include "VOQVar.h"

class VOQIGraphicMaterial : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIGraphicMaterial)
 public:
  // material := the material the object shows, counted for the caller; null when none is
  // applied. S_OK.
  virtual HRESULT GetCurrentMaterial(VOQBaseUnknown*& material) = 0;
  // Applies `material` under `owner`; it becomes the one shown. S_OK; E_INVALIDARG for a scope
  // other than 0, 1 or 2; E_FAIL for a null material or an empty owner, and when the fault point
  // "VOQIGraphicMaterial::ApplyMaterial" is armed.
  virtual HRESULT ApplyMaterial(VOQBaseUnknown* material, const VOQUnicodeString& owner, int scope = 1) = 0;
  // Removes the material that `owner` applied (its reference released); the material applied
  // before it shows again. S_OK when one was removed, S_FALSE when the owner had none;
  // E_INVALIDARG for a scope other than 0, 1 or 2; E_FAIL when the fault point
  // "VOQIGraphicMaterial::RemoveMaterial" is armed.
  virtual HRESULT RemoveMaterial(const VOQUnicodeString& owner, int scope = 1) = 0;
  // The number of materials applied (one per owner at most).
  virtual int GetNbMaterials() = 0;
  // The drawing of the object's materials is out of date: the call that follows the
  // current-material query when a caller is about to change materials.
  virtual void InvalidateMaterialCache() = 0;
  // Redraws the object with its materials, in display mode `mode` with `flag`: S_OK.
  virtual HRESULT RefreshMaterials(int mode, int flag) = 0;
  // For tests: one line per call, in order: "apply <owner> <scope>", "remove <owner> <scope>"
  // (the calls that were not refused), "invalidate", "refresh <mode> <flag>".
  virtual std::vector<std::string> GetCallRecord() = 0;
};
VOQDeclareHandle(VOQIGraphicMaterial);
