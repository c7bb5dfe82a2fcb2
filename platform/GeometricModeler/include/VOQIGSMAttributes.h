#pragma once
// Feature-valued attributes of a shape-design feature, read and written by attribute name.
// Every feature answers it (a platform extension of the base late type "VOQSpecObject"),
// over the feature's own attribute access.
#include "VOQBaseUnknown.h"
#include "VOQISpecObject.h"
#include "VOQString.h"
#include "VOQVar.h"

class VOQIGSMAttributes : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIGSMAttributes)
 public:
  // The feature held by the attribute `name` (null when unset): S_OK; E_FAIL when the
  // feature has no such attribute.
  virtual HRESULT GetSpecObject(const VOQString& name, VOQISpecObject_var& value) = 0;
  // Stores `value` (null unsets it): the status of the attribute access; E_FAIL when the
  // feature has no such attribute.
  virtual HRESULT SetSpecObject(const VOQString& name, const VOQISpecObject_var& value) = 0;
};
VOQDeclareHandle(VOQIGSMAttributes);
