/*
 * Keeps a construction limit on a body as an attribute, so that it can be read back from the body
 * later. Record and Read both register the attribute class first, then look the attribute up by
 * the shared identifier.
 */
#include "VOQDftConstructionLimit.h"

#include "VOQBody.h"

VOQZEKAttrId VOQDftConstructionLimit::_UAID;

namespace {
VOQZEKAttributeDef* g_limitDef = nullptr;
short g_limitRegistered = 0;
VOQZEKAttribute* MakeLimit() { return new VOQDftConstructionLimit(); }
}  // namespace

// The parent class is registered first because this one names its identifier. A result of 0 is not
// taken as done, so the next call tries again.
short VOQDftConstructionLimit::VOQZEKAttrIdSecureInit() {
  if (!g_limitRegistered) {
    if (!VOQZEKAttribute::VOQZEKAttrIdSecureInit()) return 0;
    g_limitRegistered = _UAID.SecureInit("VOQDftConstructionLimit", "VOQDftConstructionLimitId",
                                         &VOQZEKAttribute::_UAID, 0, &MakeLimit, 0, g_limitDef);
  }
  return g_limitRegistered;
}

VOQZEKAttributeDef* VOQDftConstructionLimit::GetAttributeDef() const {
  // Registration fills `g_limitDef`, so it has to come before the return.
  VOQZEKAttrIdSecureInit();
  return g_limitDef;
}

VOQDftConstructionLimit::VOQDftConstructionLimit() = default;
VOQDftConstructionLimit::~VOQDftConstructionLimit() = default;

HRESULT VOQDftConstructionLimit::Record(VOQBody* body, double limit) {
  if (!body) return E_INVALIDARG;
  if (!VOQZEKAttrIdSecureInit()) return E_FAIL;
  auto* attribute = dynamic_cast<VOQDftConstructionLimit*>(body->GetAttribute(&_UAID));
  // An attribute already on the body is reused, so a second Record replaces the limit.
  if (!attribute) {
    attribute = dynamic_cast<VOQDftConstructionLimit*>(CreateAttribute(&_UAID));
    if (!attribute) return E_FAIL;
    if (!body->PutAttribute(attribute)) {
      // The body did not take the attribute, so it is released here.
      attribute->Release();
      return E_FAIL;
    }
  }
  attribute->limit_ = limit;
  return S_OK;
}

// A body without a recorded limit gives E_FAIL and leaves `limit` unchanged, which differs from a
// recorded 0.
HRESULT VOQDftConstructionLimit::Read(const VOQBody* body, double& limit) {
  if (!body || !VOQZEKAttrIdSecureInit()) return E_FAIL;
  const auto* attribute = dynamic_cast<const VOQDftConstructionLimit*>(body->GetAttribute(&_UAID));
  if (!attribute) return E_FAIL;
  limit = attribute->limit_;
  return S_OK;
}
