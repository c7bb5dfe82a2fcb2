// The knowledge parameter factory of every feature container: a data extension of
// "VOQFeatCont"; the parameters it makes are adopted by the container.
#include "VOQDictionary.h"
#include "VOQFaultPoints.h"
#include "VOQIContainer.h"
#include "VOQIZvrParmFactory.h"
#include "VOQZvrParmImpl.h"
#include "VOQZvrParmManipulatorImpl.h"

class VOQZvrParmFactoryExt : public VOQIZvrParmFactory {
  VOQDeclareClass
 public:
  VOQIZvrParm_var CreateLength(const VOQUnicodeString& name, double value) override {
    // The caller gives SI units while the parameter keeps stored ones: 0.25 m is passed on as 250.
    return Make(VOQZvr::Length, name, value * VOQZvrParmBase::StoredPerSI(VOQZvr::Length));
  }
  VOQIZvrParm_var CreateReal(const VOQUnicodeString& name, double value) override {
    return Make(VOQZvr::Real, name, value);
  }
  VOQIZvrParm_var CreateInteger(const VOQUnicodeString& name, int value) override {
    return Make(VOQZvr::Integer, name, value);
  }
  VOQIZvrParm_var CreateAngle(const VOQUnicodeString& name, double value) override {
    // Radians come in and degrees are stored, so pi/2 is passed on as 90.
    return Make(VOQZvr::Angle, name, value * VOQZvrParmBase::StoredPerSI(VOQZvr::Angle));
  }
  VOQIZvrParm_var CreateBoolean(const VOQUnicodeString& name, bool value) override {
    // A boolean shares the numeric storage of the other types, as exactly 1 or 0.
    return Make(VOQZvr::Bool, name, value ? 1.0 : 0.0);
  }
  VOQIZvrParmManipulator_var CreateParmManipulator() override {
    VOQIZvrParmManipulator_var m;
    m.Attach(new VOQZvrParmManipulatorImpl);
    return m;
  }

 private:
  // Common end of the typed creators; `stored` must already be in stored units, since no
  // conversion happens from here on.
  VOQIZvrParm_var Make(VOQZvr::ParmType type, const VOQUnicodeString& name, double stored) {
    // Tested before anything is built, so a forced failure answers null and leaves the container
    // without a new parameter.
    if (VOQFaultPoints::Hit("VOQIZvrParmFactory::Create")) return nullptr;
    auto* container = dynamic_cast<VOQIContainer*>(GetImpl());
    VOQIZvrParm_var parm;
    parm.Attach(new VOQZvrParmImpl(type, name, stored));
    // When the extended object is not a container, the parameter is still answered but nobody
    // adopts it, and the caller's handle is what refers to it.
    if (parm && container) container->Adopt(parm);
    return parm;
  }
};

VOQImplementClass(VOQZvrParmFactoryExt, TypeOfClass_DataExtension, VOQIZvrParmFactory, "VOQFeatCont")

namespace {
VOQBaseUnknown* NewFactory() { return new VOQZvrParmFactoryExt; }
VOQBaseUnknown* CreateFactory(VOQBaseUnknown* object, void* context) {
  return ToCreateBOA(object, context, VOQZvrParmFactoryExt::MetaObject(), VOQIZvrParmFactory::ClassId(), &NewFactory);
}
// A namespace-scope object, so its constructor runs during static initialisation and no function
// here has to be called for it.
VOQFillDictionary factoryEntry{VOQZvrParmFactoryExt::MetaObject(), VOQIZvrParmFactory::MetaObject(), &CreateFactory,
                               nullptr, 1};
}  // namespace
