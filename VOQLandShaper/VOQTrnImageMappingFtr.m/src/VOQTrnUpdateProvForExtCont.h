#pragma once
// The update provider of the data-extension container (kind 1: only the container's
// initialisation makes it, VOQrnDataExtensionInit). When the host updates an object of a
// representation, the feature extensions of that representation's container that are not up
// to date are updated, their display recomputed (a VOQModify to their VOQI3DGeoVisu) and
// the terrain they extend notified (VOQTrnImageMappingServices::SendModifyNotif).
#include "VOQIUpdateProvider.h"
#include "VOQRegistrationKit.h"

class VOQTrnUpdateProvForExtCont : public VOQIUpdateProvider {
  VOQDeclareModuleClass(VOQTrnUpdateProvForExtCont)
 public:
  // A new provider, counted (the caller releases it); null when memory is exhausted.
  static VOQTrnUpdateProvForExtCont* Make();
  VOQTrnUpdateProvForExtCont() = default;
  ~VOQTrnUpdateProvForExtCont() override = default;

  // 1 for a null object, when the container cannot be found, or when no extension needed an
  // update; else the result of the last extension's update. Errors raised by an update
  // pass through (every reference taken is held by a handle). `context` is not used.
  int Update(VOQBaseUnknown* object, VOQBaseUnknown_var context) override;
};
