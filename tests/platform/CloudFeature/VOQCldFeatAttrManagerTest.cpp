// The cloud-feature attribute manager: booleans, integers and doubles by key or by name, and
// every way a read or a write can fail without touching its output.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>

#include "VOQCivilFeatureServices.h"
#include "VOQCldFeatAttrManager.h"
#include "VOQDocument.h"
#include "VOQFaultPoints.h"
#include "VOQFeatureCatalog.h"
#include "VOQISpecAttrAccess.h"

namespace {

using C = VOQFeatureCatalog;
// The rows serve the failure cases as well as the round trips: "Unset" has no value to read, and
// "Byte" is an octet that must not pass for an integer. The tests of failed writes compare against
// the initial 4 of "Count" and 1.5 of "Depth", so changing these values means changing those
// checks.
constexpr C::Attribute kAttrs[] = {
    {"Flag", tk_boolean, C::Value(1)},     {"Count", tk_integer, C::Value(4)},
    {"Depth", tk_double, C::Value(1.5), "LENGTH"}, {"Unset", tk_double, C::Unset()},
    {"Byte", tk_octet, C::Value(2)},
};
// The attribute count is taken from the array, so a row added to the table is registered without a
// second edit.
constexpr C::Type kTypes[] = {{"ToyScalars", "VOQSpecObject", kAttrs, static_cast<int>(std::size(kAttrs))}};
// A namespace-scope object, constructed before the tests run, so the catalog is known by the time
// SetUp instantiates "ToyScalars" from it. The names there must match the ones registered here.
const C::Registration registration{"ScalarTest.feat", kTypes, 1};

class CldFeatAttrManager : public ::testing::Test {
 protected:
  void SetUp() override {
    document_ = VOQDocument::Create();
    feature_ = document_->GetFeatContainer()->Instanciate("ToyScalars", "ScalarTest.feat");
    // The attribute access is another interface of the same feature, not a second object, so what
    // one writes the other can read.
    access_ = feature_.get();
    ASSERT_TRUE(access_);
  }
  void TearDown() override {
    // Both references to the feature are dropped before the document that contains it is released.
    access_ = nullptr;
    feature_ = nullptr;
    document_->Release();
    VOQFaultPoints::DisarmAll();
  }
  // Returns a plain pointer while keys_ keeps the reference, so a key can be written straight into
  // a call and stays valid for the rest of the test. Growth of the vector moves only the holders,
  // so pointers handed out earlier still point to their keys.
  VOQISpecAttrKey* Key(const char* name) {
    keys_.emplace_back();
    keys_.back().Attach(access_->GetAttrKey(name));
    return keys_.back();
  }
  VOQDocument* document_ = nullptr;
  VOQISpecObject_var feature_;
  VOQISpecAttrAccess_var access_;
  std::vector<VOQISpecAttrKey_var> keys_;
};

TEST_F(CldFeatAttrManager, ValuesRoundTripByKeyAndByName) {
  // Values are written by key and read by name, and the other way round for "Depth", so both ways
  // of addressing must reach the same attribute.
  EXPECT_EQ(VOQCldFeatAttrManager::SetInteger(access_, Key("Count"), "", 11), S_OK);
  int count = 0;
  EXPECT_EQ(VOQCldFeatAttrManager::GetInteger(access_, "Count", count), S_OK);
  EXPECT_EQ(count, 11);
  EXPECT_EQ(VOQCldFeatAttrManager::SetDouble(access_, "Depth", "", -0.5), S_OK);
  double depth = 0;
  EXPECT_EQ(VOQCldFeatAttrManager::GetDouble(access_, Key("Depth"), depth), S_OK);
  EXPECT_EQ(depth, -0.5);
  EXPECT_EQ(VOQCldFeatAttrManager::SetBoolean(access_, Key("Flag"), "", false), S_OK);
  bool flag = true;
  // GetBoolean takes either a bool or an unsigned char as output. The two start at true and 9, so
  // both must be overwritten with the stored false.
  unsigned char byte = 9;
  EXPECT_EQ(VOQCldFeatAttrManager::GetBoolean(access_, Key("Flag"), flag), S_OK);
  EXPECT_EQ(VOQCldFeatAttrManager::GetBoolean(access_, "Flag", byte), S_OK);
  EXPECT_FALSE(flag);
  EXPECT_EQ(byte, 0);
}

TEST_F(CldFeatAttrManager, FailuresAnswerEFailAndLeaveTheOutputUntouched) {
  // Each row reads into the caller's double and has to fail in its own way. Types aren't
  // converted: reading the integer "Count" as a double is a failure, just like an unknown name.
  struct Case {
    const char* why;
    std::function<HRESULT(double&)> read;
  } cases[] = {
      {"null access", [&](double& v) { return VOQCldFeatAttrManager::GetDouble(nullptr, Key("Depth"), v); }},
      {"null key", [&](double& v) { return VOQCldFeatAttrManager::GetDouble(access_, nullptr, v); }},
      {"unknown name", [&](double& v) { return VOQCldFeatAttrManager::GetDouble(access_, "Height", v); }},
      {"another value type", [&](double& v) { return VOQCldFeatAttrManager::GetDouble(access_, Key("Count"), v); }},
      {"an octet read as an integer",
       [&](double& v) {
         // The integer output is carried in and out of the double. 42.0 becomes 42 and comes back
         // as 42.0, so a failed read that wrote nothing passes the same check as the double reads.
         int i = static_cast<int>(v);
         HRESULT hr = VOQCldFeatAttrManager::GetInteger(access_, Key("Byte"), i);
         v = i;
         return hr;
       }},
      {"unvalued attribute", [&](double& v) { return VOQCldFeatAttrManager::GetDouble(access_, Key("Unset"), v); }},
      {"armed fault point",
       [&](double& v) {
         // The guard is local to the lambda; the read in the return statement runs before it goes
         // out of scope, so the point is armed for that read.
         VOQFaultGuard fail("VOQCldFeatAttrManager::GetDouble");
         return VOQCldFeatAttrManager::GetDouble(access_, Key("Depth"), v);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    double out = 42.0;
    EXPECT_EQ(c.read(out), E_FAIL);
    EXPECT_EQ(out, 42.0);
  }
}

TEST_F(CldFeatAttrManager, FailedWritesChangeNothing) {
  {
    VOQFaultGuard fail("VOQCldFeatAttrManager::SetInteger");
    EXPECT_EQ(VOQCldFeatAttrManager::SetInteger(access_, Key("Count"), "", 1), E_FAIL);
  }
  EXPECT_EQ(VOQCldFeatAttrManager::SetInteger(nullptr, Key("Count"), "", 1), E_FAIL);
  // The key is valid but belongs to a double, so an integer write must be refused instead of
  // converted.
  EXPECT_EQ(VOQCldFeatAttrManager::SetInteger(access_, Key("Depth"), "", 1), E_FAIL);
  EXPECT_EQ(VOQCldFeatAttrManager::SetBoolean(access_, "Nothing", "", true), E_FAIL);
  // The stored values are read directly through the attribute access, not through the manager
  // under test. They must still be the catalog's initial 4 and 1.5.
  EXPECT_EQ(access_->GetInteger(Key("Count")), 4);
  EXPECT_EQ(access_->GetDouble(Key("Depth")), 1.5);
}

TEST_F(CldFeatAttrManager, ANonEmptyParameterNameTitlesTheAttributesParameter) {
  // The third argument is a title for the attribute's parameter, not the attribute's name; the key
  // alone selects what is written.
  EXPECT_EQ(VOQCldFeatAttrManager::SetDouble(access_, Key("Depth"), "Excavation depth", 3.0), S_OK);
  VOQIZvrParm_var parm;
  ASSERT_EQ(VOQCivilFeatureServices::GetZvrParm(access_, Key("Depth"), parm), S_OK);
  EXPECT_STREQ(parm->GetTitle().ConvertToChar(), "Excavation depth");
  // The value is written again without a title, and the parameter is fetched anew below, so the
  // title seen there is the one kept from the first write.
  EXPECT_EQ(VOQCldFeatAttrManager::SetDouble(access_, Key("Depth"), "", 4.0), S_OK);
  ASSERT_EQ(VOQCivilFeatureServices::GetZvrParm(access_, Key("Depth"), parm), S_OK);
  EXPECT_STREQ(parm->GetTitle().ConvertToChar(), "Excavation depth") << "an empty name publishes nothing";
}

}  // namespace
