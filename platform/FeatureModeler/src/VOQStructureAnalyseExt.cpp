// The structure of every feature: a data extension of the base late type "VOQSpecObject"
// over the feature's attributes.
#include "VOQDictionary.h"
#include "VOQFaultPoints.h"
#include "VOQFeatureAttributes.h"
#include "VOQISpecObject.h"
#include "VOQIStructureAnalyse.h"

// Both queries run the same walk over the attributes and differ only in the value type they pick:
// single features count as referenced, list elements as aggregated. Parameters and external links
// appear in neither.
class VOQStructureAnalyseExt : public VOQIStructureAnalyse {
  VOQDeclareClass
 public:
  HRESULT GetReferencedFeatures(const char* interfaceName, VOQListValVOQBaseUnknown_var& features) override {
    // Tested before any work, so a hit leaves the caller's list untouched.
    if (VOQFaultPoints::Hit("VOQIStructureAnalyse::GetReferencedFeatures")) return E_FAIL;
    return Collect(interfaceName, tk_specobject, features);
  }
  HRESULT GetAggregatedFeatures(const char* interfaceName, VOQListValVOQBaseUnknown_var& features) override {
    if (VOQFaultPoints::Hit("VOQIStructureAnalyse::GetAggregatedFeatures")) return E_FAIL;
    return Collect(interfaceName, tk_list, features);
  }

 private:
  // Appends in attribute order, then element order, without clearing the list or dropping
  // duplicates. Finding nothing is still S_OK.
  HRESULT Collect(const char* interfaceName, VOQSpecAttrType type, VOQListValVOQBaseUnknown_var& features) {
    auto* feature = dynamic_cast<VOQISpecObject*>(GetImpl());
    if (!interfaceName || !feature) return E_FAIL;
    const IID iid = VOQMakeIID(interfaceName);
    VOQFeatureAttributes& attributes = feature->Attributes();
    for (int i = 0; i < attributes.Size(); ++i) {
      const VOQFeatureAttributes::Slot& slot = attributes.At(i);
      if (!slot.definition || slot.definition->type != type) continue;
      for (const VOQBaseUnknown_var& o : slot.objects) {
        void* out = nullptr;
        // Null elements and objects without the requested interface are skipped, not reported as
        // errors.
        if (!o || FAILED(o->QueryInterface(iid, &out)) || !out) continue;
        VOQBaseUnknown_var element;
        // Takes over the reference QueryInterface counted, so it is released at the end of each
        // pass.
        element.Attach(static_cast<VOQBaseUnknown*>(out));
        features.Append(element);
      }
    }
    return S_OK;
  }
};

VOQImplementClass(VOQStructureAnalyseExt, TypeOfClass_DataExtension, VOQIStructureAnalyse, "VOQSpecObject")
VOQImplementPlatformBOA(VOQStructureAnalyseExt, VOQIStructureAnalyse)
