// The host's opening of a part document: one transaction in which the containers are
// initialised and the document shown, with the providers' objects; its end runs the
// deferred work.
#include <gtest/gtest.h>

#include <vector>

#include "VOQDocument.h"
#include "VOQDocumentOpening.h"
#include "VOQExtIVisu.h"
#include "VOQFeatureCatalog.h"
#include "VOQI3DGeoVisu.h"
#include "VOQI3DVisuProvider.h"
#include "VOQInit.h"
#include "VOQMetaClass.h"
#include "VOQMmiPubServicesAccess.h"
#include "VOQPLMDeferredExecutionFunctor.h"
#include "VOQPLMTransaction.h"
#include "VOQRegistrationKit.h"

namespace {
// What happened, in order: "init", "show <name>", "deferred"; with the transaction's state.
struct Event {
  std::string what;
  // Read at the moment of recording, so it tells whether the step ran inside the transaction or
  // after its end.
  bool inTransaction;
};
// The classes below have no link to the running test, so they report through this shared list; the
// test clears it before it opens anything.
std::vector<Event> g_events;
void Record(const std::string& what) { g_events.push_back({what, VOQPLMTransaction::IsOpen()}); }

class Deferred : public VOQPLMDeferredExecutionFunctor {
 public:
  void Run() override { Record("deferred"); }
};
}  // namespace

class VOQToyOpenedVisu : public VOQExtIVisu {
  VOQDeclareModuleClass(VOQToyOpenedVisu)
 public:
  VOQRep* BuildRep() override {
    auto* feature = dynamic_cast<VOQISpecObject*>(GetImpl());
    Record("show " + std::string(feature ? feature->GetName().ConvertToChar() : "?"));
    // Nothing is drawn: being asked is what counts. As a null result is not kept, showing an
    // object twice would record it twice and break the exact list the test expects.
    return nullptr;
  }
};
VOQModuleClass(VOQToyOpenedVisu, VOQExtIVisu, "ToyOpened", TypeOfClass_CodeExtension)
VOQRegisterTIEchain(VOQI3DGeoVisu, VOQToyOpenedVisu)

// The initialisation of the test's container type: it defers work to the transaction's end.
class VOQToyOpenInit : public VOQInit {
  VOQDeclareModuleClass(VOQToyOpenInit)
 public:
  void Init(int) override {
    Record("init");
    VOQVar<VOQPLMDeferredExecutionFunctor> work;
    // Attach takes over the reference that new gives, so the handle releases it when Init returns.
    work.Attach(new Deferred);
    VOQPLMDeferExecutionToEndTransaction(work, GetImpl());
  }
  VOQBaseUnknown* GetRootContainer(const char*) override { return nullptr; }
};
VOQModuleClass(VOQToyOpenInit, VOQInit, "ToyOpenCont", TypeOfClass_CodeExtension)
VOQRegisterBOA(VOQInit, VOQToyOpenInit)

// Gives `given` (twice: the host shows it once) with any object.
class VOQToyOpenProvider : public VOQI3DVisuProvider {
  VOQDeclareModuleClass(VOQToyOpenProvider)
 public:
  HRESULT GetChildren(VOQBaseUnknown*, VOQListPtrVOQBaseUnknown*& children) override {
    // A list is made only when the caller passes none; otherwise the children are appended to the
    // one received, leaving earlier entries in place.
    if (!children) children = new VOQListPtrVOQBaseUnknown;
    for (int twice = 0; twice < 2; ++twice) {
      // One reference is added per entry, hence two for the same object, and the live count at the
      // end of the test would show any left over.
      given->AddRef();
      children->Append(given);
    }
    return S_OK;
  }
  // Takes no reference: the test's own handle keeps the object alive while the provider is in use.
  VOQBaseUnknown* given = nullptr;
};
VOQModuleClass(VOQToyOpenProvider, VOQI3DVisuProvider, "VOQNULL", TypeOfClass_Implementation)

namespace {

// The variable is there for its initialiser, which declares the container type before the tests
// run.
[[maybe_unused]] const VOQMetaClass* const kContType = VOQDeclareLateType("ToyOpenCont", "VOQFeatCont");
using C = VOQFeatureCatalog;
constexpr C::Type kTypes[] = {{"ToyOpened", "VOQSpecObject", nullptr, 0}};
// The last argument is the number of entries in kTypes and must grow with it.
const C::Registration registration{"OpeningTest.feat", kTypes, 1};

TEST(DocumentOpening, InitialisesAndShowsTheDocumentInOneTransaction) {
  // Taken before the document exists, so the comparison at the end covers the document, its
  // features, the provider and the deferred work.
  const long live = VOQBaseUnknown::LiveCount();
  g_events.clear();
  VOQDocument* document = VOQDocument::Create();
  {
    VOQISpecObject_var shown = document->GetFeatContainer()->Instanciate("ToyOpened", "OpeningTest.feat");
    VOQIContainer_var data;
    // Creating this container under the type ToyOpenCont is what brings VOQToyOpenInit into play
    // when the document is opened.
    ASSERT_EQ(document->GetRepReference()->GetApplicativeContainer("OpenCont", data, "ToyOpenCont"), S_OK);
    VOQISpecObject_var provided = data->Instanciate("ToyOpened", "OpeningTest.feat");
    ASSERT_TRUE(shown && provided);
    provided->SetName("Provided");
    VOQVar<VOQToyOpenProvider> provider;
    provider.Attach(new VOQToyOpenProvider);
    provider->given = provided;
    VOQIProviders_var manager;
    manager.Attach(VOQMmiPubServicesAccess::GetProvidersManager());
    manager->AddProvider(VOQI3DVisuProvider::ClassId(), provider);

    ASSERT_EQ(VOQDocumentOpening::Open(document), S_OK);
    // The order matters as much as the content: initialisation precedes showing, the provided
    // feature appears once although it is given twice, and the deferred work runs with the
    // transaction already closed.
    const std::vector<std::pair<std::string, bool>> expected{
        {"init", true}, {"show ToyOpened.1", true}, {"show Provided", true}, {"deferred", false}};
    ASSERT_EQ(g_events.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(g_events[i].what, expected[i].first) << i;
      EXPECT_EQ(g_events[i].inTransaction, expected[i].second) << i;
    }
    EXPECT_FALSE(VOQPLMTransaction::IsOpen());
    EXPECT_EQ(VOQDocumentOpening::Open(nullptr), E_FAIL);
  }
  // Comes after the block, when the handles on the manager and the provider are gone, and before
  // the live count, which the manager's remaining references would upset.
  VOQMmiPubServicesAccess::ReleaseProvidersManager();
  document->Release();
  EXPECT_EQ(VOQBaseUnknown::LiveCount(), live);
}

}  // namespace
