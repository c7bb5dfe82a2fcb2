#pragma once
// A universal link of the PLM store: a link to a document that does not keep it alive. The
// link finds its document while the document lives and loses it when it goes (the image of
// a mapping whose document was deleted). Made by VOQOmbUniversalLinkFactory.
#include <memory>

#include "VOQBaseUnknown.h"
#include "VOQVar.h"

class VOQPLMDmtDocument;

class VOQOmbUniversalLink : public VOQBaseUnknown {
  VOQDeclareClass
 public:
  // True while the linked document lives.
  bool IsResolved() const;
  // element := the linked document, counted. S_OK; E_FAIL (untouched) once it has gone.
  HRESULT GetElement(VOQBaseUnknown_var& element) const;

 private:
  friend class VOQOmbUniversalLinkFactory;
  explicit VOQOmbUniversalLink(std::weak_ptr<VOQPLMDmtDocument*> anchor) : anchor_(std::move(anchor)) {}
  std::weak_ptr<VOQPLMDmtDocument*> anchor_;
};
VOQDeclareHandle(VOQOmbUniversalLink);
