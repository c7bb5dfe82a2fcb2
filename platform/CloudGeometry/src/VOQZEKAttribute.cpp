/*
 * Gives attributes their default behaviour: registration on demand, reference counting, comparison
 * by kind and creation through a definition's factory. GetAttributeDef registers the identifier
 * first, so asking for persistence or a dump needs no earlier set-up. GetZEKAttrId hands out the
 * identifier without registering it, so Compare may meet one that has no name yet.
 */
#include "VOQZEKAttribute.h"

#include <cstring>
#include <ostream>

#include "VOQFaultPoints.h"

VOQZEKAttrId VOQZEKAttribute::_UAID;

namespace {
VOQZEKAttributeDef* g_attributeDef = nullptr;
short g_attributeRegistered = 0;
}  // namespace

// A failed registration leaves the flag at 0, so the next call tries again. The factory passed is
// null, so CreateAttribute answers null for this identifier.
short VOQZEKAttribute::VOQZEKAttrIdSecureInit() {
  if (!g_attributeRegistered)
    g_attributeRegistered = _UAID.SecureInit("VOQZEKAttribute", "VOQZEKAttributeId", nullptr, 0, nullptr, 0,
                                             g_attributeDef);
  return g_attributeRegistered;
}

// Only the base part is copied; the reference count and the object are not taken from `o`.
VOQZEKAttribute::VOQZEKAttribute(const VOQZEKAttribute& o) : VOQZEKVirtual(o) {}

VOQZEKAttribute& VOQZEKAttribute::operator=(const VOQZEKAttribute& o) {
  // The reference count and the object stay those of this attribute.
  VOQZEKVirtual::operator=(o);
  return *this;
}

VOQZEKAttribute::~VOQZEKAttribute() = default;

int VOQZEKAttribute::IsPersistent() const {
  const VOQZEKAttributeDef* def = GetAttributeDef();
  return def ? def->IsPersistent() : 0;
}

const VOQZEKAttrId* VOQZEKAttribute::GetZEKAttrId() const { return &_UAID; }

// Orders attributes by kind, not by content: 0 means that both share an identifier, and a null
// `other` gives 1. Different identifiers are ordered by name, and equal names, such as the "" of
// two unregistered ones, by address, so the result is still not 0.
int VOQZEKAttribute::Compare(const VOQZEKAttribute* other) const {
  if (!other) return 1;
  const VOQZEKAttrId* a = GetZEKAttrId();
  const VOQZEKAttrId* b = other->GetZEKAttrId();
  if (a && a->IsSame(b)) return 0;
  const int c = std::strcmp(a ? a->GetName() : "", b ? b->GetName() : "");
  return c != 0 ? c : (a < b ? -1 : 1);
}

int VOQZEKAttribute::IsClonableAttribute() const { return 0; }

VOQZEKAttribute* VOQZEKAttribute::ReportClonableAttributes(VOQExtClonableManager*, VOQIZEKObject*, VOQIZEKObject*) {
  return nullptr;
}

void VOQZEKAttribute::Dump(std::ostream& out) const {
  const VOQZEKAttributeDef* def = GetAttributeDef();
  out << (def ? def->GetClassName() : GetMetaClass()) << " (" << (def ? def->GetIdName() : "") << ")";
}

int VOQZEKAttribute::IsDirty() const { return 0; }

VOQZEKAttributeDef* VOQZEKAttribute::GetAttributeDef() const {
  VOQZEKAttrIdSecureInit();
  return g_attributeDef;
}

ULONG VOQZEKAttribute::AddRef() { return ++count_; }

ULONG VOQZEKAttribute::Release() {
  // The new count is kept in a local because count_ no longer exists after the delete.
  const ULONG n = --count_;
  if (n == 0) delete this;
  return n;
}

void VOQZEKAttribute::PutObject(VOQGeometry* object) { object_ = object; }

void VOQZEKAttribute::InvalidateExtendedCachesOnTopology() {}

// Answers null for a null or unregistered identifier, an armed fault point or a definition without
// factory, so callers must test the result.
VOQZEKAttribute* VOQZEKAttribute::CreateAttribute(const VOQZEKAttrId* id) {
  if (!id || !id->GetDef()) return nullptr;
  if (VOQFaultPoints::Hit("VOQZEKAttribute::CreateAttribute")) return nullptr;
  VOQZEKAttributeFactory factory = id->GetDef()->GetFactory();
  return factory ? factory() : nullptr;
}
