// The hidden test of the civil feature services: the show state it reads is the
// visualisation's (VOQIVisProperties), so it is defined here.
#include "VOQCivilFeatureServices.h"
#include "VOQFaultPoints.h"
#include "VOQIVisProperties.h"

HRESULT VOQCivilFeatureServices::IsObjectHidden(const VOQISpecObject_var& feature, bool& hidden) {
  if (!feature || VOQFaultPoints::Hit("VOQCivilFeatureServices::IsObjectHidden")) return E_FAIL;
  VOQIVisProperties_var properties = feature;
  VOQVisPropertiesValues values;
  int show = 1;
  if (!properties || FAILED(properties->GetPropertiesAtt(values, VOQVPShow, VOQVPGlobalType)) ||
      FAILED(values.GetShowAttr(show)))
    return E_FAIL;
  hidden = show == 0;
  return S_OK;
}
