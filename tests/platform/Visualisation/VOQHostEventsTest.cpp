// The host's events on features and part documents: model-event connections and the
// dispatch of notifications along them, the global dispatcher and its listeners, redraw
// requests, and the graphic materials of features.
#include <gtest/gtest.h>

#include <vector>

#include "VOQDelete.h"
#include "VOQDocument.h"
#include "VOQExtIModelEvents.h"
#include "VOQFaultPoints.h"
#include "VOQIGraphicMaterial.h"
#include "VOQISpecAttrAccess.h"
#include "VOQIMechanicalFeature.h"
#include "VOQMmiGlobalDispatcherExt.h"
#include "VOQModify.h"
#include "VOQRecordingVisu.h"
#include "VOQRedrawEventExt.h"
#include "VOQRegistrationKit.h"

// A listener on the watershed features of this test program, recording what it hears.
class VOQToyWatershedListener : public VOQIMmiGlobalListener {
  VOQDeclareModuleClass(VOQToyWatershedListener)
 public:
  // A null warning is recorded as -1 instead of being dereferenced. The result is whatever the
  // test has put in `answer`, which lets it play a failing listener.
  HRESULT OnWarning(VOQMmrWarning* warning) override {
    heard.push_back(warning ? warning->GetWarningType() : -1);
    return answer;
  }
  std::vector<int> heard;
  HRESULT answer = S_OK;
};
// Ties the listener to the type "TrnWatershed": a watershed feature asked for
// VOQIMmiGlobalListener answers with this class, while a "TrnSurface" feature answers nothing.
VOQModuleClass(VOQToyWatershedListener, VOQIMmiGlobalListener, "TrnWatershed", TypeOfClass_DataExtension)
VOQRegisterBOA(VOQIMmiGlobalListener, VOQToyWatershedListener)

namespace {

// Gives each test a new document with one terrain and one watershed feature, so connections,
// listeners and counts start empty.
class VOQHostEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    document_ = VOQDocument::Create();
    terrain_ = document_->GetFeatContainer()->Instanciate("TrnSurface", "VeltrixPhase2.feat");
    watershed_ = document_->GetFeatContainer()->Instanciate("TrnWatershed", "Dunmere.feat");
  }
  // The handles are cleared by hand because the fixture's members are destroyed only after
  // TearDown; left alone, they would still hold the features when the document is released.
  void TearDown() override {
    terrain_ = nullptr;
    watershed_ = nullptr;
    document_->Release();
  }
  // A plain pointer owning the reference that Create returned, given back in TearDown.
  VOQDocument* document_ = nullptr;
  VOQISpecObject_var terrain_, watershed_;
};

TEST_F(VOQHostEventsTest, FeaturesAndPartDocumentsKeepTheirConnectionsOnce) {
  // Initialising a handle of one interface from an object asks the object for that interface; the
  // handle stays empty when it has none.
  VOQIModelEvents_var events = terrain_.get();
  ASSERT_TRUE(events);
  EXPECT_EQ(events->ConnectTo(watershed_), S_OK);
  EXPECT_EQ(events->ConnectTo(watershed_), S_OK) << "a second connection to the same object";
  EXPECT_EQ(events->ConnectTo(document_), S_OK);
  EXPECT_EQ(events->ConnectTo(nullptr), E_FAIL);
  {
    // The fault makes the named method fail while the guard lives, hence the block around it.
    VOQFaultGuard fault("VOQIModelEvents::ConnectTo");
    EXPECT_EQ(events->ConnectTo(terrain_), E_FAIL);
  }
  // The record of connections is read through the implementing class, reached by a cast from the
  // interface.
  auto* record = dynamic_cast<VOQExtIModelEvents*>(events.get());
  ASSERT_NE(record, nullptr);
  // Five calls leave two entries, in the order connected: the repeat, the null and the faulted
  // call add nothing.
  EXPECT_EQ(record->GetConnections(),
            (std::vector<const VOQBaseUnknown*>{watershed_.get(), document_}));
  EXPECT_EQ(VOQIModelEvents_var(terrain_.get()).get(), events.get()) << "one extension per feature keeps the record";

  VOQIModelEvents_var partEvents = document_;
  ASSERT_TRUE(partEvents) << "part documents answer the model events too";
  EXPECT_EQ(partEvents->ConnectTo(terrain_), S_OK);
  EXPECT_TRUE(dynamic_cast<VOQExtIModelEvents*>(partEvents.get())->IsConnectedTo(terrain_));
  // Connections run one way and are kept by the follower: the document now follows the terrain,
  // but the terrain's own record is unchanged.
  EXPECT_FALSE(record->IsConnectedTo(terrain_));
}

TEST_F(VOQHostEventsTest, TheDispatcherSendsWarningsToItsListenersUntilTheyAreRemoved) {
  VOQIMmiGlobalDispatcher_var dispatcher = terrain_.get();
  VOQIMmiGlobalListener_var listener = watershed_.get();
  ASSERT_TRUE(dispatcher);
  ASSERT_TRUE(listener);
  EXPECT_FALSE(VOQIMmiGlobalListener_var(terrain_.get())) << "the platform registers no listener of its own";

  EXPECT_EQ(dispatcher->AddGlobalListener(listener), S_OK);
  EXPECT_EQ(dispatcher->AddGlobalListener(listener), S_OK);
  EXPECT_EQ(dispatcher->AddGlobalListener(nullptr), E_FAIL);
  auto* record = dynamic_cast<VOQMmiGlobalDispatcherExt*>(dispatcher.get());
  ASSERT_NE(record, nullptr);
  // Adding the same listener twice succeeds both times but registers it once; otherwise each
  // warning below would be heard twice.
  ASSERT_EQ(record->GetListeners().size(), 1u);
  EXPECT_TRUE(record->HasListener(listener));

  auto* toy = dynamic_cast<VOQToyWatershedListener*>(listener.get());
  VOQMmrWarning show(4);
  EXPECT_EQ(record->SendWarning(show), S_OK);
  // The failing listener still records the warning before answering, which gives the second 4 in
  // `heard`.
  toy->answer = E_FAIL;
  EXPECT_EQ(record->SendWarning(show), E_FAIL) << "a listener's failure is passed on";
  EXPECT_EQ(toy->heard, (std::vector<int>{4, 4}));

  EXPECT_EQ(dispatcher->RemoveGlobalListener(listener), S_OK);
  // Unlike a repeated add, a repeated removal fails.
  EXPECT_EQ(dispatcher->RemoveGlobalListener(listener), E_FAIL);
  // With no listener left, sending a warning still succeeds and `heard` stays at two entries.
  EXPECT_EQ(record->SendWarning(show), S_OK);
  EXPECT_EQ(toy->heard.size(), 2u);

  VOQFaultGuard fault("VOQIMmiGlobalDispatcher::AddGlobalListener");
  EXPECT_EQ(dispatcher->AddGlobalListener(listener), E_FAIL);
  EXPECT_FALSE(record->HasListener(listener));
}

TEST(VOQHostEvents, AListenerStillRegisteredGoesWithTheDocument) {
  // The watershed listens to the terrain and holds it; the container releases the terrain's
  // extensions (and with them the listener's reference) before the features themselves go.
  const long before = VOQBaseUnknown::LiveCount();
  VOQDocument* document = VOQDocument::Create();
  {
    VOQISpecObject_var terrain = document->GetFeatContainer()->Instanciate("TrnSurface", "VeltrixPhase2.feat");
    VOQISpecObject_var watershed = document->GetFeatContainer()->Instanciate("TrnWatershed", "Dunmere.feat");
    VOQISpecAttrAccess_var access = watershed.get();
    VOQISpecAttrKey_var key;
    // Attach takes over the reference GetAttrKey returned, without adding another.
    key.Attach(access->GetAttrKey("Terrain"));
    // The attribute makes the watershed hold the terrain, and the registration below makes the
    // terrain's dispatcher hold the watershed. Such a ring never reaches a count of zero by
    // itself, so something has to break it when the document goes.
    ASSERT_EQ(access->SetSpecObject(key, terrain), S_OK);
    ASSERT_EQ(VOQIMmiGlobalDispatcher_var(terrain.get())->AddGlobalListener(VOQIMmiGlobalListener_var(watershed.get())),
              S_OK);
  }
  // The block has ended and its handles are gone, so whatever is still alive after this release
  // has leaked.
  document->Release();
  EXPECT_EQ(VOQBaseUnknown::LiveCount(), before);
}

TEST_F(VOQHostEventsTest, RedrawRequestsAreCountedPerFeature) {
  VOQIRedrawEvent_var redraw = terrain_.get();
  ASSERT_TRUE(redraw);
  redraw->Redraw();
  redraw->Redraw();
  EXPECT_EQ(dynamic_cast<VOQRedrawEventExt*>(redraw.get())->GetRedrawCount(), 2);
  // The watershed's count stays 0: requests are kept per feature, not in one shared counter.
  EXPECT_EQ(dynamic_cast<VOQRedrawEventExt*>(VOQIRedrawEvent_var(watershed_.get()).get())->GetRedrawCount(), 0);
}

TEST_F(VOQHostEventsTest, ThePartOfAFeatureIsItsDocument) {
  VOQIMechanicalFeature_var mechanical = terrain_.get();
  ASSERT_TRUE(mechanical);
  // The cast brings both sides to the same base type, so that the comparison is of object
  // identity.
  EXPECT_EQ(mechanical->GetPart().get(), static_cast<VOQBaseUnknown*>(document_));

  VOQISpecObject_var extension;
  ASSERT_EQ(terrain_->AddFeatureExtension("`TrnImageMapping`@`Dunmere.feat`", extension), S_OK);
  EXPECT_EQ(VOQIMechanicalFeature_var(extension.get())->GetPart().get(), static_cast<VOQBaseUnknown*>(document_))
      << "a feature extension is in the part of the feature it extends";

  VOQFeatContainer* loose = VOQFeatContainer::Create("Loose");
  {
    VOQISpecObject_var orphan = loose->Instanciate("TrnSurface", "VeltrixPhase2.feat");
    // A feature's part comes from its container's document, so a feature in a container made on
    // its own has none. The block drops the feature's handle before the container is released.
    EXPECT_EQ(VOQIMechanicalFeature_var(orphan.get())->GetPart(), nullptr) << "a container without document";
  }
  loose->Release();

  VOQFaultGuard fault("VOQIMechanicalFeature::GetPart");
  EXPECT_EQ(mechanical->GetPart(), nullptr);
}

}  // namespace

namespace {

// --- Dispatching notifications -------------------------------------------------------------

TEST(VOQModelEventsDispatchTest, ANotificationReachesTheObjectThenEachFollowerOnceThroughACycle) {
  // MakeFeature gives features that record what they hear, read back through VOQRecordingVisu::Of.
  VOQISpecObject_var a = VOQRecordingVisu::MakeFeature("a");
  VOQISpecObject_var b = VOQRecordingVisu::MakeFeature("b");
  VOQISpecObject_var c = VOQRecordingVisu::MakeFeature("c");
  VOQISpecObject_var d = VOQRecordingVisu::MakeFeature("d");
  // b follows a, c follows b, a follows c; d follows both a and b.
  const std::pair<VOQISpecObject*, VOQISpecObject*> follows[] = {
      {b, a}, {c, b}, {a, c}, {d, a}, {d, b}};
  // ConnectTo is called on the follower with the object to be followed as argument; swapping the
  // two would turn the whole graph round.
  for (const auto& [follower, followed] : follows) ASSERT_EQ(VOQIModelEvents_var(follower)->ConnectTo(followed), S_OK);

  const VOQModify modify(a);
  // From a the notification goes to its followers b and d, from b to c and d, and from c back to
  // a. So d is reached by two ways and a again through the cycle, yet each must hear it once.
  ASSERT_EQ(VOQIModelEvents_var(a)->Dispatch(modify), S_OK);
  for (const VOQISpecObject_var& f : {a, b, c, d}) {
    const VOQRecordingVisu* heard = VOQRecordingVisu::Of(f);
    ASSERT_EQ(heard->GetHeard().size(), 1u) << f->GetName().str();
    EXPECT_EQ(heard->GetHeard()[0].kind, "VOQModify");
    // The subject stays a for all four, however many steps the notification travelled.
    EXPECT_EQ(heard->GetHeard()[0].about, a.get());
  }
  EXPECT_EQ(VOQIModelEvents_var(a)->GetDispatcher(), a.get());

  // d follows nobody any more; a dispatch from d reaches d alone.
  VOQIModelEvents_var(d)->DeconnectAll();
  const VOQDelete removal(b);
  // From b it reaches c, then a, which follows c. d no longer follows a or b and hears nothing.
  VOQIModelEvents_var(b)->Dispatch(removal);
  EXPECT_EQ(VOQRecordingVisu::Of(d)->Count("VOQDelete"), 0);
  EXPECT_EQ(VOQRecordingVisu::Of(a)->Count("VOQDelete"), 1);
  EXPECT_EQ(VOQIModelEvents_var(c)->DeconnectFrom(b), S_OK);
  // Breaking a connection that is not there fails, whereas making one twice succeeds.
  EXPECT_EQ(VOQIModelEvents_var(c)->DeconnectFrom(b), E_FAIL) << "not connected any more";
  {
    VOQFaultGuard fault("VOQIModelEvents::Dispatch");
    EXPECT_EQ(VOQIModelEvents_var(a)->Dispatch(modify), E_FAIL);
  }
}

TEST(VOQModelEventsDispatchTest, AnObjectThatGoesLeavesNoConnectionBehind) {
  VOQISpecObject_var follower = VOQRecordingVisu::MakeFeature("follower");
  auto* events = dynamic_cast<VOQExtIModelEvents*>(VOQIModelEvents_var(follower).get());
  {
    // This handle is the test's only hold on the feature, which goes when the block ends. If the
    // connection held a reference too, the feature would live on and its entry would remain.
    VOQISpecObject_var followed = VOQRecordingVisu::MakeFeature("followed");
    ASSERT_EQ(events->ConnectTo(followed), S_OK);
    EXPECT_TRUE(events->IsConnectedTo(followed));
  }
  // The entry has to be removed when the object goes, or a later dispatch could meet a dangling
  // pointer.
  EXPECT_TRUE(events->GetConnections().empty());
}

}  // namespace

namespace {

// The second argument of ApplyMaterial names the owner. An owner has at most one material at a
// time, and the order of applying decides which owner's material shows.
TEST(VOQGraphicMaterialTest, EachOwnerAppliesOneMaterialAndTheLastAppliedShows) {
  VOQISpecObject_var feature = VOQRecordingVisu::MakeFeature("terrain");
  VOQISpecObject_var texture = VOQRecordingVisu::MakeFeature("texture");
  VOQISpecObject_var paint = VOQRecordingVisu::MakeFeature("paint");
  VOQISpecObject_var newer = VOQRecordingVisu::MakeFeature("newer");
  VOQIGraphicMaterial_var materials = feature;
  ASSERT_TRUE(materials);
  // GetCurrentMaterial hands out a reference with the pointer; Attach passes it to the handle,
  // which releases it. When no material is applied the pointer stays null and the handle is empty.
  const auto current = [&] {
    VOQBaseUnknown* m = nullptr;
    materials->GetCurrentMaterial(m);
    VOQBaseUnknown_var held;
    held.Attach(m);
    return held;
  };
  EXPECT_FALSE(current());
  ASSERT_EQ(materials->ApplyMaterial(paint, "Paint"), S_OK);
  ASSERT_EQ(materials->ApplyMaterial(texture, "VOQTrnImageMappingVisu"), S_OK);
  EXPECT_EQ(current().get(), texture.get());
  ASSERT_EQ(materials->ApplyMaterial(newer, "Paint"), S_OK) << "replaces the owner's earlier one";
  EXPECT_EQ(materials->GetNbMaterials(), 2);
  // Applying again also moves the owner to the top: Paint came first, but its new material now
  // shows over the texture.
  EXPECT_EQ(current().get(), newer.get());
  EXPECT_EQ(materials->RemoveMaterial("Paint"), S_OK);
  EXPECT_EQ(current().get(), texture.get()) << "the one applied before shows again";
  // Nothing of Paint's is left to remove: S_FALSE, not an error.
  EXPECT_EQ(materials->RemoveMaterial("Paint"), S_FALSE);
  EXPECT_EQ(materials->RemoveMaterial("VOQTrnImageMappingVisu", 3), E_INVALIDARG);
  EXPECT_EQ(materials->ApplyMaterial(nullptr, "Paint"), E_FAIL);
  EXPECT_EQ(materials->ApplyMaterial(paint, ""), E_FAIL);
  // The refused calls above changed nothing, so the texture is still there to be removed and the
  // feature ends without a material.
  EXPECT_EQ(materials->RemoveMaterial("VOQTrnImageMappingVisu"), S_OK);
  EXPECT_FALSE(current());
}

}  // namespace
