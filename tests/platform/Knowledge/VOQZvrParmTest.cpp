// Knowledge parameters made by a container's parameter factory: their values in SI and in
// stored units, their manipulator and properties, their display in the current unit.
#include <gtest/gtest.h>

#include <cmath>

#include "VOQDocument.h"
#include "VOQExtremeScaleServices.h"
#include "VOQFaultPoints.h"
#include "VOQIParmAsStored.h"
#include "VOQISpecAttrAccess.h"
#include "VOQIZvrParmFactory.h"
#include "VOQParmDictionary.h"

namespace {

class Parameters : public ::testing::Test {
 protected:
  void SetUp() override {
    VOQParmDictionary::FindMagnitude("LENGTH");  // the dictionary's objects live for the process
    live_ = VOQBaseUnknown::LiveCount();
    document_ = VOQDocument::Create();
    factory_ = document_->GetFeatContainer();
    ASSERT_TRUE(factory_);
  }
  void TearDown() override {
    factory_ = nullptr;
    document_->Release();
    VOQFaultPoints::DisarmAll();
    VOQExtremeScaleServices::ResetCurrentUnits();
    EXPECT_EQ(VOQBaseUnknown::LiveCount(), live_);
  }
  long live_ = 0;
  VOQDocument* document_ = nullptr;
  VOQIZvrParmFactory_var factory_;
};

TEST_F(Parameters, ValuesAreSIAndStoredValuesAreModelUnits) {
  struct Case {
    const char* what;
    VOQIZvrParm_var parm;
    VOQZvr::ParmType type;
    double si;
    double stored;
    const char* shown;
  } cases[] = {
      {"length of 25 mm", factory_->CreateLength("L", 0.025), VOQZvr::Length, 0.025, 25.0, "25mm"},
      {"angle of 90 degrees", factory_->CreateAngle("A", 3.14159265358979323846 / 2), VOQZvr::Angle,
       3.14159265358979323846 / 2, 90.0, "90deg"},
      {"real", factory_->CreateReal("R", 0.5), VOQZvr::Real, 0.5, 0.5, "0.5"},
      {"integer", factory_->CreateInteger("I", 7), VOQZvr::Integer, 7.0, 7.0, "7"},
      {"boolean", factory_->CreateBoolean("B", true), VOQZvr::Bool, 1.0, 1.0, "true"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(c.parm);
    EXPECT_EQ(c.parm->GetParmType(), c.type);
    EXPECT_DOUBLE_EQ(c.parm->Value(), c.si);
    VOQIParmAsStored_var stored = c.parm.get();
    ASSERT_TRUE(stored);
    EXPECT_NEAR(stored->ValueStored(), c.stored, 1e-12);
    EXPECT_STREQ(c.parm->Show().ConvertToChar(), c.shown);
  }
}

TEST_F(Parameters, StoredWritesConvertBackAndIntegersTruncateTowardZero) {
  VOQIZvrParm_var length = factory_->CreateLength("Tolerance", 0.01);
  VOQIParmAsStored_var stored = length.get();
  EXPECT_EQ(stored->ValuateInModelUnits(40.0), S_OK);
  EXPECT_DOUBLE_EQ(length->Value(), 0.04);
  EXPECT_EQ(length->ValuateInSI(0.002), S_OK);
  EXPECT_DOUBLE_EQ(stored->ValueStored(), 2.0);

  VOQIZvrParm_var count = factory_->CreateInteger("Count", 3);
  VOQIParmAsStored_var countStored = count.get();
  countStored->ValuateInModelUnits(2.7);
  EXPECT_EQ(count->IntegerValue(), 2);
  countStored->ValuateInModelUnits(-2.7);
  EXPECT_EQ(count->IntegerValue(), -2);
  EXPECT_EQ(count->Valuate(3), S_OK);
  EXPECT_DOUBLE_EQ(countStored->ValueStored(), 3.0);
}

TEST_F(Parameters, ShowFollowsTheCurrentUnit) {
  VOQIZvrParm_var length = factory_->CreateLength("Depth", 1.5);
  EXPECT_STREQ(length->Show().ConvertToChar(), "1500mm");
  VOQExtremeScaleServices::SetCurrentUnit("M");
  EXPECT_STREQ(length->Show().ConvertToChar(), "1.5m");
  VOQExtremeScaleServices::SetCurrentUnit("FT");
  EXPECT_STREQ(length->Show().ConvertToChar(), VOQFormatC("%gft", 1.5 / 0.3048).c_str());
}

TEST_F(Parameters, ParametersAreSpecObjectsKeptByTheContainerWithTheirProperties) {
  VOQIZvrParm_var parm = factory_->CreateLength("Threshold", 0.01);
  VOQISpecObject_var asFeature = parm.get();
  ASSERT_TRUE(asFeature);
  EXPECT_TRUE(asFeature->IsOfLateType("VOQZvrParm"));
  EXPECT_EQ(asFeature->GetFeatContainer().get(), static_cast<VOQIContainer*>(document_->GetFeatContainer()));
  EXPECT_STREQ(parm->GetTitle().ConvertToChar(), "Threshold");
  EXPECT_STREQ(parm->GetName().ConvertToChar(), "Threshold");
  EXPECT_STREQ(parm->GetMagnitude()->GetName().ConvertToChar(), "LENGTH");

  EXPECT_EQ(parm->IsHidden(), VOQZvr::False);
  EXPECT_EQ(parm->IsEnabled(), VOQZvr::True);
  EXPECT_EQ(parm->GetUserAccess(), VOQZvr::ReadWrite);
  parm->SetHidden(VOQZvr::True);
  parm->SetEnabled(VOQZvr::False);
  EXPECT_EQ(parm->SetUserAccess(VOQZvr::ReadOnly), S_OK);
  EXPECT_EQ(parm->SetUserAccess(2), E_INVALIDARG);
  EXPECT_EQ(parm->IsHidden(), VOQZvr::True);
  EXPECT_EQ(parm->IsEnabled(), VOQZvr::False);
  EXPECT_EQ(parm->GetUserAccess(), VOQZvr::ReadOnly);
}

TEST_F(Parameters, AManipulatorKeepsItsRangeAndStep) {
  VOQIZvrParmManipulator_var m = factory_->CreateParmManipulator();
  ASSERT_TRUE(m);
  double lower = -1, upper = -1, step = -1;
  int lf = -1, uf = -1;
  EXPECT_EQ(m->GetRange(lower, lf, upper, uf), E_FAIL);
  EXPECT_EQ(m->GetStep(step), E_FAIL);
  EXPECT_EQ(lower, -1);
  m->SetRange(0.0, 1, 1000.0, 0);
  m->SetStep(5.0);
  EXPECT_EQ(m->GetRange(lower, lf, upper, uf), S_OK);
  EXPECT_EQ(lower, 0.0);
  EXPECT_EQ(lf, 1);
  EXPECT_EQ(upper, 1000.0);
  EXPECT_EQ(uf, 0);
  EXPECT_EQ(m->GetStep(step), S_OK);
  EXPECT_EQ(step, 5.0);
}

TEST_F(Parameters, AHiddenOrFailingFactoryMakesNothing) {
  {
    VOQFaultGuard fail("VOQIZvrParmFactory::Create");
    EXPECT_FALSE(factory_->CreateLength("L", 1.0));
  }
  EXPECT_EQ(document_->GetFeatContainer()->GetNbMembers(), 0);
  document_->GetFeatContainer()->HideInterface(VOQIZvrParmFactory::ClassId());
  EXPECT_FALSE(VOQIZvrParmFactory_var(document_->GetFeatContainer()));
  document_->GetFeatContainer()->ShowInterface(VOQIZvrParmFactory::ClassId());
  EXPECT_TRUE(VOQIZvrParmFactory_var(document_->GetFeatContainer()));
}

TEST_F(Parameters, AParameterHeldByAnAttributeReadsBackAsTheSameParameter) {
  VOQISpecObject_var surface = document_->GetFeatContainer()->Instanciate("TrnSurface", "VeltrixPhase2.feat");
  VOQIZvrParm_var parm = factory_->CreateLength("Tolerance", 0.01);
  VOQISpecAttrAccess_var access = surface.get();
  VOQISpecAttrKey_var key;
  key.Attach(access->GetAttrKey("ToleranceParm"));
  EXPECT_EQ(access->SetSpecObject(key, parm), S_OK);
  VOQIZvrParm_var back = access->GetSpecObject(key);
  EXPECT_EQ(back.get(), parm.get());
}

}  // namespace
