#pragma once
// How the host's navigation names an object and what it shows under it.
#include "VOQBaseUnknown.h"
#include "VOQList.h"
#include "VOQString.h"
#include "VOQVar.h"

VOQDeclareListVal(VOQUnicodeString);
VOQDeclareListValVar(VOQBaseUnknown);

class VOQINavigateObject : public VOQBaseUnknown {
  VOQDeclareInterface(VOQINavigateObject)
 public:
  // The texts that identify the object, in a new list that the caller deletes; null when
  // there are none.
  virtual VOQListValVOQUnicodeString* GetIdentificators() = 0;
  // The objects shown under it, in a new list that the caller deletes (empty: none).
  virtual VOQListValVOQBaseUnknown_var* GetChildren() = 0;
};
VOQDeclareHandle(VOQINavigateObject);
