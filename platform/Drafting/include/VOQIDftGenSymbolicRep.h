#pragma once
// A symbolic representation that a generation adds to a drawing view in place of geometry
// (a text standing for a value of the model, say), made by the view's representation
// factory (VOQIDftGenSRFactory).
#include "VOQBaseUnknown.h"
#include "VOQVar.h"
#include "VOQVisPropertiesValues.h"

class VOQIDftGenSymbolicRep : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIDftGenSymbolicRep)
 public:
  // The graphic properties of the representation: the values `values` holds replace those
  // set before. A text is drawn, frame included, in their colour (VOQVPColor) and opacity
  // (VOQVPOpacity) when they hold them, over its font colour (VOQIDftTextProperties). S_OK.
  virtual HRESULT SetGraphicProperties(const VOQVisPropertiesValues& values) = 0;
  virtual HRESULT GetGraphicProperties(VOQVisPropertiesValues& values) = 0;
};
VOQDeclareHandle(VOQIDftGenSymbolicRep);
