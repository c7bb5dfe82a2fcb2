/*
 * Makes symbolic representations of the one kind it knows, the replacement text, and refuses other
 * kinds with E_INVALIDARG.
 */
#include "VOQDftGenSRFactory.h"

#include "VOQDftGenSRText.h"
#include "VOQFaultPoints.h"

VOQImplementClass(VOQDftGenSRFactory, TypeOfClass_Implementation, VOQIDftGenSRFactory, "")

VOQDftGenSRFactory* VOQDftGenSRFactory::Create() { return new VOQDftGenSRFactory(); }

HRESULT VOQDftGenSRFactory::CreateSymbolicRep(const IID& kind, VOQIDftGenSymbolicRep** rep) {
  if (!rep) return E_INVALIDARG;
  *rep = nullptr;
  if (!(kind == IID_VOQIDftGenSRGeoReplText)) return E_INVALIDARG;
  if (VOQFaultPoints::Hit("VOQIDftGenSRFactory::CreateSymbolicRep")) return E_FAIL;
  VOQDftGenSRText* text = VOQDftGenSRText::Create();
  if (!text) return E_FAIL;
  // Counts only texts that were really made; the reference from Create passes to the caller.
  ++made_;
  *rep = text;
  return S_OK;
}
