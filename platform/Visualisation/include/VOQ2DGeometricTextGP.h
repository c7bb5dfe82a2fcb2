#pragma once
// A text of a 2D representation: its position in the representation's plane, its characters,
// its height, anchor, font and angle, kept as constructed, and the box it covers.
//
// Box: a text of n characters (Unicode code points of its UTF-8 text) at height h has the
// advance 0.6 h per character, so its box is L = 0.6 h n long and h high. Its corners, in
// this order: c1 lower left, c2 lower right (c1 + L along the text), c3 upper right, c4
// upper left (c1 + h across the text). Anchor code 1 centres the box on the position; any
// other code puts c1 on the position. The box is then turned by the angle (degrees,
// counter-clockwise) about the position. An empty text has L = 0 (c1 = c2, c3 = c4). The
// height and angle are used as given (a negative height gives a box below the text's line).
//
// The font style is drawn (1 bold, 2 italic, 3 bold italic, anything else plain: the text
// styles of the host's features); it does not change the box. The other construction
// values (a mode, flags, a limit, a scale, an offset and two options) are recorded as given
// and read back with their getters; they change neither the box nor the drawing. The font
// may be null (the default font is drawn then).
//
// Cost: construction copies the text; the box is computed on each call, O(length of text).
#include <array>

#include "VOQFont.h"
#include "VOQGraphicPrimitive.h"
#include "VOQString.h"

class VOQ2DGeometricTextGP : public VOQGraphicPrimitive {
  VOQDeclareClass
 public:
  // The values the construction records besides position, text, height, anchor, font and
  // angle, in the order of the constructor.
  struct ConstructionValues {
    int mode = 0;
    int flags = 0;
    int fontStyle = 0;
    double limit = 0.0;
    double scale = 0.0;
    double offset = 0.0;
    int option1 = 0;
    int option2 = 0;
  };

  VOQ2DGeometricTextGP(const float position[2], const VOQUnicodeString& text, float height, int anchor, int mode,
                       int flags, VOQFont* font, int fontStyle, float angleDegrees, double limit = -10000.0,
                       double scale = 1.0, double offset = 0.0, int option1 = 0, int option2 = 0);

  int GetDimension() const override { return 2; }

  // The box corners c1, c2, c3, c4 as x, y pairs (eight floats), in the text's plane.
  void GetBoundingBoxCorners(float corners[8]) const;
  // The same in double precision.
  std::array<double, 8> GetBoxCorners() const;
  // Characters of the text (code points); invalid UTF-8 bytes count one each.
  int GetCharacterCount() const;

  void GetPosition(float position[2]) const {
    position[0] = position_[0];
    position[1] = position_[1];
  }
  const VOQUnicodeString& GetText() const { return text_; }
  float GetHeight() const { return height_; }
  int GetAnchor() const { return anchor_; }
  VOQFont* GetFont() const { return font_; }
  float GetAngle() const { return angle_; }
  const ConstructionValues& GetConstructionValues() const { return values_; }

 protected:
  ~VOQ2DGeometricTextGP() override = default;

 private:
  float position_[2];
  VOQUnicodeString text_;
  float height_;
  int anchor_;
  VOQFont* font_;
  float angle_;
  ConstructionValues values_;
};
