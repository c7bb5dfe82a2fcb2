#pragma once
// One thing the scene graph draws, in model coordinates: a filled face, a line, markers or a
// text, with the attribute set it was added with and the one it is drawn with (after the
// representations above it imposed their inherited values, see VOQRep.h).
#include <array>
#include <string>
#include <vector>

#include "VOQGraphicAttributeSet.h"
#include "VOQGraphicPrimitive.h"
#include "VOQMathPoint.h"
#include "VOQRep.h"
#include "VOQString.h"
#include "VOQSymbolType.h"

struct VOQSceneItem {
  enum class Kind { Face, Line, Marker, Text };
  Kind kind = Kind::Line;
  // The custom representation that holds the primitive, and the primitive (not counted:
  // valid while the representation tree that was flattened lives).
  const VOQRep* rep = nullptr;
  const VOQGraphicPrimitive* primitive = nullptr;
  VOQGraphicAttributeSet attributes;  // as added with the primitive
  VOQGraphicAttributeSet drawn;       // colour, opacity and thickness drawn

  // Face: its vertices; line: its points; markers: their points; text: its position.
  std::vector<VOQMathPoint> points;
  int lineType = 1;                               // lines: 0 segments, 1 polyline, 2 closed
  VOQSymbolType symbol = VOQSymbolCross;          // markers
  std::vector<std::array<int, 3>> triangles;      // faces: vertex numbers from 0 into points

  // Texts: the characters, the height (model units), the angle of the text's line in plan
  // (degrees, counter-clockwise from the x axis), the anchor code, the font name (empty:
  // none given), the font style (1 bold, 2 italic, 3 bold italic, anything else plain) and
  // the four corners of its box (c1 lower left, c2 lower right, c3 upper right, c4 upper
  // left).
  VOQUnicodeString text;
  double height = 0.0;
  double angle = 0.0;
  int anchor = 0;
  std::string font;
  int fontStyle = 0;
  std::array<VOQMathPoint, 4> corners{};
};
