#include "VOQCldGenServices.h"

VOQCldBody* VOQCldGenServices::GetCldBody(const VOQISpecObject_var& feature) {
  if (!feature) return nullptr;
  VOQBaseUnknown_var result = feature->GetResult();
  return dynamic_cast<VOQCldBody*>(result.get());
}
