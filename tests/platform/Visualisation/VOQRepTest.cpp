// Representations: who holds them, what they accept, and the settings they carry.
#include <gtest/gtest.h>

#include "VOQ2DBagRep.h"
#include "VOQ2DCustomRep.h"
#include "VOQ2DGeometricTextGP.h"
#include "VOQ2DTo3DRep.h"
#include "VOQ3DBagRep.h"
#include "VOQ3DCustomRep.h"
#include "VOQ3DLineGP.h"
#include "VOQ3DMarkerGP.h"
#include "VOQFaultPoints.h"
#include "VOQRepPath.h"
#include "VOQSceneGraph.h"

namespace {

// The caller owns the returned reference. A successful AddGP takes it over; after a refusal the
// caller must still release it.
VOQ3DLineGP* Line() {
  const float xyz[6] = {0, 0, 0, 1, 1, 0};
  return new VOQ3DLineGP(xyz, 2, 1, 1);
}

// Ownership is as for Line, but this primitive is 2D: a 2D custom representation accepts it and a
// 3D one refuses it.
VOQ2DGeometricTextGP* Label(const char* text) {
  const float origin[2] = {0, 0};
  return new VOQ2DGeometricTextGP(origin, text, 1.0f, 1, 2, 0, nullptr, 0, 0.0f);
}

// Leak check around each test: the live counts are noted before the body and must be the same
// afterwards. Tests therefore compare against reps_ and primitives_ plus what they made, never
// against absolute numbers. A test stopped by a failed ASSERT skips its Destroy calls, so it may
// report leaks here as well.
class VOQRepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reps_ = VOQSceneGraph::GetNbLiveReps();
    primitives_ = VOQSceneGraph::GetNbLivePrimitives();
  }
  void TearDown() override {
    // Done first, so that no fault point stays armed into the next test even when the counts below
    // differ.
    VOQFaultPoints::DisarmAll();
    EXPECT_EQ(VOQSceneGraph::GetNbLiveReps(), reps_) << "every representation went";
    EXPECT_EQ(VOQSceneGraph::GetNbLivePrimitives(), primitives_) << "every primitive went";
  }
  int reps_ = 0, primitives_ = 0;
};

}  // namespace

TEST_F(VOQRepTest, ABagHoldsWhatIsAddedAndTheSceneGraphSeesItAll) {
  VOQ3DBagRep* bag = VOQ3DBagRep::CreateRep();
  VOQ3DCustomRep* custom = VOQ3DCustomRep::CreateRep();
  ASSERT_TRUE(bag && custom);
  // The custom representation takes over the new line's reference, so the test does not release
  // it.
  EXPECT_EQ(custom->AddGP(Line(), VOQGraphicAttributeSet()), S_OK);
  EXPECT_EQ(bag->AddChild(*custom), S_OK);
  EXPECT_EQ(VOQSceneGraph::GetNbLiveReps(), reps_ + 2);
  EXPECT_EQ(VOQSceneGraph::GetNbLivePrimitives(), primitives_ + 1);
  const std::vector<const VOQRep*> live = VOQSceneGraph::GetLiveReps();
  // Other representations may be alive already, so just the last two entries are looked at.
  ASSERT_GE(live.size(), 2u);
  EXPECT_EQ(live[live.size() - 2], bag) << "in the order they were made";
  EXPECT_EQ(live.back(), custom);
  // Children are numbered from 1; a number past the end gives null.
  EXPECT_EQ(bag->GetChild(1), custom);
  EXPECT_EQ(bag->GetChild(2), nullptr);
  EXPECT_TRUE(bag->Contains(custom));
  // The bag took the custom representation's reference over: destroying the bag frees all.
  bag->Destroy();
}

TEST_F(VOQRepTest, RefusalsLeaveTheCallerItsReference) {
  VOQ3DBagRep* bag = VOQ3DBagRep::CreateRep();
  VOQ3DBagRep* inner = VOQ3DBagRep::CreateRep();
  VOQ2DBagRep* flat = new VOQ2DBagRep();
  VOQ3DCustomRep* custom = VOQ3DCustomRep::CreateRep();
  VOQ2DCustomRep* custom2D = new VOQ2DCustomRep();
  // The bag now owns the reference that came with inner, which is why another is taken before
  // inner is used again.
  ASSERT_EQ(bag->AddChild(*inner), S_OK);
  inner->AddRef();  // the test's own, to try a cycle with it
  VOQ2DGeometricTextGP* text = Label("x");
  VOQ3DLineGP* line = Line();

  // The calls run in order while this array is being built, all before the first check. None of
  // them may change a representation, since later cases use the same objects.
  struct Case {
    const char* why;
    HRESULT got;
  } cases[] = {
      {"a bag in itself", bag->AddChild(*bag)},
      {"a bag under its own child", inner->AddChild(*bag)},
      {"a 2D representation in a 3D bag", bag->AddChild(*flat)},
      {"a 3D representation in a 2D bag", flat->AddChild(*custom)},
      {"a 2D text in a 3D custom representation", custom->AddGP(text, VOQGraphicAttributeSet())},
      {"a 3D line in a 2D custom representation", custom2D->AddGP(line, VOQGraphicAttributeSet())},
      {"no primitive", custom->AddGP(nullptr, VOQGraphicAttributeSet())},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, E_INVALIDARG) << c.why;
  EXPECT_EQ(custom->GetNbPrimitives() + custom2D->GetNbPrimitives(), 0);
  // The refused primitives are still the caller's to give up.
  text->Release();
  line->Release();

  // S_FALSE counts as success under SUCCEEDED, so a caller who needs to know whether something was
  // removed has to compare the code itself.
  EXPECT_EQ(bag->RemoveChild(*custom), S_FALSE) << "not a child";
  EXPECT_EQ(bag->RemoveChild(*inner), S_OK);
  EXPECT_EQ(bag->GetNbChildren(), 0);
  // The bag's reference went with RemoveChild; this gives up the one from AddRef, the last.
  inner->Destroy();
  // The list type is spelled out because the four pointers have different types and a plain braced
  // list could not be deduced.
  for (VOQRep* rep : std::initializer_list<VOQRep*>{bag, flat, custom, custom2D}) rep->Destroy();
}

TEST_F(VOQRepTest, OneFlatBagPlacedTwiceLivesUntilBothPlacementsGo) {
  VOQ2DBagRep* flat = new VOQ2DBagRep();
  VOQ2DCustomRep* texts = new VOQ2DCustomRep();
  ASSERT_EQ(texts->AddGP(Label("12.5"), VOQGraphicAttributeSet()), S_OK);
  ASSERT_EQ(flat->AddChild(*texts), S_OK);
  // A placement adds a reference of its own to the flat bag and leaves the creator's alone, unlike
  // AddChild, which takes the caller's over.
  VOQ2DTo3DRep* low = VOQ2DTo3DRep::CreateRep(flat, {1, 2, 0}, {1, 0, 0}, {0, 1, 0}, 0);
  VOQ2DTo3DRep* high = VOQ2DTo3DRep::CreateRep(flat, {1, 2, 50}, {1, 0, 0}, {0, 1, 0}, 1);
  ASSERT_TRUE(low && high);
  EXPECT_EQ(low->GetPlacedRep(), flat);
  EXPECT_EQ(high->GetMode(), 1);
  // The origin plus 3 along the first axis and 4 along the second: (1 + 3, 2 + 4, 50).
  EXPECT_EQ(high->Place(3, 4), VOQMathPoint(4, 6, 50));
  // The creator gives its reference up once it has placed the bag.
  flat->Destroy();
  VOQ3DBagRep* bag = VOQ3DBagRep::CreateRep();
  ASSERT_EQ(bag->AddChild(*low), S_OK);
  // The reference belongs to the bag now, so the pointer is cleared to keep it from being
  // destroyed twice.
  low = nullptr;
  // The five are flat, texts, low, high and bag. Destroying the bag takes low with it, which
  // leaves flat, texts and high.
  EXPECT_EQ(VOQSceneGraph::GetNbLiveReps(), reps_ + 5);
  bag->Destroy();
  EXPECT_EQ(VOQSceneGraph::GetNbLiveReps(), reps_ + 3) << "the second placement still holds the flat bag";
  // The last holder of the flat bag goes, and the bag and its texts go with it.
  high->Destroy();

  EXPECT_EQ(VOQ2DTo3DRep::CreateRep(nullptr, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0), nullptr);
  VOQ3DBagRep* solid = VOQ3DBagRep::CreateRep();
  EXPECT_EQ(VOQ2DTo3DRep::CreateRep(solid, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0), nullptr) << "only 2D is placed";
  VOQ2DBagRep* other = new VOQ2DBagRep();
  EXPECT_EQ(VOQ2DTo3DRep::CreateRep(other, {0, 0, NAN}, {1, 0, 0}, {0, 1, 0}, 0), nullptr) << "not finite";
  // A refused placement keeps no reference, so one Destroy each is enough; a reference kept by
  // mistake would show in TearDown's count.
  solid->Destroy();
  other->Destroy();
}

TEST_F(VOQRepTest, CreationFailsOnItsFaultPoints) {
  // Creation can fail at its own fault point or in the allocation beneath it, and both must come
  // back as null rather than as an exception.
  for (const char* point : {"VOQ3DBagRep::CreateRep", "VOQBaseUnknown::operator new"}) {
    VOQFaultGuard fault(point);
    EXPECT_EQ(VOQ3DBagRep::CreateRep(), nullptr) << point;
  }
  {
    VOQFaultGuard fault("VOQ3DCustomRep::CreateRep");
    EXPECT_EQ(VOQ3DCustomRep::CreateRep(), nullptr);
  }
  // Made while no guard is in scope, so the armed allocation fault further down hits the placement
  // and not this bag.
  VOQ2DBagRep* flat = new VOQ2DBagRep();
  {
    VOQFaultGuard fault("VOQ2DTo3DRep::CreateRep");
    EXPECT_EQ(VOQ2DTo3DRep::CreateRep(flat, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0), nullptr);
  }
  {
    VOQFaultGuard fault("VOQBaseUnknown::operator new");
    EXPECT_EQ(VOQ2DTo3DRep::CreateRep(flat, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0), nullptr);
  }
  // Also checks the two failed placements: had either kept a reference, the bag would outlive this
  // call and TearDown would count one too many.
  flat->Destroy();
}

TEST_F(VOQRepTest, SettingsOfTheRepresentationItself) {
  VOQ3DCustomRep* rep = VOQ3DCustomRep::CreateRep();
  EXPECT_FALSE(rep->Holds(VOQRep::HeldColor));
  // The watershed's sequence: each mode adds its bits, every call is recorded.
  for (int mode : {2, 0x10, 0x40, 0x1004}) rep->SetInheritanceMode(mode);
  // The bits are joined: 0x2 + 0x10 + 0x40 + 0x1004 = 0x1056, where a plain assignment would leave
  // 0x1004.
  EXPECT_EQ(rep->GetInheritanceMode(), 0x1056);
  EXPECT_EQ(rep->GetInheritanceModeCalls(), (std::vector<int>{2, 0x10, 0x40, 0x1004}));
  // One call sets both colour and opacity, so both count as held afterwards, while thickness does
  // not.
  EXPECT_EQ(rep->SetColor(90, 191, 255, 255), S_OK);
  EXPECT_TRUE(rep->Holds(VOQRep::HeldColor) && rep->Holds(VOQRep::HeldOpacity));
  EXPECT_FALSE(rep->Holds(VOQRep::HeldThickness));
  // Red is in the highest byte and opacity in the lowest: 90 = 0x5A, 191 = 0xBF, and 255 = 0xFF
  // twice.
  EXPECT_EQ(rep->GetGraphicAttributeSet().GetWord2(), 0x5ABFFFFFu);
  // Components run from 0 to 255. This is one past the top, and the next call tries an opacity
  // just below the bottom.
  EXPECT_EQ(rep->SetColor(256, 0, 0), E_INVALIDARG);
  EXPECT_EQ(rep->SetColor(0, 0, 0, -1), E_INVALIDARG);
  EXPECT_EQ(rep->GetGraphicAttributeSet().GetWord2(), 0x5ABFFFFFu) << "a refused colour changes nothing";
  rep->SetShow(0);
  EXPECT_EQ(rep->IsShown(), 0);
  EXPECT_FALSE(rep->HasBoundingElement());
  // Asking for the sphere before one is set is allowed and gives an empty one.
  EXPECT_TRUE(rep->GetBoundingElement().IsEmpty());
  rep->SetBoundingElement(VOQ3DBoundingSphere({1, 2, 3}, 4.0f, 0));
  EXPECT_EQ(rep->GetBoundingElement().GetCenter(), VOQMathPoint(1, 2, 3));
  EXPECT_FALSE(rep->GetBoundingElement().IsEmpty());
  EXPECT_TRUE(VOQ3DBoundingSphere({0, 0, 0}, -2.0f).IsEmpty()) << "a negative radius holds nothing";
  rep->Destroy();
}

TEST_F(VOQRepTest, TakeContentMovesContentAndKeepsSettings) {
  VOQ3DCustomRep* kept = VOQ3DCustomRep::CreateRep();
  VOQ3DCustomRep* fresh = VOQ3DCustomRep::CreateRep();
  kept->AddGP(Line(), VOQGraphicAttributeSet());
  // Colour and inheritance mode are set on the receiving side alone, so finding them after the
  // move shows that they were kept and not brought over.
  kept->SetColor(1, 2, 3);
  kept->SetInheritanceMode(VOQRep::InheritColor);
  const float point[3] = {5, 5, 5};
  fresh->AddGP(new VOQ3DMarkerGP(point, 1, VOQSymbolDot, 1), VOQGraphicAttributeSet());
  fresh->SetBoundingElement(VOQ3DBoundingSphere({5, 5, 5}, 1.0f));
  ASSERT_EQ(kept->TakeContent(*fresh), S_OK);
  // One primitive and not two: the incoming content replaces the old line instead of joining it.
  ASSERT_EQ(kept->GetNbPrimitives(), 1);
  EXPECT_NE(dynamic_cast<VOQ3DMarkerGP*>(kept->GetPrimitive(1)), nullptr) << "the new content";
  // The source is left empty but alive, and its owner still has to destroy it.
  EXPECT_EQ(fresh->GetNbPrimitives(), 0);
  EXPECT_EQ(kept->GetBoundingElement().GetCenter(), VOQMathPoint(5, 5, 5));
  EXPECT_EQ(kept->GetInheritanceMode(), VOQRep::InheritColor) << "its own settings stay";
  EXPECT_TRUE(kept->Holds(VOQRep::HeldColor));

  VOQ3DBagRep* bag = VOQ3DBagRep::CreateRep();
  // Both are representations, but content moves just between objects of the same class; giving one
  // its own content is refused too.
  EXPECT_EQ(kept->TakeContent(*bag), E_INVALIDARG) << "another class";
  EXPECT_EQ(kept->TakeContent(*kept), E_INVALIDARG);
  for (VOQRep* rep : std::initializer_list<VOQRep*>{kept, fresh, bag}) rep->Destroy();
}

TEST_F(VOQRepTest, ARepPathCountsWhatItHolds) {
  VOQ3DBagRep* bag = VOQ3DBagRep::CreateRep();
  VOQRepPath path;
  // The path takes a reference of its own, so the bag outlives the Destroy that gives up the
  // test's.
  path.AddChildren(*bag);
  bag->Destroy();
  EXPECT_EQ(VOQSceneGraph::GetNbLiveReps(), reps_ + 1) << "the path holds it";
  // A copy counts its entries again, which is why copy[0] can still be used once path has been
  // emptied.
  VOQRepPath copy = path;
  EXPECT_EQ(copy.GetLeaf(), path[0]);
  EXPECT_EQ(path.Locate(path[0]), 0);
  EXPECT_EQ(path[1], nullptr);
  // The result tells whether there was anything to remove, so a second call on the emptied path
  // returns false.
  EXPECT_TRUE(path.RemoveChildren());
  EXPECT_FALSE(path.RemoveChildren());
  EXPECT_EQ(path.Locate(copy[0]), -1);
  // Gives up the last reference to the bag, which TearDown expects to be gone.
  copy.Empty();
}
