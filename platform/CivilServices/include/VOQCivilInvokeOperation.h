#pragma once
// One notification as the observer list (VOQCivilObservable) carries it: the list calls
// Invoke once for each of its observers. Senders derive their own operation from this class,
// build it on the stack for one notification and give it to VOQCivilObservable::NotifyAll;
// nothing keeps a reference on it. Kind-1 class "VOQCivilInvokeOperation": its derived
// operations answer its meta class, so IsA gives "VOQCivilInvokeOperation" unless a derived
// class declares its own.
#include "VOQBaseUnknown.h"

class VOQCivilInvokeOperation : public VOQBaseUnknown {
  VOQDeclareClass
 public:
  VOQCivilInvokeOperation() = default;
  ~VOQCivilInvokeOperation() override;

  // Delivers the notification to `observer` (the pointer the observer was registered
  // with). A failure tells the list that this observer could not be notified; the list goes
  // on with the next one.
  virtual HRESULT Invoke(VOQBaseUnknown* observer) = 0;
};
