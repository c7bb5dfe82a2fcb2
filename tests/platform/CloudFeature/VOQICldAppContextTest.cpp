// The application context reaches a feature implementation through a kind-6 tie, as the
// terrain features register it; the context lives in the feature's "AppContext" attribute.
#include <gtest/gtest.h>

#include "VOQCldFeatAttrManager.h"
#include "VOQDocument.h"
#include "VOQICldAppContext.h"
#include "VOQRegistrationKit.h"
#include "VOQToyInterfaces.h"

// An implementation class that answers its own interface and, through a tie, the context.
class VOQToyCtxFtrImpl : public VOQIToyValue {
  VOQDeclareModuleClass(VOQToyCtxFtrImpl)
 public:
  VOQToyCtxFtrImpl() {
    access_ = GetImpl();
    if (access_) key_.Attach(access_->GetAttrKey("AppContext"));
  }
  int Value() override { return 0; }
  HRESULT SetAppContext(int context) { return VOQCldFeatAttrManager::SetInteger(access_, key_, "", context); }
  HRESULT GetAppContext(int& context) {
    context = 0;
    return VOQCldFeatAttrManager::GetInteger(access_, key_, context);
  }

 private:
  // Counted, as the terrain implementations keep them: the container releases the feature's
  // extensions before the feature, which ends this hold on the feature's count.
  VOQISpecAttrAccess_var access_;
  VOQISpecAttrKey_var key_;
};
VOQModuleClass(VOQToyCtxFtrImpl, VOQIToyValue, "TrnRefineTerrain", TypeOfClass_DataExtension)
VOQRegisterBOA(VOQIToyValue, VOQToyCtxFtrImpl)
VOQRegisterTIE(VOQICldAppContext, VOQToyCtxFtrImpl)

namespace {

TEST(CldAppContext, TiesForwardToTheOneImplementationAndTheAttributeKeepsTheValue) {
  long live = VOQBaseUnknown::LiveCount();
  VOQDocument* document = VOQDocument::Create();
  {
    VOQISpecObject_var feature = document->GetFeatContainer()->Instanciate("TrnRefineTerrain", "VeltrixPhase2.feat");
    VOQICldAppContext_var first = feature.get(), second = feature.get();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get()) << "a new tie at every request";
    EXPECT_EQ(first->SetAppContext(6), S_OK);
    int context = -1;
    EXPECT_EQ(second->GetAppContext(context), S_OK);
    EXPECT_EQ(context, 6);
    VOQISpecAttrAccess_var access = feature.get();
    VOQISpecAttrKey_var key;
    key.Attach(access->GetAttrKey("AppContext"));
    EXPECT_EQ(access->GetInteger(key), 6);
    EXPECT_EQ(first->GetMetaObject()->GetKind(), TypeOfClass_TIE);
  }
  document->Release();
  EXPECT_EQ(VOQBaseUnknown::LiveCount(), live);
}

}  // namespace
