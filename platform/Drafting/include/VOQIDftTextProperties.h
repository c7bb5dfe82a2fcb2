#pragma once
// The typographic properties of a drawing text.
//
//   anchor point   where the text's box stands on its position: 1 top left, 2 middle left,
//                  3 bottom left, 4 top centre, 5 middle centre, 6 bottom centre, 7 top
//                  right, 8 middle right, 9 bottom right (a new text: 3)
//   justification  of the lines of a text within its box: 1 left, 2 centre, 3 right; the
//                  stand-in's texts have one line, so it is recorded, not drawn (new: 1)
//   size           height of the characters, view units (new: 3.5)
//   colour         one integer: red, green, blue and alpha from the most significant byte
//                  down (VOQCldDftGenServices::EncodeRGB); new: opaque black
//   font name      a name the font list knows (VOQRevFontList); another name or none draws
//                  the default font (new: none)
//   bold, italic   0 or 1; frame 0 none, 1 a rectangle round the text
//
// Setters answer S_OK, or E_INVALIDARG (nothing changed) for a value outside what is listed
// (a size that is not finite and above 0).
#include "VOQBaseUnknown.h"
#include "VOQString.h"
#include "VOQVar.h"

class VOQIDftTextProperties : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIDftTextProperties)
 public:
  virtual HRESULT SetAnchorPoint(int anchor) = 0;
  virtual HRESULT SetJustification(int justification) = 0;
  virtual HRESULT SetFontSize(double size) = 0;
  virtual HRESULT SetFontColor(int rgba) = 0;
  virtual HRESULT SetFontName(const VOQUnicodeString& name) = 0;
  virtual HRESULT SetBold(int bold) = 0;
  virtual HRESULT SetItalic(int italic) = 0;
  virtual HRESULT SetFrame(int frame) = 0;
};
VOQDeclareHandle(VOQIDftTextProperties);
