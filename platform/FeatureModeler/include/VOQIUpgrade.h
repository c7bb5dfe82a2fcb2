#pragma once
// The upgrade of a feature stored by an earlier version, run by the feature modeler's
// upgrade framework with an upgrade context.
#include "VOQBaseUnknown.h"
#include "VOQIUpgradeContext.h"
#include "VOQTie.h"
#include "VOQVar.h"

class VOQIUpgrade : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIUpgrade)
 public:
  // `context` may be null.
  virtual void Upgrade(VOQIUpgradeContext* context) = 0;
};
VOQDeclareHandle(VOQIUpgrade);

// Forwarder of ties implementing VOQIUpgrade for an implementation class `Impl`.
template <class Impl>
class VOQTieVOQIUpgrade : public VOQTieData<VOQIUpgrade> {
 public:
  void Upgrade(VOQIUpgradeContext* context) override { static_cast<Impl*>(this->tieImpl_)->Upgrade(context); }
};
