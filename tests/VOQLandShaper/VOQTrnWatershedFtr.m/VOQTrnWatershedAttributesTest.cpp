// The watershed attribute of result cells: a new attribute's values, its stored form in
// versions 1 and 2, copies, cloning onto another cell, and the names of the result kinds.
#include <gtest/gtest.h>

#include <array>

#include "VOQCldBody.h"
#include "VOQFaultPoints.h"
#include "VOQGeoFactoryProtected.h"
#include "VOQIZEKObject.h"
#include "VOQTrnWatershedAttributes.h"
#include "VOQTrnWatershedServices.h"
#include "VOQZEKStream.h"

namespace {

using A = VOQTrnWatershedAttributes;

// Every member as one array, for comparisons.
std::array<double, 11> Values(const A& a) {
  // The locals start at zero, so a getter that wrote nothing would show as 0 and not as a random
  // value.
  WatershedType type = WatershedType_Undefined;
  ContributionInputType input = ContributionInput_None;
  double depth = 0, area = 0, perimeter = 0, length = 0, slope = 0;
  unsigned char r = 0, g = 0, b = 0;
  a.GetWatershedType(type);
  a.GetContributionInputType(input);
  a.GetDepthAttribute(depth);
  a.GetAreaAttribute(area);
  a.GetPerimeterAttribute(perimeter);
  a.GetLPLengthAttribute(length);
  a.GetMeanSlopeAttribute(slope);
  a.GetDefaultColor(r, g, b);
  // The order matters to the tests, which patch single entries by index: 0 is the version and 7
  // the mean slope. The enums and bytes fit a double exactly, so whole arrays can be compared with
  // ==.
  return {double(a.GetVersion()),
          double(type),
          double(input),
          depth,
          area,
          perimeter,
          length,
          slope,
          double(r),
          double(g),
          double(b)};
}

// A catchment area's attribute with every figure set.
void Fill(A& a) {
  // The version is not set here, so the attribute keeps the one it had. The mean slope is given a
  // figure other than 0 on purpose: the tests below tell by it whether a path carries the slope or
  // drops it.
  a.SetWatershedType(Watershed_Type_Contribution);
  a.SetContributionInputType(ContributionInput_Curves);
  a.SetDepthAttribute(1.5);
  a.SetAreaAttribute(250.0);
  a.SetPerimeterAttribute(64.0);
  a.SetLPLengthAttribute(12.25);
  a.SetMeanSlopeAttribute(0.35);
  a.SetDefaultColor(10, 20, 30);
}

// An attribute read from a version-1 stored form of kind `type`.
A VersionOne(WatershedType type) {
  // The version-1 form is just two items, the version and then the kind. UnStream finds no figures
  // in it, so they stay at the zeros of a new attribute.
  VOQZEKStream old;
  old.WriteUShort(1, "");
  old.WriteLong(type, "");
  A read;
  read.UnStream(old);
  return read;
}

TEST(WatershedAttributes, ANewOneIsVersionTwoOfNoKindWithEveryFigureZero) {
  const std::array<double, 11> fresh = {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  A constructed;
  EXPECT_EQ(Values(constructed), fresh);
  // Creation goes by id and returns the base type, so the cast proves that the id leads to this
  // class.
  VOQZEKAttribute* created = VOQZEKAttribute::CreateAttribute(A::GetId());
  auto* byId = dynamic_cast<A*>(created);
  ASSERT_NE(byId, nullptr) << "registered when the module loaded";
  EXPECT_EQ(Values(*byId), fresh);
  EXPECT_EQ(byId->GetZEKAttrId(), A::GetId());
  EXPECT_EQ(byId->IsClonableAttribute(), 1);
  EXPECT_NE(byId->GetAttributeDef(), nullptr);
  EXPECT_NE(byId->IsPersistent(), 0);
  EXPECT_EQ(A::VOQZEKAttrIdSecureInit(), A::VOQZEKAttrIdSecureInit()) << "registered once";
  // One Release is enough: byId is the same object as created, seen through the cast.
  created->Release();
}

TEST(WatershedAttributes, VersionTwoStoresTenItemsWithoutTheMeanSlope) {
  A source;
  Fill(source);
  VOQZEKStream stream;
  source.Stream(stream);
  // One version, two longs, four doubles and three colour bytes make 1 + 2 + 4 + 3 = 10. Fill sets
  // five doubles, so one of them, the mean slope, is left out.
  ASSERT_EQ(stream.GetNbItems(), 10);
  using T = VOQZEKStream::ItemType;
  const T expected[] = {T::UShort, T::Long,   T::Long,  T::Double, T::Double,
                        T::Double, T::Double, T::UChar, T::UChar,  T::UChar};
  // The stream counts its items from 1, hence the i - 1 into the array.
  for (int i = 1; i <= 10; ++i) {
    T type{};
    stream.GetItemType(i, type);
    EXPECT_EQ(type, expected[i - 1]) << "item " << i;
  }
  // Through the stored bytes, as a document reads it back.
  VOQZEKStream stored;
  ASSERT_EQ(stored.FromBytes(stream.ToBytes()), S_OK);
  A read;
  read.UnStream(stored);
  std::array<double, 11> expectedValues = Values(source);
  expectedValues[7] = 0.0;  // the mean slope is not stored
  EXPECT_EQ(Values(read), expectedValues);
}

TEST(WatershedAttributes, AVersionOneFormKeepsVersionOneAndWritesItAgain) {
  A read = VersionOne(WatershedType_Valley);
  // Reading replaces the version 2 of a new attribute by the stored 1; Valley is kind 3.
  EXPECT_EQ(Values(read), (std::array<double, 11>{1, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  VOQZEKStream again;
  read.Stream(again);
  // The form written follows the object's own version: two items here, against ten for version 2.
  EXPECT_EQ(again.GetNbItems(), 2);
}

TEST(WatershedAttributes, CopiesKeepEverythingTheMeanSlopeIncluded) {
  A source;
  Fill(source);
  const A copy(source);
  // Declared first and assigned on the next line, so that the assignment operator runs and not the
  // copy constructor.
  A assigned;
  assigned = source;
  EXPECT_EQ(Values(copy), Values(source));
  EXPECT_EQ(Values(assigned), Values(source));
  double slope = 0;
  copy.GetMeanSlopeAttribute(slope);
  EXPECT_EQ(slope, 0.35);
}

TEST(WatershedAttributes, TheNamesOfTheResultKinds) {
  struct Case {
    int type;
    const char* name;
  } cases[] = {{0, "WatershedType_Undefined"},
               {1, "WatershedType_Ridge"},
               {2, "WatershedType_Slope"},
               {3, "WatershedType_Valley"},
               {4, "WatershedType_Waterdrop"},
               {5, "Watershed_Type_Segmentation"},
               {6, "Watershed_Type_SegmentationBoundary"},
               {7, "Watershed_Type_Merge"},
               {8, "Watershed_Type_LongestPath"},
               {9, "Watershed_Type_XMLExport"},
               {10, "Watershed_Type_Contribution"},
               {11, ""},
               {-1, ""}};
  // The last two cases, 11 and -1, lie just outside the kinds 0 to 10 and must give an empty name.
  for (const Case& c : cases) {
    const auto type = static_cast<WatershedType>(c.type);
    EXPECT_EQ(VOQTrnWatershedServices::GetWatershedType(type), c.name) << c.type;
  }
}

// Cloning the attributes of one cell onto another.
class WatershedAttributesCloning : public ::testing::Test {
 protected:
  // Both scans belong to one body, and only the source carries an attribute at the start. A test
  // that needs one on the target puts it there itself.
  void SetUp() override {
    factory_.Attach(VOQGeoFactoryProtected::CreateFactory());
    body_ = factory_->CreateCldBody();
    source_ = factory_->CreateCldScan(body_);
    target_ = factory_->CreateCldScan(body_);
    attribute_ = dynamic_cast<A*>(VOQZEKAttribute::CreateAttribute(A::GetId()));
    Fill(*attribute_);
    ASSERT_EQ(source_->PutAttribute(attribute_), 1);
    src_ = source_;
    dst_ = target_;
  }
  // Gives null when the cell has no attribute of this id, which is how the tests see that nothing
  // was cloned.
  A* On(VOQCldScan* scan) { return dynamic_cast<A*>(scan->GetAttribute(A::GetId())); }
  VOQGeoFactoryProtected_var factory_;
  VOQCldBody* body_ = nullptr;
  VOQCldScan* source_ = nullptr;
  VOQCldScan* target_ = nullptr;
  A* attribute_ = nullptr;
  // The two cells as the modeler's cloning sees them.
  VOQIZEKObject_var src_, dst_;
};

TEST_F(WatershedAttributesCloning, ATargetWithoutAttributeGetsACopyWithoutTheMeanSlope) {
  VOQZEKAttribute* reported = attribute_->ReportClonableAttributes(nullptr, src_, dst_);
  A* made = On(target_);
  ASSERT_NE(made, nullptr);
  // The call returns the attribute that now sits on the target, not the one it was called on.
  EXPECT_EQ(reported, made);
  std::array<double, 11> expected = Values(*attribute_);
  expected[7] = 0.0;
  EXPECT_EQ(Values(*made), expected);
  // The target has its attribute from the first call by now, so this second route meets a cell
  // that is already filled.
  EXPECT_EQ(source_->ReportClonableAttributesTo(target_), 1) << "the modeler's cloning reaches it";
}

TEST_F(WatershedAttributesCloning, ATargetWithAnAttributeIsUpdatedAndKeepsItsVersion) {
  auto* kept = dynamic_cast<A*>(VOQZEKAttribute::CreateAttribute(A::GetId()));
  *kept = VersionOne(WatershedType_Ridge);
  // The version-1 attribute has to be on the target before the cloning, so that the call finds it
  // and updates it in place.
  ASSERT_EQ(target_->PutAttribute(kept), 1);
  EXPECT_EQ(attribute_->ReportClonableAttributes(nullptr, src_, dst_), kept) << "no second attribute";
  EXPECT_EQ(On(target_), kept);
  std::array<double, 11> expected = Values(*attribute_);
  expected[0] = 1;    // its own version
  expected[7] = 0.0;  // no mean slope
  EXPECT_EQ(Values(*kept), expected);
}

TEST_F(WatershedAttributesCloning, AVersionOneAttributeCopiesItsTypeOnly) {
  // This attribute is on neither cell. Its version 1 limits the copy to the type, but the type
  // itself comes from the attribute on the source cell: the target gets 10 (Contribution), not the
  // 4 (Waterdrop) held here. The attribute made on the target is a new one, hence version 2.
  A oldForm = VersionOne(WatershedType_Waterdrop);
  oldForm.ReportClonableAttributes(nullptr, src_, dst_);
  ASSERT_NE(On(target_), nullptr);
  EXPECT_EQ(Values(*On(target_)), (std::array<double, 11>{2, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0}))
      << "the source's type (Contribution), nothing more";
}

TEST_F(WatershedAttributesCloning, RefusalsChangeNothing) {
  // The refusals in turn: source and target the same cell, no source, no target, and a source cell
  // that carries no attribute.
  EXPECT_EQ(attribute_->ReportClonableAttributes(nullptr, src_, src_), nullptr);
  EXPECT_EQ(attribute_->ReportClonableAttributes(nullptr, nullptr, dst_), nullptr);
  EXPECT_EQ(attribute_->ReportClonableAttributes(nullptr, src_, nullptr), nullptr);
  EXPECT_EQ(attribute_->ReportClonableAttributes(nullptr, dst_, src_), nullptr) << "no attribute to copy";
  {
    // The guard lives only in this block, so creation fails for this one call: the target has no
    // attribute and none can be made.
    VOQFaultGuard refused("VOQZEKAttribute::CreateAttribute");
    EXPECT_EQ(attribute_->ReportClonableAttributes(nullptr, src_, dst_), nullptr);
  }
  // Checked after all five calls, so none of them may have left an attribute on the target.
  EXPECT_EQ(On(target_), nullptr);
  double slope = 0;
  attribute_->GetMeanSlopeAttribute(slope);
  EXPECT_EQ(slope, 0.35);
}

}  // namespace
