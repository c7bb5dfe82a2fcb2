#pragma once
// A text that a generation puts in a drawing view in place of geometry: a symbolic
// representation (VOQIDftGenSymbolicRep) with its characters and its place.
//
//   string     the characters
//   angle      the angle of the text's line: reference 0 counts it counter-clockwise from the
//              view's first axis, in degrees (another reference is refused)
//   position   where the text stands in the view (its anchor point, VOQIDftTextProperties)
//   anchor     the model point the text stands for (model millimetres), recorded
//   orientation mode, layer and the three generation modes: values of the host's drafting
//              that the stand-in records as given (they change nothing drawn)
//
// Setters answer S_OK, or E_INVALIDARG (nothing changed) for a value that is not finite.
#include "VOQIDftGenSymbolicRep.h"
#include "VOQIDftTextProperties.h"
#include "VOQString.h"
#include "VOQVar.h"

class VOQIDftGenSRGeoReplText : public VOQIDftGenSymbolicRep {
  VOQDeclareInterface(VOQIDftGenSRGeoReplText)
 public:
  virtual HRESULT SetString(const VOQUnicodeString& text) = 0;
  virtual HRESULT SetAngle(int reference, double degrees) = 0;
  virtual HRESULT SetOrientationMode(int mode) = 0;
  virtual HRESULT SetLayer(int layer) = 0;
  virtual HRESULT SetAnchor(double x, double y, double z) = 0;
  virtual HRESULT SetPosition(double x, double y) = 0;
  virtual HRESULT SetGenerationModes(int& first, int& second, int& third) = 0;
  // The text's typographic properties, counted for the caller; E_INVALIDARG for a null
  // output, E_FAIL (null) when the fault point "VOQIDftGenSRGeoReplText::GetTextProperties"
  // is armed.
  virtual HRESULT GetTextProperties(VOQIDftTextProperties** properties) = 0;
};
VOQDeclareHandle(VOQIDftGenSRGeoReplText);
inline constexpr IID IID_VOQIDftGenSRGeoReplText = VOQIDftGenSRGeoReplText::ClassId();
