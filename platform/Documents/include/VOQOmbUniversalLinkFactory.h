#pragma once
// Makes the universal links of the PLM store (VOQOmbUniversalLink), which a feature
// attribute holds as its external link (VOQISpecAttrAccess::SetPointedElement).
#include "VOQBaseUnknown.h"
#include "VOQVar.h"

class VOQOmbUniversalLinkFactory {
 public:
  // link := a new universal link to `element`, a document of the store (VOQPLMDmtDocument,
  // through any of its interfaces). S_OK; E_FAIL (link untouched) for a null element, an
  // object that is no document of the store, when memory is exhausted or when the fault
  // point "VOQOmbUniversalLinkFactory::Create" is armed.
  static HRESULT Create(VOQBaseUnknown* element, VOQBaseUnknown_var& link);
};
