// The packed graphic attributes: fields set one by one land in their bits and leave the
// others alone.
#include <gtest/gtest.h>

#include "VOQGraphicAttributeSet.h"

TEST(GraphicAttributeSet, FieldsLandInTheirBits) {
  VOQGraphicAttributeSet fresh;
  EXPECT_EQ(fresh.GetWord1(), 0xFF000000u) << "no type code, thickness 0";
  EXPECT_EQ(fresh.GetWord2(), 0x000000FFu) << "opaque black";

  // The contour display's curve set: base word 0xFF040400, thickness 3, colour (200, 30, 40).
  VOQGraphicAttributeSet curve(0xFF040400u, 0);
  curve.SetThickness(3);
  curve.SetColor(200, 30, 40);
  curve.SetOpacity(255);
  EXPECT_EQ(curve.GetWord1(), 0xFF043400u);
  EXPECT_EQ(curve.GetWord2(), 0xC81E28FFu);
  EXPECT_EQ(curve.GetThickness(), 3);

  struct Case {
    int thickness;
    int kept;  // what the six bits hold
  } thicknesses[] = {{0, 0}, {55, 55}, {63, 63}, {64, 0}, {-1, 63}};
  for (const Case& c : thicknesses) {
    VOQGraphicAttributeSet set(0xFF040400u, 0);
    set.SetThickness(c.thickness);
    EXPECT_EQ(set.GetThickness(), c.kept) << c.thickness;
    EXPECT_EQ(set.GetWord1() & ~(0x3Fu << 12), 0xFF040400u) << "the other bits stay, " << c.thickness;
  }

  // A summit's spot text: the type code replaces the top byte.
  VOQGraphicAttributeSet spot(0xFF040400u, 0x000000FFu);
  spot.SetTypeCode(0xF7);
  EXPECT_EQ(spot.GetWord1(), 0xF7040400u);
  EXPECT_EQ(spot.GetTypeCode(), 0xF7);
  spot.SetColor(0x1FF, 2, 3);
  EXPECT_EQ(spot.GetRed(), 0xFF) << "only the low byte of a component";
  EXPECT_EQ(spot.GetOpacity(), 255) << "a colour leaves the opacity";
}

TEST(GraphicAttributeSet, TheLineTypeHasSixBitsOfItsOwn) {
  VOQGraphicAttributeSet curve(0xFF040400u, 0);
  EXPECT_EQ(curve.GetLineType(), 1) << "the contour display's base word is a solid line";
  curve.SetLineType(2);
  curve.SetThickness(5);
  EXPECT_EQ(curve.GetWord1(), 0xFF085400u);
  EXPECT_EQ(curve.GetLineType(), 2);
  EXPECT_EQ(curve.GetThickness(), 5) << "the fields do not overlap";
  curve.SetLineType(64);
  EXPECT_EQ(curve.GetLineType(), 0) << "only the low six bits";
  EXPECT_EQ(curve.GetTypeCode(), 0xFF);
}
