// The image mapping that the factory adds to a terrain, wired to the terrain's events and
// part, with each step that must hold; and the per-image features it makes in the data
// container of a representation.
#include <functional>
#include <string>
#include <vector>

#include "VOQExtIModelEvents.h"
#include "VOQFaultPoints.h"
#include "VOQIMechanicalFeature.h"
#include "VOQMfAlgoConfigServices.h"
#include "VOQMmiGlobalDispatcherExt.h"
#include "VOQRedrawEventExt.h"
#include "VOQTrnFactoryFixture.h"

namespace {

// Tests two creations of the terrain factory against a small document made by the shared fixture.
// `CreateImageMapping` adds an extension to a terrain and wires it step by step, so the tests look
// at the state left on the terrain, on the extension and on the part once the call returns. A
// table makes the steps fail in turn, by hidden interfaces or fault guards, and compares how far
// the wiring got. `CreateImageMappingInternal` is checked by the container its result lands in.
// Reports are collected in a record shared by the process, so the tables clear it between cases.
constexpr const char* kKey = "`TrnImageMapping`@`Dunmere.feat`";
constexpr const char* kMappingSource = "VOQTrnImageMappingFtr.m/src/VOQTrnImageMappingImpl";

class VOQTrnFactoryImageMappingTest : public VOQTrnFactoryFixture {
 protected:
  void SetUp() override {
    // The base class goes first because the terrain is made in its `document_`. `TearDown` runs
    // the other way round and drops the terrain handle before the base class takes down its own
    // objects.
    VOQTrnFactoryFixture::SetUp();
    terrain_ = document_->GetFeatContainer()->Instanciate("TrnSurface", "VeltrixPhase2.feat");
  }
  void TearDown() override {
    terrain_ = nullptr;
    VOQTrnFactoryFixture::TearDown();
  }

  // The result of the look-up is not checked here: a terrain without the extension leaves the
  // handle null, and the failure table relies on that to tell whether the extension stayed.
  VOQISpecObject_var ExtensionOf(const VOQISpecObject_var& terrain) {
    VOQISpecObject_var extension;
    terrain->GetFeatureExtension(kKey, extension);
    return extension;
  }
  // The model events of an object: the platform's, or those behind the tie of the module's
  // own (an image mapping's).
  static const VOQExtIModelEvents* EventsOf(VOQBaseUnknown* object) {
    VOQIModelEvents_var events = object;
    if (const auto* own = dynamic_cast<const VOQExtIModelEvents*>(events.get())) return own;
    // When the interface pointer is a tie, the implementation sits behind it and a direct cast
    // finds nothing, so the cast is tried again on the object the tie holds. The answer is null if
    // neither cast fits, for instance while the interface is hidden.
    auto* tie = dynamic_cast<VOQTieData<VOQIModelEvents>*>(events.get());
    return tie ? dynamic_cast<const VOQExtIModelEvents*>(tie->tieImplWord()) : nullptr;
  }
  static const VOQMmiGlobalDispatcherExt* DispatcherOf(VOQBaseUnknown* object) {
    VOQIMmiGlobalDispatcher_var dispatcher = object;
    return dynamic_cast<const VOQMmiGlobalDispatcherExt*>(dispatcher.get());
  }
  // The cast is used without a test, so the object passed must have the platform's
  // `VOQRedrawEventExt` behind its redraw interface.
  static int RedrawsOf(VOQBaseUnknown* object) {
    VOQIRedrawEvent_var redraw = object;
    return dynamic_cast<const VOQRedrawEventExt*>(redraw.get())->GetRedrawCount();
  }

  VOQISpecObject_var terrain_;
};

TEST_F(VOQTrnFactoryImageMappingTest, ANewMappingCarriesItsTerrainHearsItsEventsAndHasFullQuality) {
  VOQITrnImageMapping_var mapping = factory_->CreateImageMapping(terrain_, 0);
  ASSERT_TRUE(mapping);
  VOQISpecObject_var extension = ExtensionOf(terrain_);
  ASSERT_TRUE(extension);
  // Both sides are brought to the same interface before the pointers are compared; pointers to two
  // different interfaces of one object need not be equal.
  EXPECT_EQ(VOQISpecObject_var(mapping).get(), extension.get()) << "the mapping is the terrain's extension";
  EXPECT_STREQ(extension->GetType(), "TrnImageMapping");

  EXPECT_EQ(Feature(extension, "Terrain").get(), terrain_.get());
  EXPECT_TRUE(EventsOf(extension)->IsConnectedTo(terrain_)) << "the mapping follows the terrain's events";
  EXPECT_TRUE(EventsOf(document_)->IsConnectedTo(extension)) << "the part follows the mapping's events";
  EXPECT_TRUE(DispatcherOf(terrain_)->HasListener(VOQIMmiGlobalListener_var(extension.get())));
  EXPECT_EQ(Integer(extension, "ImageQuality"), 100);
  EXPECT_EQ(RedrawsOf(terrain_), 1);
  EXPECT_FALSE(IsValued(extension, "ActiveGeolocation")) << "no geolocation was asked for";
  int level = 0;
  EXPECT_EQ(VOQMfAlgoConfigServices::GetConfigurationLevel(extension, level), E_FAIL) << "no configuration data";
  EXPECT_TRUE(VOQAssertionRecord::Reports().empty());

  // Asked again, the factory wires the extension that is there.
  EXPECT_EQ(VOQISpecObject_var(factory_->CreateImageMapping(terrain_, 0)).get(), extension.get());
  // The extension is reused but the wiring runs to its end again, redraw included, which takes the
  // count from 1 to 2.
  EXPECT_EQ(RedrawsOf(terrain_), 2);
}

// The cases follow the order of the creation, and nothing done before the failing step is undone.
// Case 4 therefore leaves the extension with its terrain stored but not connected, while cases 5
// and 6 leave it connected as well. In the table the factory makes one report per failed call, and
// the mapping adds its own only where the terrain cannot be stored: 1 + 1 = 2 in that case.
TEST_F(VOQTrnFactoryImageMappingTest, EachStepThatFailsGivesNullAndOneReportAndLeavesWhatWasDone) {
  struct Case {
    // The leading number is the step that fails; cases with the same number reach that step's
    // failure in different ways.
    const char* step;
    // Prepares the failure on the terrain and on its extension (added beforehand when the
    // case needs it), and answers the terrain to pass.
    std::function<VOQISpecObject_var(VOQISpecObject_var& extension)> prepare;
    int mappingReports;  // reports of the image mapping itself
    bool extensionStays;
    bool terrainStored;
    bool connectedToTerrain;
  };
  // Its features belong to no document, which gives the case "5 no part" a terrain that is sound
  // in itself but has no part to connect to.
  VOQFeatContainer* loose = VOQFeatContainer::Create("NoDocument");
  // An interface can be hidden only on an extension that exists, so this adds it before the
  // factory runs and the factory then picks up the one it finds. `terrain_` is read when the
  // lambda is called, which makes it the terrain of the current case.
  const auto preAdd = [&](VOQISpecObject_var& extension, const IID& hidden) {
    terrain_->AddFeatureExtension(kKey, extension);
    extension->HideInterface(hidden);
    return terrain_;
  };
  // The guards live on the heap because they must stay armed after `prepare` returns, until the
  // factory has been called.
  std::vector<VOQFaultGuard*> guards;
  const std::vector<Case> cases = {
      {"1 null terrain", [&](VOQISpecObject_var&) { return VOQISpecObject_var(); }, 0, false, false, false},
      {"2 extension not added",
       [&](VOQISpecObject_var&) {
         guards.push_back(new VOQFaultGuard("VOQCivilFeatureServices::AddFeatureExtension"));
         return terrain_;
       },
       0, false, false, false},
      {"3 no image mapping on the extension",
       [&](VOQISpecObject_var& e) { return preAdd(e, VOQITrnImageMapping::ClassId()); }, 0, true, false, false},
      {"3 the terrain cannot be stored",
       [&](VOQISpecObject_var& e) { return preAdd(e, VOQISpecAttrAccess::ClassId()); }, 1, true, false, false},
      {"4 no model events on the extension",
       [&](VOQISpecObject_var& e) { return preAdd(e, VOQIModelEvents::ClassId()); }, 0, true, true, false},
      {"5 no mechanical feature",
       [&](VOQISpecObject_var&) {
         // The extension itself is intact here. The failure comes from the terrain, after the
         // mapping has stored it and connected to it, so the three flags are true.
         terrain_->HideInterface(VOQIMechanicalFeature::ClassId());
         return terrain_;
       },
       0, true, true, true},
      {"5 no part", [&](VOQISpecObject_var&) { return loose->Instanciate("TrnSurface", "VeltrixPhase2.feat"); }, 0,
       true, true, true},
      {"6 no global listener on the extension",
       [&](VOQISpecObject_var& e) { return preAdd(e, VOQIMmiGlobalListener::ClassId()); }, 0, true, true, true},
      {"6 no global dispatcher on the terrain",
       [&](VOQISpecObject_var&) {
         terrain_->HideInterface(VOQIMmiGlobalDispatcher::ClassId());
         return terrain_;
       },
       0, true, true, true},
  };
  for (const Case& c : cases) {
    // A fresh terrain for each case, so that neither an extension nor a hidden interface carries
    // over from the case before.
    terrain_ = document_->GetFeatContainer()->Instanciate("TrnSurface", "VeltrixPhase2.feat");
    VOQISpecObject_var extension;
    VOQISpecObject_var terrain = c.prepare(extension);
    // Cleared after `prepare`, so that the counts below cover the factory's call alone.
    VOQAssertionRecord::Clear();
    EXPECT_FALSE(factory_->CreateImageMapping(terrain, 1)) << c.step;
    // Disarmed before the checks, which look up extensions themselves.
    for (VOQFaultGuard* g : guards) delete g;
    guards.clear();
    EXPECT_EQ(Reports(kFactorySource), 1) << c.step;
    EXPECT_EQ(Reports(kMappingSource), c.mappingReports) << c.step;
    // The total is compared too, so that a report from a third source does not go unnoticed.
    EXPECT_EQ(VOQAssertionRecord::Reports().size(), 1u + c.mappingReports) << c.step;
    if (!terrain) continue;

    extension = ExtensionOf(terrain);
    EXPECT_EQ(bool(extension), c.extensionStays) << c.step;
    if (!extension) continue;
    // The checks below read the stored terrain through the attribute access and the connection
    // through the model events, so whichever of the two the case hid must be visible again.
    extension->ShowInterface(VOQISpecAttrAccess::ClassId());
    extension->ShowInterface(VOQIModelEvents::ClassId());
    EXPECT_EQ(Feature(extension, "Terrain").get() == terrain.get(), c.terrainStored) << c.step;
    EXPECT_EQ(EventsOf(extension)->IsConnectedTo(terrain), c.connectedToTerrain) << c.step;
    EXPECT_FALSE(IsValued(extension, "ImageQuality")) << c.step << ": the creation stopped before";
    EXPECT_EQ(RedrawsOf(terrain), 0) << c.step;
  }
  loose->Release();
}

TEST_F(VOQTrnFactoryImageMappingTest, OnlyTheValueOneBindsTheMappingToTheGeolocationOfItsPart) {
  // The part is geolocated before the loop, so the argument alone decides whether a mapping is
  // bound.
  Geolocate(document_, {500000.0, 4982950.0});
  struct Case {
    // A byte and not a bool: 2 and 255 would count as true in a plain test, yet they must behave
    // like 0.
    unsigned char withGeolocation;
    bool bound;
  };
  for (const Case& c : {Case{0, false}, Case{2, false}, Case{255, false}, Case{1, true}}) {
    VOQISpecObject_var terrain = document_->GetFeatContainer()->Instanciate("TrnSurface", "VeltrixPhase2.feat");
    // Counts the look-ups of the reference without failing any.
    VOQFaultGuard count("VOQIGLServices::GetReference", 1, 1000000);
    ASSERT_TRUE(factory_->CreateImageMapping(terrain, c.withGeolocation)) << int(c.withGeolocation);
    // An unbound mapping must not even look for the reference, and a bound one looks once.
    EXPECT_EQ(VOQFaultPoints::Calls("VOQIGLServices::GetReference"), c.bound ? 1 : 0) << int(c.withGeolocation);
    VOQISpecObject_var extension = ExtensionOf(terrain);
    // The seven attributes go together: the bound mapping has a value for each of them, the others
    // for none.
    for (const char* name : {"ActiveGeolocation", "ReferencedCRSIdentifier", "FirstAxis", "SecondAxis", "Azimuth",
                             "FirstAxisOriginShift", "SecondAxisOriginShift"})
      EXPECT_EQ(IsValued(extension, name), c.bound) << name << " with " << int(c.withGeolocation);
    EXPECT_EQ(Integer(extension, "ImageQuality"), 100);
  }
  EXPECT_TRUE(VOQAssertionRecord::Reports().empty());
}

TEST_F(VOQTrnFactoryImageMappingTest, AGeolocationThatCannotBeHadDoesNotFailTheCreation) {
  // A part without geolocation, then a host without geolocation services.
  ASSERT_TRUE(factory_->CreateImageMapping(terrain_, 1));
  EXPECT_FALSE(IsValued(ExtensionOf(terrain_), "ActiveGeolocation"));
  VOQISpecObject_var other = document_->GetFeatContainer()->Instanciate("TrnSurface", "VeltrixPhase2.feat");
  {
    // The guard ends with this block, so only the creation runs without the services.
    VOQFaultGuard noServices("VOQGetGLServices", -1);
    ASSERT_TRUE(factory_->CreateImageMapping(other, 1));
  }
  EXPECT_FALSE(IsValued(ExtensionOf(other), "ActiveGeolocation"));
  EXPECT_EQ(Integer(ExtensionOf(other), "ImageQuality"), 100);
  EXPECT_TRUE(VOQAssertionRecord::Reports().empty());
}

TEST_F(VOQTrnFactoryImageMappingTest, PerImageFeaturesGoToTheDataContainerOfTheFeaturesRepresentation) {
  // The feature lives in another document than the factory's container.
  VOQDocument* other = VOQDocument::Create();
  // Taken before the creation; an equal count afterwards shows that the factory did not put the
  // new feature beside its own.
  const int members = document_->GetFeatContainer()->GetNbMembers();
  {
    // The block lets the handles go before `other` is released.
    VOQISpecObject_var mapping = other->GetFeatContainer()->Instanciate("TrnSurface", "VeltrixPhase2.feat");
    VOQISpecObject_var image = factory_->CreateImageMappingInternal(mapping);
    ASSERT_TRUE(image);
    EXPECT_STREQ(image->GetType(), "TrnImageMappingInternal");
    EXPECT_STREQ(image->GetCatalogName(), "Dunmere.feat");
    VOQIContainer_var data;
    ASSERT_EQ(other->GetRepReference()->GetApplicativeContainer("TrnDataExtensionCont", data), S_OK);
    EXPECT_EQ(image->GetFeatContainer().get(), data.get());
    EXPECT_EQ(document_->GetFeatContainer()->GetNbMembers(), members) << "nothing in the factory's own container";
    int level = 0;
    EXPECT_EQ(VOQMfAlgoConfigServices::GetConfigurationLevel(image, level), E_FAIL) << "no configuration data";
    EXPECT_TRUE(VOQAssertionRecord::Reports().empty());
  }
  other->Release();
}

TEST_F(VOQTrnFactoryImageMappingTest, PerImageFeaturesNeedAFeatureARepresentationAndItsDataContainer) {
  VOQFeatContainer* loose = VOQFeatContainer::Create("NoDocument");
  struct Case {
    const char* why;
    VOQISpecObject_var feature;
    // Null means that the case needs no fault because its feature is already unsuitable.
    const char* fault;
    int reports;
  };
  const std::vector<Case> cases = {
      {"null feature", nullptr, nullptr, 1},
      {"a feature without document has no representation",
       loose->Instanciate("TrnSurface", "VeltrixPhase2.feat"), nullptr, 1},
      {"the data container cannot be had", terrain_, "VOQIPLMNavRepReference::GetApplicativeContainer", 1},
      {"the catalog type cannot be made: silently null", terrain_, "VOQIContainer::Instanciate", 0},
  };
  for (const Case& c : cases) {
    VOQAssertionRecord::Clear();
    VOQISpecObject_var image;
    if (c.fault) {
      // Armed for this one call; the guard ends with the branch, before the results are checked.
      VOQFaultGuard fault(c.fault);
      image = factory_->CreateImageMappingInternal(c.feature);
    } else {
      image = factory_->CreateImageMappingInternal(c.feature);
    }
    EXPECT_FALSE(image) << c.why;
    EXPECT_EQ(Reports(kFactorySource), c.reports) << c.why;
  }
  loose->Release();
}

}  // namespace
