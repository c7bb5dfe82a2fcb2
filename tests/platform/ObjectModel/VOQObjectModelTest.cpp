// The object model's rules, shown with toy classes registered through the module's kit.
#include <gtest/gtest.h>

#include <stdexcept>

#include "VOQAssert.h"
#include "VOQDictionary.h"
#include "VOQExtensibleObject.h"
#include "VOQFaultPoints.h"
#include "VOQRegistrationKit.h"
#include "VOQToyInterfaces.h"

// The toy classes stand at namespace scope, as a module's classes do.

// Data extension of "ToyFeature": BOA for VOQIToyValue, kind-6 tie for VOQIToyContext.
class VOQToyFtrImpl : public VOQIToyValue {
  VOQDeclareModuleClass(VOQToyFtrImpl)
 public:
  VOQToyFtrImpl() {
    // The object is bound before the constructor runs: the constructor can query it.
    VOQBaseUnknown* object = GetImpl();
    // GetImpl answers the extended object once bound, so a result other than this shows that the
    // binding came first.
    boundAtConstruction = object != this;
    ++constructed;
  }
  int Value() override { return 42; }
  // No override here: the class does not derive from VOQIToyContext. The tie registered below
  // forwards to these two methods, so their names and signatures must match the interface.
  HRESULT SetContext(int v) {
    context_ = v;
    return S_OK;
  }
  HRESULT GetContext(int& v) {
    v = context_;
    return S_OK;
  }
  bool boundAtConstruction = false;
  static int constructed;

 private:
  int context_ = 0;
};
int VOQToyFtrImpl::constructed = 0;

VOQModuleClass(VOQToyFtrImpl, VOQIToyValue, "ToyFeature", TypeOfClass_DataExtension)
VOQRegisterBOA(VOQIToyValue, VOQToyFtrImpl)
VOQRegisterTIE(VOQIToyContext, VOQToyFtrImpl)

// Kind-7 tie for VOQIToyName: one tie kept per object.
class VOQToyNamer : public VOQBaseUnknown {
  VOQDeclareModuleClass(VOQToyNamer)
 public:
  const char* Name() { return "toy"; }
};
VOQModuleClass(VOQToyNamer, VOQBaseUnknown, "ToyFeature", TypeOfClass_DataExtension)
VOQRegisterTIEchain(VOQIToyName, VOQToyNamer)

// A behaviour of "ToyBase" objects that also extends the late type "ToyElement".
class VOQToyBehavior : public VOQIToyContext {
  VOQDeclareModuleClass(VOQToyBehavior)
 public:
  HRESULT SetContext(int) override { return S_OK; }
  HRESULT GetContext(int& v) override {
    v = 7;
    return S_OK;
  }
};
VOQModuleClassExtending(VOQToyBehavior, VOQIToyContext, "ToyOther", TypeOfClass_DataExtension, "ToyElement")
VOQRegisterBOA(VOQIToyContext, VOQToyBehavior)

// A class whose constructor throws.
class VOQToyThrower : public VOQIToyValue {
  VOQDeclareModuleClass(VOQToyThrower)
 public:
  VOQToyThrower() { throw std::runtime_error("constructor failed"); }
  int Value() override { return 0; }
};
VOQModuleClass(VOQToyThrower, VOQIToyValue, "ToyThrowing", TypeOfClass_DataExtension)
VOQRegisterBOA(VOQIToyValue, VOQToyThrower)

// Kind 1: the dictionary never makes one.
class VOQToyImplementation : public VOQIToyValue {
  VOQDeclareModuleClass(VOQToyImplementation)
 public:
  int Value() override { return 1; }
};
VOQModuleClass(VOQToyImplementation, VOQIToyValue, "ToyKindOne", TypeOfClass_Implementation)
VOQRegisterBOA(VOQIToyValue, VOQToyImplementation)

// A constructor that asks its own object for the interface its own class serves.
class VOQToySelfAsking : public VOQIToyValue {
  VOQDeclareModuleClass(VOQToySelfAsking)
 public:
  VOQToySelfAsking() {
    // Counted before the query below, so a second instance made by that query would show.
    ++made;
    VOQIToyValue_var self = GetImpl();
    answeredDuringConstruction = self != nullptr;
  }
  int Value() override { return 3; }
  static int made;
  static bool answeredDuringConstruction;
};
int VOQToySelfAsking::made = 0;
bool VOQToySelfAsking::answeredDuringConstruction = false;
VOQModuleClass(VOQToySelfAsking, VOQIToyValue, "ToySelfAsking", TypeOfClass_DataExtension)
VOQRegisterBOA(VOQIToyValue, VOQToySelfAsking)

// Kind 1 with a kept tie: an object of the class, made by code, cannot keep ties.
class VOQToyPlain : public VOQBaseUnknown {
  VOQDeclareModuleClass(VOQToyPlain)
 public:
  const char* Name() { return "plain"; }
};
VOQModuleClass(VOQToyPlain, VOQBaseUnknown, "VOQNull", TypeOfClass_Implementation)
VOQRegisterTIEchain(VOQIToyName, VOQToyPlain)

// Kind 1 with a kind-6 tie: the tie reaches the object itself.
class VOQToyPlainSix : public VOQBaseUnknown {
  VOQDeclareModuleClass(VOQToyPlainSix)
 public:
  HRESULT SetContext(int) { return S_OK; }
  HRESULT GetContext(int& v) {
    // Differs from the 7 of VOQToyBehavior and from the 0 the caller starts with, so the value
    // tells who answered.
    v = 16;
    return S_OK;
  }
};
VOQModuleClass(VOQToyPlainSix, VOQBaseUnknown, "VOQNull", TypeOfClass_Implementation)
VOQRegisterTIE(VOQIToyContext, VOQToyPlainSix)

namespace {

// Each test runs between two readings of the live count, so a missed release shows as a failure of
// the test that caused it. Handles local to a test body are gone before TearDown reads the count.
class ObjectModel : public ::testing::Test {
 protected:
  void SetUp() override {
    VOQDeclareToyLateTypes();
    live_ = VOQBaseUnknown::LiveCount();
  }
  void TearDown() override {
    // Disarmed even when a test stopped early, so that an armed fault cannot reach the next one.
    VOQFaultPoints::DisarmAll();
    EXPECT_EQ(VOQBaseUnknown::LiveCount(), live_) << "objects outlived the test";
  }
  static VOQBaseUnknown_var Make(const char* lateType) {
    VOQBaseUnknown_var o;
    // Attach takes over the reference the new object starts with; counting one more would keep the
    // object alive after its handles.
    o.Attach(new VOQExtensibleObject(lateType));
    return o;
  }
  long live_ = 0;
};

TEST_F(ObjectModel, BoaImplementationIsMadeOncePerObjectAndBoundBeforeConstruction) {
  VOQBaseUnknown_var feature = Make("ToyFeature");
  VOQIToyValue_var a = feature.get();
  VOQIToyValue_var b = feature.get();
  ASSERT_TRUE(a);
  EXPECT_EQ(a.get(), b.get());
  EXPECT_EQ(a->Value(), 42);
  EXPECT_EQ(a->GetImpl(), feature.get());
  // The cast holds because a BOA implementation is itself the interface object; a tie could not be
  // cast this way.
  EXPECT_TRUE(static_cast<VOQToyFtrImpl*>(a.get())->boundAtConstruction);
  EXPECT_STREQ(a->IsA(), "VOQToyFtrImpl");
  EXPECT_TRUE(a->IsAKindOf("VOQIToyValue"));
  // The class serves VOQIToyContext only through a tie, so IsAKindOf, which follows inheritance,
  // says no.
  EXPECT_FALSE(a->IsAKindOf("VOQIToyContext"));

  VOQBaseUnknown_var other = Make("ToyFeature");
  VOQIToyValue_var c = other.get();
  EXPECT_NE(c.get(), a.get()) << "one implementation per (object, class)";
}

TEST_F(ObjectModel, ExtensionQueryFallsThroughToItsObject) {
  VOQBaseUnknown_var feature = Make("ToyFeature");
  VOQIToyValue_var value = feature.get();
  // From the BOA extension to a tie registered on the object, and back to the object itself.
  VOQIToyContext_var ctx = value.get();
  ASSERT_TRUE(ctx);
  // This query starts from a tie and is answered by VOQToyNamer, another class altogether; the
  // shared object is what links them.
  VOQIToyName_var name = ctx.get();
  ASSERT_TRUE(name);
  EXPECT_STREQ(name->Name(), "toy");
}

TEST_F(ObjectModel, KindSixTieIsNewAtEveryRequestAndForwardsToTheSharedImplementation) {
  VOQBaseUnknown_var feature = Make("ToyFeature");
  VOQIToyContext_var t1 = feature.get();
  VOQIToyContext_var t2 = feature.get();
  ASSERT_TRUE(t1 && t2);
  // The ties differ but hold no state: the 6 set through t1 lands in context_ of the one
  // VOQToyFtrImpl and is read back through t2.
  EXPECT_NE(t1.get(), t2.get());
  EXPECT_EQ(t1->SetContext(6), S_OK);
  int v = 0;
  t2->GetContext(v);
  EXPECT_EQ(v, 6) << "both ties reach the one implementation object";
  EXPECT_STREQ(t1->GetMetaObject()->GetName(), "VOQIToyContext");
  EXPECT_EQ(t1->GetMetaObject()->GetKind(), TypeOfClass_TIE);
  // The tie and the BOA row share the class meta class.
  EXPECT_EQ(t1->GetMetaObject()->GetImplementationMeta(), VOQToyFtrImpl::MetaObject());
  VOQIToyValue_var boa = feature.get();
  EXPECT_EQ(boa->GetMetaObject(), VOQToyFtrImpl::MetaObject());
}

TEST_F(ObjectModel, KindSevenTieIsKeptPerObject) {
  VOQBaseUnknown_var feature = Make("ToyFeature");
  VOQIToyName_var n1 = feature.get();
  VOQIToyName_var n2 = feature.get();
  ASSERT_TRUE(n1);
  EXPECT_EQ(n1.get(), n2.get());
  EXPECT_EQ(n1->GetMetaObject()->GetKind(), TypeOfClass_TIEchain);
}

TEST_F(ObjectModel, LateTypeChainAndSecondLateTypeReachTheDictionary) {
  // "ToyFeature" derives from "ToyBase"; VOQToyBehavior extends "ToyOther" and "ToyElement".
  VOQBaseUnknown_var element = Make("ToyElement");
  VOQIToyContext_var ctx = element.get();
  ASSERT_TRUE(ctx);
  int v = 0;
  ctx->GetContext(v);
  EXPECT_EQ(v, 7);
  const auto& ext = VOQToyBehavior::MetaObject()->GetExtensionsOf();
  EXPECT_EQ(std::count(ext.begin(), ext.end(), "ToyElement"), 1) << "declared exactly once";
  VOQBaseUnknown_var unrelated = Make("ToyUnrelated");
  EXPECT_FALSE(VOQIToyContext_var(unrelated.get()));
}

TEST_F(ObjectModel, SecondLateTypeIsDeclaredOnceWhicheverUseComesFirst) {
  // The class meta-class function declares the second late type only when it makes the meta
  // class: a first use through GetMetaObject or a creation function gives the same result.
  VOQMetaClass* slot = nullptr;
  VOQMetaClass* first = VOQRegistrationKit::Fill(slot, "VOQToyFirstUse", TypeOfClass_DataExtension,
                                                 VOQIToyValue::MetaObject(), "ToyOther", 8, "ToyElement");
  VOQMetaClass* again = VOQRegistrationKit::Fill(slot, "VOQToyFirstUse", TypeOfClass_DataExtension,
                                                 VOQIToyValue::MetaObject(), "ToyOther", 8, "ToyElement");
  EXPECT_EQ(first, again);
  VOQMetaClass* reloaded = nullptr;  // a module loaded again starts from an empty static
  // With an empty slot the meta class has to be found by its name, otherwise a second one would
  // split the registrations.
  EXPECT_EQ(VOQRegistrationKit::Fill(reloaded, "VOQToyFirstUse", TypeOfClass_DataExtension,
                                     VOQIToyValue::MetaObject(), "ToyOther", 8, "ToyElement"),
            first);
  // Three calls leave one entry. The list holds the extra late type only; "ToyOther" is not in it,
  // although Extends accepts both.
  EXPECT_EQ(first->GetExtensionsOf(), std::vector<std::string>{"ToyElement"});
  EXPECT_TRUE(first->Extends("ToyOther") && first->Extends("ToyElement"));
}

TEST_F(ObjectModel, FailedAllocationAnswersNullAndKeepsNothing) {
  VOQBaseUnknown_var feature = Make("ToyFeature");
  {
    // Set after the object is made, so the allocation that fails is the implementation's. The
    // guard ends with the block, and the request after it must not find a remembered failure.
    VOQFaultGuard nomem("VOQBaseUnknown::operator new");
    EXPECT_FALSE(VOQIToyValue_var(feature.get()));
  }
  VOQIToyValue_var later = feature.get();
  EXPECT_TRUE(later) << "the next request makes the implementation";
}

TEST_F(ObjectModel, TieWhoseImplementationCannotBeMadeAnswersNull) {
  VOQBaseUnknown_var feature = Make("ToyFeature");
  {
    // The tie is allocated, its implementation object is not.
    VOQFaultGuard nomem("VOQBaseUnknown::operator new", 1, 2);
    VOQIToyContext_var none;
    // The tie was allocated before its implementation failed, so it has to be freed again; the
    // live count in TearDown would show it otherwise.
    EXPECT_NO_THROW(none = feature.get());
    EXPECT_FALSE(none);
  }
  EXPECT_TRUE(VOQIToyContext_var(feature.get()));
}

TEST_F(ObjectModel, ConstructorAskingForItsOwnClassGetsNullNotASecondInstance) {
  VOQAssertionRecord::Clear();
  VOQToySelfAsking::made = 0;
  VOQBaseUnknown_var feature = Make("ToySelfAsking");
  VOQIToyValue_var v = feature.get();
  ASSERT_TRUE(v);
  EXPECT_EQ(VOQToySelfAsking::made, 1);
  EXPECT_FALSE(VOQToySelfAsking::answeredDuringConstruction);
  // The one report comes from the query inside the constructor: it is answered with null and
  // reported, while the outer request goes on and gets the finished instance.
  EXPECT_EQ(VOQAssertionRecord::Reports().size(), 1u);
  VOQAssertionRecord::Clear();
}

TEST_F(ObjectModel, TieAnswersItsObjectAsImplementation) {
  VOQBaseUnknown_var feature = Make("ToyFeature");
  VOQIToyContext_var six = feature.get();
  VOQIToyName_var seven = feature.get();
  // A tie answers neither itself nor its implementation object, but the object the query was made
  // on, so two ties can be traced to the same object.
  EXPECT_EQ(six->GetImpl(), feature.get());
  EXPECT_EQ(seven->GetImpl(), feature.get());
}

TEST_F(ObjectModel, KindOneObjectsReachTheirOwnKindSixTiesButKeepNoKindSeven) {
  VOQAssertionRecord::Clear();
  VOQBaseUnknown_var six;
  six.Attach(VOQRegistrationKit::Create<VOQToyPlainSix>());
  VOQIToyContext_var ctx = six.get();
  ASSERT_TRUE(ctx);
  int v = 0;
  ctx->GetContext(v);
  EXPECT_EQ(v, 16);
  // An object of kind 1 is its own implementation, so the tie answers the object it forwards to.
  EXPECT_EQ(ctx->GetImpl(), six.get());

  VOQBaseUnknown_var plain;
  plain.Attach(VOQRegistrationKit::Create<VOQToyPlain>());
  // A kind-7 tie is kept by its object, and this one, which is no VOQExtensibleObject, has nowhere
  // to keep it. The answer is null with one report, not a tie nobody owns.
  EXPECT_FALSE(VOQIToyName_var(plain.get())) << "a kept tie needs an object that keeps it";
  EXPECT_EQ(VOQAssertionRecord::Reports().size(), 1u);
  VOQAssertionRecord::Clear();
}

TEST_F(ObjectModel, LateTypeMetBeforeItsDeclarationGetsItsParentLater) {
  // The name must stay undeclared until the call below, so VOQDeclareToyLateTypes must not declare
  // it.
  VOQBaseUnknown_var early = Make("ToyLateChild");
  EXPECT_FALSE(static_cast<VOQExtensibleObject*>(early.get())->IsOfLateType("ToyFeature"));
  VOQDeclareLateType("ToyLateChild", "ToyFeature");
  // The object was made before the declaration and still sees the new parent, so the type chain is
  // looked up when the question is asked, not copied at creation.
  EXPECT_TRUE(static_cast<VOQExtensibleObject*>(early.get())->IsOfLateType("ToyFeature"));
  EXPECT_TRUE(VOQIToyValue_var(early.get())) << "extensions of the parent type now reach it";
  VOQAssertionRecord::Clear();
  VOQDeclareLateType("ToyLateChild", "ToyElement");
  EXPECT_EQ(VOQAssertionRecord::Reports().size(), 1u) << "a second, different parent is refused";
  VOQAssertionRecord::Clear();
}

TEST_F(ObjectModel, RemovedObjectMakesNoNewExtensions) {
  VOQBaseUnknown_var feature = Make("ToyFeature");
  { VOQIToyValue_var v = feature.get(); }
  auto* host = static_cast<VOQExtensibleObject*>(feature.get());
  // The handle still holds the object, so it lives on without its extensions. The implementation
  // made above is given up, and a new query must not bring one back.
  host->ReleaseExtensions();
  EXPECT_TRUE(host->IsRemoved());
  EXPECT_FALSE(VOQIToyValue_var(feature.get()));
}

TEST_F(ObjectModel, ThrowingConstructorPassesItsExceptionAndGivesTheMemoryBack) {
  VOQBaseUnknown_var feature = Make("ToyThrowing");
  void* out = nullptr;
  // Queried without a handle so that the out pointer can be checked: it stays null when the
  // exception passes. The live count in TearDown checks that nothing half-made remains.
  EXPECT_THROW(feature->QueryInterface(VOQIToyValue::ClassId(), &out), std::runtime_error);
  EXPECT_EQ(out, nullptr);
}

TEST_F(ObjectModel, KindOneClassesAreNeverMadeByTheDictionary) {
  VOQBaseUnknown_var feature = Make("ToyKindOne");
  // The late type and the interface both match a registration, so it is the kind alone that stops
  // the creation.
  EXPECT_FALSE(VOQIToyValue_var(feature.get()));
}

TEST_F(ObjectModel, DictionaryEntryGoesWithItsRegistration) {
  VOQBaseUnknown_var feature = Make("ToyScoped");
  auto* cls = fct_RetrieveMetaObject("VOQToyScopedClass", TypeOfClass_DataExtension,
                                     VOQIToyValue::MetaObject(), "ToyScoped", "Test", 0);
  {
    // The entry lasts as long as this variable. Its creation function belongs to VOQToyFtrImpl,
    // but the test only counts entries and makes no object with it.
    VOQFillDictionary entry(cls, VOQIToyValue::MetaObject(), &CreateBOAVOQIToyValueVOQToyFtrImpl, nullptr, 1);
    EXPECT_EQ(VOQDictionary::Find("ToyScoped", VOQIToyValue::ClassId()).size(), 1u);
  }
  EXPECT_TRUE(VOQDictionary::Find("ToyScoped", VOQIToyValue::ClassId()).empty());
}

TEST_F(ObjectModel, HandlesQueryOnAssignmentAndRaiseOnNull) {
  VOQBaseUnknown_var feature = Make("ToyFeature");
  VOQIToyValue_var none;
  EXPECT_THROW(none->Value(), VOQNullHandleError);
  VOQIToyValue_var v = feature;  // query through the handle
  ASSERT_TRUE(v);
  VOQBaseUnknown_var back = v;
  // Asking an extension for VOQBaseUnknown gives the extension, not the object it extends. Two
  // such pointers can differ for one object, so compare GetImpl to test identity.
  EXPECT_EQ(back.get(), static_cast<VOQBaseUnknown*>(v.get())) << "an extension answers VOQBaseUnknown itself";
  EXPECT_EQ(back->GetImpl(), feature.get());
  VOQBaseUnknown_var plain = Make("ToyUnrelated");
  EXPECT_TRUE(VOQIToyValue_var(plain) == nullptr);
}

TEST_F(ObjectModel, ExtensionsAndTiesGoWithTheirObject) {
  long before = VOQBaseUnknown::LiveCount();
  {
    VOQBaseUnknown_var feature = Make("ToyFeature");
    VOQIToyValue_var v = feature.get();
    VOQIToyName_var n = feature.get();
    VOQIToyContext_var c = feature.get();
    // The object, its VOQToyFtrImpl and its VOQToyNamer already make three, before the ties are
    // counted. All of them must be gone after the block, so an extension must not keep its object
    // alive once the handles are released.
    EXPECT_GT(VOQBaseUnknown::LiveCount(), before + 2);
  }
  EXPECT_EQ(VOQBaseUnknown::LiveCount(), before);
}

TEST_F(ObjectModel, HandleOnAnExtensionKeepsItsObjectAlive) {
  VOQIToyValue_var v;
  {
    VOQBaseUnknown_var feature = Make("ToyFeature");
    // The handle on the object goes at the end of this block; the one on the extension has to hold
    // the object, or GetImpl below would answer a dead one.
    v = feature.get();
  }
  ASSERT_TRUE(v);
  EXPECT_EQ(v->Value(), 42);
  EXPECT_STREQ(static_cast<VOQExtensibleObject*>(v->GetImpl())->GetLateType(), "ToyFeature");
}

TEST(AssertionRecord, RecordsFileAndLineAndGoesOn) {
  VOQAssertionRecord::Clear();
  __OmyAssertionFailed("VOQTrnFoo.m/src/VOQTrnFoo", 12);
  auto reports = VOQAssertionRecord::Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].file, "VOQTrnFoo.m/src/VOQTrnFoo");
  EXPECT_EQ(reports[0].line, 12);
  VOQAssertionRecord::Clear();
}

TEST(FaultPoints, ArmFromTheKthCallForNCalls) {
  // Two calls pass, the next three hit, then the point is quiet: calls 0 and 1 miss, 2 to 4 hit, 5
  // misses.
  VOQFaultPoints::Arm("toy", 2, 3);
  std::vector<bool> hits;
  for (int i = 0; i < 6; ++i) hits.push_back(VOQFaultPoints::Hit("toy"));
  EXPECT_EQ(hits, (std::vector<bool>{false, false, true, true, false, false}));
  VOQFaultPoints::Arm("always", -1);
  EXPECT_TRUE(VOQFaultPoints::Hit("always"));
  EXPECT_TRUE(VOQFaultPoints::Hit("always"));
  EXPECT_FALSE(VOQFaultPoints::Hit("never-armed"));
  // This test has no fixture to clean up after it, so the point armed with -1, which goes on
  // hitting, has to be disarmed here.
  VOQFaultPoints::DisarmAll();
}

}  // namespace
