/*
 * Makes features from catalog types, holds one reference to each member and finds members by
 * interface or type name. A member enters through Adopt, which Instanciate also uses, and leaves
 * through Detach, or through Remove, which ends its extensions as well. The member list and the
 * member's own link to its container change together in these methods. Interfaces can also be
 * hidden, so that the container answers as if it lacked them.
 */
#include "VOQFeatContainer.h"

#include <algorithm>

#include "VOQFaultPoints.h"
#include "VOQMetaClass.h"
#include "VOQSpecObjectImpl.h"

namespace {
const VOQMetaClass* const kContainerType = VOQDeclareLateType("VOQFeatCont", nullptr);
}

VOQImplementClass(VOQFeatContainer, TypeOfClass_Implementation, VOQIContainer, "VOQFeatCont")

VOQFeatContainer::VOQFeatContainer(const char* name, VOQBaseUnknown* document, const char* lateType)
    : VOQIContainer(lateType && *lateType ? lateType : "VOQFeatCont"), name_(name ? name : "VOQFeatCont"), document_(document) {
  (void)kContainerType;
}

VOQFeatContainer* VOQFeatContainer::Create(const char* name, VOQBaseUnknown* document, const char* lateType) {
  return new VOQFeatContainer(name, document, lateType);
}

VOQFeatContainer::~VOQFeatContainer() {
  // Every member first loses its extensions and its values (which may point at other
  // members), and only then our reference. A feature extension stored here that still
  // extends its feature is only let go: it belongs to its feature, whose container ends it
  // (others, its feature's extensions among them, may still hold its extensions).
  std::vector<VOQISpecObject_var> members;
  // Emptied before anything is released, so that a Detach reached from the releases below finds no
  // member and cannot disturb the loops.
  members.swap(members_);
  std::vector<bool> owned(members.size());
  // Settled for all members before the first release, so that the later loops do not depend on
  // what the releases change.
  for (std::size_t i = 0; i < members.size(); ++i) owned[i] = !members[i]->GetExtendedFeature();
  for (std::size_t i = 0; i < members.size(); ++i)
    if (owned[i]) members[i]->ReleaseExtensions();
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (owned[i]) members[i]->ClearAttributes();
    members[i]->SetContainer(nullptr);
  }
  members.clear();
}

VOQISpecObject_var VOQFeatContainer::Instanciate(const char* type, const char* catalog) {
  if (VOQFaultPoints::Hit("VOQIContainer::Instanciate")) return nullptr;
  const VOQFeatureCatalog::Type* definition = VOQFeatureCatalog::FindType(catalog, type);
  if (!definition) return nullptr;
  VOQISpecObject_var feature;
  feature.Attach(new VOQSpecObjectImpl(definition->name, definition, catalog));
  if (!feature) return nullptr;
  // Numbers run per type within this container: the first two features of type CldExcavation are
  // named "CldExcavation.1" and "CldExcavation.2". Removing a feature does not lower the counter,
  // so its number is not given out again.
  auto counter = std::find_if(counters_.begin(), counters_.end(),
                              [&](const auto& c) { return c.first == definition->name; });
  if (counter == counters_.end()) counter = counters_.insert(counters_.end(), {definition->name, 0});
  feature->SetName(VOQUnicodeString(std::string(definition->name) + "." + std::to_string(++counter->second)));
  Adopt(feature);
  return feature;
}

HRESULT VOQFeatContainer::Adopt(VOQISpecObject* member) {
  // A member belongs to one container at a time: it must be detached from the old one first.
  if (!member || member->GetStorageContainer()) return E_FAIL;
  members_.emplace_back(member);
  member->SetContainer(this);
  return S_OK;
}

HRESULT VOQFeatContainer::Remove(VOQISpecObject* member) {
  // Keeps the member alive past Detach, which may drop the last other reference, until its
  // extensions are released.
  VOQISpecObject_var gone = member;
  if (FAILED(Detach(member))) return E_FAIL;
  gone->ReleaseExtensions();
  return S_OK;
}

HRESULT VOQFeatContainer::Detach(VOQISpecObject* member) {
  auto it = std::find_if(members_.begin(), members_.end(), [&](const VOQISpecObject_var& m) { return m.get() == member; });
  if (!member || it == members_.end()) return E_FAIL;
  // Without this reference, erasing the entry could destroy the member before its container link
  // is cleared.
  VOQISpecObject_var gone = *it;
  members_.erase(it);
  gone->SetContainer(nullptr);
  return S_OK;
}

int VOQFeatContainer::ListMembersHere(const char* name, _SEQUENCE_VOQBaseUnknown_ptr& members) {
  if (!name || !*name) return 0;
  // Interface identifiers derive from interface names, so an interface is found by its name
  // even before anything made its meta object.
  const IID iid = VOQMakeIID(name);
  int count = 0;
  for (const VOQISpecObject_var& m : members_) {
    VOQBaseUnknown* found = nullptr;
    void* out = nullptr;
    // The interface is tried first, then the late type and its parents. Both ways yield a counted
    // pointer, so the caller releases each entry appended.
    if (SUCCEEDED(m->QueryInterface(iid, &out)) && out) {
      found = static_cast<VOQBaseUnknown*>(out);
    } else if (const VOQMetaClass* type = fct_FindMetaObject(m->GetType()); type && type->IsAKindOf(name)) {
      found = m.get();
      found->AddRef();
    }
    if (!found) continue;
    members.push_back(found);
    ++count;
  }
  return count;
}

HRESULT VOQFeatContainer::ListMembers(VOQListValVOQISpecObject_var& members) {
  for (const VOQISpecObject_var& m : members_) members.Append(m);
  return S_OK;
}

void VOQFeatContainer::HideInterface(const IID& iid) {
  // Entered once at most, so a single ShowInterface undoes repeated calls.
  if (std::find(hidden_.begin(), hidden_.end(), iid) == hidden_.end()) hidden_.push_back(iid);
}

void VOQFeatContainer::ShowInterface(const IID& iid) { std::erase(hidden_, iid); }

HRESULT VOQFeatContainer::QueryInterface(const IID& iid, void** out) {
  // A null `out` skips the hiding and is left to the base class.
  if (out && std::find(hidden_.begin(), hidden_.end(), iid) != hidden_.end()) {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  return VOQExtensibleObject::QueryInterface(iid, out);
}
