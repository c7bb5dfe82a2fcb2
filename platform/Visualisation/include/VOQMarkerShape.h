#pragma once
// How the scene writer draws each marker symbol (VOQSymbolType): a few strokes and fills in
// pixels about the marker's point (x to the right, y up), the same in SVG and PNG.
//
//   Cross        an X of 9 pixels        Plus          a + of 9 pixels
//   Concentric   rings of radii 4 and 2  Coincident    a ring of radius 4 and a dot of 1.5
//   FullCircle   a disc of radius 3.5    FullSquare    a square of 7 pixels
//   Star         an X and a +            Dot           a disc of radius 2
//   SmallDot     a disc of radius 1      Misc1         a triangle outline
//   Misc2        a diamond outline       FullCircle2   a disc of radius 5
//   FullSquare2  a square of 10 pixels
// Any other value is drawn as Cross. Strokes are 1.5 pixels wide.
#include <vector>

#include "VOQSymbolType.h"

class VOQMarkerShape {
 public:
  struct Element {
    enum class Kind { Segment, Ring, Disc, Square } kind;
    // Segment: from (x0, y0) to (x1, y1); Ring, Disc: centre (x0, y0), radius r; Square:
    // centre (x0, y0), half side r.
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0, r = 0;
  };
  static constexpr double kStroke = 1.5;

  static const std::vector<Element>& Of(VOQSymbolType symbol);
};
