/*
 * Defines the toy interfaces' shared parts once; VOQDeclareToyLateTypes declares ToyBase before
 * ToyFeature, which names it as base.
 */
#include "VOQToyInterfaces.h"

VOQImplementInterface(VOQIToyValue, VOQBaseUnknown)
VOQImplementInterface(VOQIToyContext, VOQBaseUnknown)
VOQImplementInterface(VOQIToyName, VOQBaseUnknown)

void VOQDeclareToyLateTypes() {
  VOQDeclareLateType("ToyBase", nullptr);
  VOQDeclareLateType("ToyFeature", "ToyBase");
  VOQDeclareLateType("ToyElement", nullptr);
}
