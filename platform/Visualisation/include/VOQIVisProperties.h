#pragma once
// The visual properties of an object: its colour, opacity, point symbol, line type and
// width, and show state, each for one kind of its geometry. Every feature answers it (the
// platform's VOQVisPropertiesExt keeps the values per feature).
//
// An object that was never given a value shows the host's defaults: colour (255, 255, 255),
// opacity 255, symbol VOQSymbolCross, line type 1, width 1, shown (1).
#include "VOQBaseUnknown.h"
#include "VOQVar.h"
#include "VOQVisGeomType.h"
#include "VOQVisPropertiesValues.h"
#include "VOQVisPropertyType.h"

class VOQIVisProperties : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIVisProperties)
 public:
  // Reads the value of property kind `type` for geometry kind `geometry` into `values`
  // (which then holds it; its other values are left as they were): the object's own value,
  // else the default. `subElement` 0 reads the object itself; `inherited` is the host's
  // switch for values inherited from parents, which the stand-in does not have. S_OK;
  // E_INVALIDARG for a kind that is no
  // VOQVisPropertyType or VOQVisGeomType value, or a sub-element other than 0; E_FAIL when
  // the fault point "VOQIVisProperties::GetPropertiesAtt" is armed.
  virtual HRESULT GetPropertiesAtt(VOQVisPropertiesValues& values, int type, int geometry, int subElement = 0,
                                   int inherited = 0) = 0;
  // Gives the object the value of property kind `type` that `values` holds, for geometry
  // kind `geometry`. `persistent` 1 keeps it with the document, 0 only shows it; the stand-in
  // keeps both alike. S_OK; E_INVALIDARG as above and when `values` does not hold that
  // value; E_FAIL when the fault point "VOQIVisProperties::SetPropertiesAtt" is armed.
  virtual HRESULT SetPropertiesAtt(const VOQVisPropertiesValues& values, int type, int geometry,
                                   int subElement = 0, int persistent = 1) = 0;
};
VOQDeclareHandle(VOQIVisProperties);
