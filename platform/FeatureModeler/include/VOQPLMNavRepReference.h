#pragma once
// The representation reference of a document, with its applicative containers.
#include <vector>

#include "VOQFeatContainer.h"
#include "VOQIPLMNavRepReference.h"

class VOQPLMNavRepReference : public VOQIPLMNavRepReference {
  VOQDeclareClass
 public:
  // A new reference, counted; `document` is a plain pointer (the document owns us).
  static VOQPLMNavRepReference* Create(VOQBaseUnknown* document);
  ~VOQPLMNavRepReference() override;

  HRESULT GetApplicativeContainer(const char* name, VOQIContainer_var& container,
                                  const char* lateType = nullptr) override;
  HRESULT ListApplicativeContainers(VOQList<VOQIContainer_var>& containers) override;
  VOQBaseUnknown* GetDocument() const override { return document_; }
  void DetachDocument();

 private:
  explicit VOQPLMNavRepReference(VOQBaseUnknown* document) : document_(document) {}
  VOQBaseUnknown* document_;
  std::vector<VOQFeatContainer*> containers_;  // one reference each
};
