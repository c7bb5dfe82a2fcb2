#pragma once
// The stand-in's PLM occurrence (late type "VOQPLMOccurrence"): an instance of a reference,
// which it keeps counted.
#include "VOQIPLMNavOccurrence.h"

class VOQPLMNavOccurrence : public VOQIPLMNavOccurrence {
  VOQDeclareClass
 public:
  // A new occurrence of `reference` (may be null: an occurrence whose reference is not
  // loaded), named `name`, counted; null when memory is exhausted.
  static VOQPLMNavOccurrence* Create(VOQIPLMNavReference* reference, const VOQUnicodeString& name);
  ~VOQPLMNavOccurrence() override;

  VOQUnicodeString GetPLMName() const override { return name_; }
  HRESULT GetReference(VOQIPLMNavReference*& reference) override;

 private:
  VOQPLMNavOccurrence(VOQIPLMNavReference* reference, const VOQUnicodeString& name);
  VOQIPLMNavReference_var reference_;
  VOQUnicodeString name_;
};
