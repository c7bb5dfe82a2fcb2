#pragma once
// Small interfaces and late types that the object-model tests register classes against.
#include "VOQBaseUnknown.h"
#include "VOQTie.h"
#include "VOQVar.h"

class VOQIToyValue : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIToyValue)
 public:
  virtual int Value() = 0;
};
VOQDeclareHandle(VOQIToyValue);

class VOQIToyContext : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIToyContext)
 public:
  virtual HRESULT SetContext(int value) = 0;
  virtual HRESULT GetContext(int& value) = 0;
};
VOQDeclareHandle(VOQIToyContext);

// Forwarder of ties implementing VOQIToyContext for an implementation class `Impl`.
template <class Impl>
class VOQTieVOQIToyContext : public VOQTieData<VOQIToyContext> {
 public:
  HRESULT SetContext(int value) override { return static_cast<Impl*>(this->tieImpl_)->SetContext(value); }
  HRESULT GetContext(int& value) override { return static_cast<Impl*>(this->tieImpl_)->GetContext(value); }
};

class VOQIToyName : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIToyName)
 public:
  virtual const char* Name() = 0;
};
VOQDeclareHandle(VOQIToyName);

template <class Impl>
class VOQTieVOQIToyName : public VOQTieData<VOQIToyName> {
 public:
  const char* Name() override { return static_cast<Impl*>(this->tieImpl_)->Name(); }
};

// Declares the toy late types ("ToyBase" <- "ToyFeature", "ToyElement").
void VOQDeclareToyLateTypes();
