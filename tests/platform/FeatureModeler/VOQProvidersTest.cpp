// The host's providers manager, and the update providers that the host's update of a
// feature calls.
#include <gtest/gtest.h>

#include <vector>

#include "VOQDocument.h"
#include "VOQFaultPoints.h"
#include "VOQI3DVisuProvider.h"
#include "VOQIUpdateProvider.h"
#include "VOQMmiPubServicesAccess.h"
#include "VOQRegistrationKit.h"

// An update provider that records the objects it was called with and, when asked, updates
// a feature itself (as providers of data kept beside the representation do).
class VOQToyUpdateProvider : public VOQIUpdateProvider {
  VOQDeclareModuleClass(VOQToyUpdateProvider)
 public:
  int Update(VOQBaseUnknown* object, VOQBaseUnknown_var context) override {
    seen.push_back(object);
    contexts += context ? 1 : 0;
    if (alsoUpdate) alsoUpdate->Update();
    return 1;
  }
  std::vector<VOQBaseUnknown*> seen;
  int contexts = 0;
  VOQISpecObject_var alsoUpdate;
};

// A visualisation provider that gives `given` with any object.
class VOQToyVisuProvider : public VOQI3DVisuProvider {
  VOQDeclareModuleClass(VOQToyVisuProvider)
 public:
  HRESULT GetChildren(VOQBaseUnknown*, VOQListPtrVOQBaseUnknown*& children) override {
    if (!children) children = new VOQListPtrVOQBaseUnknown;
    for (VOQBaseUnknown* g : given) {
      g->AddRef();
      children->Append(g);
    }
    return S_OK;
  }
  std::vector<VOQBaseUnknown*> given;
};
VOQModuleClass(VOQToyUpdateProvider, VOQIUpdateProvider, "VOQNULL", TypeOfClass_Implementation)
VOQModuleClass(VOQToyVisuProvider, VOQI3DVisuProvider, "VOQNULL", TypeOfClass_Implementation)

namespace {

template <class T>
VOQVar<T> Made() {
  VOQVar<T> made;
  made.Attach(new T);
  return made;
}

class Providers : public ::testing::Test {
 protected:
  void SetUp() override {
    live_ = VOQBaseUnknown::LiveCount();
    document_ = VOQDocument::Create();
  }
  void TearDown() override {
    VOQMmiPubServicesAccess::ReleaseProvidersManager();
    document_->Release();
    VOQFaultPoints::DisarmAll();
    EXPECT_EQ(VOQBaseUnknown::LiveCount(), live_) << "the manager kept its providers";
  }
  VOQIProviders_var Manager() {
    VOQIProviders_var manager;
    manager.Attach(VOQMmiPubServicesAccess::GetProvidersManager());
    return manager;
  }
  long live_ = 0;
  VOQDocument* document_ = nullptr;
};

TEST_F(Providers, TheManagerKeepsProvidersPerInterfaceInOrder) {
  VOQIProviders_var manager = Manager();
  ASSERT_TRUE(manager);
  EXPECT_EQ(Manager().get(), manager.get()) << "one manager per session";
  auto first = Made<VOQToyUpdateProvider>(), second = Made<VOQToyUpdateProvider>();
  auto visu = Made<VOQToyVisuProvider>();
  EXPECT_EQ(manager->AddProvider(VOQIUpdateProvider::ClassId(), first), S_OK);
  EXPECT_EQ(manager->AddProvider(VOQIUpdateProvider::ClassId(), second), S_OK);
  EXPECT_EQ(manager->AddProvider(VOQIUpdateProvider::ClassId(), first), S_FALSE);
  EXPECT_EQ(manager->AddProvider(VOQI3DVisuProvider::ClassId(), visu), S_OK);
  EXPECT_EQ(manager->AddProvider(VOQI3DVisuProvider::ClassId(), first), E_INVALIDARG) << "not that interface";
  EXPECT_EQ(manager->AddProvider(VOQIUpdateProvider::ClassId(), nullptr), E_INVALIDARG);
  VOQListValVOQBaseUnknown_var updates, visus;
  manager->ListProviders(VOQIUpdateProvider::ClassId(), updates);
  manager->ListProviders(VOQI3DVisuProvider::ClassId(), visus);
  ASSERT_EQ(updates.Size(), 2);
  EXPECT_EQ(updates[1].get(), static_cast<VOQBaseUnknown*>(first.get()));
  EXPECT_EQ(updates[2].get(), static_cast<VOQBaseUnknown*>(second.get()));
  ASSERT_EQ(visus.Size(), 1);
  EXPECT_EQ(manager->RemoveProvider(VOQIUpdateProvider::ClassId(), first), S_OK);
  EXPECT_EQ(manager->RemoveProvider(VOQIUpdateProvider::ClassId(), first), E_FAIL);
  {
    VOQFaultGuard fail("VOQMmiPubServicesAccess::GetProvidersManager");
    EXPECT_FALSE(Manager());
  }
  // A released manager lets its providers go; the next one starts empty.
  manager = nullptr;
  VOQMmiPubServicesAccess::ReleaseProvidersManager();
  VOQListValVOQBaseUnknown_var after;
  Manager()->ListProviders(VOQIUpdateProvider::ClassId(), after);
  EXPECT_EQ(after.Size(), 0);
}

TEST_F(Providers, TheHostsUpdateOfAFeatureCallsEachUpdateProviderOnce) {
  VOQISpecObject_var terrain = document_->GetFeatContainer()->Instanciate("TrnSurface", "VeltrixPhase2.feat");
  VOQISpecObject_var other = document_->GetFeatContainer()->Instanciate("TrnSurface", "VeltrixPhase2.feat");
  ASSERT_TRUE(terrain && other);
  EXPECT_EQ(terrain->Update(), S_OK) << "no manager yet: nothing else runs";
  auto first = Made<VOQToyUpdateProvider>(), second = Made<VOQToyUpdateProvider>();
  first->alsoUpdate = other;  // its update does not call the providers again
  Manager()->AddProvider(VOQIUpdateProvider::ClassId(), first);
  Manager()->AddProvider(VOQIUpdateProvider::ClassId(), second);
  EXPECT_EQ(terrain->Update(), S_OK);
  const std::vector<VOQBaseUnknown*> once{terrain.get()};
  EXPECT_EQ(first->seen, once);
  EXPECT_EQ(second->seen, once);
  EXPECT_EQ(first->contexts, 0) << "no update context in the stand-in";
  EXPECT_TRUE(other->IsUpToDate()) << "the provider's own update ran";
  {
    VOQFaultGuard fail("VOQISpecObject::Update");
    EXPECT_EQ(terrain->Update(), E_FAIL);
  }
  EXPECT_EQ(first->seen.size(), 1u) << "a refused update calls no provider";
  first->alsoUpdate = nullptr;
}

TEST_F(Providers, TheChildrenOfTheVisualisationProvidersAreJoined) {
  VOQISpecObject_var a = document_->GetFeatContainer()->Instanciate("TrnSurface", "VeltrixPhase2.feat");
  VOQISpecObject_var b = document_->GetFeatContainer()->Instanciate("TrnSurface", "VeltrixPhase2.feat");
  VOQListPtrVOQBaseUnknown* children = nullptr;
  EXPECT_EQ(VOQMmiPubServicesAccess::GetProvidedChildren(a, children), S_OK);
  EXPECT_EQ(children, nullptr) << "no provider, no list";
  auto first = Made<VOQToyVisuProvider>(), second = Made<VOQToyVisuProvider>();
  first->given = {a.get()};
  second->given = {b.get(), a.get()};
  Manager()->AddProvider(VOQI3DVisuProvider::ClassId(), first);
  Manager()->AddProvider(VOQI3DVisuProvider::ClassId(), second);
  ASSERT_EQ(VOQMmiPubServicesAccess::GetProvidedChildren(a, children), S_OK);
  ASSERT_NE(children, nullptr);
  ASSERT_EQ(children->Size(), 3);
  EXPECT_EQ((*children)[1], static_cast<VOQBaseUnknown*>(a.get()));
  EXPECT_EQ((*children)[2], static_cast<VOQBaseUnknown*>(b.get()));
  for (VOQBaseUnknown* c : *children) c->Release();
  delete children;
  EXPECT_EQ(VOQMmiPubServicesAccess::GetProvidedChildren(nullptr, children), E_FAIL);
}

}  // namespace
