// The image mapping's classes as the module registers them at load: one dictionary entry per
// row (class, late type, interface, BOA or TIE creation function, kind, base), the creators
// of kind 1 answering null, and the two interfaces of the tree node's one class.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>
#include <vector>

#include "VOQDictionary.h"
#include "VOQExtensibleObject.h"
#include "VOQINavigElement.h"
#include "VOQINavigModify.h"
#include "VOQITrnImageMappingObservable.h"
#include "VOQMetaClass.h"
#include "VOQRegistrationEntries.h"
#include "VOQTie.h"

namespace {

// Holds the module's registration against a table, then asks live objects for the registered
// interfaces. The first test counts the dictionary entries whose class is in the table, then finds
// each row's entry by class and interface and compares its meta object and creation function,
// where the tie flag decides the expected function name. The other two tests make objects by late
// type alone and check which implementation answers when a handle asks for an interface.
struct Row {
  const char* cls;
  const char* lateType;
  const char* interface;
  bool tie;
  int kind;
  const char* base;
};
// One row for each pair of class and interface, so a class with two interfaces has two rows. Names
// are compared with case, so "VOQNull" and "VOQNULL" are different late types and must stay as
// written.
const Row kRows[] = {
    {"VOQETrnImageMappingCCPable", "TrnImageMapping", "VOQICCPable", false, 4, "VOQICCPable"},
    {"VOQETrnImageMappingCustomNaming", "TrnImageMappingInternal", "VOQIKweCustomNaming", false, 4, "VOQIKweCustomNaming"},
    {"VOQETrnImageMappingFormat", "VOQNull", "VOQIParmFormat", true, 1, "VOQEventSubscriber"},
    {"VOQETrnImageMappingIcon", "TrnImageMapping", "VOQIIcon", false, 2, "VOQIIcon"},
    {"VOQETrnImageMappingLifeCycleObject", "TrnImageMapping", "LifeCycleObject", false, 4, "VOQMfLifeCycleObjectAdapter"},
    {"VOQETrnImageMappingNavigModify", "TrnImageMapping_node", "VOQINavigElement", true, 2, "VOQNodeExtension"},
    {"VOQETrnImageMappingNavigModify", "TrnImageMapping_node", "VOQINavigModify", true, 2, "VOQNodeExtension"},
    {"VOQETrnImageMappingNavigateFilter", "TrnImageMapping", "VOQINavigateFilter", false, 4, "VOQINavigateFilter"},
    {"VOQETrnImageMappingNavigateObject", "TrnImageMapping", "VOQINavigateObject", false, 4, "VOQINavigateObject"},
    {"VOQETrnImageMappingObservable", "TrnImageMapping", "VOQITrnImageMappingObservable", false, 2,
     "VOQITrnImageMappingObservable"},
    {"VOQETrnImageMappingParmPublisher", "TrnImageMapping", "VOQIParmPublisher", true, 2, "VOQBaseUnknown"},
    {"VOQETrnImageMappingProxyUpdate", "TrnImageMappingProxy", "VOQIOsmUpdate", false, 4, "VOQIOsmUpdate"},
    {"VOQETrnImageMappingUpgrade", "TrnImageMapping", "VOQIUpgrade", true, 4, "VOQBaseUnknown"},
    {"VOQETrnImgMappingInternalInstance", "TrnImageMappingInternal", "VOQIInstance", true, 4, "VOQBaseUnknown"},
    {"VOQTrnImageMappingImpl", "TrnImageMapping", "VOQITrnImageMapping", false, 2, "VOQITrnImageMapping"},
    {"VOQTrnImageMappingMmr3DListener", "TrnImageMapping", "VOQIMmiGlobalListener", false, 4, "VOQIMmiGlobalListener"},
    {"VOQTrnImageMappingModelEvent", "TrnImageMapping", "VOQIModelEvents", true, 2, "VOQExtIModelEvents"},
    {"VOQTrnImageMappingProxyImpl", "TrnImageMappingProxy", "VOQITrnImageMappingProxy", false, 2,
     "VOQITrnImageMappingProxy"},
    {"VOQTrnImageMappingVisu", "TrnImageMapping", "VOQI3DGeoVisu", true, 2, "VOQBaseUnknown"},
    {"VOQTrnUpdateProvForExtCont", "VOQNULL", "VOQIUpdateProvider", false, 1, "VOQIUpdateProvider"},
    {"VOQTrnVisuProvForExtCont", "VOQNULL", "VOQI3DVisuProvider", false, 1, "VOQI3DVisuProvider"},
    {"VOQrnDataExtensionCCP", "VOQTrnDataExtensionCont", "VOQICutAndPastable", true, 2, "ImplementationCCP_SPEC"},
    {"VOQrnDataExtensionInit", "VOQTrnDataExtensionCont", "VOQInit", false, 2, "VOQInit"},
};

// Matches by class name only. An entry that gives a listed class one more interface is therefore
// counted and makes the total too high, while entries of other classes are left out.
bool IsOurs(const VOQDictionaryEntry& e) {
  for (const Row& r : kRows)
    if (std::string(e.classMeta->GetName()) == r.cls) return true;
  return false;
}

TEST(VOQTrnImageMappingRegistrationTest, EveryRowIsOneEntryOfTheDictionary) {
  int entries = 0;
  for (const VOQDictionaryEntry& e : VOQDictionary::All()) entries += IsOurs(e);
  // Together with the lookup below, which must find exactly one entry per row, an equal total
  // leaves no room for an extra or doubled entry.
  EXPECT_EQ(entries, static_cast<int>(std::size(kRows))) << "no entry besides the table's";
  for (const Row& r : kRows) {
    // Names the row in each failure message, since all rows fail on the same source lines.
    SCOPED_TRACE(std::string(r.cls) + " " + r.interface);
    const std::vector<VOQDictionaryEntry> found = VOQDictionaryEntriesOf(r.cls, r.interface);
    // Stops the test here if the entry is missing or doubled, because the checks below read
    // found[0].
    ASSERT_EQ(found.size(), 1u);
    const VOQMetaClass* meta = found[0].classMeta;
    EXPECT_STREQ(meta->GetLateType(), r.lateType);
    EXPECT_EQ(meta->GetKind(), r.kind);
    ASSERT_NE(meta->GetBase(), nullptr);
    EXPECT_STREQ(meta->GetBase()->GetName(), r.base);
    EXPECT_STREQ(meta->GetModuleName(), "VOQLandShaper");
    EXPECT_EQ(meta->GetSize() > 0, true);
    // The name is prefix, interface and class run together: the first row gives
    // CreateBOAVOQICCPableVOQETrnImageMappingCCPable.
    const std::string function = std::string(r.tie ? "CreateTIE" : "CreateBOA") + r.interface + r.cls;
    // dlsym finds a function only under its exported name, so equal addresses show both that it is
    // exported and that the dictionary holds this very function.
    EXPECT_EQ(reinterpret_cast<void*>(found[0].create), dlsym(RTLD_DEFAULT, function.c_str()))
        << "exported as " << function;
    if (r.tie) {
      EXPECT_TRUE(VOQTieMetaObjectIsExported(std::string("TIE") + r.interface + r.cls))
          << "the tie's meta object is exported";
    }
    if (r.kind == TypeOfClass_Implementation) {
      // The dictionary never makes these: the module does.
      VOQBaseUnknown_var object;
      // The object has the late type of the row, so a null answer is not due to an object of the
      // wrong type.
      object.Attach(new VOQExtensibleObject(r.lateType));
      EXPECT_EQ(found[0].create(object, nullptr), nullptr);
    }
  }
}

TEST(VOQTrnImageMappingRegistrationTest, TheTreeNodesTwoInterfacesReachOneObject) {
  std::vector<const VOQMetaClass*> metas;
  for (const VOQDictionaryEntry& e : VOQDictionary::All())
    if (std::string(e.classMeta->GetName()) == "VOQETrnImageMappingNavigModify") metas.push_back(e.classMeta);
  // One entry for each of the two interfaces; the check also protects the two reads below.
  ASSERT_EQ(metas.size(), 2u);
  // Compared as pointers: two meta objects with equal content would not do.
  EXPECT_EQ(metas[0], metas[1]) << "one class meta object";
  VOQBaseUnknown_var node;
  node.Attach(new VOQExtensibleObject("TrnImageMapping_node"));
  VOQINavigElement_var element = node;
  VOQINavigModify_var modify = node;
  ASSERT_TRUE(element && modify);
  // The two handles hold ties of different types, so their pointers say nothing about the object
  // behind them. The casts reach each tie's implementation word, which must be the same for both.
  auto* a = dynamic_cast<VOQTieData<VOQINavigElement>*>(element.get());
  auto* b = dynamic_cast<VOQTieData<VOQINavigModify>*>(modify.get());
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->tieImplWord(), b->tieImplWord());
}

TEST(VOQTrnImageMappingRegistrationTest, OnlyAnImageMappingIsObservable) {
  VOQBaseUnknown_var mapping, other;
  mapping.Attach(new VOQExtensibleObject("TrnImageMapping"));
  other.Attach(new VOQExtensibleObject("TrnWatershed"));
  // A handle set from an object that does not offer the interface comes out empty, as none must
  // here. Asking the same object twice must give the same pointer, not a second extension.
  VOQITrnImageMappingObservable_var observable = mapping, again = mapping, none = other;
  // Must hold before IsA() is called through the handle.
  ASSERT_TRUE(observable);
  EXPECT_STREQ(observable->IsA(), "VOQETrnImageMappingObservable");
  EXPECT_EQ(observable.get(), again.get()) << "one per image mapping";
  EXPECT_FALSE(none);
}

}  // namespace
