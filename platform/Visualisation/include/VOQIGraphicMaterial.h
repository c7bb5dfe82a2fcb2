#pragma once
// The graphic materials applied to an object: each under an owner name (one material per
// owner), the last one applied being the one the object is drawn with. Every feature answers
// it (the platform keeps the materials per feature).
//
// The calls that bracket a change of materials (InvalidateMaterialCache, RefreshMaterials)
// and the mode and flag values given are recorded (GetCallRecord); the stand-in keeps no
// drawing cache, so they change nothing else.
#include <string>
#include <vector>

#include "VOQBaseUnknown.h"
#include "VOQGraphicMaterial.h"
#include "VOQVar.h"

class VOQIGraphicMaterial : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIGraphicMaterial)
 public:
  // The material the object is drawn with: the last one applied that is still applied, not
  // counted (valid while it stays applied). S_OK with it; S_FALSE with null when none is.
  virtual HRESULT GetCurrentMaterial(VOQGraphicMaterial*& material) = 0;
  // The object's drawing of its materials is out of date (recorded).
  virtual void InvalidateMaterialCache() = 0;
  // Removes the material of `owner` (its reference released). S_OK when one was removed,
  // S_FALSE when the owner had none; E_INVALIDARG for a null or empty owner. `flag` is
  // recorded.
  virtual HRESULT RemoveMaterial(const char* owner, int flag) = 0;
  // Applies `material` (a reference is taken) under `owner`, in place of the owner's earlier
  // material, which is released; it becomes the current material. `mode` is recorded. S_OK;
  // E_INVALIDARG for a null material or a null or empty owner; E_FAIL when the fault point
  // "VOQIGraphicMaterial::ApplyMaterial" is armed.
  virtual HRESULT ApplyMaterial(VOQGraphicMaterial* material, int mode, const char* owner) = 0;
  // Redraws the object with its materials (recorded): S_OK.
  virtual HRESULT RefreshMaterials(int mode, int flag) = 0;

  // For tests: the owners and materials applied, in the order they were applied (not
  // counted), and the record of the calls, one line each: "invalidate", "remove <owner>
  // <flag>", "apply <owner> <mode>", "refresh <mode> <flag>".
  struct Applied {
    std::string owner;
    VOQGraphicMaterial* material;
    int mode;
  };
  virtual std::vector<Applied> GetAppliedMaterials() = 0;
  virtual std::vector<std::string> GetCallRecord() = 0;
};
VOQDeclareHandle(VOQIGraphicMaterial);
