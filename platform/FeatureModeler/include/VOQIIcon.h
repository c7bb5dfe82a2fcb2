#pragma once
// The icon of a feature in the host's feature tree.
#include "VOQBaseUnknown.h"
#include "VOQString.h"
#include "VOQVar.h"

class VOQIIcon : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIIcon)
 public:
  virtual HRESULT GetIconName(VOQUnicodeString& name) = 0;
  virtual HRESULT SetIconName(const VOQUnicodeString& name) = 0;
};
VOQDeclareHandle(VOQIIcon);
