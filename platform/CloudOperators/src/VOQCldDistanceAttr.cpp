#include "VOQCldDistanceAttr.h"

#include <cstdint>

VOQZEKAttrId VOQCldDistanceAttr::_UAID;

namespace {
VOQZEKAttributeDef* g_distanceDef = nullptr;
short g_distanceRegistered = 0;

VOQZEKAttribute* MakeDistanceAttr() { return new VOQCldDistanceAttr(); }

const short g_distanceAtLoad = VOQCldDistanceAttr::VOQZEKAttrIdSecureInit();
}  // namespace

short VOQCldDistanceAttr::VOQZEKAttrIdSecureInit() {
  if (!g_distanceRegistered) {
    if (!VOQZEKStreamAttribute::VOQZEKAttrIdSecureInit()) return 0;
    g_distanceRegistered = _UAID.SecureInit("VOQCldDistanceAttr", "VOQCldDistanceAttrId",
                                            &VOQZEKStreamAttribute::_UAID, 1, &MakeDistanceAttr, 0, g_distanceDef);
  }
  return g_distanceRegistered;
}

VOQZEKAttributeDef* VOQCldDistanceAttr::GetAttributeDef() const {
  VOQZEKAttrIdSecureInit();
  return g_distanceDef;
}

HRESULT VOQCldDistanceAttr::GetDistance(int i, double& value) const {
  if (i < 1) return E_INVALIDARG;
  if (i > GetNbValues()) return E_FAIL;
  value = values_[static_cast<std::size_t>(i - 1)];
  return S_OK;
}

HRESULT VOQCldDistanceAttr::SetDistance(int i, double value) {
  if (i < 1) return E_INVALIDARG;
  if (i > GetNbValues()) values_.resize(static_cast<std::size_t>(i), 0.0);
  values_[static_cast<std::size_t>(i - 1)] = value;
  return S_OK;
}

void VOQCldDistanceAttr::Stream(VOQZEKStream& s) {
  s.WriteLong(static_cast<std::int32_t>(values_.size()), "");
  for (double v : values_) s.WriteDouble(v, "");
}

void VOQCldDistanceAttr::UnStream(VOQZEKStream& s) {
  std::int32_t n = 0;
  if (FAILED(s.ReadLong(n, "")) || n < 0) return;
  std::vector<double> values;
  values.reserve(static_cast<std::size_t>(n));
  for (std::int32_t k = 0; k < n; ++k) {
    double v = 0.0;
    if (FAILED(s.ReadDouble(v, ""))) return;
    values.push_back(v);
  }
  values_ = std::move(values);
}
