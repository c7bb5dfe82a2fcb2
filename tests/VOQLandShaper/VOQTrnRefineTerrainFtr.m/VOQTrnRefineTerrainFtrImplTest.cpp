// The accessors of the refine-terrain feature, its application context and its input filter,
// reached through the interfaces the feature answers.
#include <gtest/gtest.h>

#include <cstring>

#include "VOQCldCellAttributes.h"
#include "VOQIAttrBehavior.h"
#include "VOQICLDGeom.h"
#include "VOQISpecAttrAccess.h"
#include "VOQIVisProperties.h"
#include "VOQRefineTerrainFixture.h"

namespace {

// Each test starts from the feature Refine() sets up. Entry and DeleteCloudOf reach its attributes
// without the interface under test, so they can create states that its own methods do not.
class RefineTerrainFeature : public VOQRefineTerrainFixture {
 protected:
  void SetUp() override {
    // The document and the factory must exist before Refine() can instantiate anything in them.
    VOQRefineTerrainFixture::SetUp();
    refine_ = Refine();
    ASSERT_TRUE(refine_);
  }
  void TearDown() override {
    // Released before the base class counts the live objects, or the feature would be reported as
    // left over.
    refine_ = nullptr;
    VOQRefineTerrainFixture::TearDown();
  }
  // The sub-feature of entry k of "Cloud", through the platform's attribute access.
  VOQISpecObject_var Entry(int k) {
    VOQISpecAttrAccess_var access(refine_);
    VOQISpecAttrKey_var key;
    key.Attach(access->GetAttrKey("Cloud"));
    return access->GetSpecObject(key.get(), k);
  }
  // What the host does to references when it deletes a cloud: the entry loses its cloud.
  void DeleteCloudOf(int k) {
    // The sub-feature with its colour and symbol remains in the list; only the reference to the
    // cloud is emptied.
    VOQISpecAttrAccess_var access(Entry(k));
    VOQISpecAttrKey_var key;
    key.Attach(access->GetAttrKey("Element"));
    ASSERT_EQ(access->SetSpecObject(key.get(), nullptr), S_OK);
  }
  // Returns plain pointers so that tests compare identity. The list's references end with this
  // call, and the clouds stay valid through the test's own variables.
  std::vector<VOQISpecObject*> Clouds() {
    VOQListValVOQISpecObject_var list;
    EXPECT_EQ(refine_->GetClouds(list), S_OK);
    std::vector<VOQISpecObject*> out;
    for (const auto& c : list) out.push_back(c.get());
    return out;
  }
  std::array<int, 4> Colour(int k) {
    // Starts at 1 in every component, a value that differs from the default colour (0, 0, 0, 255),
    // so a component left unwritten shows up.
    unsigned char r = 1, g = 1, b = 1, a = 1;
    EXPECT_EQ(refine_->GetCloudColor(r, g, b, a, k), S_OK) << "entry " << k;
    return {r, g, b, a};
  }
  int Symbol(int k) {
    unsigned char s = 0;
    EXPECT_EQ(refine_->GetCloudSymbol(s, k), S_OK) << "entry " << k;
    return s;
  }
  VOQITrnRefineTerrain_var refine_;
};

TEST_F(RefineTerrainFeature, ValuesWrittenAreReadBack) {
  VOQISpecObject_var mesh = Mesh(), read;
  ASSERT_EQ(refine_->SetMesh(mesh), S_OK);
  ASSERT_EQ(refine_->GetMesh(read), S_OK);
  EXPECT_EQ(read.get(), mesh.get());

  // 9 is neither of the values written, so a getter that leaves the flag alone fails the
  // comparison.
  unsigned char flag = 9;
  for (unsigned char value : {0, 1}) {
    ASSERT_EQ(refine_->SetSurvey(value), S_OK);
    ASSERT_EQ(refine_->GetSurvey(flag), S_OK);
    EXPECT_EQ(flag, value);
    ASSERT_EQ(refine_->SetNormal(value), S_OK);
    ASSERT_EQ(refine_->GetNormal(flag), S_OK);
    EXPECT_EQ(flag, value);
  }

  ASSERT_EQ(refine_->SetThreshold(25.5), S_OK);
  {
    // Mend: a store that fails is answered, not S_OK.
    VOQFaultGuard refused("VOQIParmAsStored::ValuateInModelUnits");
    EXPECT_EQ(refine_->SetThreshold(30.0), E_FAIL);
  }
  double threshold = 0.0;
  ASSERT_EQ(refine_->GetThreshold(threshold), S_OK);
  // The value also shows that the refused store of 30.0 left the earlier threshold in place.
  EXPECT_DOUBLE_EQ(threshold, 25.5) << "millimetres, as stored";
  VOQIZvrParm_var parm;
  ASSERT_EQ(refine_->GetThresholdParm(parm), S_OK);
  // 25.5 mm is 0.0255 m: the feature's accessors convert, while the parameter does not.
  EXPECT_DOUBLE_EQ(parm->Value(), 0.0255) << "the parameter itself holds metres";

  VOQIGSMDirection_var direction;
  ASSERT_EQ(refine_->GetDirection(direction), S_OK);
  double x = 0, y = 0, z = 0;
  direction->GetComponents(x, y, z);
  EXPECT_EQ(z, 1.0);

  VOQICldAppContext_var context(refine_);
  ASSERT_TRUE(context);
  int value = -1;
  ASSERT_EQ(context->GetAppContext(value), S_OK);
  // 6 is what Refine() wrote through a different handle, so the value lives in the feature and not
  // in the handle.
  EXPECT_EQ(value, 6);
  ASSERT_EQ(context->SetAppContext(2), S_OK);
  EXPECT_EQ(VOQICldAppContext_var(refine_)->GetAppContext(value), S_OK);
  EXPECT_EQ(value, 2) << "every tie reaches the same feature";
}

TEST_F(RefineTerrainFeature, EmptyParameterAndDirectionAreFailures) {
  // Made without Refine(), which would have supplied the parameter and the direction whose absence
  // is tested.
  VOQITrnRefineTerrain_var bare(Instanciate("TrnRefineTerrain", "VeltrixPhase2.feat"));
  VOQIZvrParm_var parm;
  EXPECT_EQ(bare->GetThresholdParm(parm), E_FAIL) << "the read succeeds, but there is no parameter";
  double threshold = 3.0;
  EXPECT_EQ(bare->GetThreshold(threshold), E_FAIL);
  // On this failure the output keeps the caller's value, unlike the count and the context, which
  // are reset to 0 when attribute access is missing.
  EXPECT_EQ(threshold, 3.0);
  EXPECT_EQ(bare->SetThreshold(1.0), E_FAIL);
  VOQIGSMDirection_var direction;
  EXPECT_EQ(bare->GetDirection(direction), E_FAIL);

  // The activity is stored apart from the parameter, so it can be set although there is nothing to
  // show or hide.
  ASSERT_EQ(bare->SetThresholdActivity(1), S_OK) << "only the activity is written";
  unsigned char activity = 0;
  ASSERT_EQ(bare->GetThresholdActivity(activity), S_OK);
  EXPECT_EQ(activity, 1);
}

TEST_F(RefineTerrainFeature, TheThresholdActivityShowsOrHidesTheParameter) {
  VOQIZvrParm_var parm;
  // Fetched once, before the loop: the activity has to change this very object. Refine() left it
  // inactive, so the order 1 then 0 exercises both changes.
  ASSERT_EQ(refine_->GetThresholdParm(parm), S_OK);
  const struct {
    unsigned char activity;
    VOQZvr::Boolean hidden, enabled;
    int access;
  } cases[] = {{1, VOQZvr::False, VOQZvr::True, VOQZvr::ReadWrite}, {0, VOQZvr::True, VOQZvr::False, VOQZvr::ReadOnly}};
  for (const auto& c : cases) {
    ASSERT_EQ(refine_->SetThresholdActivity(c.activity), S_OK);
    EXPECT_EQ(parm->IsHidden(), c.hidden) << int(c.activity);
    EXPECT_EQ(parm->IsEnabled(), c.enabled) << int(c.activity);
    EXPECT_EQ(parm->GetUserAccess(), c.access) << int(c.activity);
    unsigned char activity = 9;
    ASSERT_EQ(refine_->GetThresholdActivity(activity), S_OK);
    EXPECT_EQ(activity, c.activity);
  }
}

TEST_F(RefineTerrainFeature, AddedCloudsTakeTheirColourAndDefaults) {
  VOQISpecObject_var plain = Cloud({{1, 1, 0}}), coloured = Cloud({{2, 2, 0}});
  VOQListPtrVOQCldCell cells;
  VOQCldGenServices::GetCldBody(coloured)->GetAllCells(cells, VOQCldCell::TypeCode, 1);
  // The colour comes from the cell's attributes, the symbol below from the visual properties of
  // the feature. Both must be set before AddCloud, which copies them into the new entry.
  VOQCldCellAttributes::GetCellAttributes(cells[1], 1)->SetCellColor(200, 120, 40);
  VOQVisPropertiesValues symbol;
  symbol.SetSymbolType(VOQSymbolStar);
  ASSERT_EQ(VOQIVisProperties_var(coloured)->SetPropertiesAtt(symbol, VOQVPSymbol, VOQVPPoint), S_OK);

  ASSERT_EQ(refine_->AddCloud(plain), S_OK);
  ASSERT_EQ(refine_->AddCloud(coloured), S_OK);
  int count = 0;
  ASSERT_EQ(refine_->GetNbClouds(count), S_OK);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(Colour(1), (std::array<int, 4>{0, 0, 0, 255})) << "a cloud without colour";
  EXPECT_EQ(Symbol(1), 1) << "a cloud without symbol";
  // The cell gives three components; the fourth, 255, is the same default as for a cloud without
  // colour.
  EXPECT_EQ(Colour(2), (std::array<int, 4>{200, 120, 40, 255}));
  EXPECT_EQ(Symbol(2), VOQSymbolStar) << "the symbol its points are shown with";
  VOQISpecObject_var element;
  ASSERT_EQ(refine_->GetCloudElement(element, 2), S_OK);
  EXPECT_EQ(element.get(), coloured.get());

  // The last argument is the entry, the four before it are the components. Values set this way
  // replace what AddCloud took over.
  ASSERT_EQ(refine_->SetCloudColor(1, 2, 3, 4, 1), S_OK);
  ASSERT_EQ(refine_->SetCloudSymbol(7, 1), S_OK);
  EXPECT_EQ(Colour(1), (std::array<int, 4>{1, 2, 3, 4}));
  EXPECT_EQ(Symbol(1), 7);
}

TEST_F(RefineTerrainFeature, ACloudThatCannotBeHeldIsAFailure) {
  // Made before the fault is armed, because Cloud() goes through InstanciateFeature too.
  VOQISpecObject_var cloud = Cloud({{1, 1, 0}});
  EXPECT_EQ(refine_->AddCloud(nullptr), E_FAIL);
  {
    VOQFaultGuard noSubFeature("VOQCivilFeatureServices::InstanciateFeature");
    EXPECT_EQ(refine_->AddCloud(cloud), E_FAIL) << "no sub-feature could be made: nothing was added";
  }
  int count = -1;
  ASSERT_EQ(refine_->GetNbClouds(count), S_OK);
  // A failed add must not leave an empty entry behind, since that would shift the index of the
  // clouds added later.
  EXPECT_EQ(count, 0);
  EXPECT_EQ(refine_->AddCloud(cloud), S_OK);
}

// Index k is entry k of "Cloud" for every operation, also once an earlier cloud is gone, so
// removing or colouring the cloud found by GetCloudIndex touches that cloud.
TEST_F(RefineTerrainFeature, OneIndexSpaceAfterACloudIsDeleted) {
  VOQISpecObject_var a = Cloud({{1, 1, 0}}), b = Cloud({{2, 2, 0}}), c = Cloud({{3, 3, 0}});
  for (const auto& cloud : {a, b, c}) ASSERT_EQ(refine_->AddCloud(cloud), S_OK);
  refine_->SetCloudColor(30, 30, 30, 255, 3);
  DeleteCloudOf(2);

  // GetClouds skips the emptied entry while GetNbClouds counts it. The last cloud is second in
  // this list but still entry 3, so a position in the list must not be used as an index.
  EXPECT_EQ(Clouds(), (std::vector<VOQISpecObject*>{a.get(), c.get()}));
  int count = 0, index = 0;
  ASSERT_EQ(refine_->GetNbClouds(count), S_OK);
  EXPECT_EQ(count, 3) << "the entry without cloud is still an entry";
  ASSERT_EQ(refine_->GetCloudIndex(c, index), S_OK);
  EXPECT_EQ(index, 3);
  EXPECT_EQ(Colour(index), (std::array<int, 4>{30, 30, 30, 255})) << "the colour of that very cloud";
  VOQISpecObject_var element;
  ASSERT_EQ(refine_->GetCloudElement(element, index), S_OK);
  EXPECT_EQ(element.get(), c.get());

  // Removing an entry closes the gap, so entry 3 goes first and the emptied entry keeps its number
  // 2 for the next removal.
  ASSERT_EQ(refine_->RemoveCloud(index), S_OK);
  EXPECT_EQ(Clouds(), (std::vector<VOQISpecObject*>{a.get()}));
  ASSERT_EQ(refine_->RemoveCloud(2), S_OK) << "the entry whose cloud is gone can be removed";
  ASSERT_EQ(refine_->GetNbClouds(count), S_OK);
  EXPECT_EQ(count, 1);
  ASSERT_EQ(refine_->GetCloudIndex(a, index), S_OK);
  EXPECT_EQ(index, 1);
}

TEST_F(RefineTerrainFeature, AnEntryWithoutSubFeatureAndIndicesOutOfRange) {
  VOQISpecObject_var a = Cloud({{1, 1, 0}}), b = Cloud({{2, 2, 0}});
  refine_->AddCloud(a);
  refine_->AddCloud(b);
  {
    VOQISpecAttrAccess_var access(refine_);
    VOQISpecAttrKey_var key;
    key.Attach(access->GetAttrKey("Cloud"));
    // Empties the slot of the list itself, unlike DeleteCloudOf, which keeps the sub-feature.
    // There is then no colour or symbol left to read.
    ASSERT_EQ(access->SetSpecObject(key.get(), nullptr, 1), S_OK) << "the first sub-feature is gone";
  }
  unsigned char r = 5, g = 5, bl = 5, al = 5, s = 5;
  EXPECT_EQ(refine_->GetCloudColor(r, g, bl, al, 1), E_FAIL);
  EXPECT_EQ(r, 5) << "no sub-feature: nothing written";
  EXPECT_EQ(refine_->GetCloudSymbol(s, 1), E_FAIL);
  int index = 0;
  ASSERT_EQ(refine_->GetCloudIndex(b, index), S_OK);
  EXPECT_EQ(index, 2);
  // With two entries the valid indices are 1 and 2, so 3 is just past the end. These answer
  // E_INVALIDARG, whereas the valid index 1 with its empty slot answered E_FAIL.
  for (int bad : {0, 3, -1}) {
    EXPECT_EQ(refine_->GetCloudColor(r, g, bl, al, bad), E_INVALIDARG) << bad;
    EXPECT_EQ(refine_->SetCloudSymbol(1, bad), E_INVALIDARG) << bad;
    EXPECT_EQ(refine_->RemoveCloud(bad), E_INVALIDARG) << bad;
  }
  VOQISpecObject_var stranger = Cloud({{9, 9, 0}});
  // Starts at 7 to prove that 0 is written. The call still answers S_OK, so a caller has to test
  // the index and not the return code.
  index = 7;
  EXPECT_EQ(refine_->GetCloudIndex(stranger, index), S_OK);
  EXPECT_EQ(index, 0) << "not an input";
  ASSERT_EQ(refine_->RemoveCloud(1), S_OK);
  EXPECT_EQ(Clouds(), (std::vector<VOQISpecObject*>{b.get()}));
}

TEST_F(RefineTerrainFeature, CloudsAreAppendedAfterWhatTheListHolds) {
  VOQISpecObject_var a = Cloud({{1, 1, 0}}), other = Cloud({{2, 2, 0}});
  refine_->AddCloud(a);
  VOQListValVOQISpecObject_var list;
  list.Append(other);
  // The list is not cleared first, so a caller who wants just this feature's clouds must pass an
  // empty one.
  ASSERT_EQ(refine_->GetClouds(list), S_OK);
  ASSERT_EQ(list.Size(), 2);
  EXPECT_EQ(list[1].get(), other.get());
  EXPECT_EQ(list[2].get(), a.get());
}

TEST_F(RefineTerrainFeature, AColourComponentThatCannotBeReadEndsTheRead) {
  refine_->AddCloud(Cloud({{1, 1, 0}}));
  refine_->SetCloudColor(90, 80, 70, 60, 1);
  VOQISpecAttrAccess_var access(Entry(1));
  VOQISpecAttrKey_var green;
  green.Attach(access->GetAttrKey("Green"));
  // The components are read in the order red, green, blue, alpha. With green unset, red arrives as
  // 90 and the others are 0 instead of their starting 1, so the outputs are not usable after a
  // failure.
  access->UnsetAttributeValue(green.get());
  unsigned char r = 1, g = 1, b = 1, a = 1;
  EXPECT_EQ(refine_->GetCloudColor(r, g, b, a, 1), E_FAIL);
  EXPECT_EQ((std::array<int, 4>{r, g, b, a}), (std::array<int, 4>{90, 0, 0, 0}));
}

TEST_F(RefineTerrainFeature, WithoutAttributeAccessEveryAccessorFails) {
  VOQISpecObject_var feature = Instanciate("TrnRefineTerrain", "VeltrixPhase2.feat");
  // The interface is hidden on the feature itself, so every handle to it is affected; the feature
  // still answers the refine-terrain interface, and its methods have to report the failure.
  feature->HideInterface(VOQISpecAttrAccess::ClassId());
  VOQITrnRefineTerrain_var blind(feature);
  ASSERT_TRUE(blind);
  int count = 5;
  EXPECT_EQ(blind->GetNbClouds(count), E_FAIL);
  // The output is reset to 0 before the failure is returned, so a loop over the count does
  // nothing.
  EXPECT_EQ(count, 0);
  unsigned char flag = 0;
  EXPECT_EQ(blind->SetSurvey(flag), E_FAIL);
  EXPECT_EQ(blind->GetNormal(flag), E_FAIL);
  EXPECT_EQ(blind->RemoveCloud(1), E_FAIL);
  EXPECT_EQ(blind->AddCloud(Cloud({{1, 1, 0}})), E_FAIL);
  int context = 4;
  EXPECT_EQ(VOQICldAppContext_var(feature)->GetAppContext(context), E_FAIL);
  EXPECT_EQ(context, 0);
}

TEST_F(RefineTerrainFeature, TheMeshAndTheCloudsAcceptCloudGeometry) {
  refine_->AddCloud(Cloud({{1, 1, 0}}));
  // Entry(1) exists only because a cloud was added just before.
  VOQIAttrBehavior_var onFeature(refine_), onEntry(Entry(1));
  ASSERT_TRUE(onFeature);
  ASSERT_TRUE(onEntry) << "the cloud sub-features are served too";
  // The plain pointers are borrowed from the two handles above, which outlive the loop.
  const struct {
    VOQIAttrBehavior* behaviour;
    const char* name;
    bool restricted;
  } cases[] = {{onFeature.get(), "Mesh", true},
               {onEntry.get(), "Element", true},
               {onFeature.get(), "Cloud", false},
               {onFeature.get(), "Direction", false}};
  for (const auto& c : cases) {
    const VOQUnicodeString name(c.name);
    VOQListPtrVOQListPV* filter = nullptr;
    ASSERT_EQ(c.behaviour->GetAttributeFilter(&name, &filter), S_OK) << c.name;
    ASSERT_NE(filter, nullptr);
    // The filter is a list of lists: a restricted attribute has one inner list holding one
    // interface identifier.
    if (c.restricted) {
      ASSERT_EQ(filter->Size(), 1) << c.name;
      ASSERT_EQ((*filter)[1]->Size(), 1) << c.name;
      EXPECT_EQ(*static_cast<const IID*>((*(*filter)[1])[1]), IID_VOQICLDGeom) << c.name;
    } else {
      // No restriction is answered with an empty list and not with a null pointer.
      EXPECT_EQ(filter->Size(), 0) << c.name;
    }
    // The call allocates the filter and leaves it to the caller, so it is deleted in each round.
    VOQDeleteAttributeFilter(filter);
  }
  VOQListPtrVOQListPV* filter = nullptr;
  const VOQUnicodeString name("Mesh");
  // Both arguments are required, and leaving out either one is a plain failure.
  EXPECT_EQ(onFeature->GetAttributeFilter(nullptr, &filter), E_FAIL);
  EXPECT_EQ(onFeature->GetAttributeFilter(&name, nullptr), E_FAIL);
}

}  // namespace
