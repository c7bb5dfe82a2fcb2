#pragma once
// A knowledge object that lives outside the feature that refers to it: a value published by
// another object (a parameter of a PLM reference's geolocation, say), which a feature
// attribute reaches through an external link (tk_external).
//
// The object stands for its publisher: other interfaces asked of it may be answered by the
// object that publishes the value.
#include "VOQBaseUnknown.h"
#include "VOQString.h"
#include "VOQVar.h"

class VOQIZvrObject : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIZvrObject)
 public:
  // The name of the value it stands for ("FirstAxis").
  virtual VOQUnicodeString GetZvrName() const = 0;
  // True while the publisher still has that value; a link to a value that is gone is out of
  // synchronisation (VOQOsmExternalServices::SynchronizeStatus).
  virtual bool IsResolved() const = 0;
};
VOQDeclareHandle(VOQIZvrObject);
