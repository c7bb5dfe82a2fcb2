// The visual properties of features: a data extension of the base late type "VOQSpecObject"
// that keeps the values given to the feature, per geometry kind.
#include <map>
#include <utility>

#include "VOQDictionary.h"
#include "VOQFaultPoints.h"
#include "VOQIVisProperties.h"

// Keeps one VOQVisPropertiesValues per geometry kind, filled one property at a time. Reading falls
// back to Defaults for what was not set, and kinds do not inherit from each other: a colour set
// for VOQVPGlobalType is not returned for VOQVPPoint. Only subElement 0 is accepted.
class VOQVisPropertiesExt : public VOQIVisProperties {
  VOQDeclareClass
 public:
  HRESULT GetPropertiesAtt(VOQVisPropertiesValues& values, int type, int geometry, int subElement, int) override {
    if (!IsKind(type) || !IsGeometry(geometry) || subElement != 0) return E_INVALIDARG;
    if (VOQFaultPoints::Hit("VOQIVisProperties::GetPropertiesAtt")) return E_FAIL;
    auto it = own_.find(geometry);
    // CopyValue fails when the entry lacks this property, so a geometry with only a colour still
    // gets the default width.
    if (it != own_.end() && values.CopyValue(type, it->second)) return S_OK;
    // Cannot fail: IsKind let through only the six properties that Defaults sets.
    values.CopyValue(type, Defaults());
    return S_OK;
  }

  HRESULT SetPropertiesAtt(const VOQVisPropertiesValues& values, int type, int geometry, int subElement,
                           int) override {
    if (!IsKind(type) || !IsGeometry(geometry) || subElement != 0 || !values.Holds(type)) return E_INVALIDARG;
    if (VOQFaultPoints::Hit("VOQIVisProperties::SetPropertiesAtt")) return E_FAIL;
    // Creates the entry on the first value for this geometry; the properties it already holds
    // stay.
    own_[geometry].CopyValue(type, values);
    return S_OK;
  }

 private:
  // These kinds have to match the cases of VOQVisPropertiesValues::CopyValue and the values set in
  // Defaults.
  static bool IsKind(int type) {
    return type == VOQVPColor || type == VOQVPOpacity || type == VOQVPSymbol || type == VOQVPLineType ||
           type == VOQVPWidth || type == VOQVPShow;
  }
  static bool IsGeometry(int geometry) { return geometry >= VOQVPGlobalType && geometry <= VOQVPPoint; }
  static const VOQVisPropertiesValues& Defaults() {
    // Built once, on the first read that needs it, and shared by all features.
    static const VOQVisPropertiesValues defaults = [] {
      VOQVisPropertiesValues v;
      v.SetColor(255, 255, 255);
      v.SetOpacity(255);
      v.SetSymbolType(VOQSymbolCross);
      v.SetLineType(1);
      v.SetWidth(1);
      v.SetShowAttr(1);
      return v;
    }();
    return defaults;
  }
  // The values given to the feature, per geometry kind.
  std::map<int, VOQVisPropertiesValues> own_;
};

VOQImplementClass(VOQVisPropertiesExt, TypeOfClass_DataExtension, VOQIVisProperties, "VOQSpecObject")

namespace {
VOQBaseUnknown* NewVisProperties() { return new VOQVisPropertiesExt; }
VOQBaseUnknown* CreateVisProperties(VOQBaseUnknown* object, void* context) {
  return ToCreateBOA(object, context, VOQVisPropertiesExt::MetaObject(), VOQIVisProperties::ClassId(),
                     &NewVisProperties);
}
// Constructed when the module loads, which makes the extension known for its interface.
VOQFillDictionary visPropertiesEntry{VOQVisPropertiesExt::MetaObject(), VOQIVisProperties::MetaObject(),
                                     &CreateVisProperties, nullptr, 1};
}  // namespace
