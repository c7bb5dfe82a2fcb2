#pragma once
// The parameter publisher of a feature: what the knowledge tree shows under it. The
// operations, in the order of the interface: AppendElement, RemoveElement, AllowUserAppend,
// GetFactory, VisitChildren. The platform's behaviour is VOQZvrInstanceAdapter's; modules
// register ties of this interface over subclasses of it.
#include "VOQBaseUnknown.h"
#include "VOQIVisitor.h"
#include "VOQTie.h"
#include "VOQVar.h"

class VOQIParmPublisher : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIParmPublisher)
 public:
  // Publishes a user parameter under the feature, or takes it away.
  virtual HRESULT AppendElement(VOQBaseUnknown* element) = 0;
  virtual HRESULT RemoveElement(VOQBaseUnknown* element) = 0;
  // Whether the user may add parameters under the feature.
  virtual bool AllowUserAppend() = 0;
  // The factory of the parameters published here (counted), or null.
  virtual VOQBaseUnknown_var GetFactory() = 0;
  // Shows the visitor what the feature publishes; `flag` is handed to each visit.
  virtual void VisitChildren(VOQIVisitor* visitor, int flag) = 0;
};
VOQDeclareHandle(VOQIParmPublisher);

// Forwarder of ties implementing VOQIParmPublisher for an implementation class `Impl`.
template <class Impl>
class VOQTieVOQIParmPublisher : public VOQTieData<VOQIParmPublisher> {
 public:
  HRESULT AppendElement(VOQBaseUnknown* element) override { return impl()->AppendElement(element); }
  HRESULT RemoveElement(VOQBaseUnknown* element) override { return impl()->RemoveElement(element); }
  bool AllowUserAppend() override { return impl()->AllowUserAppend(); }
  VOQBaseUnknown_var GetFactory() override { return impl()->GetFactory(); }
  void VisitChildren(VOQIVisitor* visitor, int flag) override { impl()->VisitChildren(visitor, flag); }

 private:
  Impl* impl() const { return static_cast<Impl*>(this->tieImpl_); }
};
