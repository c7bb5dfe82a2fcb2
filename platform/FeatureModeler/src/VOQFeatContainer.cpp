#include "VOQFeatContainer.h"

#include <algorithm>

#include "VOQFaultPoints.h"
#include "VOQMetaClass.h"
#include "VOQSpecObjectImpl.h"

namespace {
const VOQMetaClass* const kContainerType = VOQDeclareLateType("VOQFeatCont", nullptr);
}

VOQImplementClass(VOQFeatContainer, TypeOfClass_Implementation, VOQIContainer, "VOQFeatCont")

VOQFeatContainer::VOQFeatContainer(const char* name, VOQBaseUnknown* document)
    : VOQIContainer(), name_(name ? name : "VOQFeatCont"), document_(document) {
  (void)kContainerType;
}

VOQFeatContainer* VOQFeatContainer::Create(const char* name, VOQBaseUnknown* document) {
  return new VOQFeatContainer(name, document);
}

VOQFeatContainer::~VOQFeatContainer() {
  // Every member first loses its extensions and its values (which may point at other
  // members), and only then our reference.
  std::vector<VOQISpecObject_var> members;
  members.swap(members_);
  for (VOQISpecObject_var& m : members) m->ReleaseExtensions();
  for (VOQISpecObject_var& m : members) {
    m->ClearAttributes();
    m->SetContainer(nullptr);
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
  auto counter = std::find_if(counters_.begin(), counters_.end(),
                              [&](const auto& c) { return c.first == definition->name; });
  if (counter == counters_.end()) counter = counters_.insert(counters_.end(), {definition->name, 0});
  feature->SetName(VOQUnicodeString(std::string(definition->name) + "." + std::to_string(++counter->second)));
  Adopt(feature);
  return feature;
}

HRESULT VOQFeatContainer::Adopt(VOQISpecObject* member) {
  if (!member || member->GetFeatContainer()) return E_FAIL;
  members_.emplace_back(member);
  member->SetContainer(this);
  return S_OK;
}

HRESULT VOQFeatContainer::Remove(VOQISpecObject* member) {
  VOQISpecObject_var gone = member;
  if (FAILED(Detach(member))) return E_FAIL;
  gone->ReleaseExtensions();
  return S_OK;
}

HRESULT VOQFeatContainer::Detach(VOQISpecObject* member) {
  auto it = std::find_if(members_.begin(), members_.end(), [&](const VOQISpecObject_var& m) { return m.get() == member; });
  if (!member || it == members_.end()) return E_FAIL;
  VOQISpecObject_var gone = *it;
  members_.erase(it);
  gone->SetContainer(nullptr);
  return S_OK;
}

HRESULT VOQFeatContainer::ListMembers(VOQListValVOQISpecObject_var& members) {
  for (const VOQISpecObject_var& m : members_) members.Append(m);
  return S_OK;
}

void VOQFeatContainer::HideInterface(const IID& iid) {
  if (std::find(hidden_.begin(), hidden_.end(), iid) == hidden_.end()) hidden_.push_back(iid);
}

void VOQFeatContainer::ShowInterface(const IID& iid) { std::erase(hidden_, iid); }

HRESULT VOQFeatContainer::QueryInterface(const IID& iid, void** out) {
  if (out && std::find(hidden_.begin(), hidden_.end(), iid) != hidden_.end()) {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  return VOQExtensibleObject::QueryInterface(iid, out);
}
