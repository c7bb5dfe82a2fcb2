/*
 * Makes a link from an element whose implementation is a VOQPLMDmtDocument, handing over the
 * document's anchor.
 */
#include "VOQOmbUniversalLinkFactory.h"

#include "VOQFaultPoints.h"
#include "VOQOmbUniversalLink.h"
#include "VOQPLMDmtDocument.h"

HRESULT VOQOmbUniversalLinkFactory::Create(VOQBaseUnknown* element, VOQBaseUnknown_var& link) {
  if (VOQFaultPoints::Hit("VOQOmbUniversalLinkFactory::Create")) return E_FAIL;
  // A null element and one of another class both end as a null document, so E_FAIL with `link`
  // untouched.
  auto* document = element ? dynamic_cast<VOQPLMDmtDocument*>(element->GetImpl()) : nullptr;
  if (!document) return E_FAIL;
  VOQOmbUniversalLink* made = new VOQOmbUniversalLink(document->GetAnchor());
  if (!made) return E_FAIL;
  link.Attach(made);
  return S_OK;
}
