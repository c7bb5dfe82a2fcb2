// The civil attribute manager: features and lists of features by key and by name, lists of
// numbers and strings through its instance form, and its failure paths.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>

#include "VOQCivilFtrAttrManager.h"
#include "VOQDocument.h"
#include "VOQFaultPoints.h"
#include "VOQFeatureCatalog.h"
#include "VOQIZvrParm.h"
#include "VOQIZvrParmFactory.h"

namespace {

using C = VOQFeatureCatalog;
// The attribute manager is tried on a toy feature type with attributes of several value types,
// described by the tables below and registered as a catalog. SetUp makes two such features, a_ and
// b_; calls go through an accessor on a_, by key or by name, and b_ mostly serves as the value
// stored. The starting state of a row decides what a first read answers: an unset feature or
// number list reads as empty with success, while an unset string fails. Changing a row here can
// therefore change the expected results.
constexpr C::Attribute kAttrs[] = {
    {"Mesh", tk_specobject, C::Unset()},   {"Zones", tk_list, C::Empty()},
    {"Parm", tk_parm, C::Unset()},         {"Levels", tk_listdouble, C::Unset()},
    {"Types", tk_listinteger, C::Unset()}, {"Font", tk_string, C::Text("Arial")},
    {"Crs", tk_string, C::Unset()},        {"Count", tk_integer, C::Value(1)},
};
// The number of attributes is taken from the array, so a new row needs no second edit; the number
// of types in the registration below is written by hand.
constexpr C::Type kTypes[] = {{"ToyCivil", "VOQSpecObject", kAttrs, static_cast<int>(std::size(kAttrs))}};
// Built during static initialization, before a test body runs, so that Instanciate finds the
// catalog by this name.
const C::Registration registration{"CivilTest.feat", kTypes, 1};

class CivilFtrAttrManager : public ::testing::Test {
 protected:
  void SetUp() override {
    live_ = VOQBaseUnknown::LiveCount();
    document_ = VOQDocument::Create();
    a_ = Make();
    b_ = Make();
    // Assigning the feature asks it for its attribute access interface; the check after it stops
    // the test early, since the calls that follow depend on this handle.
    access_ = a_.get();
    ASSERT_TRUE(access_);
  }
  void TearDown() override {
    // These handles are members and outlive TearDown, so they are emptied by hand before the
    // document is released and the live objects are counted.
    keys_.clear();
    access_ = nullptr;
    a_ = b_ = nullptr;
    document_->Release();
    VOQFaultPoints::DisarmAll();
    EXPECT_EQ(VOQBaseUnknown::LiveCount(), live_);
  }
  VOQISpecObject_var Make() { return document_->GetFeatContainer()->Instanciate("ToyCivil", "CivilTest.feat"); }
  // The returned pointer is borrowed: keys_ holds the reference until TearDown. It stays valid
  // when the vector grows, because it points at the key object and not at the handle inside the
  // vector.
  VOQISpecAttrKey* Key(const char* name) {
    keys_.emplace_back();
    keys_.back().Attach(access_->GetAttrKey(name));
    return keys_.back();
  }
  long live_ = 0;
  VOQDocument* document_ = nullptr;
  VOQISpecObject_var a_, b_;
  VOQISpecAttrAccess_var access_;
  std::vector<VOQISpecAttrKey_var> keys_;
};

TEST_F(CivilFtrAttrManager, AFeatureRoundTripsAndAnEmptyAttributeReadsAsANullHandle) {
  // Starts on a feature, so the null handle expected below proves that a successful read of an
  // empty attribute clears the output.
  VOQISpecObject_var read = a_;
  EXPECT_EQ(VOQCivilFtrAttrManager::GetSpecObject(access_, Key("Mesh"), read), S_OK);
  EXPECT_FALSE(read) << "no feature yet: success with a null handle";
  EXPECT_EQ(VOQCivilFtrAttrManager::SetSpecObject(access_, Key("Mesh"), b_), S_OK);
  EXPECT_EQ(VOQCivilFtrAttrManager::GetSpecObject(access_, "Mesh", read), S_OK);
  EXPECT_EQ(read.get(), b_.get());
}

TEST_F(CivilFtrAttrManager, ListsKeepTheirPositionsThroughTheFilter) {
  VOQIZvrParmFactory_var factory = document_->GetFeatContainer();
  VOQIZvrParm_var parm = factory->CreateLength("P", 0.001);
  // A feature, a gap and a parameter: the three kinds of entry whose places have to survive the
  // round trip. Positions in the list start at 1.
  VOQListValVOQISpecObject_var zones{b_, nullptr, parm};
  EXPECT_EQ(VOQCivilFtrAttrManager::SetSpecObjectList(access_, Key("Zones"), zones), S_OK);
  VOQListValVOQISpecObject_var read{a_};
  EXPECT_EQ(VOQCivilFtrAttrManager::GetSpecObjectList(access_, Key("Zones"), read, IID_VOQISpecObject), S_OK);
  ASSERT_EQ(read.Size(), 3) << "the output is replaced";
  EXPECT_EQ(read[1].get(), b_.get());
  EXPECT_FALSE(read[2]);
  EXPECT_EQ(read[3].get(), static_cast<VOQISpecObject*>(parm.get()));
  // The last argument filters by interface: the plain feature at position 1 turns into a null
  // handle, the parameter at 3 remains and the size is still 3.
  EXPECT_EQ(VOQCivilFtrAttrManager::GetSpecObjectList(access_, "Zones", read, IID_VOQIZvrParm), S_OK);
  ASSERT_EQ(read.Size(), 3);
  EXPECT_FALSE(read[1]) << "an entry that is no parameter keeps its place as a null handle";
  EXPECT_TRUE(read[3]);
}

TEST_F(CivilFtrAttrManager, AddingInAListInsertsAtThePositionAndInASingleAttributeStores) {
  EXPECT_EQ(VOQCivilFtrAttrManager::AddSpecObjectInList(access_, Key("Zones"), a_, 0), S_OK);
  // Position 1 inserts in front: a_ went into the empty list first, b_ is put before it, and the
  // list reads b_, a_.
  EXPECT_EQ(VOQCivilFtrAttrManager::AddSpecObjectInList(access_, "Zones", b_, 1), S_OK);
  VOQListValVOQISpecObject_var read;
  VOQCivilFtrAttrManager::GetSpecObjectList(access_, Key("Zones"), read, IID_VOQISpecObject);
  ASSERT_EQ(read.Size(), 2);
  EXPECT_EQ(read[1].get(), b_.get());
  EXPECT_EQ(read[2].get(), a_.get());
  // The list has two entries, so position 9 is out of range and is refused, not taken as a request
  // to append.
  EXPECT_EQ(VOQCivilFtrAttrManager::AddSpecObjectInList(access_, Key("Zones"), a_, 9), E_FAIL);
  // "Element"-like single attributes are written with the list accessor and read singly.
  EXPECT_EQ(VOQCivilFtrAttrManager::AddSpecObjectInList(access_, "Mesh", b_, 0), S_OK);
  VOQISpecObject_var mesh;
  VOQCivilFtrAttrManager::GetSpecObject(access_, "Mesh", mesh);
  EXPECT_EQ(mesh.get(), b_.get());
  // A single attribute accepts position 0, as above, but has no second place to insert at.
  EXPECT_EQ(VOQCivilFtrAttrManager::AddSpecObjectInList(access_, "Mesh", b_, 2), E_FAIL);
}

TEST_F(CivilFtrAttrManager, TheInstanceFormReadsAndWritesListsOfNumbersAndStrings) {
  VOQCivilFtrAttrManager manager(access_);
  // Starts with one number, so that size 0 after the read shows the old content was dropped.
  VOQRawColldouble levels{1.0};
  EXPECT_EQ(manager.GetDoubleList(Key("Levels"), levels), S_OK);
  EXPECT_EQ(levels.Size(), 0) << "an unvalued list reads as empty";
  EXPECT_EQ(manager.SetDoubleList(Key("Levels"), VOQRawColldouble{100.0, 110.0}), S_OK);
  EXPECT_EQ(manager.GetDoubleList(Key("Levels"), levels), S_OK);
  EXPECT_EQ(levels, (VOQRawColldouble{100.0, 110.0}));
  VOQRawCollint types;
  EXPECT_EQ(manager.SetIntegerList(Key("Types"), VOQRawCollint{1, 2}), S_OK);
  EXPECT_EQ(manager.GetIntegerList(Key("Types"), types), S_OK);
  EXPECT_EQ(types, (VOQRawCollint{1, 2}));
  VOQUnicodeString font;
  EXPECT_EQ(manager.GetString(Key("Font"), font), S_OK);
  EXPECT_STREQ(font.ConvertToChar(), "Arial");
  EXPECT_EQ(manager.SetString(Key("Font"), "Courier"), S_OK);
  EXPECT_EQ(manager.GetString(Key("Font"), font), S_OK);
  EXPECT_STREQ(font.ConvertToChar(), "Courier");
  VOQListValVOQISpecObject_var zones{b_};
  EXPECT_EQ(manager.SetSpecObjectList(Key("Zones"), zones), S_OK);
  zones.RemoveAll();
  EXPECT_EQ(manager.GetSpecObjectList(Key("Zones"), zones, IID_VOQISpecObject), S_OK);
  EXPECT_EQ(zones.Size(), 1);
}

TEST_F(CivilFtrAttrManager, FailuresAnswerEFailAndLeaveTheOutputsUntouched) {
  VOQCivilFtrAttrManager manager(access_);
  // Building a manager on a null accessor is allowed; the failure comes with the call, as one of
  // the rows below checks.
  VOQCivilFtrAttrManager withoutAccess(nullptr);
  struct Case {
    const char* why;
    // Each row receives the three outputs and uses the one its call writes; the loop then checks
    // all three, whichever was used.
    std::function<HRESULT(VOQISpecObject_var&, VOQRawColldouble&, VOQUnicodeString&)> call;
  } cases[] = {
      {"null access", [&](auto& f, auto&, auto&) { return VOQCivilFtrAttrManager::GetSpecObject(nullptr, Key("Mesh"), f); }},
      {"null key", [&](auto& f, auto&, auto&) { return VOQCivilFtrAttrManager::GetSpecObject(access_, nullptr, f); }},
      {"unknown name", [&](auto& f, auto&, auto&) { return VOQCivilFtrAttrManager::GetSpecObject(access_, "Terrain", f); }},
      {"another value type",
       [&](auto& f, auto&, auto&) { return VOQCivilFtrAttrManager::GetSpecObject(access_, Key("Count"), f); }},
      {"armed fault point",
       [&](auto& f, auto&, auto&) {
         // Armed inside the call, so the fault covers this row only and not the ones after it.
         VOQFaultGuard fail("VOQCivilFtrAttrManager::GetSpecObject");
         return VOQCivilFtrAttrManager::GetSpecObject(access_, Key("Mesh"), f);
       }},
      {"list read through a feature key", [&](auto&, auto& l, auto&) { return manager.GetDoubleList(Key("Mesh"), l); }},
      {"manager without access", [&](auto&, auto& l, auto&) { return withoutAccess.GetDoubleList(Key("Levels"), l); }},
      {"armed list fault point",
       [&](auto&, auto& l, auto&) {
         VOQFaultGuard fail("VOQCivilFtrAttrManager::GetDoubleList");
         return manager.GetDoubleList(Key("Levels"), l);
       }},
      {"unvalued string", [&](auto&, auto&, auto& s) { return manager.GetString(Key("Crs"), s); }},
  };
  // Mesh is given b_ while the output starts as a_, so a read that wrongly wrote its result could
  // not pass unnoticed.
  VOQCivilFtrAttrManager::SetSpecObject(access_, Key("Mesh"), b_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    VOQISpecObject_var feature = a_;
    VOQRawColldouble list{7.0};
    VOQUnicodeString text("kept");
    EXPECT_EQ(c.call(feature, list, text), E_FAIL);
    EXPECT_EQ(feature.get(), a_.get());
    EXPECT_EQ(list, VOQRawColldouble{7.0});
    EXPECT_STREQ(text.ConvertToChar(), "kept");
  }
  // The list attribute took features and parameters alike, but this one is declared for a
  // parameter and refuses a plain feature.
  EXPECT_EQ(VOQCivilFtrAttrManager::SetSpecObject(access_, Key("Parm"), b_), E_FAIL) << "a feature is no parameter";
}

}  // namespace
