/*
 * Reads a feature's result as a body, and takes the dimension from that body.
 */
#include "VOQGmoUtilitiesBody.h"

#include "VOQBody.h"

HRESULT VOQGmoUtilitiesBody::GetBody(const VOQISpecObject_var& feature, VOQBody*& body) {
  body = nullptr;
  if (!feature) return E_INVALIDARG;
  VOQBaseUnknown_var result = feature->GetResult();
  body = dynamic_cast<VOQBody*>(result.get());
  return body ? S_OK : E_FAIL;
}

int VOQGmoUtilitiesBody::GetHigherDimFromSpec(const VOQISpecObject_var& feature) {
  VOQBody* body = nullptr;
  // A null feature and a result that is no VOQBody both end as -1.
  if (FAILED(GetBody(feature, body))) return -1;
  return body->GetDimension();
}
