// The Z-level map's classes as the module registers them at load: one row per class and
// interface on the late type "VOQCldZLevelMap", with its kind and exported creation function;
// and the small extensions that have no file of tests of their own.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>
#include <vector>

#include "VOQCldFtrBaseToolsImpl.h"
#include "VOQDictionary.h"
#include "VOQI3DGeoVisu.h"
#include "VOQIAttrBehavior.h"
#include "VOQIBuild.h"
#include "VOQICLDGeom.h"
#include "VOQICldFeatureBase.h"
#include "VOQICldTools.h"
#include "VOQIContextualSubMenu.h"
#include "VOQIMfBiDimResult.h"
#include "VOQIMfTriDimResult.h"
#include "VOQIMfZeroDimResult.h"
#include "VOQRegistrationEntries.h"
#include "VOQZLevelMapFixture.h"

namespace {

// Adds nothing to the fixture but a name for the group; the tests about ties, filters and small
// extensions use its feature_ as the object that answers each interface.
class VOQCldFtrZLevelMapRegistrationTest : public VOQZLevelMapFixture {};

// What one registration must look like. `base` is the name of the base meta class and differs from
// `interface` where a tie adapter stands between the two, as with VOQExtIVisu and VOQI3DGeoVisu.
struct Row {
  const char* cls;
  int kind;
  const char* base;
  const char* interface;
  const char* function;
  IID iid;
};
// Each creation function is named Create, then BOA or TIE, then the interface, then the class. The
// name is looked up as an exported symbol, so renaming a class or changing its way of binding
// changes the last string too.
const Row kRows[] = {
    {"VOQCldFtrZLevelMapAttrBehavior", TypeOfClass_DataExtension, "VOQIAttrBehavior", "VOQIAttrBehavior",
     "CreateBOAVOQIAttrBehaviorVOQCldFtrZLevelMapAttrBehavior", VOQIAttrBehavior::ClassId()},
    {"VOQCldFtrZLevelMapBaseImpl", TypeOfClass_CodeExtension, "VOQICldFeatureBase", "VOQICldFeatureBase",
     "CreateBOAVOQICldFeatureBaseVOQCldFtrZLevelMapBaseImpl", VOQICldFeatureBase::ClassId()},
    {"VOQCldFtrZLevelMapBuild", TypeOfClass_CodeExtension, "VOQIBuild", "VOQIBuild",
     "CreateBOAVOQIBuildVOQCldFtrZLevelMapBuild", VOQIBuild::ClassId()},
    {"VOQCldFtrZLevelMapCtxMenu", TypeOfClass_CodeExtension, "VOQExtIContextualSubMenu", "VOQIContextualSubMenu",
     "CreateTIEVOQIContextualSubMenuVOQCldFtrZLevelMapCtxMenu", VOQIContextualSubMenu::ClassId()},
    {"VOQCldFtrZLevelMapImpl", TypeOfClass_DataExtension, "VOQICldZLevelMap", "VOQICldZLevelMap",
     "CreateBOAVOQICldZLevelMapVOQCldFtrZLevelMapImpl", VOQICldZLevelMap::ClassId()},
    {"VOQCldFtrZLevelMapToolsImpl", TypeOfClass_CodeExtension, "VOQICldTools", "VOQICldTools",
     "CreateBOAVOQICldToolsVOQCldFtrZLevelMapToolsImpl", VOQICldTools::ClassId()},
    {"VOQCldFtrZLevelMapVisu", TypeOfClass_CodeExtension, "VOQExtIVisu", "VOQI3DGeoVisu",
     "CreateTIEVOQI3DGeoVisuVOQCldFtrZLevelMapVisu", VOQI3DGeoVisu::ClassId()},
};

bool IsZLevelClass(const std::string& name) {
  for (const Row& r : kRows)
    if (name == r.cls) return true;
  // rfind with position 0 tests for a prefix. It takes in classes that are registered under this
  // name but absent from the table, so the scan of the whole dictionary covers them too.
  return name.rfind("VOQCldFtrZLevelMap", 0) == 0;
}

TEST_F(VOQCldFtrZLevelMapRegistrationTest, EveryRowNamesTheZLevelMapWithItsKindAndCreationFunction) {
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.cls);
    const std::vector<VOQDictionaryEntry> found = VOQDictionaryEntriesOf(r.cls, r.interface);
    // Must hold before found[0] is read. Two entries would mean that the class is registered twice
    // for this interface.
    ASSERT_EQ(found.size(), 1u);
    const VOQMetaClass* meta = found[0].classMeta;
    EXPECT_EQ(meta->GetKind(), r.kind);
    ASSERT_NE(meta->GetBase(), nullptr);
    EXPECT_STREQ(meta->GetBase()->GetName(), r.base);
    EXPECT_STREQ(meta->GetLateType(), "VOQCldZLevelMap");
    EXPECT_STREQ(meta->GetModuleName(), "VOQLandShaper");
    EXPECT_TRUE(meta->GetExtensionsOf().empty()) << "no second late type";
    // dlsym finds only symbols visible in the loaded modules, so a creation function that is
    // registered but not exported fails here. Comparing addresses also rules out a different
    // function under the expected name.
    EXPECT_EQ(reinterpret_cast<void*>(found[0].create), dlsym(RTLD_DEFAULT, r.function)) << "exported under its name";
  }
  // Another late type reaches none of them.
  for (const Row& r : kRows)
    for (const char* other : {"CldExcavation", "TrnWatershed", "TrnElementBase"})
      for (const VOQDictionaryEntry& e : VOQDictionary::Find(other, r.iid))
        EXPECT_FALSE(IsZLevelClass(e.classMeta->GetName())) << other << " " << r.cls;
  // The first loop goes from the table to the dictionary; this one goes the other way, so a class
  // added without a table row must still extend the late type.
  for (const VOQDictionaryEntry& e : VOQDictionary::All())
    if (IsZLevelClass(e.classMeta->GetName())) {
      EXPECT_TRUE(e.classMeta->Extends("VOQCldZLevelMap")) << e.classMeta->GetName();
    }
  // The tie meta classes are exported.
  for (const std::string tie :
       {"TIEVOQI3DGeoVisuVOQCldFtrZLevelMapVisu", "TIEVOQIContextualSubMenuVOQCldFtrZLevelMapCtxMenu"})
    EXPECT_TRUE(VOQTieMetaObjectIsExported(tie)) << tie;
}

TEST_F(VOQCldFtrZLevelMapRegistrationTest, TheKeptTiesAreOnePerFeature) {
  VOQI3DGeoVisu_var first = feature_, second = feature_;
  ASSERT_TRUE(first);
  // Both handles were asked for separately, so equal pointers mean that the tie is kept with the
  // feature and not made for each request.
  EXPECT_EQ(first.get(), second.get());
  EXPECT_STREQ(first->GetMetaObject()->GetName(), "VOQI3DGeoVisu");
  EXPECT_EQ(first->GetMetaObject()->GetKind(), TypeOfClass_TIEchain);
  VOQIContextualSubMenu_var menu = feature_, again = feature_;
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu.get(), again.get());
  VOQI3DGeoVisu_var otherVisu = Make("VOQCldZLevelMap", "CloudEditor.feat");
  EXPECT_NE(otherVisu.get(), first.get()) << "another feature, another tie";
}

TEST_F(VOQCldFtrZLevelMapRegistrationTest, TheAttributeFilterAcceptsCloudsSurfacesVolumesAndAPoint) {
  VOQIAttrBehavior_var behavior = feature_;
  ASSERT_TRUE(behavior);
  struct Case {
    const char* name;
    std::vector<IID> accepted;
  };
  // The empty lists are successful answers: an attribute without a filter gives S_OK and an empty
  // list, not a null one. The lower-case name belongs to them because names are matched with
  // regard to case.
  const Case cases[] = {
      {"ListReferenceData", {IID_VOQICLDGeom, IID_VOQIMfBiDimResult, IID_VOQIMfTriDimResult}},
      {"Origin", {IID_VOQIMfZeroDimResult}},
      {"Sag", {}},
      {"Level", {}},
      {"listreferencedata", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const VOQUnicodeString name(c.name);
    // The filter is allocated by the callee and handed to the caller, who releases it with
    // VOQDeleteAttributeFilter.
    VOQListPtrVOQListPV* filter = nullptr;
    ASSERT_EQ(behavior->GetAttributeFilter(&name, &filter), S_OK);
    ASSERT_NE(filter, nullptr);
    std::vector<IID> accepted;
    for (VOQRawCollPV* alternative : *filter) {
      EXPECT_EQ(alternative->Size(), 1) << "each interface on its own";
      // The identifier is copied out by value because the filter is released before the
      // comparison. These lists count from 1.
      accepted.push_back(*static_cast<const IID*>((*alternative)[1]));
    }
    VOQDeleteAttributeFilter(filter);
    EXPECT_EQ(accepted, c.accepted);
  }
  VOQListPtrVOQListPV* filter = nullptr;
  // A null name or a null output pointer is refused with E_FAIL.
  EXPECT_EQ(behavior->GetAttributeFilter(nullptr, &filter), E_FAIL);
  const VOQUnicodeString origin("Origin");
  EXPECT_EQ(behavior->GetAttributeFilter(&origin, nullptr), E_FAIL);
}

TEST_F(VOQCldFtrZLevelMapRegistrationTest, TheSmallExtensionsAnswerAsAZLevelMapDoes) {
  VOQICldFeatureBase_var base = feature_;
  ASSERT_TRUE(base);
  EXPECT_FALSE(base->IsEditable()) << "its build makes its result anew";
  VOQICldTools_var tools = feature_;
  ASSERT_TRUE(tools);
  // The ownership is read through the implementation class, so this holds only while the tools
  // extension derives from VOQCldFtrBaseToolsImpl.
  EXPECT_EQ(dynamic_cast<VOQCldFtrBaseToolsImpl*>(tools.get())->GetBodyOwnership(), 1) << "its bodies are new";
  VOQIContextualSubMenu_var menu = feature_;
  VOQCmdContainer* sub = menu->GetContextualSubMenu();
  ASSERT_NE(sub, nullptr);
  // The number is checked before the starters are read by position. They count from 1, and their
  // order is part of what is expected.
  ASSERT_EQ(sub->GetNbStarters(), 2);
  EXPECT_EQ(sub->GetStarter(1), "Disassemble");
  EXPECT_EQ(sub->GetStarter(2), "Extract");
}

}  // namespace
