/*
 * Follows a document through a weak pointer to its anchor, so the link does not keep the document
 * alive and notices when the document's destructor nulls the anchor.
 */
#include "VOQOmbUniversalLink.h"

#include "VOQPLMDmtDocument.h"

VOQImplementClass(VOQOmbUniversalLink, TypeOfClass_Implementation, VOQBaseUnknown, "")

bool VOQOmbUniversalLink::IsResolved() const {
  std::shared_ptr<VOQPLMDmtDocument*> anchor = anchor_.lock();
  // An expired anchor and a nulled one both mean that the document is gone.
  return anchor && *anchor;
}

HRESULT VOQOmbUniversalLink::GetElement(VOQBaseUnknown_var& element) const {
  std::shared_ptr<VOQPLMDmtDocument*> anchor = anchor_.lock();
  if (!anchor || !*anchor) return E_FAIL;
  element = static_cast<VOQBaseUnknown*>(*anchor);
  return S_OK;
}
