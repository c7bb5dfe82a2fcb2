#pragma once
// The maker of a view's symbolic representations, handed to generations
// (VOQIDftGenRequest::GetSymbolicRep).
#include "VOQBaseUnknown.h"
#include "VOQIDftGenSymbolicRep.h"
#include "VOQVar.h"

class VOQIDftGenSRFactory : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIDftGenSRFactory)
 public:
  // A new representation of kind `kind` (IID_VOQIDftGenSRGeoReplText: a text), counted for
  // the caller. E_INVALIDARG (null) for another kind or a null output; E_FAIL (null) when
  // memory is exhausted or the fault point "VOQIDftGenSRFactory::CreateSymbolicRep" is armed.
  virtual HRESULT CreateSymbolicRep(const IID& kind, VOQIDftGenSymbolicRep** rep) = 0;
};
VOQDeclareHandle(VOQIDftGenSRFactory);
