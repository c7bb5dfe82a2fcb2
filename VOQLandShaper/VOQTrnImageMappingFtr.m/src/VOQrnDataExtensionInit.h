#pragma once
// The initialisation of the data-extension container (late type "VOQTrnDataExtensionCont"),
// run by the host when it loads the container: it adds the container's update and
// visualisation providers to the providers manager (once per manager), and wires each
// stored feature extension to the feature it extends as the terrain factory does when it
// makes an image mapping, so that a loaded document behaves like a new one.
#include "VOQInit.h"
#include "VOQRegistrationKit.h"

class VOQrnDataExtensionInit : public VOQInit {
  VOQDeclareModuleClass(VOQrnDataExtensionInit)
 public:
  VOQrnDataExtensionInit() = default;
  ~VOQrnDataExtensionInit() override = default;

  // Nothing without the container. Without providers manager only the wiring is made. For
  // each member of type "VOQISpecObject" that is a feature extension of a live feature:
  // its model events follow that feature, the events of the feature's part follow the
  // extension, and the extension is a global listener of the feature (each when the
  // interfaces are there). `destroyExistingData` is not used.
  void Init(int destroyExistingData) override;
  // Null.
  VOQBaseUnknown* GetRootContainer(const char* interfaceName) override;
};
