// The cloud factory of feature containers: a data extension of "VOQFeatCont".
#include "VOQDictionary.h"
#include "VOQFaultPoints.h"
#include "VOQIContainer.h"
#include "VOQICldFactory.h"

// Works on the container it extends: GetImpl gives that object, and both creators return null when
// it does not offer VOQIContainer.
class VOQCldFactoryExt : public VOQICldFactory {
  VOQDeclareClass
 public:
  VOQICldColorMap_var CreateColorMap() override {
    if (VOQFaultPoints::Hit("VOQICldFactory::CreateColorMap")) return nullptr;
    auto* container = dynamic_cast<VOQIContainer*>(GetImpl());
    if (!container) return nullptr;
    return VOQICldColorMap_var(container->Instanciate("CldColorMap", "VOQCldAnalysis.feat"));
  }

  VOQISpecObject_var CreateDatumFeature(VOQCldBody* body) override {
    // The body is tested before anything is instantiated, so a null body leaves no datum behind in
    // the container.
    if (!body || VOQFaultPoints::Hit("VOQICldFactory::CreateDatumFeature")) return nullptr;
    auto* container = dynamic_cast<VOQIContainer*>(GetImpl());
    if (!container) return nullptr;
    VOQISpecObject_var datum = container->Instanciate("CldDatum", "VOQCldDatum.feat");
    if (!datum) return nullptr;
    // The datum receives its result directly instead of computing it, which is why it is marked up
    // to date here.
    datum->SetResult(body);
    datum->SetUpToDate(true);
    return datum;
  }
};

VOQImplementClass(VOQCldFactoryExt, TypeOfClass_DataExtension, VOQICldFactory, "VOQFeatCont")

namespace {
VOQBaseUnknown* NewCldFactory() { return new VOQCldFactoryExt; }
VOQBaseUnknown* CreateCldFactory(VOQBaseUnknown* object, void* context) {
  return ToCreateBOA(object, context, VOQCldFactoryExt::MetaObject(), VOQICldFactory::ClassId(), &NewCldFactory);
}
// Being a namespace-scope object, the entry is constructed during static initialization, so no
// explicit registration call is made; it ties the factory interface to CreateCldFactory.
VOQFillDictionary cldFactoryEntry{VOQCldFactoryExt::MetaObject(), VOQICldFactory::MetaObject(), &CreateCldFactory,
                                  nullptr, 1};
}  // namespace
