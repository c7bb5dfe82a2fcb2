// Containers own their features; documents own their containers; features carry feature
// extensions by key; representation references hold named applicative containers.
#include <gtest/gtest.h>

#include <iterator>

#include "VOQDictionary.h"
#include "VOQDocument.h"
#include "VOQFaultPoints.h"
#include "VOQFeatureCatalog.h"
#include "VOQISpecAttrAccess.h"
#include "VOQRegistrationKit.h"
#include "VOQToyInterfaces.h"

// An extension of the toy feature type that counts its own destructions, so the tests see
// when containers release the extensions of their features.
class VOQToyCountedExt : public VOQIToyValue {
  VOQDeclareModuleClass(VOQToyCountedExt)
 public:
  ~VOQToyCountedExt() override { ++destroyed; }
  int Value() override { return 5; }
  // Static because the instances are made through the registration, out of the tests' reach; SetUp
  // puts it back to zero.
  static int destroyed;
};
int VOQToyCountedExt::destroyed = 0;
VOQModuleClass(VOQToyCountedExt, VOQIToyValue, "ToyOwned", TypeOfClass_DataExtension)
VOQRegisterBOA(VOQIToyValue, VOQToyCountedExt)

namespace {

using C = VOQFeatureCatalog;
// The reference to another feature lets a test tie two features into a cycle.
constexpr C::Attribute kOwned[] = {{"Other", tk_specobject, C::Unset()}};
constexpr C::Attribute kExtension[] = {{"Base", tk_specobject, C::Unset()}, {"Note", tk_string, C::Text("")}};
// The last number of each entry is the length of its attribute array and has to change with it.
// The second type derives from VOQFeatureExtension, which is what AddFeatureExtension demands of a
// type.
constexpr C::Type kTypes[] = {{"ToyOwned", "VOQSpecObject", kOwned, 1},
                              {"ToyFeatureExt", "VOQFeatureExtension", kExtension, 2}};
// Registered while the program's globals are set up, so the catalog is known before the first test
// asks for it.
const C::Registration registration{"ContainerTest.feat", kTypes, 2};

// Each test gets a new document and must leave no more live objects than it found, so the fixture
// also serves as a leak check.
class Containers : public ::testing::Test {
 protected:
  void SetUp() override {
    // Declared before the count is taken, so that objects made by the declaration are not mistaken
    // for leaks.
    VOQDeclareToyLateTypes();
    live_ = VOQBaseUnknown::LiveCount();
    VOQToyCountedExt::destroyed = 0;
    document_ = VOQDocument::Create();
    ASSERT_NE(document_, nullptr);
  }
  void TearDown() override {
    // Tests that release the document themselves set the pointer to null, which keeps it from
    // being released twice.
    if (document_) document_->Release();
    VOQFaultPoints::DisarmAll();
    // The handles local to a test are gone by now, so whatever is still counted was kept alive by
    // something else.
    EXPECT_EQ(VOQBaseUnknown::LiveCount(), live_) << "objects outlived their document";
  }
  VOQFeatContainer* Container() { return document_->GetFeatContainer(); }
  long live_ = 0;
  VOQDocument* document_ = nullptr;
};

// The number in a name runs per type: the surface is the third feature made but the first of its
// type, hence TrnSurface.1.
TEST_F(Containers, FeaturesAreNamedPerTypeAndListedInCreationOrder) {
  VOQISpecObject_var a = Container()->Instanciate("ToyOwned", "ContainerTest.feat");
  VOQISpecObject_var b = Container()->Instanciate("ToyOwned", "ContainerTest.feat");
  VOQISpecObject_var s = Container()->Instanciate("TrnSurface", "VeltrixPhase2.feat");
  ASSERT_TRUE(a && b && s);
  EXPECT_STREQ(a->GetName().ConvertToChar(), "ToyOwned.1");
  EXPECT_STREQ(b->GetName().ConvertToChar(), "ToyOwned.2");
  EXPECT_STREQ(s->GetName().ConvertToChar(), "TrnSurface.1");
  VOQListValVOQISpecObject_var members;
  Container()->ListMembers(members);
  ASSERT_EQ(members.Size(), 3);
  // The list counts from 1, so the third member is the surface.
  EXPECT_EQ(members[1].get(), a.get());
  EXPECT_EQ(members[3].get(), s.get());
  EXPECT_EQ(a->GetFeatContainer().get(), static_cast<VOQIContainer*>(Container()));
  EXPECT_EQ(a->GetDocument().get(), static_cast<VOQBaseUnknown*>(document_));
  EXPECT_FALSE(a->IsUpToDate()) << "a new feature waits for its first update";
}

TEST_F(Containers, DestroyingTheDocumentReleasesExtensionsAndValuesOfEveryFeature) {
  {
    VOQISpecObject_var a = Container()->Instanciate("ToyOwned", "ContainerTest.feat");
    VOQISpecObject_var b = Container()->Instanciate("ToyOwned", "ContainerTest.feat");
    // Asking for the toy interface brings each feature's extension into play, one per feature,
    // which gives the count of 2 at the end.
    VOQIToyValue_var va = a.get(), vb = b.get();
    ASSERT_TRUE(va && vb);
    // A cycle of references between the two features.
    VOQISpecAttrAccess_var aa = a.get(), ab = b.get();
    VOQISpecAttrKey_var key;
    // Both features are of the same type, so one key serves to set the attribute on each.
    key.Attach(aa->GetAttrKey("Other"));
    aa->SetSpecObject(key, b);
    // With this the two features hold each other and counting references could never free them;
    // the document has to drop the values itself.
    ab->SetSpecObject(key, a);
  }
  document_->Release();
  document_ = nullptr;
  EXPECT_EQ(VOQToyCountedExt::destroyed, 2);
}

TEST_F(Containers, RemovingAFeatureReleasesItsExtensionsAndItsContainer) {
  VOQISpecObject_var a = Container()->Instanciate("ToyOwned", "ContainerTest.feat");
  // The handle is dropped at once. The query only serves to give the feature an extension that
  // Remove must then release.
  VOQIToyValue_var(a.get());
  EXPECT_EQ(Container()->Remove(a), S_OK);
  EXPECT_EQ(VOQToyCountedExt::destroyed, 1);
  EXPECT_FALSE(a->GetFeatContainer()) << "a removed feature lives on without container";
  EXPECT_EQ(Container()->GetNbMembers(), 0);
  // The feature is no longer a member, so a second removal fails. Adopt works the other way round:
  // it needs a feature without container, and its second call fails.
  EXPECT_EQ(Container()->Remove(a), E_FAIL);
  EXPECT_EQ(Container()->Adopt(a), S_OK) << "a feature without container can be adopted again";
  EXPECT_EQ(Container()->Adopt(a), E_FAIL);
}

TEST_F(Containers, InstantiationFailsWhenItsFaultPointIsArmed) {
  // Stays armed to the end of the test, so the member count is also read while instantiation would
  // fail.
  VOQFaultGuard fail("VOQIContainer::Instanciate");
  EXPECT_FALSE(Container()->Instanciate("ToyOwned", "ContainerTest.feat"));
  EXPECT_EQ(Container()->GetNbMembers(), 0);
}

// Hiding acts on one object and not on its type: the second feature keeps answering, and the first
// answers again once the interface is shown.
TEST_F(Containers, AHiddenInterfaceIsRefusedOnThatObjectOnly) {
  VOQISpecObject_var a = Container()->Instanciate("ToyOwned", "ContainerTest.feat");
  VOQISpecObject_var b = Container()->Instanciate("ToyOwned", "ContainerTest.feat");
  a->HideInterface(VOQISpecAttrAccess::ClassId());
  EXPECT_FALSE(VOQISpecAttrAccess_var(a.get()));
  EXPECT_TRUE(VOQISpecAttrAccess_var(b.get()));
  a->ShowInterface(VOQISpecAttrAccess::ClassId());
  EXPECT_TRUE(VOQISpecAttrAccess_var(a.get()));
}

TEST_F(Containers, FeatureExtensionsAreMadeOncePerKeyAndGoWithTheirFeature) {
  VOQISpecObject_var base = Container()->Instanciate("ToyOwned", "ContainerTest.feat");
  VOQISpecObject_var ext, again, found;
  // The key names the type and its catalog, each between backquotes and joined by an at sign.
  EXPECT_EQ(base->AddFeatureExtension("`ToyFeatureExt`@`ContainerTest.feat`", ext), S_OK);
  ASSERT_TRUE(ext);
  // A repeated request is no failure: S_FALSE comes with the extension that is already there.
  EXPECT_EQ(base->AddFeatureExtension("`ToyFeatureExt`@`ContainerTest.feat`", again), S_FALSE);
  EXPECT_EQ(again.get(), ext.get());
  EXPECT_EQ(base->GetFeatureExtension("`ToyFeatureExt`@`ContainerTest.feat`", found), S_OK);
  EXPECT_EQ(found.get(), ext.get());
  EXPECT_EQ(ext->GetExtendedFeature().get(), base.get());
  EXPECT_EQ(ext->GetFeatContainer().get(), static_cast<VOQIContainer*>(Container()))
      << "an extension works in the container of its feature";
  EXPECT_EQ(Container()->GetNbMembers(), 1) << "but is not one of its members";
  {
    // The extension points back at its feature: the document's end must still free both.
    VOQISpecAttrAccess_var access = ext.get();
    VOQISpecAttrKey_var key;
    key.Attach(access->GetAttrKey("Base"));
    // Closes a cycle between the feature and its extension, on top of the link the model already
    // keeps.
    EXPECT_EQ(access->SetSpecObject(key, base), S_OK);
  }

  // Each row breaks the key in one way only, so a refusal can be traced to its cause.
  struct Refused {
    const char* key;
    const char* why;
  } refused[] = {
      {"`ToyOwned`@`ContainerTest.feat`", "a type that is no feature extension"},
      {"`ToyFeatureExt`@`Dunmere.feat`", "a type of another catalog"},
      {"ToyFeatureExt", "no catalog"},
      {nullptr, "no key"},
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.why);
    VOQISpecObject_var none;
    EXPECT_EQ(base->AddFeatureExtension(r.key, none), E_FAIL);
    EXPECT_FALSE(none);
  }
  // Removing releases the extension's own extensions: handles on them must be gone by then.
  EXPECT_EQ(base->RemoveFeatureExtension("`ToyFeatureExt`@`ContainerTest.feat`"), S_OK);
  // The test's handle still keeps the object alive, but its link to the feature is cut by the
  // removal.
  EXPECT_FALSE(ext->GetExtendedFeature());
  EXPECT_EQ(base->RemoveFeatureExtension("`ToyFeatureExt`@`ContainerTest.feat`"), E_FAIL);
}

// Containers are kept by name in the reference: the same name gives the same object, and another
// name makes a new one apart from the feature container.
TEST_F(Containers, ARepresentationReferenceMakesEachApplicativeContainerOnce) {
  VOQPLMNavRepReference* reference = document_->GetRepReference();
  VOQIContainer_var first, second, other;
  ASSERT_EQ(reference->GetApplicativeContainer("TrnDataExtensionCont", first), S_OK);
  ASSERT_EQ(reference->GetApplicativeContainer("TrnDataExtensionCont", second), S_OK);
  ASSERT_EQ(reference->GetApplicativeContainer("OtherCont", other), S_OK);
  EXPECT_EQ(first.get(), second.get());
  EXPECT_NE(first.get(), other.get());
  EXPECT_NE(first.get(), static_cast<VOQIContainer*>(Container()));
  EXPECT_STREQ(first->GetContainerName(), "TrnDataExtensionCont");
  EXPECT_EQ(first->GetDocument(), static_cast<VOQBaseUnknown*>(document_));
  VOQIContainer_var none;
  EXPECT_EQ(reference->GetApplicativeContainer("", none), E_FAIL);
  {
    // A name not used before, so the call would have to make a container; a known name could be
    // answered without making one.
    VOQFaultGuard fail("VOQIPLMNavRepReference::GetApplicativeContainer");
    EXPECT_EQ(reference->GetApplicativeContainer("ThirdCont", none), E_FAIL);
  }
  EXPECT_FALSE(none);
  // A container kept after its document is gone no longer has a document.
  document_->Release();
  // Set to null so that TearDown does not release the document again; the container itself lives
  // on through the handle.
  document_ = nullptr;
  EXPECT_EQ(first->GetDocument(), nullptr);
}

}  // namespace

namespace {

// Releases what ListMembersHere answered.
struct Members {
  // ListMembersHere gives a counted reference with each entry. Releasing them in a destructor also
  // covers an ASSERT that leaves the test early.
  ~Members() {
    for (VOQBaseUnknown* m : list) m->Release();
  }
  _SEQUENCE_VOQBaseUnknown_ptr list;
};

// One string may name an interface or a type, base types included. A name that fits nothing gives
// an empty list and 0, not an error.
TEST_F(Containers, MembersAreListedByInterfaceOrByTypeName) {
  VOQISpecObject_var a = Container()->Instanciate("ToyOwned", "ContainerTest.feat");
  VOQISpecObject_var s = Container()->Instanciate("TrnSurface", "VeltrixPhase2.feat");
  ASSERT_TRUE(a && s);
  struct Case {
    const char* name;
    std::vector<VOQBaseUnknown*> expected;
  };
  const Case cases[] = {
      {"VOQISpecObject", {a.get(), s.get()}},  // an interface every feature answers
      {"VOQIToyValue", {a.get()}},             // an interface of one type's extension
      {"ToyOwned", {a.get()}},                 // a type name
      {"VOQSpecObject", {a.get(), s.get()}},   // a base type
      {"NoSuchName", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Members found;
    // The returned count has to agree with the length of the list it filled.
    EXPECT_EQ(Container()->ListMembersHere(c.name, found.list), static_cast<int>(c.expected.size()));
    ASSERT_EQ(found.list.size(), c.expected.size());
    // This sequence counts from 0, unlike the model's own lists.
    for (std::size_t i = 0; i < found.list.size(); ++i) {
      VOQBaseUnknown_var same = found.list[i];
      // Both sides are brought to the same interface before comparing, because one object can have
      // different addresses through different interfaces.
      VOQISpecObject_var feature = same;
      EXPECT_EQ(static_cast<VOQBaseUnknown*>(feature.get()), c.expected[i]);
    }
  }
  Members none;
  EXPECT_EQ(Container()->ListMembersHere(nullptr, none.list), 0);
}

// A stored extension has two ties that must not be mixed up: the data container that stores it,
// and its feature's container, to which it still belongs.
TEST_F(Containers, ADataContainerStoresAFeatureExtensionUntilItLeavesItsFeature) {
  VOQIContainer_var data;
  ASSERT_EQ(document_->GetRepReference()->GetApplicativeContainer("DataCont", data, "ToyDataCont"), S_OK);
  EXPECT_STREQ(data->GetLateType(), "ToyDataCont") << "the type it was made with";
  VOQIContainer_var again;
  // The type asked for counts only when the container is first made; later calls get the existing
  // one whatever type they name.
  ASSERT_EQ(document_->GetRepReference()->GetApplicativeContainer("DataCont", again, "OtherType"), S_OK);
  EXPECT_EQ(again.get(), data.get()) << "made once, with its first type";
  VOQList<VOQIContainer_var> listed;
  document_->GetRepReference()->ListApplicativeContainers(listed);
  ASSERT_EQ(listed.Size(), 1);
  EXPECT_EQ(listed[1].get(), data.get());

  const char* key = "`ToyFeatureExt`@`ContainerTest.feat`";
  // Three ways for the extension to leave: removed through its feature, removed by itself, or gone
  // with the feature. Each round starts with a new feature and relies on the round before having
  // emptied the data container.
  for (int road = 0; road < 3; ++road) {
    SCOPED_TRACE(road);
    VOQISpecObject_var base = Container()->Instanciate("ToyOwned", "ContainerTest.feat");
    VOQISpecObject_var ext;
    ASSERT_EQ(base->AddFeatureExtension(key, ext), S_OK);
    // Adopting sets the storage only, so GetFeatContainer still answers the feature's container
    // afterwards.
    ASSERT_EQ(data->Adopt(ext), S_OK);
    EXPECT_EQ(data->Adopt(ext), E_FAIL) << "stored once";
    EXPECT_EQ(Container()->Adopt(base), E_FAIL) << "a feature has one container";
    EXPECT_EQ(ext->GetStorageContainer(), data.get());
    EXPECT_EQ(ext->GetFeatContainer().get(), static_cast<VOQIContainer*>(Container())) << "it belongs to its feature's";
    EXPECT_EQ(data->GetNbMembers(), 1);
    if (road == 0) EXPECT_EQ(base->RemoveFeatureExtension(key), S_OK);
    if (road == 1) EXPECT_EQ(ext->RemoveFromModel(), S_OK);
    if (road == 2) EXPECT_EQ(Container()->Remove(base), S_OK);
    // The handle keeps the feature alive after its removal, so its attributes are cleared
    // explicitly before the storage is checked.
    if (road == 2) base->ClearAttributes();
    EXPECT_EQ(data->GetNbMembers(), 0) << "the extension left its feature";
    EXPECT_EQ(ext->GetStorageContainer(), nullptr);
  }
}

}  // namespace
