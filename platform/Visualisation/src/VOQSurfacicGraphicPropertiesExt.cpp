// The surface drawing properties of features: a data extension of the base late type
// "VOQSpecObject" that records the modes given.
#include "VOQDictionary.h"
#include "VOQISurfacicGraphicProperties.h"

// Keeps each mode given, unchecked and in call order, repeats included. The last one is the
// current mode, and 0 stands for none given yet, so a stored 0 can be told from an unset one only
// through GetSurfacicPropertiesCalls.
class VOQSurfacicGraphicPropertiesExt : public VOQISurfacicGraphicProperties {
  VOQDeclareClass
 public:
  HRESULT SetSurfacicProperties(int mode) override {
    modes_.push_back(mode);
    return S_OK;
  }
  int GetSurfacicProperties() override { return modes_.empty() ? 0 : modes_.back(); }
  std::vector<int> GetSurfacicPropertiesCalls() override { return modes_; }

 private:
  std::vector<int> modes_;
};

VOQImplementClass(VOQSurfacicGraphicPropertiesExt, TypeOfClass_DataExtension, VOQISurfacicGraphicProperties,
                  "VOQSpecObject")

namespace {
VOQBaseUnknown* NewSurfacicProperties() { return new VOQSurfacicGraphicPropertiesExt; }
VOQBaseUnknown* CreateSurfacicProperties(VOQBaseUnknown* object, void* context) {
  return ToCreateBOA(object, context, VOQSurfacicGraphicPropertiesExt::MetaObject(),
                     VOQISurfacicGraphicProperties::ClassId(), &NewSurfacicProperties);
}
// A namespace-scope object, so its constructor runs when the module is loaded; it ties the
// interface to this extension and to the function that creates it.
VOQFillDictionary surfacicPropertiesEntry{VOQSurfacicGraphicPropertiesExt::MetaObject(),
                                          VOQISurfacicGraphicProperties::MetaObject(), &CreateSurfacicProperties,
                                          nullptr, 1};
}  // namespace
