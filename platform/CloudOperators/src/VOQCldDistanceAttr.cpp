/*
 * Registers the distance attribute at load and again whenever its definition is asked for.
 */
#include "VOQCldDistanceAttr.h"

VOQZEKAttrId VOQCldDistanceAttr::_UAID;

namespace {
// Constant-initialised, so both are ready before a dynamic initialiser calls in.
VOQZEKAttributeDef* g_distanceDef = nullptr;
short g_distanceRegistered = 0;

const short g_distanceAtLoad = VOQCldDistanceAttr::VOQZEKAttrIdSecureInit();
}  // namespace

short VOQCldDistanceAttr::VOQZEKAttrIdSecureInit() {
  return Register("VOQCldDistanceAttr", "VOQCldDistanceAttrId", g_distanceDef, g_distanceRegistered);
}

VOQZEKAttributeDef* VOQCldDistanceAttr::GetAttributeDef() const {
  VOQZEKAttrIdSecureInit();
  return g_distanceDef;
}
