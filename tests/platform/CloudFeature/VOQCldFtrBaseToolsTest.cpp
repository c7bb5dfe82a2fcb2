// The cloud tools of the cloud-feature layer on a toy tools extension of datum features:
// Extract and Disassemble place the bodies the extension gives into new datum features,
// copied or handed over as the body ownership says; and the contextual sub-menu lists the
// tools a feature answers.
#include <gtest/gtest.h>

#include "VOQCldFtrBaseContextualSubMenu.h"
#include "VOQCldFtrBaseToolsImpl.h"
#include "VOQCldGenServices.h"
#include "VOQCldSetOfScans.h"
#include "VOQDocument.h"
#include "VOQICldFactory.h"
#include "VOQIContextualSubMenu.h"
#include "VOQRegistrationKit.h"
#include "VOQSelectedPoints.h"

namespace {
// What the toy extension gives: the feature's own body, or nothing.
bool toyGivesBody = true;
}  // namespace

// Both hooks answer through Own, so Extract and Disassemble work on the same body, the feature's
// own result. When toyGivesBody is false both hooks give null, which is how the tests reach the
// tools' failure paths.
class VOQToyCldTools : public VOQCldFtrBaseToolsImpl {
  VOQDeclareModuleClass(VOQToyCldTools)
 public:
  VOQCldBody* GetCldBodyToDisassemble() override { return Own(); }
  VOQCldBody* GetCldBodyToExtract() override { return Own(); }

 private:
  VOQCldBody* Own() { return toyGivesBody ? VOQCldGenServices::GetCldBody(VOQISpecObject_var(GetImpl())) : nullptr; }
};
// The extension is tied to "CldDatum", the type the fixture's feature must have for its assignment
// to a VOQICldTools handle to succeed in SetUp.
VOQModuleClass(VOQToyCldTools, VOQICldTools, "CldDatum", TypeOfClass_CodeExtension)
VOQRegisterBOA(VOQICldTools, VOQToyCldTools)

class VOQToyCldMenu : public VOQCldFtrBaseContextualSubMenu {
  VOQDeclareModuleClass(VOQToyCldMenu)
};
// The sub-menu also names "CldColorMap", while the toy tools name "CldDatum" alone. The last test
// needs that difference: a colour map answers the menu interface but has no tools to list.
VOQModuleClassExtending(VOQToyCldMenu, VOQExtIContextualSubMenu, "CldDatum", TypeOfClass_CodeExtension, "CldColorMap")
VOQRegisterTIEchain(VOQIContextualSubMenu, VOQToyCldMenu)

namespace {

class VOQCldFtrBaseToolsTest : public ::testing::Test {
 protected:
  // Resets the shared flag first, because a test may have left it false. The body ends up with
  // three cells and five points: two sets of one two-point scan, plus a cloud of one point.
  void SetUp() override {
    toyGivesBody = true;
    document_ = VOQDocument::Create();
    factory_.Attach(VOQGeoFactoryProtected::CreateFactory());
    document_->SetGeometricFactory(factory_.get());
    cldFactory_ = document_->GetFeatContainer();
    // Two sets of one scan each, and a cloud.
    body_ = factory_->CreateCldBody();
    // The y value marks which set a point came from: 0 for the first set, 10 for the second. The
    // disassemble test reads it back to check the order of the parts.
    for (double y : {0.0, 10.0}) {
      VOQCldSetOfScans* set = factory_->CreateCldSetOfScans(body_);
      VOQCldScan* scan = factory_->CreateCldScan(body_);
      scan->AddPoint(0, y, 0);
      scan->AddPoint(5, y, 0);
      set->AddScan(scan);
      body_->AddCell(set);
    }
    VOQCldCloud* cloud = factory_->CreateCldCloud(body_);
    cloud->AddPoint(1, 2, 3);
    body_->AddCell(cloud);
    body_->Complete();
    feature_ = cldFactory_->CreateDatumFeature(body_);
    ASSERT_TRUE(feature_);
    tools_ = feature_;
    ASSERT_TRUE(tools_);
  }
  // The handles on the feature, its tools and the container are dropped before the document is
  // released, so none of them outlives the document's own reference.
  void TearDown() override {
    tools_ = nullptr;
    feature_ = nullptr;
    cldFactory_ = nullptr;
    document_->Release();
  }
  // Reaches the implementation behind the interface handle, for its body ownership and the base's
  // own hooks. The cast result is dereferenced at once, so tools_ must be set and its object must
  // derive from VOQCldFtrBaseToolsImpl.
  VOQCldFtrBaseToolsImpl& Base() { return *dynamic_cast<VOQCldFtrBaseToolsImpl*>(tools_.get()); }

  VOQDocument* document_ = nullptr;
  VOQGeoFactoryProtected_var factory_;
  VOQICldFactory_var cldFactory_;
  VOQCldBody* body_ = nullptr;
  VOQISpecObject_var feature_;
  VOQICldTools_var tools_;
};

TEST_F(VOQCldFtrBaseToolsTest, ExtractCopiesABorrowedBodyAndPlacesAHandedOverOne) {
  ASSERT_EQ(Base().GetBodyOwnership(), 0) << "borrowed by default";
  VOQISpecObject_var extracted;
  ASSERT_EQ(tools_->Extract(extracted), S_OK);
  ASSERT_TRUE(extracted);
  VOQCldBody* copy = VOQCldGenServices::GetCldBody(extracted);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, body_);
  // Two scans of two points and one cloud point make 5, so the copy takes the cloud as well as the
  // sets.
  EXPECT_EQ(copy->GetNbPoints(), 5);
  EXPECT_EQ(copy->GetNbCells(VOQCldSetOfScans::TypeCode), 2);
  EXPECT_EQ(VOQSelectedPoints(*body_), 0) << "the selection values are left at 0";

  // With ownership 1 no copy is made: the new feature's result is the very pointer the hook gave.
  // The handle from the first call is reused and simply receives the second feature.
  Base().SetBodyOwnership(1);
  ASSERT_EQ(tools_->Extract(extracted), S_OK);
  EXPECT_EQ(VOQCldGenServices::GetCldBody(extracted), body_) << "handed over as it is";
}

TEST_F(VOQCldFtrBaseToolsTest, DisassembleMakesOneFeaturePerSetOfScans) {
  // The order of the two rounds matters. Ownership 0 leaves the source body in the factory for the
  // second round, while ownership 1 removes it, so that round has to come last.
  for (int ownership : {0, 1}) {
    SCOPED_TRACE(ownership);
    Base().SetBodyOwnership(ownership);
    VOQListValVOQISpecObject_var created;
    ASSERT_EQ(tools_->Disassemble(created), S_OK);
    // The body has three cells but only two parts are made, as the cloud lies in no set of scans.
    ASSERT_EQ(created.Size(), 2);
    // The created features are numbered from 1, in the order of the sets in the source body.
    for (int i = 1; i <= 2; ++i) {
      VOQCldBody* part = VOQCldGenServices::GetCldBody(created[i]);
      ASSERT_NE(part, nullptr);
      EXPECT_EQ(part->GetNbCells(VOQCldSetOfScans::TypeCode), 1);
      EXPECT_EQ(part->GetNbPoints(), 2) << "its own set's points only";
      VOQListPtrVOQCldCell scans;
      part->GetAllCells(scans, VOQCldScan::TypeCode, 0);
      VOQMathPoint p;
      // The first point of the part's first scan is enough to tell the set: part 1 gives y = 0 and
      // part 2 gives y = 10.
      static_cast<VOQCldScan*>(scans[1])->GetPoint(1, p);
      EXPECT_EQ(p.GetY(), i == 1 ? 0.0 : 10.0) << "in body order";
    }
    EXPECT_EQ(VOQSelectedPoints(*body_), 0);
    EXPECT_EQ(factory_->Contains(body_), ownership == 0) << "a body handed over is removed once taken apart";
  }
}

TEST_F(VOQCldFtrBaseToolsTest, WithoutABodyNothingIsMade) {
  toyGivesBody = false;
  // The handle starts out filled, so the check after the call shows that a failing Extract empties
  // it rather than leaving the old feature in place.
  VOQISpecObject_var extracted = feature_;
  EXPECT_EQ(tools_->Extract(extracted), E_FAIL);
  EXPECT_FALSE(extracted);
  VOQListValVOQISpecObject_var created;
  // The list is filled beforehand for the same reason: a failing Disassemble must leave it empty.
  created.Append(feature_);
  EXPECT_EQ(tools_->Disassemble(created), E_FAIL);
  EXPECT_EQ(created.Size(), 0);
  toyGivesBody = true;
  // A body without sets of scans has nothing to disassemble.
  VOQCldBody* cloudOnly = factory_->CreateCldBody();
  // This body has a point but no set of scans. Since the flag is true again, the failure comes
  // from the body's content and not from a missing body.
  VOQCldCloud* cloud = factory_->CreateCldCloud(cloudOnly);
  cloud->AddPoint(0, 0, 0);
  cloudOnly->AddCell(cloud);
  VOQICldTools_var other = cldFactory_->CreateDatumFeature(cloudOnly);
  EXPECT_EQ(other->Disassemble(created), E_FAIL);
  // The base itself gives no body.
  EXPECT_EQ(Base().VOQCldFtrBaseToolsImpl::GetCldBodyToExtract(), nullptr);
  // The qualified name bypasses virtual dispatch, so the base answers here even though the toy's
  // override would now give a body.
  EXPECT_EQ(Base().VOQCldFtrBaseToolsImpl::GetCldBodyToDisassemble(), nullptr);
}

TEST_F(VOQCldFtrBaseToolsTest, TheSubMenuListsTheToolsTheFeatureAnswers) {
  VOQIContextualSubMenu_var menu = feature_;
  ASSERT_TRUE(menu);
  VOQCmdContainer* tools = menu->GetContextualSubMenu();
  ASSERT_NE(tools, nullptr);
  // Starters are numbered from 1, and asking for number 3 of 2 gives an empty string rather than
  // failing.
  EXPECT_EQ(tools->GetNbStarters(), 2);
  EXPECT_EQ(tools->GetStarter(1), "Disassemble");
  EXPECT_EQ(tools->GetStarter(2), "Extract");
  EXPECT_EQ(tools->GetStarter(3), "");
  // A fresh handle on the same feature returns the same container pointer, so the sub-menu is not
  // built again on each request.
  EXPECT_EQ(VOQIContextualSubMenu_var(feature_)->GetContextualSubMenu(), tools) << "kept";
  // A colour map answers no cloud tools: no sub-menu.
  VOQIContextualSubMenu_var mapMenu = cldFactory_->CreateColorMap();
  ASSERT_TRUE(mapMenu);
  // The handle itself is valid, so null here means that the menu found no tools to list, not that
  // the interface is absent.
  EXPECT_EQ(mapMenu->GetContextualSubMenu(), nullptr);
}

}  // namespace
