// An attribute behaviour written as the terrain features write theirs: registered for a
// catalog type and, as a second late type, for its sub-feature type; its filters are lists
// of alternatives of interface identifiers that the caller deletes.
#include <gtest/gtest.h>

#include <cstring>

#include "VOQDocument.h"
#include "VOQIAttrBehavior.h"
#include "VOQRegistrationKit.h"

class VOQToySurfaceAttrBehavior : public VOQIAttrBehavior {
  VOQDeclareModuleClass(VOQToySurfaceAttrBehavior)
 public:
  // Answers a list of alternatives, each a list of interface identifiers. A name without
  // restriction still gets a list, an empty one with S_OK, so the caller has something to delete
  // after each success.
  HRESULT GetAttributeFilter(const VOQUnicodeString* name, VOQListPtrVOQListPV** filter) override {
    if (!name || !filter) return E_FAIL;
    *filter = new VOQListPtrVOQListPV;
    if (std::strcmp(name->ConvertToChar(), "Element") == 0) {
      // Two separate lists with one identifier each, so that either interface is enough; both in
      // one list would be a single alternative.
      for (const IID* iid : {&kSurface, &kVolume}) {
        auto* alternative = new VOQRawCollPV;
        alternative->Append(const_cast<IID*>(iid));
        (*filter)->Append(alternative);
      }
    }
    return S_OK;
  }
  // Static, because the filters store only the addresses of these identifiers and deleting a
  // filter must leave them alone.
  static constexpr IID kSurface = VOQMakeIID("VOQIToySurface");
  static constexpr IID kVolume = VOQMakeIID("VOQIToyVolume");
};
VOQModuleClassExtending(VOQToySurfaceAttrBehavior, VOQIAttrBehavior, "TrnSurface", TypeOfClass_DataExtension,
                        "TrnElementWithValue")
VOQRegisterBOA(VOQIAttrBehavior, VOQToySurfaceAttrBehavior)

namespace {

TEST(AttrBehavior, ServesTheFeatureAndItsSubFeatureAndItsFiltersBelongToTheCaller) {
  VOQDocument* document = VOQDocument::Create();
  {
    // The inner block drops each handle on the features before the document is released.
    VOQISpecObject_var zone = document->GetFeatContainer()->Instanciate("TrnElementWithValue", "VeltrixPhase2.feat");
    VOQISpecObject_var surface = document->GetFeatContainer()->Instanciate("TrnSurface", "VeltrixPhase2.feat");
    VOQIAttrBehavior_var behavior = zone.get();
    ASSERT_TRUE(behavior) << "the sub-feature type existed when the class declared it";
    EXPECT_TRUE(VOQIAttrBehavior_var(surface.get()));

    VOQUnicodeString element("Element"), other("ToleranceParm");
    VOQListPtrVOQListPV* filter = nullptr;
    ASSERT_EQ(behavior->GetAttributeFilter(&element, &filter), S_OK);
    ASSERT_EQ(filter->Size(), 2);
    // Both lists count from 1: this is the first identifier of the second alternative.
    EXPECT_EQ(*static_cast<IID*>((*(*filter)[2])[1]), VOQToySurfaceAttrBehavior::kVolume);
    // Frees the filter with its inner lists and sets the pointer to null, ready for the next call.
    VOQDeleteAttributeFilter(filter);
    EXPECT_EQ(filter, nullptr);
    ASSERT_EQ(behavior->GetAttributeFilter(&other, &filter), S_OK);
    EXPECT_EQ(filter->Size(), 0);
    VOQDeleteAttributeFilter(filter);
    EXPECT_EQ(behavior->GetAttributeFilter(nullptr, &filter), E_FAIL);
  }
  document->Release();
}

}  // namespace
