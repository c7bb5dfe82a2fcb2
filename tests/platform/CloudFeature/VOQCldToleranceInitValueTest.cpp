// Knowledge parameters made with a manipulator read back everything they were made with; the
// tolerance scale is the scale of the feature's model.
#include <gtest/gtest.h>

#include "VOQCldToleranceInitValue.h"
#include "VOQDocument.h"
#include "VOQIParmAsStored.h"
#include "VOQParmDictionary.h"

namespace {

// Makes knowledge parameters of four kinds through VOQCldToleranceInitValue and reads them back
// through their interfaces, then checks the tolerance scale of a model. Each test gets a fresh
// document and its parameter factory from SetUp. TearDown lets both go and compares the count of
// live objects with the one taken at the start, so a reference leaked by any test here shows as a
// failure.
class ToleranceInitValue : public ::testing::Test {
 protected:
  void SetUp() override {
    // The look-up comes before the count, so anything the dictionary creates and keeps on first
    // use belongs to the baseline and is not taken for a leak.
    VOQParmDictionary::FindMagnitude("LENGTH");
    live_ = VOQBaseUnknown::LiveCount();
    document_ = VOQDocument::Create();
    factory_ = document_->GetFeatContainer();
  }
  void TearDown() override {
    // The factory handle must be dropped before the count is compared, since it would otherwise
    // still hold its object.
    factory_ = nullptr;
    document_->Release();
    EXPECT_EQ(VOQBaseUnknown::LiveCount(), live_);
  }
  // The expected tables fill these fields by position, so a change of their order changes what the
  // tables mean.
  struct Read {
    VOQUnicodeString title;
    double stored, lower, upper, step;
    int lowerFlag, upperFlag, option1, option2;
  };
  static Read ReadBack(const VOQIZvrParm_var& p) {
    // Value-initialising leaves bounds, step and flags at zero when the parameter has no
    // manipulator; a missing stored-value interface shows as -1.
    Read r{};
    r.title = p->GetTitle();
    VOQIParmAsStored_var stored = p.get();
    r.stored = stored ? stored->ValueStored() : -1;
    VOQIZvrParmManipulator_var m = p->GetManipulator();
    if (m) {
      m->GetRange(r.lower, r.lowerFlag, r.upper, r.upperFlag);
      m->GetStep(r.step);
    }
    p->GetOptions(r.option1, r.option2);
    return r;
  }
  long live_ = 0;
  VOQDocument* document_ = nullptr;
  VOQIZvrParmFactory_var factory_;
};

TEST_F(ToleranceInitValue, EachKindReadsBackItsTitleValuesBoundsStepAndOptions) {
  // The order is value, lower bound, upper bound, step: 10 reads back as the stored value, 0 and
  // 1000 as the range, 1 as the step.
  const double tolerance[4] = {10, 0, 1000, 1};
  const int detail[4] = {1000, 10, 5000, 100};
  const double slope[4] = {1, 0, 10, 1};
  const double angle[4] = {45, 0, 360, 1};
  struct Case {
    const char* what;
    VOQIZvrParm_var parm;
    VOQZvr::ParmType type;
    // A length of 10 mm is 0.01 here and an angle of 45 degrees is pi / 4, while the stored value
    // stays 10 and 45. Integers and reals are the same in both.
    double si;  // the value in SI base units
    Read expected;
  } cases[] = {
      {"length", VOQCldToleranceInitValue::CreateZvrLengthWithManip(factory_, "Tolerance", tolerance, 4, 0),
       VOQZvr::Length, 0.01, {"Tolerance", 10, 0, 1000, 1, 1, 1, 4, 0}},
      {"integer", VOQCldToleranceInitValue::CreateZvrIntegerWithManip(factory_, "Surface detail", detail, 3, 3),
       VOQZvr::Integer, 1000, {"Surface detail", 1000, 10, 5000, 100, 1, 1, 3, 3}},
      {"real", VOQCldToleranceInitValue::CreateZvrRealWithManip(factory_, "Slope", slope, 4, 0), VOQZvr::Real, 1,
       {"Slope", 1, 0, 10, 1, 1, 1, 4, 0}},
      {"angle", VOQCldToleranceInitValue::CreateZvrAngleWithManip(factory_, "Orientation", angle, 1, 1),
       VOQZvr::Angle, 3.14159265358979323846 / 4, {"Orientation", 45, 0, 360, 1, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(c.parm);
    EXPECT_EQ(c.parm->GetParmType(), c.type);
    EXPECT_DOUBLE_EQ(c.parm->Value(), c.si);
    Read r = ReadBack(c.parm);
    EXPECT_STREQ(r.title.ConvertToChar(), c.expected.title.ConvertToChar());
    EXPECT_DOUBLE_EQ(r.stored, c.expected.stored);
    EXPECT_EQ(r.lower, c.expected.lower);
    EXPECT_EQ(r.upper, c.expected.upper);
    EXPECT_EQ(r.step, c.expected.step);
    EXPECT_EQ(r.lowerFlag, 1);
    EXPECT_EQ(r.upperFlag, 1);
    EXPECT_EQ(r.option1, c.expected.option1);
    EXPECT_EQ(r.option2, c.expected.option2);
  }
  // All four parameters were made while the table was being built, one for each row.
  EXPECT_EQ(document_->GetFeatContainer()->GetNbMembers(), 4) << "the container keeps its parameters";
}

TEST_F(ToleranceInitValue, WithoutFactoryNothingIsMade) {
  // These values are usable, so the first refusal comes from the null factory alone; the second
  // call has a factory but no values.
  const double values[4] = {1, 0, 2, 1};
  EXPECT_FALSE(VOQCldToleranceInitValue::CreateZvrLengthWithManip(nullptr, "T", values, 4, 0));
  EXPECT_FALSE(VOQCldToleranceInitValue::CreateZvrLengthWithManip(factory_, "T", nullptr, 4, 0));
}

TEST_F(ToleranceInitValue, TheScaleIsThatOfTheFeaturesModel) {
  VOQISpecObject_var feature = document_->GetFeatContainer()->Instanciate("TrnSurface", "VeltrixPhase2.feat");
  EXPECT_EQ(VOQCldToleranceInitValue::Scale(feature), 1.0);
  EXPECT_EQ(VOQCldToleranceInitValue::SetScale(feature, 10.0), S_OK);
  EXPECT_EQ(VOQCldToleranceInitValue::Scale(feature), 10.0);
  // A null feature answers the default 1.0 even after the model's scale became 10, whereas setting
  // through null fails.
  EXPECT_EQ(VOQCldToleranceInitValue::Scale(nullptr), 1.0);
  EXPECT_EQ(VOQCldToleranceInitValue::SetScale(nullptr, 10.0), E_FAIL);
}

}  // namespace
