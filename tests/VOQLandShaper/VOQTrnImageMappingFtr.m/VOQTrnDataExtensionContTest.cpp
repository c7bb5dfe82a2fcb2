// The data-extension container of a part's representation: the image mappings the factory
// stores there, wired again when the document is opened; its providers, which update and
// show the stored mappings with the representation; and its clipboard removal.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "VOQAssertionCount.h"
#include "VOQBody.h"
#include "VOQDocumentOpening.h"
#include "VOQExtIModelEvents.h"
#include "VOQFaultPoints.h"
#include "VOQGeoFactoryProtected.h"
#include "VOQI3DVisuProvider.h"
#include "VOQICutAndPastable.h"
#include "VOQIGraphicMaterial.h"
#include "VOQIMechanicalFeature.h"
#include "VOQIModelEvents.h"
#include "VOQIUpdateProvider.h"
#include "VOQInit.h"
#include "VOQMmiGlobalDispatcherExt.h"
#include "VOQMmiPubServicesAccess.h"
#include "VOQRecordingVisu.h"
#include "VOQShaderScene.h"
#include "VOQSysSettingRepository.h"

namespace {

// The part's data-extension container.
VOQIContainer_var DataOf(const VOQISpecObject_var& feature) {
  // The cast gives null for a feature that is not in such a document, and the container handle
  // then stays empty, as it does when the representation has none.
  auto* document = dynamic_cast<VOQDocument*>(feature->GetDocument().get());
  VOQIContainer_var data;
  if (document) document->GetRepReference()->GetApplicativeContainer("TrnDataExtensionCont", data);
  return data;
}

VOQDocument* DocumentOf(const VOQISpecObject_var& feature) {
  // The pointer is borrowed: the handle from GetDocument ends with this statement, so the caller
  // relies on others to keep the document alive.
  return dynamic_cast<VOQDocument*>(feature->GetDocument().get());
}

const VOQExtIModelEvents* EventsOf(VOQBaseUnknown* object) {
  // The connections can be asked of the implementation but not of the interface. The object behind
  // the interface is either the implementation itself or a tie around it, so both are tried; the
  // result is null when neither fits.
  VOQIModelEvents_var events = object;
  if (const auto* own = dynamic_cast<const VOQExtIModelEvents*>(events.get())) return own;
  auto* tie = dynamic_cast<VOQTieData<VOQIModelEvents>*>(events.get());
  return tie ? dynamic_cast<const VOQExtIModelEvents*>(tie->tieImplWord()) : nullptr;
}

bool Listens(const VOQISpecObject_var& terrain, const VOQITrnImageMapping_var& mapping) {
  VOQIMmiGlobalDispatcher_var dispatcher = terrain;
  auto* ext = dynamic_cast<const VOQMmiGlobalDispatcherExt*>(dispatcher.get());
  // A terrain without this dispatcher class counts as not listening, so a missing dispatcher shows
  // up as a failed expectation and not as a crash.
  return ext && ext->HasListener(VOQIMmiGlobalListener_var(mapping));
}

// Undoes what the factory wired (a document read from its file has no wiring yet).
void Unwire(const VOQITrnImageMapping_var& mapping, const VOQISpecObject_var& terrain) {
  // Three connections are cut: the mapping following its terrain, the part following the mapping,
  // and the mapping listening to the terrain's dispatcher. The tests look for the same three after
  // an opening.
  VOQIModelEvents_var(mapping)->DeconnectFrom(terrain);
  VOQBaseUnknown_var part = VOQIMechanicalFeature_var(terrain)->GetPart();
  VOQIModelEvents_var(part)->DeconnectFrom(VOQISpecObject_var(mapping));
  VOQIMmiGlobalDispatcher_var(terrain)->RemoveGlobalListener(VOQIMmiGlobalListener_var(mapping));
}

// The providers of `iid` in the session's manager.
VOQListValVOQBaseUnknown_var ProvidersOf(const IID& iid) {
  VOQIProviders_var manager;
  // The manager is handed out with a reference of its own, which Attach takes over so that it is
  // released at the end of the function.
  manager.Attach(VOQMmiPubServicesAccess::GetProvidersManager());
  VOQListValVOQBaseUnknown_var providers;
  manager->ListProviders(iid, providers);
  return providers;
}

// The material the terrain shows, counted.
VOQBaseUnknown_var Shown(const VOQISpecObject_var& terrain) {
  VOQBaseUnknown* material = nullptr;
  VOQIGraphicMaterial_var(VOQBaseUnknown_var(terrain))->GetCurrentMaterial(material);
  VOQBaseUnknown_var held;
  // GetCurrentMaterial gives a counted pointer, and attaching it passes that reference on. The
  // handle stays null when the terrain shows no material, which is what the callers test.
  held.Attach(material);
  return held;
}

// A 200 x 200 terrain draped with one 4 x 4 image over all of it, in a part geolocated at
// the CRS's origin.
struct DrapedScene {
  DrapedScene() : scene("EPSG:32632", {0.0, 0.0}) {
    VOQGeoFactoryProtected_var factory;
    factory.Attach(VOQGeoFactoryProtected::CreateFactory());
    VOQBody* body = VOQBody::Create(factory);
    for (const VOQMathPoint& p : {VOQMathPoint(0.0, 0.0, 0.0), VOQMathPoint(200.0, 0.0, 0.0),
                                  VOQMathPoint(200.0, 200.0, 0.0), VOQMathPoint(0.0, 200.0, 0.0)})
      body->AddVertex(p);
    // Vertices are numbered from 1 in the order added, so the two triangles share the diagonal
    // from corner 1 at (0, 0) to corner 3 at (200, 200) and cover the whole square.
    body->AddShell({body->AddTriangle(1, 2, 3), body->AddTriangle(1, 3, 4)});
    scene.terrain->SetResult(body);
    scene.mapping->SetImageQuality(10);
    // The largest value is 40 * 2 + 30 * 3 + 10 * 3 = 200 for band 2 at the last pixel, so each
    // value fits in a byte.
    scene.AddImage("all.png", 4, 4, 3, 0.0, 0.0, 200.0, 200.0, [](int b, int x, int y) {
      return static_cast<unsigned char>(40 * b + 30 * x + 10 * y);
    });
  }
  VOQShaderScene scene;
};

class VOQTrnDataExtensionContTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The environment and the terrain settings can change when textures are computed, so both are
    // cleared to keep the tests independent of the machine and of each other.
    unsetenv("VOQTrnImageMappingVisu_FORCE_ATLOADING");
    unsetenv("VOQTrnImageMappingVisu_FORCE_GDAL");
    VOQSysSettingRepository::Uninstall("VOQTerrainPreferenceSettings");
    VOQAssertionRecord::Clear();
  }
  void TearDown() override {
    // The providers manager outlasts a test, and providers left in it would be counted by the next
    // one, which expects exactly one of each kind.
    VOQMmiPubServicesAccess::ReleaseProvidersManager();
    VOQFaultPoints::DisarmAll();
  }
};

TEST_F(VOQTrnDataExtensionContTest, OpeningTheDocumentWiresEachStoredMappingToItsTerrain) {
  VOQImageMappingParts parts;
  VOQDocument* part = parts.AddPart("EPSG:32632", {0.0, 0.0});
  VOQITrnImageMapping_var first = parts.AddMapping(part), second = parts.AddMapping(part);
  VOQISpecObject_var terrain1, terrain2;
  first->GetTerrain(terrain1);
  second->GetTerrain(terrain2);
  VOQIContainer_var data = DataOf(terrain1);
  ASSERT_TRUE(data);
  EXPECT_STREQ(data->GetLateType(), "VOQTrnDataExtensionCont");
  VOQListValVOQISpecObject_var stored;
  data->ListMembers(stored);
  ASSERT_EQ(stored.Size(), 2) << "the factory stores the mappings there";
  // These lists are numbered from 1, and the mappings stand in the order in which they were made.
  EXPECT_EQ(stored[1].get(), VOQISpecObject_var(first).get());
  EXPECT_EQ(stored[2].get(), VOQISpecObject_var(second).get());

  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(opening == 0 ? "first opening" : "opened again");
    // The factory has already wired both mappings. Without cutting the connections the
    // expectations below would hold even if the opening did nothing.
    Unwire(first, terrain1);
    Unwire(second, terrain2);
    ASSERT_FALSE(EventsOf(VOQISpecObject_var(first))->IsConnectedTo(terrain1));
    ASSERT_EQ(VOQDocumentOpening::Open(part), S_OK);
    VOQBaseUnknown_var partObject = VOQIMechanicalFeature_var(terrain1)->GetPart();
    // Each mapping is checked against its own terrain and against the other one, so wiring all
    // mappings to all terrains, or crossing the two, would fail.
    for (auto [mapping, own, other] : {std::tuple{first, terrain1, terrain2}, std::tuple{second, terrain2, terrain1}}) {
      const VOQExtIModelEvents* events = EventsOf(VOQISpecObject_var(mapping));
      ASSERT_NE(events, nullptr);
      EXPECT_TRUE(events->IsConnectedTo(own));
      EXPECT_FALSE(events->IsConnectedTo(other));
      EXPECT_TRUE(EventsOf(partObject)->IsConnectedTo(VOQISpecObject_var(mapping))) << "the part follows it";
      EXPECT_TRUE(Listens(own, mapping));
      EXPECT_FALSE(Listens(other, mapping));
    }
    // Both openings meet the same manager, so a second registration would give two providers here
    // and each update would then be handled twice.
    EXPECT_EQ(ProvidersOf(VOQIUpdateProvider::ClassId()).Size(), 1) << "once per providers manager";
    EXPECT_EQ(ProvidersOf(VOQI3DVisuProvider::ClassId()).Size(), 1);
  }

  // Without a providers manager the wiring is made all the same.
  VOQMmiPubServicesAccess::ReleaseProvidersManager();
  Unwire(first, terrain1);
  {
    VOQFaultGuard noManager("VOQMmiPubServicesAccess::GetProvidersManager");
    // The container's Init is called directly, which wires the stored mappings without a whole
    // opening. It must carry on when the manager cannot be had.
    VOQInit_var(data)->Init(0);
  }
  EXPECT_TRUE(EventsOf(VOQISpecObject_var(first))->IsConnectedTo(terrain1));
  EXPECT_TRUE(Listens(terrain1, first));
  // The guard is gone by now, so a manager can be had again; it is empty because Init had none to
  // register with.
  EXPECT_EQ(ProvidersOf(VOQIUpdateProvider::ClassId()).Size(), 0);
  EXPECT_TRUE(VOQAssertionRecord::Reports().empty());
}

TEST_F(VOQTrnDataExtensionContTest, UpdatingAnyObjectOfTheRepresentationRetexturesAnOutOfDateMapping) {
  DrapedScene drape;
  VOQShaderScene& scene = drape.scene;
  VOQIContainer_var data = DataOf(scene.terrain);
  // The scene was built by the factory and not opened, so Init is what registers the update
  // provider that the rest of this test depends on.
  VOQInit_var(data)->Init(0);
  // Something that follows the terrain hears its notifications.
  VOQISpecObject_var watcher = VOQRecordingVisu::MakeFeature("watcher");
  VOQIModelEvents_var(watcher)->ConnectTo(scene.terrain);
  // This feature lies in the same representation but is not the mapping, so its update can reach
  // the mapping only through the provider.
  VOQISpecObject_var other = DocumentOf(scene.terrain)->GetFeatContainer()->Instanciate("TrnImageMappingInternal",
                                                                                        "Dunmere.feat");
  ASSERT_TRUE(other);
  VOQISpecObject_var mapping = scene.mapping;

  // Up to date: nothing to do.
  mapping->SetUpToDate(true);
  // The captured output serves as evidence here: computing a texture writes to it, so empty output
  // means that none was computed. The later captures only keep the test log quiet.
  testing::internal::CaptureStdout();
  EXPECT_EQ(other->Update(), S_OK);
  EXPECT_TRUE(testing::internal::GetCapturedStdout().empty()) << "no texture computed";
  EXPECT_TRUE(scene.observer->done.empty());

  // Out of date: the host's update of another object updates and retextures it.
  mapping->SetUpToDate(false);
  testing::internal::CaptureStdout();
  EXPECT_EQ(other->Update(), S_OK);
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(mapping->IsUpToDate());
  EXPECT_FALSE(scene.observer->done.empty()) << "the texture was computed";
  EXPECT_TRUE(Shown(scene.terrain)) << "and draped";
  EXPECT_GE(VOQRecordingVisu::Of(watcher)->Count("VOQModify"), 1) << "the terrain was notified";

  // The provider itself answers the mapping's update result, or 1 with nothing to update.
  VOQListValVOQBaseUnknown_var providers = ProvidersOf(VOQIUpdateProvider::ClassId());
  ASSERT_EQ(providers.Size(), 1);
  VOQIUpdateProvider_var provider = providers[1];
  // The earlier update left the mapping up to date, so it has to be put out of date again for the
  // provider to have work.
  mapping->SetUpToDate(false);
  testing::internal::CaptureStdout();
  EXPECT_EQ(provider->Update(other, nullptr), static_cast<int>(S_OK));
  testing::internal::GetCapturedStdout();
  // The call before brought the mapping up to date, so the same call now finds nothing to do. The
  // answer 1 is distinct from S_OK, which is 0.
  EXPECT_EQ(provider->Update(other, nullptr), 1) << "all up to date";
  EXPECT_EQ(provider->Update(nullptr, nullptr), 1);
  VOQISpecObject_var outside = VOQRecordingVisu::MakeFeature("outside");
  EXPECT_EQ(provider->Update(outside, nullptr), 1) << "no representation";
  EXPECT_TRUE(VOQAssertionRecord::Reports().empty());
  // The watcher is cut loose while the terrain it follows still exists, before the scene is taken
  // down.
  VOQIModelEvents_var(watcher)->DeconnectAll();
}

TEST_F(VOQTrnDataExtensionContTest, TheVisualisationProviderGivesTheStoredMappings) {
  VOQImageMappingParts parts;
  VOQDocument* part = parts.AddPart(nullptr);
  VOQITrnImageMapping_var mapping = parts.AddMapping(part);
  VOQISpecObject_var terrain;
  mapping->GetTerrain(terrain);
  // Init registers the visualisation provider; without it the list asked for on the next line
  // would have no first element.
  VOQInit_var(DataOf(terrain))->Init(0);
  VOQI3DVisuProvider_var provider = ProvidersOf(VOQI3DVisuProvider::ClassId())[1];
  ASSERT_TRUE(provider);

  VOQListPtrVOQBaseUnknown* children = nullptr;
  // The object passed is the feature container and not the mapping: the provider goes from any
  // object to its representation and lists the mappings stored there.
  ASSERT_EQ(provider->GetChildren(part->GetFeatContainer(), children), S_OK);
  ASSERT_NE(children, nullptr);
  ASSERT_EQ(children->Size(), 1);
  EXPECT_EQ((*children)[1], static_cast<VOQBaseUnknown*>(VOQISpecObject_var(mapping).get()));
  // The provider makes the list and counts each element for the caller, so both have to be given
  // back: first the elements, then the list itself.
  for (VOQBaseUnknown* c : *children) c->Release();
  delete children;

  // A representation without image mapping, an object outside any document, null: the list
  // is left alone.
  VOQDocument* empty = parts.AddPart(nullptr);
  children = nullptr;
  // Having no mapping is a success with the list left null, whereas an object whose representation
  // cannot be found is a failure.
  EXPECT_EQ(provider->GetChildren(empty->GetFeatContainer(), children), S_OK);
  EXPECT_EQ(children, nullptr);
  VOQISpecObject_var outside = VOQRecordingVisu::MakeFeature("outside");
  EXPECT_EQ(provider->GetChildren(outside, children), E_FAIL);
  EXPECT_EQ(provider->GetChildren(nullptr, children), E_FAIL);
  {
    VOQFaultGuard fail("VOQIPLMLinkable::GetPLMComponent");
    // The terrain does have a stored mapping and would normally succeed, so the failure is due to
    // the fault in the look-up of its component.
    EXPECT_EQ(provider->GetChildren(terrain, children), E_FAIL);
  }
  EXPECT_EQ(children, nullptr);
}

TEST_F(VOQTrnDataExtensionContTest, TheClipboardRemovalTakesTheTextureOffTheTerrain) {
  DrapedScene drape;
  VOQShaderScene& scene = drape.scene;
  testing::internal::CaptureStdout();
  // Asking for the representation computes the texture and drapes it, which gives the removal
  // something to take off.
  ASSERT_NE(VOQI3DGeoVisu_var(scene.mapping)->GiveRep(), nullptr);
  testing::internal::GetCapturedStdout();
  ASSERT_TRUE(Shown(scene.terrain));
  // The number of computations so far is the baseline: if the removal caused the terrain to be
  // textured again, the count would grow.
  const std::size_t computed = scene.observer->done.size();
  VOQISpecObject_var watcher = VOQRecordingVisu::MakeFeature("watcher");
  // The watcher is connected after the draping, so the notifications of the draping are not in its
  // count and exactly one modify can be expected from the removal.
  VOQIModelEvents_var(watcher)->ConnectTo(scene.terrain);

  VOQIContainer_var data = DataOf(scene.terrain);
  VOQListValVOQBaseUnknown_var objects{VOQBaseUnknown_var(scene.mapping)};
  int removed = 0;
  testing::internal::CaptureStdout();
  ASSERT_EQ(VOQCutAndPastableRemove(data, objects, removed), S_OK);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(removed, 1);
  EXPECT_FALSE(Shown(scene.terrain)) << "the delete took the texture off";
  EXPECT_EQ(scene.observer->done.size(), computed) << "nothing textured it again: " << out;
  EXPECT_EQ(VOQRecordingVisu::Of(watcher)->Count("VOQModify"), 1) << "one modify of the terrain";
  VOQISpecObject_var left;
  // The look-up of the extension on the terrain must fail as well, which shows that the mapping
  // itself is gone and not merely its material.
  EXPECT_EQ(scene.terrain->GetFeatureExtension("`TrnImageMapping`@`Dunmere.feat`", left), E_FAIL);
  EXPECT_TRUE(VOQAssertionRecord::Reports().empty());
  VOQIModelEvents_var(watcher)->DeconnectAll();
}

TEST_F(VOQTrnDataExtensionContTest, OpeningTheDocumentDrapesAtTheEndOfItsTransactionWhenTheSettingAsks) {
  for (const char* setting : {"1", "0"}) {
    SCOPED_TRACE(setting);
    // Each setting gets a scene of its own, since a texture draped in the first pass would
    // otherwise still be shown in the second.
    DrapedScene drape;
    // The setting is installed after the scene is built and before the opening, so it is the
    // opening that has to read it.
    VOQSysSettingRepository::Install("VOQTerrainPreferenceSettings", {{"Dunm_ApplyTextOnOpen_ChkBox", setting}});
    testing::internal::CaptureStdout();
    ASSERT_EQ(VOQDocumentOpening::Open(DocumentOf(drape.scene.terrain)), S_OK);
    testing::internal::GetCapturedStdout();
    VOQSysSettingRepository::Uninstall("VOQTerrainPreferenceSettings");
    const bool asked = std::string(setting) == "1";
    EXPECT_EQ(static_cast<bool>(Shown(drape.scene.terrain)), asked);
    // With "1" the count is exactly one, so a second computation in the same opening would fail;
    // with "0" there is none at all.
    EXPECT_EQ(drape.scene.observer->done.size(), asked ? 1u : 0u) << "computed once, at the end";
    // The manager is dropped between the passes so that providers registered by the first opening
    // do not act in the second.
    VOQMmiPubServicesAccess::ReleaseProvidersManager();
  }
}

}  // namespace
