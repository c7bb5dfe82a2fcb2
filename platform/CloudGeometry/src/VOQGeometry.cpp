/*
 * Base of the geometries: it carries attributes, at most one per identifier, and can hide
 * interfaces from QueryInterface. PutAttribute takes over the caller's reference on success, and
 * RemoveAttribute or the destructor detaches and releases the attribute. For a copy,
 * ReportClonableAttributesTo lets the clonable attributes pass themselves on to the target.
 */
#include "VOQGeometry.h"

#include <algorithm>

#include "VOQFaultPoints.h"
#include "VOQGeoFactory.h"
#include "VOQIZEKObject.h"
#include "VOQZEKAttribute.h"

VOQImplementClass(VOQGeometry, TypeOfClass_Implementation, VOQBaseUnknown, "VOQGeometry")

VOQGeometry::VOQGeometry(const char* lateType, VOQGeoFactory* factory)
    : VOQExtensibleObject(lateType), factory_(factory) {}

VOQGeometry::~VOQGeometry() {
  // Extensions first: they may still read the attributes.
  ReleaseExtensions();
  std::vector<VOQZEKAttribute*> attributes;
  attributes.swap(attributes_);
  for (VOQZEKAttribute* a : attributes) {
    // Detached before the release, because an attribute held elsewhere would otherwise keep
    // pointing at a destroyed geometry.
    a->PutObject(nullptr);
    a->Release();
  }
}

VOQZEKAttribute* VOQGeometry::GetAttribute(const VOQZEKAttrId* id) const {
  if (!id) return nullptr;
  for (VOQZEKAttribute* a : attributes_)
    if (id->IsSame(a->GetZEKAttrId())) return a;
  return nullptr;
}

int VOQGeometry::PutAttribute(VOQZEKAttribute* attribute) {
  // An attribute that already has an object is refused, so it never sits in two lists. A result of
  // 0 leaves the reference with the caller.
  if (!attribute || attribute->GetObject() || VOQFaultPoints::Hit("VOQGeometry::PutAttribute")) return 0;
  if (GetAttribute(attribute->GetZEKAttrId())) return 0;
  attributes_.push_back(attribute);
  attribute->PutObject(this);
  return 1;
}

int VOQGeometry::RemoveAttribute(const VOQZEKAttrId* id) {
  VOQZEKAttribute* a = GetAttribute(id);
  if (!a) return 0;
  // GetAttribute took the pointer from this same list, so find cannot reach the end.
  attributes_.erase(std::find(attributes_.begin(), attributes_.end(), a));
  a->PutObject(nullptr);
  a->Release();
  return 1;
}

VOQZEKAttribute* VOQGeometry::GetAttributeAt(int i) const {
  if (i < 1 || i > GetNbAttributes()) return nullptr;
  return attributes_[static_cast<std::size_t>(i - 1)];
}

int VOQGeometry::ReportClonableAttributesTo(VOQGeometry* target) {
  if (!target || target == this) return 0;
  VOQIZEKObject_var source = this;
  VOQIZEKObject_var clone = target;
  if (!source || !clone) return 0;
  int reported = 0;
  // A copy of the list: reporting may attach attributes to the target, never to this.
  const std::vector<VOQZEKAttribute*> attributes = attributes_;
  for (VOQZEKAttribute* a : attributes)
    if (a->IsClonableAttribute() && a->ReportClonableAttributes(nullptr, source, clone)) ++reported;
  return reported;
}

void VOQGeometry::HideInterface(const IID& iid, bool hidden) {
  // Erasing first serves both directions: showing needs nothing more, and hiding twice still
  // leaves a single entry.
  std::erase(hidden_, iid);
  if (hidden) hidden_.push_back(iid);
}

HRESULT VOQGeometry::QueryInterface(const IID& iid, void** out) {
  // The hidden list is consulted before the base class, so it also covers interfaces that
  // extensions supply. A null out goes on to the base class.
  if (out && std::find(hidden_.begin(), hidden_.end(), iid) != hidden_.end()) {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  return VOQExtensibleObject::QueryInterface(iid, out);
}

void VOQGeometry::InvalidateAttributeCaches() {
  // This walks the live list, so the called method must not add or remove attributes of this
  // geometry.
  for (VOQZEKAttribute* a : attributes_) a->InvalidateExtendedCachesOnTopology();
}
