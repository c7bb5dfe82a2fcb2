// A small module loaded by the load tests: one BOA row, one kind-6 tie row, and a class
// that extends a second late type.
#include "VOQRegistrationKit.h"

class VOQIToyLoaded : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIToyLoaded)
 public:
  virtual int Answer() = 0;
};
VOQImplementInterface(VOQIToyLoaded, VOQBaseUnknown)

template <class Impl>
class VOQTieVOQIToyLoaded : public VOQTieData<VOQIToyLoaded> {
 public:
  int Answer() override { return static_cast<Impl*>(this->tieImpl_)->Answer(); }
};

class VOQToyLoadedImpl : public VOQIToyLoaded {
  VOQDeclareModuleClass(VOQToyLoadedImpl)
 public:
  int Answer() override { return 41; }
};
VOQModuleClassExtending(VOQToyLoadedImpl, VOQIToyLoaded, "ToyLoadType", TypeOfClass_DataExtension,
                        "ToyLoadElement")
VOQRegisterBOA(VOQIToyLoaded, VOQToyLoadedImpl)

class VOQToyLoadedTieImpl : public VOQBaseUnknown {
  VOQDeclareModuleClass(VOQToyLoadedTieImpl)
 public:
  int Answer() { return 42; }
};
VOQModuleClass(VOQToyLoadedTieImpl, VOQBaseUnknown, "ToyTieType", TypeOfClass_DataExtension)
VOQRegisterTIE(VOQIToyLoaded, VOQToyLoadedTieImpl)

// Lets the test call the interface without a header of this module.
extern "C" VOQ_EXPORT int VOQToyAnswer(VOQBaseUnknown* loaded) {
  return static_cast<VOQIToyLoaded*>(loaded)->Answer();
}
