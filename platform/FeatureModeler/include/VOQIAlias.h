#pragma once
// The name under which a feature shows in the host's tree and dialogs. Every feature answers
// it (a platform extension of the base late type "VOQSpecObject" over the feature's name).
#include "VOQBaseUnknown.h"
#include "VOQString.h"
#include "VOQVar.h"

class VOQIAlias : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIAlias)
 public:
  virtual VOQUnicodeString GetAlias() = 0;
  // E_FAIL for an empty name.
  virtual HRESULT SetAlias(const VOQUnicodeString& name) = 0;
};
VOQDeclareHandle(VOQIAlias);
