// The visualisation base: a representation built once and kept until the object says it
// changed, rep paths and picks, and the kept tie a module registers over it.
#include <gtest/gtest.h>

#include "VOQ3DBagRep.h"
#include "VOQ3DCustomRep.h"
#include "VOQDelete.h"
#include "VOQExtIVisu.h"
#include "VOQExtensibleObject.h"
#include "VOQI3DGeoVisu.h"
#include "VOQModify.h"
#include "VOQRegistrationKit.h"
#include "VOQSceneGraph.h"

namespace {

// Builds a new bag at each BuildRep, or nothing when told to.
class CountingVisu : public VOQExtIVisu {
 public:
  VOQRep* BuildRep() override {
    ++builds;
    return empty ? nullptr : VOQ3DBagRep::CreateRep();
  }
  int builds = 0;
  bool empty = false;
};

// Takes the kept representation through GiveRep, as the image mapping's display does, and
// makes one only when there is none.
class ReusingVisu : public VOQExtIVisu {
 public:
  VOQRep* BuildRep() override {
    ++builds;
    VOQRep* rep = GiveRep();
    return rep ? rep : VOQ3DBagRep::CreateRep();
  }
  int builds = 0;
};

}  // namespace

// A module's visualisation, registered the way a module registers one: a kept tie of
// VOQI3DGeoVisu over a VOQExtIVisu subclass, on a late type of its own.
class VOQTestShapeVisu : public VOQExtIVisu {
  VOQDeclareModuleClass(VOQTestShapeVisu)
 public:
  VOQRep* BuildRep() override { return VOQ3DCustomRep::CreateRep(); }
};
VOQModuleClass(VOQTestShapeVisu, VOQExtIVisu, "VOQTestShape", TypeOfClass_CodeExtension)
VOQRegisterTIEchain(VOQI3DGeoVisu, VOQTestShapeVisu)

TEST(ExtIVisu, GiveRepBuildsOnceAndKeepsUntilNotUpToDate) {
  auto* visu = new CountingVisu;
  EXPECT_EQ(visu->GetRep(), nullptr);
  EXPECT_EQ(visu->IsRepUpToDate(), 0);
  VOQRep* first = visu->GiveRep();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(visu->GiveRep(), first);
  EXPECT_EQ(visu->GiveContextualRep(nullptr), first);
  EXPECT_EQ(visu->builds, 1) << "built once";
  EXPECT_EQ(visu->IsRepUpToDate(), 1);
  EXPECT_EQ(visu->IsHighlightValid(), 1);
  EXPECT_EQ(VOQSceneGraph::GetRepOf(visu), first) << "recorded as the object's representation";
  EXPECT_EQ(VOQSceneGraph::GetObjectOf(first), visu);

  visu->SetRepNotUpToDate();
  EXPECT_EQ(visu->IsRepUpToDate(), 0);
  EXPECT_EQ(visu->GetRep(), first) << "kept, not rebuilt, until asked";
  const int live = VOQSceneGraph::GetNbLiveReps();
  VOQRep* second = visu->GiveRep();
  EXPECT_EQ(visu->builds, 2);
  EXPECT_EQ(VOQSceneGraph::GetNbLiveReps(), live) << "the old one went";
  EXPECT_EQ(VOQSceneGraph::GetRepOf(visu), second);

  EXPECT_EQ(visu->ModifyRep(VOQModify(visu)), 1);
  EXPECT_EQ(visu->IsRepUpToDate(), 0) << "a change marks it";
  EXPECT_EQ(visu->ModifyRep(VOQDelete(visu)), 1);
  EXPECT_EQ(visu->GetRep(), nullptr) << "a removal drops it";
  EXPECT_EQ(VOQSceneGraph::GetRepOf(visu), nullptr);
  EXPECT_EQ(visu->ModifyRep(VOQModify()), 0) << "nothing was kept";

  visu->empty = true;
  EXPECT_EQ(visu->GiveRep(), nullptr);
  EXPECT_EQ(visu->GiveRep(), nullptr);
  EXPECT_EQ(visu->builds, 4) << "nothing built: tried again each time";
  visu->Release();
}

TEST(ExtIVisu, SetVisuRepAndUnreferenceRep) {
  auto* visu = new CountingVisu;
  VOQ3DBagRep* given = VOQ3DBagRep::CreateRep();
  visu->SetVisuRep(given);
  EXPECT_EQ(visu->GiveRep(), given);
  EXPECT_EQ(visu->builds, 0);
  visu->SetVisuRep(given);  // the same again: still one reference of the visualisation's
  given->Destroy();         // the caller's own
  EXPECT_EQ(VOQSceneGraph::GetObjectOf(visu->GetRep()), visu);
  const int live = VOQSceneGraph::GetNbLiveReps();
  visu->UnreferenceRep();
  EXPECT_EQ(VOQSceneGraph::GetNbLiveReps(), live - 1);
  EXPECT_EQ(visu->IsHighlightValid(), 0);
  visu->Release();
}

TEST(ExtIVisu, ABuildThatAsksForItsOwnRepresentationDoesNotRecurse) {
  auto* visu = new ReusingVisu;
  VOQRep* rep = visu->GiveRep();
  ASSERT_NE(rep, nullptr);
  EXPECT_EQ(visu->builds, 1);
  // Called again directly (the image mapping's texture loader does): the same
  // representation comes back, no second one is made and no reference is added.
  const int live = VOQSceneGraph::GetNbLiveReps();
  EXPECT_EQ(visu->BuildRep(), rep);
  visu->SetRepNotUpToDate();
  EXPECT_EQ(visu->GiveRep(), rep) << "rebuilt on the kept one";
  EXPECT_EQ(visu->IsRepUpToDate(), 1);
  EXPECT_EQ(VOQSceneGraph::GetNbLiveReps(), live);
  visu->Release();
}

TEST(ExtIVisu, RepPathsAndPicks) {
  auto* parent = new CountingVisu;
  auto* visu = new CountingVisu;
  VOQRep* parentRep = parent->GiveRep();
  VOQRep* own = visu->GiveRep();
  VOQPathElement path;
  path.AddChildElement(parent);
  path.AddChildElement(visu);
  VOQRepPath reps;
  ASSERT_EQ(visu->BuildRepPath(path, reps), S_OK);
  ASSERT_EQ(reps.GetSize(), 2) << "the parent's representation, then its own";
  EXPECT_EQ(reps[0], parentRep);
  EXPECT_EQ(reps[1], own);

  VOQBaseUnknown* picked = nullptr;
  ASSERT_EQ(visu->DecodeGraphic(reps, picked), S_OK);
  EXPECT_EQ(picked, visu);
  picked->Release();
  VOQRepPath elsewhere;
  elsewhere.AddChildren(*parentRep);
  EXPECT_EQ(visu->DecodeGraphic(elsewhere, picked), E_FAIL);
  EXPECT_EQ(picked, nullptr);

  EXPECT_EQ(visu->EmptyRepPath(path, reps), S_OK);
  EXPECT_TRUE(reps.IsEmpty());
  EXPECT_EQ(visu->EmptyRepPath(path, reps), S_FALSE);

  visu->empty = true;
  visu->UnreferenceRep();
  EXPECT_EQ(visu->BuildRepPath(path, reps), E_FAIL) << "nothing to show";
  EXPECT_TRUE(reps.IsEmpty());
  path = VOQPathElement();
  parent->Release();
  visu->Release();
}

TEST(ExtIVisu, AModuleVisualisationIsAKeptTieOverItsClass) {
  auto* shape = new VOQExtensibleObject("VOQTestShape");
  const int live = VOQSceneGraph::GetNbLiveReps();
  {
    VOQI3DGeoVisu_var visu(shape);
    ASSERT_TRUE(visu);
    VOQI3DGeoVisu_var again(shape);
    EXPECT_EQ(visu.get(), again.get()) << "asking twice gives the same tie";
    VOQRep* rep = visu->GiveRep();
    ASSERT_NE(rep, nullptr);
    EXPECT_EQ(visu->GiveRep(), rep);
    EXPECT_EQ(VOQSceneGraph::GetRepOf(shape), rep) << "recorded for the object the tie was asked of";
    EXPECT_EQ(visu->IsRepUpToDate(), 1);
  }
  EXPECT_EQ(VOQSceneGraph::GetNbLiveReps(), live + 1) << "kept by the object's visualisation";
  shape->Release();
  EXPECT_EQ(VOQSceneGraph::GetNbLiveReps(), live) << "and gone with it";
}
