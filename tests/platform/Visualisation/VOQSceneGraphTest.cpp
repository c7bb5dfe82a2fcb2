// Flattening a representation tree into what it draws: placements of 2D texts, colours after
// inheritance, hidden parts left out.
#include <gtest/gtest.h>

#include <cmath>

#include "VOQ2DBagRep.h"
#include "VOQ2DCustomRep.h"
#include "VOQ2DGeometricTextGP.h"
#include "VOQ2DTo3DRep.h"
#include "VOQ3DBagRep.h"
#include "VOQ3DCustomRep.h"
#include "VOQ3DFaceGP.h"
#include "VOQ3DLineGP.h"
#include "VOQSceneGraph.h"

namespace {

// Opacity is left unset here; the expected 255 in the inheritance cases is what a set reports when
// nobody has set one.
VOQGraphicAttributeSet Colour(int r, int g, int b, int thickness = 1) {
  VOQGraphicAttributeSet set;
  set.SetColor(r, g, b);
  set.SetThickness(thickness);
  return set;
}

// The two points are read from the six floats as x, y, z triples. The new primitive is handed to
// the representation and the test never releases it; the caller in turn passes the representation
// to a bag.
VOQ3DCustomRep* OneLine(const VOQGraphicAttributeSet& set) {
  VOQ3DCustomRep* rep = VOQ3DCustomRep::CreateRep();
  const float xyz[6] = {0, 0, 0, 3, 4, 0};
  rep->AddGP(new VOQ3DLineGP(xyz, 2, 1, 1), set);
  return rep;
}

}  // namespace

TEST(SceneGraph, TextsArePlacedInModelSpaceWithTheirBox) {
  // A label as the contour display makes it: a 2D bag at (0, 0) of its plane, placed at the
  // label's anchor at z 100 in the plan directions.
  VOQ2DBagRep* flat = new VOQ2DBagRep();
  VOQ2DCustomRep* custom = new VOQ2DCustomRep();
  const float origin[2] = {0, 0};
  custom->AddGP(new VOQ2DGeometricTextGP(origin, "250", 2.0f, 1, 2, 0, VOQFont::sGetFont("Mono"), 0, 90.0f),
                Colour(10, 20, 30));
  flat->AddChild(*custom);
  // The test gives up its hold on the flat bag right after this call, yet still expects the text
  // from Flatten. The placement must therefore keep what it needs of the bag by itself.
  VOQ2DTo3DRep* placed = VOQ2DTo3DRep::CreateRep(flat, {1000, 2000, 100}, {1, 0, 0}, {0, 1, 0}, 0);
  flat->Destroy();
  VOQ3DBagRep* bag = VOQ3DBagRep::CreateRep();
  bag->AddChild(*placed);

  const std::vector<VOQSceneItem> items = VOQSceneGraph::Flatten(*bag);
  ASSERT_EQ(items.size(), 1u);
  const VOQSceneItem& text = items[0];
  EXPECT_EQ(text.kind, VOQSceneItem::Kind::Text);
  EXPECT_EQ(text.text, "250");
  EXPECT_EQ(text.font, "Mono");
  EXPECT_DOUBLE_EQ(text.height, 2.0);
  EXPECT_NEAR(text.angle, 90.0, 1e-12);
  EXPECT_EQ(text.points[0], VOQMathPoint(1000, 2000, 100));
  // Centred box of 3.6 x 2, turned upright: c1 is 1 to the right and 1.8 below the anchor.
  EXPECT_NEAR(text.corners[0].GetX(), 1001, 1e-9);
  // Three characters at 0.6 of height 2 make the length 3.6, so the first corner is (-1.8, -1)
  // before the turn. A quarter turn maps (x, y) to (-y, x), here (1, -1.8), which added to the
  // anchor gives (1001, 1998.2).
  EXPECT_NEAR(text.corners[0].GetY(), 1998.2, 1e-9);
  EXPECT_NEAR(text.corners[2].GetX(), 999, 1e-9);
  EXPECT_NEAR(text.corners[2].GetY(), 2001.8, 1e-9);
  EXPECT_DOUBLE_EQ(text.corners[0].GetZ(), 100);
  EXPECT_EQ(text.drawn.GetRed(), 10);
  bag->Destroy();
}

TEST(SceneGraph, TheOutermostInheritedValueWinsAndHiddenPartsAreLeftOut) {
  // root (90, 0, 0), opacity 128, thickness 9 > inner (200, 0, 0) or no colour >
  // a line (1, 2, 3) of thickness 5, and a hidden line.
  struct Case {
    const char* why;
    // The modes are bit masks. A bag passes down a value only when the bit for it is set and the
    // bag also holds that value.
    int rootMode, innerMode;  // inheritance modes given
    bool innerColour;
    int red, opacity, thickness;
  } cases[] = {
      {"no inheritance: the primitive's own set", 0, 0, true, 1, 255, 5},
      {"the inner bag imposes its colour", 0, VOQRep::InheritColor, true, 200, 255, 5},
      {"a mode without a colour held imposes nothing", 0, VOQRep::InheritColor, false, 1, 255, 5},
      {"the root wins over the inner bag", VOQRep::InheritColor, VOQRep::InheritColor, true, 90, 255, 5},
      {"opacity and thickness on their own bits", VOQRep::InheritOpacity | VOQRep::InheritThickness, 0, true, 1, 128,
       9},
  };
  for (const Case& c : cases) {
    VOQ3DBagRep* root = VOQ3DBagRep::CreateRep();
    VOQ3DBagRep* inner = VOQ3DBagRep::CreateRep();
    VOQ3DCustomRep* hidden = OneLine(Colour(4, 5, 6));
    hidden->SetShow(0);
    inner->AddChild(*OneLine(Colour(1, 2, 3, 5)));
    inner->AddChild(*hidden);
    root->AddChild(*inner);
    // The root holds colour, opacity and thickness in every case, so only its mode decides which
    // of them reach the line.
    VOQGraphicAttributeSet rootSet = Colour(90, 0, 0, 9);
    rootSet.SetOpacity(128);
    root->SetGraphicAttributeSet(rootSet);
    if (c.innerColour) inner->SetColor(200, 0, 0);
    root->SetInheritanceMode(c.rootMode);
    inner->SetInheritanceMode(c.innerMode);

    const std::vector<VOQSceneItem> items = VOQSceneGraph::Flatten(*root);
    ASSERT_EQ(items.size(), 1u) << c.why << ": the hidden line is left out";
    // Inheritance changes the drawn set alone. The primitive's own attributes still read red 1 in
    // every case, even where 90 or 200 is drawn.
    EXPECT_EQ(items[0].attributes.GetRed(), 1) << c.why;
    EXPECT_EQ(items[0].drawn.GetRed(), c.red) << c.why;
    EXPECT_EQ(items[0].drawn.GetOpacity(), c.opacity) << c.why;
    EXPECT_EQ(items[0].drawn.GetThickness(), c.thickness) << c.why;
    // Destroying the root is the only clean-up: the inner bag and both lines were handed over
    // through AddChild.
    root->Destroy();
  }
}

TEST(SceneGraph, FacesExpandTheirStripsAndFans) {
  // Four vertices of a unit square; one strip 0 1 3 2 and one fan 0 1 2 3, as float offsets.
  const float v[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
  // Offsets count floats, three to a vertex, so the strip over vertices 0 1 3 2 is written 0, 3,
  // 9, 6. The sizes give the number of entries in each strip or fan.
  const int strip[4] = {0, 3, 9, 6}, stripSizes[1] = {4};
  const int fan[4] = {0, 3, 6, 9}, fanSizes[1] = {4};
  VOQ3DFaceGP* face = new VOQ3DFaceGP(v, 12, nullptr, 0, nullptr, 0, strip, 1, stripSizes, fan, 1, fanSizes, 42);
  EXPECT_TRUE(face->IsValid());
  // Triangles come back as vertex numbers, not float offsets, with the strip before the fan. The
  // strip's second triangle is 3 1 2 rather than 1 3 2, because every other one is swapped to keep
  // the same winding as the first.
  EXPECT_EQ(face->GetTriangles(), (std::vector<std::array<int, 3>>{{0, 1, 3}, {3, 1, 2}, {0, 1, 2}, {0, 2, 3}}));
  EXPECT_EQ(face->GetAllocationMode(), 42);
  // This face was never added to a representation, so the test has to release it itself.
  face->Release();

  struct Case {
    const char* why;
    int triangle[3];
    // The size counts floats. With 12 of them the last vertex starts at offset 9, so 12 is already
    // outside. In the third case the offsets 0, 3, 6 are all good and only the size 11 is at odds.
    int verticesSize;
  } bad[] = {{"an index that is no multiple of 3", {0, 3, 7}, 12},
             {"an index past the vertices", {0, 3, 12}, 12},
             {"a float count that is no multiple of 3", {0, 3, 6}, 11}};
  for (const Case& c : bad) {
    VOQ3DFaceGP* f = new VOQ3DFaceGP(v, c.verticesSize, nullptr, 0, c.triangle, 1, nullptr, 0, nullptr, nullptr, 0,
                                     nullptr, 21);
    EXPECT_FALSE(f->IsValid()) << c.why;
    EXPECT_TRUE(f->GetTriangles().empty()) << c.why;
    VOQ3DCustomRep* rep = VOQ3DCustomRep::CreateRep();
    // An invalid face may still be added; it yields no item when the tree is flattened, and the
    // representation can be destroyed as usual.
    rep->AddGP(f, VOQGraphicAttributeSet());
    EXPECT_TRUE(VOQSceneGraph::Flatten(*rep).empty()) << c.why << ": draws nothing";
    rep->Destroy();
  }
}
