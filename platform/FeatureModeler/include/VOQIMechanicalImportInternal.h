#pragma once
// An imported part: a feature of a part that brings in the geometry of another part, and with
// it that part's PLM reference (and so its geolocation). Imports are features of late type
// "MechanicalImport" of catalog "VOQMechanicalModeler.feat"; the feature answers this
// interface through a platform extension that keeps the reference in the external link
// "ImportedPart".
#include "VOQBaseUnknown.h"
#include "VOQVar.h"

class VOQIMechanicalImportInternal : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIMechanicalImportInternal)
 public:
  // The PLM reference of the imported part (a VOQIPLMNavReference), counted by the handle;
  // null when the import points at no part, or when the fault point
  // "VOQIMechanicalImportInternal::GetImportedReference" is armed.
  virtual VOQBaseUnknown_var GetImportedReference() = 0;
  // The stand-in's own, for fixtures: makes the import point at `reference` (null: at no
  // part). S_OK; E_FAIL when the attribute cannot be written.
  virtual HRESULT SetImportedReference(VOQBaseUnknown* reference) = 0;
};
VOQDeclareHandle(VOQIMechanicalImportInternal);
