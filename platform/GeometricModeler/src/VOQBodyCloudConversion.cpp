/*
 * Keeps the cloud body converted from a topological body as an attribute on that body, so that
 * repeated requests give the same conversion while the body is unchanged. Get makes and stores it,
 * Find only looks it up, and both compare the modification count saved with the conversion to the
 * body's current one. A topology change or the end of the attribute drops the conversion. The
 * attribute class must be registered before its identifier is used, so both lookups call
 * VOQZEKAttrIdSecureInit first.
 */
#include "VOQBodyCloudConversion.h"

#include "VOQBody.h"
#include "VOQCldPolygonServices.h"

VOQZEKAttrId VOQBodyCloudConversion::_UAID;

namespace {
VOQZEKAttributeDef* g_conversionDef = nullptr;
short g_conversionRegistered = 0;
VOQZEKAttribute* MakeConversion() { return new VOQBodyCloudConversion(); }
}  // namespace

short VOQBodyCloudConversion::VOQZEKAttrIdSecureInit() {
  if (!g_conversionRegistered) {
    if (!VOQZEKAttribute::VOQZEKAttrIdSecureInit()) return 0;
    g_conversionRegistered = _UAID.SecureInit("VOQBodyCloudConversion", "VOQBodyCloudConversionId",
                                              &VOQZEKAttribute::_UAID, 0, &MakeConversion, 0, g_conversionDef);
  }
  return g_conversionRegistered;
}

VOQZEKAttributeDef* VOQBodyCloudConversion::GetAttributeDef() const {
  VOQZEKAttrIdSecureInit();
  return g_conversionDef;
}

VOQBodyCloudConversion::VOQBodyCloudConversion() = default;

VOQBodyCloudConversion::~VOQBodyCloudConversion() { Drop(); }

void VOQBodyCloudConversion::Drop() {
  VOQCldBody* conversion = conversion_;
  // Cleared before the removal, so a call that comes back here finds nothing left to drop.
  conversion_ = nullptr;
  if (!conversion) return;
  if (VOQGeoFactory* factory = conversion->GetFactory()) factory->Remove(conversion);
  conversion->Release();
}

void VOQBodyCloudConversion::InvalidateExtendedCachesOnTopology() { Drop(); }

VOQCldBody* VOQBodyCloudConversion::Find(const VOQBody* body) {
  if (!body || !VOQZEKAttrIdSecureInit()) return nullptr;
  auto* kept = dynamic_cast<VOQBodyCloudConversion*>(body->GetAttribute(&_UAID));
  if (!kept || !kept->conversion_ || !kept->conversion_->GetFactory()) return nullptr;
  if (kept->madeAt_ != body->GetModificationCount()) return nullptr;
  return kept->conversion_;
}

VOQCldBody* VOQBodyCloudConversion::Get(VOQGeoFactoryProtected* factory, VOQBody* body) {
  if (!factory || !body || !VOQZEKAttrIdSecureInit()) return nullptr;
  auto* kept = dynamic_cast<VOQBodyCloudConversion*>(body->GetAttribute(&_UAID));
  if (kept && kept->conversion_ && kept->conversion_->GetFactory() == factory &&
      kept->madeAt_ == body->GetModificationCount())
    return kept->conversion_;

  VOQCldBody* made = VOQCldPolygonServices::CreateCldBodyFromBodyPH(factory, body);
  if (!made) return nullptr;
  if (!kept) {
    kept = dynamic_cast<VOQBodyCloudConversion*>(CreateAttribute(&_UAID));
    if (kept && !body->PutAttribute(kept)) {
      kept->Release();
      kept = nullptr;
    }
    if (!kept) {
      // With no attribute to hold it, the new conversion is taken back out of the factory.
      factory->Remove(made);
      return nullptr;
    }
  }
  kept->Drop();
  // The attribute holds its own reference, which Drop releases. The body's count is read after
  // PutAttribute, so a change made by attaching is already in it.
  made->AddRef();
  kept->conversion_ = made;
  kept->madeAt_ = body->GetModificationCount();
  return made;
}
