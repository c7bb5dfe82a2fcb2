/*
 * Provides the base for attributes that save themselves to a VOQZEKStream, registered as a
 * persistent kind below VOQZEKAttribute. It reports itself as streamable and dirty, but Stream and
 * UnStream transfer nothing here, so data is written or read only by overrides.
 */
#include "VOQZEKStreamAttribute.h"

VOQZEKAttrId VOQZEKStreamAttribute::_UAID;

namespace {
VOQZEKAttributeDef* g_streamDef = nullptr;
short g_streamRegistered = 0;
}  // namespace

short VOQZEKStreamAttribute::VOQZEKAttrIdSecureInit() {
  if (!g_streamRegistered) {
    // The base identifier goes first, since SecureInit refuses a parent that has no definition;
    // returning 0 leaves the flag clear for a later attempt.
    if (!VOQZEKAttribute::VOQZEKAttrIdSecureInit()) return 0;
    g_streamRegistered = _UAID.SecureInit("VOQZEKStreamAttribute", "VOQZEKStreamAttributeId",
                                          &VOQZEKAttribute::_UAID, 1, nullptr, 0, g_streamDef);
  }
  return g_streamRegistered;
}

int VOQZEKStreamAttribute::IsDirty() const { return 1; }

VOQZEKAttributeDef* VOQZEKStreamAttribute::GetAttributeDef() const {
  VOQZEKAttrIdSecureInit();
  return g_streamDef;
}

const VOQZEKAttrId* VOQZEKStreamAttribute::GetZEKAttrId() const { return &_UAID; }

void VOQZEKStreamAttribute::Stream(VOQZEKStream&) {}

void VOQZEKStreamAttribute::UnStream(VOQZEKStream&) {}

int VOQZEKStreamAttribute::IsStreamable() const { return 1; }
