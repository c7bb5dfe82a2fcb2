// The attribute access of a feature: typed round trips, lists, unset values, and the answers
// to keys it does not know.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>

#include "VOQDocument.h"
#include "VOQFeatureCatalog.h"
#include "VOQISpecAttrAccess.h"
#include "VOQISpecObject.h"

namespace {

using C = VOQFeatureCatalog;

// One attribute of each value type.
constexpr C::Attribute kAllKinds[] = {
    {"Feature", tk_specobject, C::Unset()},  {"Features", tk_list, C::Empty()},
    {"Flag", tk_boolean, C::Value(1)},       {"Byte", tk_octet, C::Value(7)},
    {"Count", tk_integer, C::Value(3)},      {"Length", tk_double, C::Value(2.5), "LENGTH"},
    {"Label", tk_string, C::Text("none")},   {"Doubles", tk_listdouble, C::Unset()},
    {"Integers", tk_listinteger, C::Empty()}, {"Parm", tk_parm, C::Unset()},
    {"Link", tk_external, C::Unset()},       {"Unvalued", tk_integer, C::Unset()},
};
constexpr C::Type kTypes[] = {{"ToyAllKinds", "VOQSpecObject", kAllKinds, static_cast<int>(std::size(kAllKinds))},
                              {"ToyOther", "VOQSpecObject", kAllKinds, 2}};
const C::Registration registration{"AttrTest.feat", kTypes, 2};

class SpecAttrAccess : public ::testing::Test {
 protected:
  void SetUp() override {
    live_ = VOQBaseUnknown::LiveCount();
    document_ = VOQDocument::Create();
    feature_ = document_->GetFeatContainer()->Instanciate("ToyAllKinds", "AttrTest.feat");
    other_ = document_->GetFeatContainer()->Instanciate("ToyOther", "AttrTest.feat");
    access_ = feature_.get();
    ASSERT_TRUE(access_);
  }
  void TearDown() override {
    access_ = nullptr;
    feature_ = nullptr;
    other_ = nullptr;
    document_->Release();
    EXPECT_EQ(VOQBaseUnknown::LiveCount(), live_) << "objects outlived their document";
  }
  VOQISpecAttrKey_var Key(const char* name) {
    VOQISpecAttrKey_var k;
    k.Attach(access_->GetAttrKey(name));
    return k;
  }
  long live_ = 0;
  VOQDocument* document_ = nullptr;
  VOQISpecObject_var feature_, other_;
  VOQISpecAttrAccess_var access_;
};

TEST_F(SpecAttrAccess, ScalarValuesRoundTripAndMakeTheFeatureOutOfDate) {
  feature_->SetUpToDate(true);
  EXPECT_EQ(access_->SetBoolean(Key("Flag"), false), S_OK);
  EXPECT_FALSE(feature_->IsUpToDate()) << "a write makes the feature out of date";
  EXPECT_FALSE(access_->GetBoolean(Key("Flag")));
  EXPECT_EQ(access_->SetOctet(Key("Byte"), 250), S_OK);
  EXPECT_EQ(access_->GetOctet(Key("Byte")), 250);
  EXPECT_EQ(access_->SetInteger(Key("Count"), -12), S_OK);
  EXPECT_EQ(access_->GetInteger(Key("Count")), -12);
  EXPECT_EQ(access_->SetDouble(Key("Length"), 0.125), S_OK);
  EXPECT_EQ(access_->GetDouble(Key("Length")), 0.125);
  EXPECT_EQ(access_->SetString(Key("Label"), "EPSG:2154"), S_OK);
  EXPECT_STREQ(access_->GetString(Key("Label")).ConvertToChar(), "EPSG:2154");
  EXPECT_EQ(access_->IsValuated(Key("Unvalued")), 0);
  EXPECT_EQ(access_->SetInteger(Key("Unvalued"), 4), S_OK);
  EXPECT_EQ(access_->IsValuated(Key("Unvalued")), 1);
  EXPECT_EQ(access_->UnsetAttributeValue(Key("Unvalued")), S_OK);
  EXPECT_EQ(access_->IsValuated(Key("Unvalued")), 0);
  EXPECT_EQ(access_->GetInteger(Key("Unvalued")), 0) << "an unvalued attribute reads as the empty value";
}

TEST_F(SpecAttrAccess, KeysThatDoNotFitChangeNothing) {
  EXPECT_FALSE(Key("NoSuchAttribute"));
  EXPECT_FALSE(Key(nullptr));
  struct Case {
    const char* why;
    VOQISpecAttrKey_var key;
    int index;
    HRESULT expected;
  } cases[] = {
      {"null key", nullptr, 0, E_FAIL},
      {"another value type", Key("Length"), 0, E_INVALIDARG},
      {"an index on a single value", Key("Count"), 1, E_INVALIDARG},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(access_->SetInteger(c.key, 99, c.index), c.expected);
  }
  EXPECT_EQ(access_->GetInteger(Key("Count")), 3);
  EXPECT_EQ(access_->GetInteger(Key("Length")), 0) << "reading through a key of another type";
  // A key of a name the other type does not declare answers nothing there.
  VOQISpecAttrAccess_var otherAccess = other_.get();
  EXPECT_EQ(otherAccess->SetInteger(Key("Count"), 1), E_FAIL);
  // The same name declared by both types: the key serves on both features.
  EXPECT_EQ(otherAccess->SetSpecObject(Key("Feature"), feature_), S_OK);
  EXPECT_EQ(otherAccess->GetSpecObject(Key("Feature")).get(), feature_.get());
}

TEST_F(SpecAttrAccess, ListsOfFeaturesKeepOrderPositionsAndNullEntries) {
  VOQISpecAttrKey_var list = Key("Features");
  EXPECT_EQ(access_->SetSpecObject(list, other_), S_OK);                   // [other]
  EXPECT_EQ(access_->InsertSpecObject(list, feature_, 1), S_OK);           // [feature, other]
  EXPECT_EQ(access_->InsertSpecObject(list, nullptr, 0), S_OK);            // [feature, other, null]
  EXPECT_EQ(access_->InsertSpecObject(list, other_, 5), E_INVALIDARG);
  ASSERT_EQ(access_->GetListSize(list), 3);
  EXPECT_EQ(access_->GetSpecObject(list, 1).get(), feature_.get());
  EXPECT_EQ(access_->GetSpecObject(list, 2).get(), other_.get());
  EXPECT_FALSE(access_->GetSpecObject(list, 3));
  EXPECT_FALSE(access_->GetSpecObject(list, 4)) << "out of range reads nothing";
  EXPECT_EQ(access_->RemoveSpecObject(list, nullptr), S_OK) << "a null entry can be removed by value";
  EXPECT_EQ(access_->RemoveSpecObject(list, nullptr), E_FAIL);
  EXPECT_EQ(access_->SetSpecObject(list, other_, 1), S_OK);                // [other, other]
  EXPECT_EQ(access_->RemovePosition(list, 2), S_OK);
  EXPECT_EQ(access_->RemovePosition(list, 2), E_INVALIDARG);
  ASSERT_EQ(access_->GetListSize(list), 1);
  EXPECT_EQ(access_->GetSpecObject(list, 1).get(), other_.get());
  EXPECT_EQ(access_->UnsetAttributeValue(list), S_OK);
  EXPECT_EQ(access_->GetListSize(list), 0);
  EXPECT_EQ(access_->IsValuated(list), 1) << "a list of features is always valued";
}

TEST_F(SpecAttrAccess, ListsOfNumbersAreCopiesAndCanBeUnset) {
  VOQISpecAttrKey_var doubles = Key("Doubles");
  EXPECT_EQ(access_->GetListOfDoubles(doubles), nullptr) << "unvalued";
  VOQRawColldouble values{1.0, 2.0, 3.0};
  EXPECT_EQ(access_->SetListOfDoubles(doubles, &values), S_OK);
  values[1] = 20.0;
  std::unique_ptr<VOQRawColldouble> read(access_->GetListOfDoubles(doubles));
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, (VOQRawColldouble{1.0, 2.0, 3.0})) << "the attribute keeps its own copy";
  EXPECT_EQ(access_->SetListOfDoubles(doubles, nullptr), S_OK);
  EXPECT_EQ(access_->GetListOfDoubles(doubles), nullptr);
  std::unique_ptr<VOQRawCollint> ints(access_->GetListOfIntegers(Key("Integers")));
  ASSERT_TRUE(ints) << "valued empty by the catalog";
  EXPECT_EQ(ints->Size(), 0);
  EXPECT_EQ(access_->SetListOfIntegers(Key("Doubles"), ints.get()), E_INVALIDARG);
}

TEST_F(SpecAttrAccess, FeatureParameterAndLinkAttributesHoldObjects) {
  EXPECT_EQ(access_->SetSpecObject(Key("Feature"), other_), S_OK);
  EXPECT_EQ(access_->GetSpecObject(Key("Feature")).get(), other_.get());
  EXPECT_EQ(access_->SetSpecObject(Key("Feature"), nullptr), S_OK);
  EXPECT_FALSE(access_->GetSpecObject(Key("Feature")));
  EXPECT_EQ(access_->IsValuated(Key("Feature")), 0);
  EXPECT_EQ(access_->SetSpecObject(Key("Parm"), other_), E_INVALIDARG) << "only knowledge parameters";
  EXPECT_EQ(access_->SetPointedElement(Key("Link"), other_), S_OK);
  EXPECT_EQ(access_->GetPointedElement(Key("Link")).get(), static_cast<VOQBaseUnknown*>(other_.get()));
  EXPECT_EQ(access_->SetPointedElement(Key("Count"), other_), E_INVALIDARG);
}

TEST_F(SpecAttrAccess, FeaturesThatPointAtEachOtherDoNotOutliveTheirDocument) {
  // Each feature holds the other; the document's end must still free both (checked in
  // TearDown by the live count).
  VOQISpecAttrAccess_var otherAccess = other_.get();
  EXPECT_EQ(access_->SetSpecObject(Key("Feature"), other_), S_OK);
  EXPECT_EQ(otherAccess->SetSpecObject(Key("Feature"), feature_), S_OK);
  EXPECT_EQ(access_->InsertSpecObject(Key("Features"), feature_), S_OK);
}

}  // namespace
