#include "VOQCldGenServices.h"

#include "VOQGmoUtilitiesBody.h"

VOQCldBody* VOQCldGenServices::GetCldBody(const VOQISpecObject_var& feature) {
  if (!feature) return nullptr;
  VOQBaseUnknown_var result = feature->GetResult();
  return dynamic_cast<VOQCldBody*>(result.get());
}

VOQBody* VOQCldGenServices::GetBody(const VOQISpecObject_var& feature) {
  VOQBody* body = nullptr;
  return SUCCEEDED(VOQGmoUtilitiesBody::GetBody(feature, body)) ? body : nullptr;
}
