#pragma once
// What the host also updates when it updates an object of a representation: modules add
// update providers to the providers manager (VOQMmiPubServicesAccess) to keep the data they
// store beside the representation up to date.
#include "VOQBaseUnknown.h"
#include "VOQVar.h"

class VOQIUpdateProvider : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIUpdateProvider)
 public:
  // Called after the host's update of `object` (VOQISpecObject::Update). `context` is the
  // host's update context (null in the stand-in). The provider's own status: 1 when it had
  // nothing to update; the host does not read it.
  virtual int Update(VOQBaseUnknown* object, VOQBaseUnknown_var context) = 0;
};
VOQDeclareHandle(VOQIUpdateProvider);
