// The shape-design factory of feature containers: a data extension of "VOQFeatCont".
#include "VOQDictionary.h"
#include "VOQFaultPoints.h"
#include "VOQIContainer.h"
#include "VOQIGSMFactory.h"

class VOQGSMFactoryExt : public VOQIGSMFactory {
  VOQDeclareClass
 public:
  // With a reference, its components are copied to the new direction; without one, the feature
  // keeps what Instanciate gave it.
  VOQIGSMDirection_var CreateDirection(const VOQISpecObject_var& reference) override {
    if (VOQFaultPoints::Hit("VOQIGSMFactory::CreateDirection")) return nullptr;
    double x = 0.0, y = 0.0, z = 0.0;
    if (reference) {
      // Read before anything is instantiated, so an unusable reference adds no feature to the
      // container.
      VOQIGSMDirection_var from = reference;
      if (!from || FAILED(from->GetComponents(x, y, z))) return nullptr;
    }
    auto* container = dynamic_cast<VOQIContainer*>(GetImpl());
    if (!container) return nullptr;
    VOQISpecObject_var feature = container->Instanciate("GSMDirection", "VOQGSMShapeDesign.feat");
    VOQIGSMDirection_var direction = feature;
    if (direction && reference && FAILED(direction->SetComponents(x, y, z))) {
      // The new feature is removed when the copy fails, so no partly written direction stays
      // behind.
      container->Remove(feature.get());
      return nullptr;
    }
    return direction;
  }
};

VOQImplementClass(VOQGSMFactoryExt, TypeOfClass_DataExtension, VOQIGSMFactory, "VOQFeatCont")

namespace {
VOQBaseUnknown* NewGSMFactory() { return new VOQGSMFactoryExt; }
VOQBaseUnknown* CreateGSMFactory(VOQBaseUnknown* object, void* context) {
  return ToCreateBOA(object, context, VOQGSMFactoryExt::MetaObject(), VOQIGSMFactory::ClassId(), &NewGSMFactory);
}
// Lists the factory extension during static initialisation, with CreateGSMFactory as the function
// that makes it.
VOQFillDictionary gsmFactoryEntry{VOQGSMFactoryExt::MetaObject(), VOQIGSMFactory::MetaObject(), &CreateGSMFactory,
                                  nullptr, 1};
}  // namespace
