// The relations between features: who points at a feature (an extension pointing for the
// feature it extends), which feature's list holds it, what its attributes name and what kind
// of input it is; and taking a feature out of the model while handles on it live on.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "VOQDocument.h"
#include "VOQFeatureCatalog.h"
#include "VOQIInputDescription.h"
#include "VOQISpecAttrAccess.h"
#include "VOQIStructureAnalyse.h"
#include "VOQMmSpecRelations.h"

namespace {

using C = VOQFeatureCatalog;
constexpr C::Attribute kNode[] = {{"One", tk_specobject, C::Unset()}, {"Many", tk_list, C::Empty()}};
constexpr C::Attribute kExtension[] = {{"Link", tk_specobject, C::Unset()}};
constexpr C::Type kTypes[] = {{"RelNode", "VOQSpecObject", kNode, 2},
                              {"RelExtension", "VOQFeatureExtension", kExtension, 1}};
const C::Registration registration{"RelationsTest.feat", kTypes, 2};
constexpr const char* kKey = "`RelExtension`@`RelationsTest.feat`";

void Set(const VOQISpecObject_var& f, const char* attribute, const VOQISpecObject_var& value) {
  VOQISpecAttrAccess_var access = f;
  VOQISpecAttrKey_var key;
  key.Attach(access->GetAttrKey(attribute));
  ASSERT_EQ(access->SetSpecObject(key, value), S_OK) << attribute;
}

std::vector<VOQBaseUnknown*> Pointing(const VOQISpecObject_var& f) {
  std::unique_ptr<VOQListValVOQBaseUnknown_var> list(
      VOQMmSpecRelations(f).GetPointingElements(VOQBaseUnknown::ClassId(), 1));
  std::vector<VOQBaseUnknown*> found;
  if (list)
    for (const VOQBaseUnknown_var& e : *list) found.push_back(e.get());
  return found;
}

class VOQSpecRelationsTest : public ::testing::Test {
 protected:
  void SetUp() override { document_ = VOQDocument::Create(); }
  void TearDown() override { document_->Release(); }
  VOQISpecObject_var Node() { return document_->GetFeatContainer()->Instanciate("RelNode", "RelationsTest.feat"); }
  VOQDocument* document_ = nullptr;
};

TEST_F(VOQSpecRelationsTest, TheFeaturesPointingAtOneComeOnceInTheOrderTheyWereMade) {
  VOQISpecObject_var target = Node(), first = Node(), second = Node(), carrier = Node();
  EXPECT_TRUE(Pointing(target).empty()) << "none: no list";
  Set(second, "One", target);
  Set(first, "Many", target);
  VOQISpecAttrAccess_var many = first;
  VOQISpecAttrKey_var key;
  key.Attach(many->GetAttrKey("Many"));
  many->InsertSpecObject(key, target, 0);  // twice in one list
  Set(target, "One", target);              // a feature never points at itself
  VOQISpecObject_var extension;
  ASSERT_EQ(carrier->AddFeatureExtension(kKey, extension), S_OK);
  Set(extension, "Link", target);
  EXPECT_EQ(Pointing(target), (std::vector<VOQBaseUnknown*>{first.get(), second.get(), carrier.get()}))
      << "the extension points for the feature it extends";
  EXPECT_EQ(VOQMmSpecRelations(target).GetPointingElements(VOQBaseUnknown::ClassId(), 2), nullptr)
      << "the only kind of link is 1";

  EXPECT_EQ(VOQMmSpecRelations(target).GetAggregatingFeature().get(), first.get()) << "the list that holds it";
  EXPECT_FALSE(VOQMmSpecRelations(second).GetAggregatingFeature());
  Set(target, "One", nullptr);
}

TEST_F(VOQSpecRelationsTest, AFeatureNamesItsFeaturesAndTellsWhatItsResultIs) {
  VOQISpecObject_var root = Node(), one = Node(), a = Node(), b = Node();
  Set(root, "One", one);
  VOQISpecAttrAccess_var access = root;
  VOQISpecAttrKey_var key;
  key.Attach(access->GetAttrKey("Many"));
  access->InsertSpecObject(key, a, 0);
  access->InsertSpecObject(key, b, 0);
  VOQIStructureAnalyse_var structure = root;
  VOQListValVOQBaseUnknown_var referenced, aggregated;
  ASSERT_EQ(structure->GetReferencedFeatures("VOQISpecObject", referenced), S_OK);
  ASSERT_EQ(structure->GetAggregatedFeatures("VOQISpecObject", aggregated), S_OK);
  EXPECT_EQ(referenced, VOQListValVOQBaseUnknown_var{VOQBaseUnknown_var(one.get())});
  EXPECT_EQ(aggregated, (VOQListValVOQBaseUnknown_var{VOQBaseUnknown_var(a.get()), VOQBaseUnknown_var(b.get())}));
  VOQListValVOQBaseUnknown_var none;
  structure->GetReferencedFeatures("VOQIStructureAnalyseOfNobody", none);
  EXPECT_EQ(none.Size(), 0) << "features that do not answer the interface are left out";

  int type = -1;
  ASSERT_EQ(VOQIInputDescription_var(root)->GetFeatureType(type), S_OK);
  EXPECT_EQ(type, VOQIInputDescription::NoResult);
}

TEST_F(VOQSpecRelationsTest, AFeatureTakenOutOfTheModelPointsNowhereAndLivesOnWhileHeld) {
  VOQISpecObject_var target = Node(), plain = Node(), carrier = Node();
  Set(plain, "One", target);
  VOQISpecObject_var extension;
  ASSERT_EQ(carrier->AddFeatureExtension(kKey, extension), S_OK);
  Set(extension, "Link", target);
  const int members = document_->GetFeatContainer()->GetNbMembers();

  ASSERT_EQ(extension->RemoveFromModel(), S_OK);
  VOQISpecObject_var gone;
  EXPECT_EQ(carrier->GetFeatureExtension(kKey, gone), E_FAIL);
  EXPECT_FALSE(extension->GetExtendedFeature());
  EXPECT_EQ(Pointing(target), std::vector<VOQBaseUnknown*>{plain.get()});
  EXPECT_EQ(extension->RemoveFromModel(), E_FAIL) << "in no model any more";

  ASSERT_EQ(plain->RemoveFromModel(), S_OK);
  EXPECT_EQ(document_->GetFeatContainer()->GetNbMembers(), members - 1);
  EXPECT_FALSE(plain->GetFeatContainer());
  EXPECT_TRUE(Pointing(target).empty());
  EXPECT_TRUE(VOQISpecAttrAccess_var(plain)) << "its extensions live on";
}

}  // namespace
