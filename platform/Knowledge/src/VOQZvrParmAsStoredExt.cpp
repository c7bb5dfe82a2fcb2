// The stored value of every knowledge parameter: a data extension of "VOQZvrParm" over the
// parameter's own stored value.
#include "VOQDictionary.h"
#include "VOQFaultPoints.h"
#include "VOQIParmAsStored.h"
#include "VOQZvrParmBase.h"

class VOQZvrParmAsStoredExt : public VOQIParmAsStored {
  VOQDeclareClass
 public:
  // The 0.0 answered when no parameter is behind the extension looks the same as a stored zero;
  // ValuateInModelUnits() reports that case as E_FAIL.
  double ValueStored() const override {
    VOQZvrParmBase* parm = Parm();
    return parm ? parm->StoredValue() : 0.0;
  }
  HRESULT ValuateInModelUnits(double value) override {
    // Tested before the parameter is looked up, so a forced failure leaves the stored value as it
    // was.
    if (VOQFaultPoints::Hit("VOQIParmAsStored::ValuateInModelUnits")) return E_FAIL;
    VOQZvrParmBase* parm = Parm();
    return parm ? parm->SetStoredValue(value) : E_FAIL;
  }

 private:
  // Null when the extended object is not a VOQZvrParmBase, so callers test the result before using
  // it.
  VOQZvrParmBase* Parm() const { return dynamic_cast<VOQZvrParmBase*>(GetImpl()); }
};

VOQImplementClass(VOQZvrParmAsStoredExt, TypeOfClass_DataExtension, VOQIParmAsStored, "VOQZvrParm")

namespace {
VOQBaseUnknown* NewAsStored() { return new VOQZvrParmAsStoredExt; }
VOQBaseUnknown* CreateAsStored(VOQBaseUnknown* object, void* context) {
  return ToCreateBOA(object, context, VOQZvrParmAsStoredExt::MetaObject(), VOQIParmAsStored::ClassId(), &NewAsStored);
}
VOQFillDictionary asStoredEntry{VOQZvrParmAsStoredExt::MetaObject(), VOQIParmAsStored::MetaObject(), &CreateAsStored,
                                nullptr, 1};
}  // namespace
