#pragma once
// The host's opening of a part document (after its containers were read): the span of one
// transaction (VOQPLMTransaction) in which every container of the document is initialised
// (its VOQInit, if any: the feature container first, then the representation's applicative
// containers in the order they were made) and the document is shown (VOQI3DGeoVisu::GiveRep
// of each member of the feature container that answers it, then of each object the
// visualisation providers give to show with that container, once each). The end of the
// transaction runs the work deferred to it. Host thread only.
#include "VOQBaseUnknown.h"

class VOQDocument;

class VOQDocumentOpening {
 public:
  // S_OK; E_FAIL for a null document. The transaction ends even when an initialisation or
  // a display throws (the error goes on).
  static HRESULT Open(VOQDocument* document);
};
