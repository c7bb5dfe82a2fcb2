// Texts of 2D representations: the box they cover, and the fonts they are drawn with.
#include <gtest/gtest.h>

#include <cmath>

#include "VOQ2DGeometricTextGP.h"
#include "VOQFaultPoints.h"
#include "VOQFont.h"
#include "VOQRevFontList.h"

namespace {

// The caller owns the result and has to release it. It can be null: the memory test below relies
// on this helper passing a failed creation on.
VOQ2DGeometricTextGP* Text(const char* text, float height, int anchor, float angle, float x = 0, float y = 0) {
  const float position[2] = {x, y};
  return new VOQ2DGeometricTextGP(position, text, height, anchor, 2, 0, VOQFont::sGetFont("Sans"), 0, angle);
}

void ExpectCorners(const VOQ2DGeometricTextGP& gp, const double (&expected)[8], const char* why) {
  // Eight floats: x and y of the four corners in turn, starting at c1 and going round the box. The
  // tolerance allows for single precision at coordinates of about 20.
  float corners[8];
  gp.GetBoundingBoxCorners(corners);
  for (int k = 0; k < 8; ++k) EXPECT_NEAR(corners[k], expected[k], 1e-4) << why << ", value " << k;
}

}  // namespace

TEST(GeometricText, BoxIsSixTenthsOfTheHeightPerCharacterTurnedAboutThePosition) {
  const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
  // "123.5": 5 characters at height 2, so L = 6 and h = 2. Worked by hand:
  // anchor 0 puts c1 on the position (10, 20); the sides turn by 30 degrees.
  VOQ2DGeometricTextGP* corner = Text("123.5", 2.0f, 0, 30.0f, 10, 20);
  // The length runs along (c, s) and the height along (-s, c). With c = 0.866 and s = 0.5 the
  // corners are about (10, 20), (15.196, 23), (14.196, 24.732) and (9, 21.732).
  const double a[8] = {10, 20, 10 + 6 * c, 20 + 6 * s, 10 + 6 * c - 2 * s, 20 + 6 * s + 2 * c, 10 - 2 * s, 20 + 2 * c};
  ExpectCorners(*corner, a, "anchor 0");
  corner->Release();

  // Anchor 1 centres the box on the position: before the turn c1 is (-3, -1).
  VOQ2DGeometricTextGP* centred = Text("123.5", 2.0f, 1, 30.0f, 10, 20);
  // Turns an offset from the position by 30 degrees and adds the position; axis 0 gives x and any
  // other value y. For (-3, -1) this is about (7.902, 17.634).
  auto turn = [&](double x, double y, int axis) { return axis == 0 ? 10 + c * x - s * y : 20 + s * x + c * y; };
  const double b[8] = {turn(-3, -1, 0), turn(-3, -1, 1), turn(3, -1, 0), turn(3, -1, 1),
                       turn(3, 1, 0),   turn(3, 1, 1),   turn(-3, 1, 0), turn(-3, 1, 1)};
  ExpectCorners(*centred, b, "anchor 1");
  centred->Release();

  // Any code but 1 anchors like 0 (the spot points pass 0, 1 or others).
  VOQ2DGeometricTextGP* other = Text("123.5", 2.0f, 4, 30.0f, 10, 20);
  ExpectCorners(*other, a, "anchor 4");
  other->Release();
}

TEST(GeometricText, CountsCharactersNotBytesAndKeepsItsValues) {
  // "−12 °" holds two characters of several bytes each.
  VOQ2DGeometricTextGP* text = Text("\xE2\x88\x92" "12 \xC2\xB0", 1.0f, 0, 0.0f);
  // Minus sign, 1, 2, blank and degree sign: 5 characters in 8 bytes. Counting bytes would make
  // the box 4.8 long instead of 3.
  EXPECT_EQ(text->GetCharacterCount(), 5);
  const double box[8] = {0, 0, 3, 0, 3, 1, 0, 1};
  ExpectCorners(*text, box, "0.6 per character");
  EXPECT_EQ(text->GetDimension(), 2);
  EXPECT_EQ(text->GetConstructionValues().mode, 2);
  // The helper passes no such number, so the limit is a value the text sets for itself.
  EXPECT_EQ(text->GetConstructionValues().limit, -10000.0);
  EXPECT_EQ(text->GetConstructionValues().scale, 1.0);
  EXPECT_EQ(text->GetFont(), VOQFont::sGetFont("Sans"));
  text->Release();

  VOQ2DGeometricTextGP* empty = Text("", 3.0f, 1, 90.0f, 5, 5);
  float corners[8];
  empty->GetBoundingBoxCorners(corners);
  // With no characters the length is 0, so c1 and c2 fall together even though the text is centred
  // and turned; the height of 3 is not affected.
  EXPECT_FLOAT_EQ(corners[0], corners[2]) << "an empty text has no length";
  EXPECT_FLOAT_EQ(corners[1], corners[3]);
  empty->Release();
}

TEST(GeometricText, CreationFailsWhenMemoryIsExhausted) {
  VOQFaultGuard fault("VOQBaseUnknown::operator new");
  // The creation has to yield null and not throw. In C++ this needs an operator new that is
  // declared not to throw; the constructor is then skipped.
  EXPECT_EQ(Text("1", 1.0f, 0, 0.0f), nullptr);
}

TEST(Font, ASmallListOfNamedFontsWithADefault) {
  struct Case {
    const char* name;
    const char* family;  // null: no such font
  } cases[] = {{"Sans", "sans-serif"}, {"Serif", "serif"}, {"Mono", "monospace"},
               {"sans", nullptr},      {"", nullptr},      {"Arial", nullptr}};
  // Names must match exactly, case included: "Sans" is found and "sans" is not.
  for (const Case& c : cases) {
    VOQFont* font = VOQFont::sGetFont(c.name, 0);
    if (!c.family) {
      EXPECT_EQ(font, nullptr) << c.name;
      continue;
    }
    ASSERT_NE(font, nullptr) << c.name;
    EXPECT_STREQ(font->GetFamily(), c.family);
    EXPECT_EQ(font->GetName(), c.name);
    // The same pointer is expected for styles 0 and 7, so fonts can be compared by address, as the
    // text tests do.
    EXPECT_EQ(VOQFont::sGetFont(c.name, 7), font) << "one font per name, whatever the style";
  }
  EXPECT_NE(VOQFont::sGetFont(VOQFont::sGetDefaultFont(), 0), nullptr) << "the default font is always found";
}

TEST(RevFontList, ShortNamesOfTheFontsItKnowsOthersAsGiven) {
  VOQRevFontList* list = VOQRevFontList::sGetRevFontList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list, VOQRevFontList::sGetRevFontList()) << "one list for the process";
  struct Case {
    const char* name;
    const char* shortName;
    bool drawable;  // a font of the stand-in
  };
  const Case cases[] = {{"Sans", "Sans", true},         {"SERIF", "Serif", true},   {"mono", "Mono", true},
                        {"sans-serif", "Sans", true},   {"monospace", "Mono", true}, {"Arial", "Arial", false},
                        {"Serif Bold", "Serif Bold", false}, {"", "", false}};
  for (const Case& c : cases) {
    // Unlike the font lookup, this one ignores case and also knows family names: "SERIF" gives
    // "Serif" and "monospace" gives "Mono". The whole name has to match, so "Serif Bold" comes
    // back unchanged.
    EXPECT_EQ(list->ShortName(c.name), c.shortName) << c.name;
    EXPECT_EQ(VOQFont::sGetFont(list->ShortName(c.name)) != nullptr, c.drawable) << c.name;
  }
  // The list was already obtained above, yet the armed fault still makes the call return null;
  // callers have to check the pointer each time.
  VOQFaultGuard fail("VOQRevFontList::sGetRevFontList");
  EXPECT_EQ(VOQRevFontList::sGetRevFontList(), nullptr);
}
