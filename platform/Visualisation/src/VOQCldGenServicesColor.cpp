// The colour service of the cloud features' generic services, beside the visual properties
// it writes (the cloud-feature layer lies below the visualisation area).
#include "VOQCldGenServices.h"
#include "VOQIVisProperties.h"

HRESULT VOQCldGenServices::ChangeColor(const VOQISpecObject_var& feature, int geometry, unsigned char red,
                                       unsigned char green, unsigned char blue) {
  VOQIVisProperties_var properties = feature;
  if (!properties) return E_FAIL;
  VOQVisPropertiesValues values;
  values.SetColor(red, green, blue);
  return properties->SetPropertiesAtt(values, VOQVPColor, geometry);
}
