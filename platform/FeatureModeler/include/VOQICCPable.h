#pragma once
// What the host's clipboard (copy, cut and paste) may do with a feature. The platform
// implements none; a feature without one is copied as the host does.
#include "VOQBaseUnknown.h"
#include "VOQString.h"
#include "VOQVar.h"

class VOQICCPable : public VOQBaseUnknown {
  VOQDeclareInterface(VOQICCPable)
 public:
  // Whether the clipboard operation on `object` may go on: status 1 allows, 0 refuses;
  // `message` tells the user why (empty when there is nothing to say).
  virtual HRESULT AllowOperation(VOQBaseUnknown* object, int& status, VOQUnicodeString& message) = 0;
  // Whether a copy of `object` is refused: status 0 refuses, with `message` for the user.
  virtual HRESULT RefuseCopy(VOQBaseUnknown* object, int& status, VOQUnicodeString& message) = 0;
};
VOQDeclareHandle(VOQICCPable);
