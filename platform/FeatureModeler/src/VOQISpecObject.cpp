/*
 * Holds the state and life of a feature: its attributes, extensions, result and up-to-date flag.
 * Construction enters the feature in a process-wide list and destruction takes it out. Update goes
 * through the feature's VOQIOsmUpdate when it has one and otherwise straight to RunBuild, which
 * sets the flag from the outcome of the build. A feature extension is itself a feature: the
 * extended one holds it by handle and it points back with a plain pointer, which is cleared
 * whenever the two part.
 */
#include "VOQISpecObject.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "VOQFaultPoints.h"
#include "VOQFeatureAttributes.h"
#include "VOQIBuild.h"
#include "VOQIOsmUpdate.h"
#include "VOQMetaClass.h"
#include "VOQMmiPubServicesAccess.h"
#include "VOQSpecObjectImpl.h"

namespace {
// The base late types of every feature and of feature extensions, declared at load so that
// catalogs and extensions can name them before any feature exists.
const VOQMetaClass* const kSpecObjectType = VOQDeclareLateType("VOQSpecObject", nullptr);
// Initialised after the constant above, in source order, so the base type is declared before the
// type that derives from it.
const VOQMetaClass* const kFeatureExtensionType = VOQDeclareLateType("VOQFeatureExtension", "VOQSpecObject");

// "`Type`@`Catalog`" -> ("Type", "Catalog"); false when the key has no such form.
bool SplitExtensionKey(const char* key, std::string& type, std::string& catalog) {
  if (!key) return false;
  std::string k(key);
  std::erase(k, '`');
  auto at = k.find('@');
  // Neither half may be empty: "@Parts" has its '@' at 0, and in "Hole@" at + 1 is 5, which is the
  // size.
  if (at == std::string::npos || at == 0 || at + 1 >= k.size()) return false;
  type = k.substr(0, at);
  catalog = k.substr(at + 1);
  return true;
}
// The features alive in the process, oldest first.
struct LiveFeatures {
  std::mutex mutex;
  std::vector<VOQISpecObject*> features;
};
// The list is made on first use and not deleted, so features destroyed while the process shuts
// down still find it and its mutex.
LiveFeatures& Live() {
  static LiveFeatures* live = new LiveFeatures;
  return *live;
}
}  // namespace

// Returns a copy taken under the lock, so the caller can walk it while features come and go. The
// pointers hold no reference: each is good only as long as its feature lives.
std::vector<VOQISpecObject*> VOQISpecObject::ListLiveFeatures() {
  LiveFeatures& live = Live();
  std::lock_guard lock(live.mutex);
  return live.features;
}

// The name starts out as the late type, and a null type or catalog becomes an empty string. The
// feature enters the live list last, after its members are built.
VOQISpecObject::VOQISpecObject(const char* lateType, const VOQFeatureCatalog::Type* definition,
                               const char* catalog)
    : VOQExtensibleObject(lateType),
      definition_(definition),
      catalog_(catalog ? catalog : ""),
      name_(lateType ? lateType : ""),
      attributes_(std::make_unique<VOQFeatureAttributes>(definition)) {
  (void)kSpecObjectType;
  (void)kFeatureExtensionType;
  LiveFeatures& live = Live();
  std::lock_guard lock(live.mutex);
  live.features.push_back(this);
}

VOQISpecObject::~VOQISpecObject() {
  {
    // Features mostly go in the reverse order of their making: search from the newest.
    LiveFeatures& live = Live();
    // Held for this block only: clearing the attributes below can destroy extension features,
    // whose destructors lock the same mutex.
    std::lock_guard lock(live.mutex);
    auto it = std::find(live.features.rbegin(), live.features.rend(), this);
    // The base() of a reverse iterator is one past its element, hence the step. With A, B, C in
    // the list and B found, it.base() is C and next(it).base() is B.
    if (it != live.features.rend()) live.features.erase(std::next(it).base());
  }
  // Our extensions may still read the attributes: they go first.
  ReleaseExtensions();
  ClearAttributes();
}

const char* VOQISpecObject::GetType() const { return GetLateType(); }

const char* VOQISpecObject::GetCatalogName() const { return catalog_.c_str(); }

VOQUnicodeString VOQISpecObject::GetName() const { return name_; }

HRESULT VOQISpecObject::SetName(const VOQUnicodeString& name) {
  name_ = name;
  return S_OK;
}

VOQIContainer_var VOQISpecObject::GetFeatContainer() {
  // An extension answers with the container of the feature it extends, step by step up a chain of
  // extensions.
  if (extended_) return extended_->GetFeatContainer();
  return VOQIContainer_var(container_);
}

VOQBaseUnknown_var VOQISpecObject::GetDocument() {
  VOQIContainer_var container = GetFeatContainer();
  return container ? VOQBaseUnknown_var(container->GetDocument()) : VOQBaseUnknown_var();
}

int VOQISpecObject::IsUpToDate(VOQBaseUnknown*) { return upToDate_ ? 1 : 0; }

void VOQISpecObject::SetUpToDate(bool upToDate) { upToDate_ = upToDate; }

HRESULT VOQISpecObject::Update() {
  if (VOQFaultPoints::Hit("VOQISpecObject::Update")) return E_FAIL;
  VOQIOsmUpdate_var update = this;
  // The result is kept aside because the providers below run after a failed update too and do not
  // change what is returned.
  const HRESULT hr = update ? update->Update() : RunBuild();
  // The data that modules keep beside the representation follows the update.
  VOQMmiPubServicesAccess::RunUpdateProviders(this);
  return hr;
}

HRESULT VOQISpecObject::RunBuild() {
  VOQIBuild_var build = this;
  // With nothing to build, the feature counts as up to date at once.
  if (!build) {
    upToDate_ = true;
    return S_OK;
  }
  HRESULT hr = build->Build();
  // A failed build clears the flag even if an earlier build had set it.
  upToDate_ = SUCCEEDED(hr);
  return hr;
}

VOQBaseUnknown_var VOQISpecObject::GetResult() { return result_; }

void VOQISpecObject::SetResult(VOQBaseUnknown* body) { result_ = VOQBaseUnknown_var(body); }

VOQUnicodeString VOQISpecObject::GetBuildMessage() const { return buildMessage_; }

void VOQISpecObject::SetBuildMessage(const VOQUnicodeString& message) { buildMessage_ = message; }

int VOQISpecObject::GetConfigurationLevel() const { return configurationLevel_; }

void VOQISpecObject::SetConfigurationLevel(int level) { configurationLevel_ = level; }

HRESULT VOQISpecObject::AddFeatureExtension(const char* key, VOQISpecObject_var& extension) {
  for (Extension& e : featureExtensions_) {
    // Keys match only when spelled alike, back quotes included. A key already present yields the
    // existing extension with S_FALSE, not a second one.
    if (key && e.key == key) {
      extension = e.feature;
      return S_FALSE;
    }
  }
  std::string type, catalog;
  if (!SplitExtensionKey(key, type, catalog)) return E_FAIL;
  const VOQFeatureCatalog::Type* definition = VOQFeatureCatalog::FindType(catalog.c_str(), type.c_str());
  if (!definition) return E_FAIL;
  // The type has to be known twice: to the catalog, for its attribute definitions, and as a late
  // type that derives from VOQFeatureExtension.
  const VOQMetaClass* late = fct_FindMetaObject(type.c_str());
  if (!late || !late->IsAKindOf("VOQFeatureExtension")) return E_FAIL;
  VOQISpecObject_var made;
  made.Attach(new VOQSpecObjectImpl(type.c_str(), definition, catalog.c_str()));
  if (!made) return E_FAIL;
  // This back pointer is what makes the new feature an extension: GetFeatContainer and
  // RemoveFromModel both choose their path by it.
  made->extended_ = this;
  made->SetName(type.c_str());
  featureExtensions_.push_back({key, made});
  extension = made;
  MarkModified();
  return S_OK;
}

HRESULT VOQISpecObject::GetFeatureExtension(const char* key, VOQISpecObject_var& extension) {
  for (Extension& e : featureExtensions_) {
    if (key && e.key == key) {
      extension = e.feature;
      return S_OK;
    }
  }
  return E_FAIL;
}

HRESULT VOQISpecObject::RemoveFeatureExtension(const char* key) {
  for (auto it = featureExtensions_.begin(); it != featureExtensions_.end(); ++it) {
    if (key && it->key == key) {
      // Taken before the erase, which drops the list's handle and makes the iterator unusable; the
      // steps below still need the extension.
      VOQISpecObject_var gone = it->feature;
      featureExtensions_.erase(it);
      // The extension's own attributes are left in place here, unlike in RemoveFromModel, for
      // anyone who still holds it.
      gone->ReleaseExtensions();
      gone->extended_ = nullptr;
      gone->LeaveStorage();
      MarkModified();
      return S_OK;
    }
  }
  return E_FAIL;
}

VOQISpecObject_var VOQISpecObject::GetExtendedFeature() { return VOQISpecObject_var(extended_); }

VOQBaseUnknown* VOQISpecObject::GetEventsObject() {
  // The feature is its own events object; this reference goes to the caller.
  AddRef();
  return this;
}

// Takes the feature away from its owner, which is the extended feature for an extension and the
// container for the rest, then clears its attributes. Fails when it has no owner.
HRESULT VOQISpecObject::RemoveFromModel() {
  if (extended_) {
    VOQISpecObject* owner = extended_;
    auto it = std::find_if(owner->featureExtensions_.begin(), owner->featureExtensions_.end(),
                      [this](const Extension& e) { return e.feature.get() == this; });
    if (it == owner->featureExtensions_.end()) return E_FAIL;
    // Our own handle keeps us alive until the attributes are gone.
    VOQISpecObject_var self = this;
    owner->featureExtensions_.erase(it);
    owner->MarkModified();
    extended_ = nullptr;
    LeaveStorage();
    ClearAttributes();
    return S_OK;
  }
  VOQIContainer* container = container_;
  if (!container) return E_FAIL;
  VOQISpecObject_var self = this;
  // If the container refuses, the attributes stay as they were.
  if (FAILED(container->Detach(this))) return E_FAIL;
  ClearAttributes();
  return S_OK;
}

void VOQISpecObject::HideInterface(const IID& iid) {
  if (std::find(hidden_.begin(), hidden_.end(), iid) == hidden_.end()) hidden_.push_back(iid);
}

void VOQISpecObject::ShowInterface(const IID& iid) { std::erase(hidden_, iid); }

HRESULT VOQISpecObject::QueryInterface(const IID& iid, void** out) {
  // Tested before the normal lookup, so a hidden interface is refused even when the object
  // implements it.
  if (out && std::find(hidden_.begin(), hidden_.end(), iid) != hidden_.end()) {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  return VOQExtensibleObject::QueryInterface(iid, out);
}

void VOQISpecObject::SetContainer(VOQIContainer* container) { container_ = container; }

void VOQISpecObject::LeaveStorage() {
  if (container_) container_->Detach(this);
}

void VOQISpecObject::ClearAttributes() {
  std::vector<Extension> extensions;
  // Swapped into a local, so that the member is already empty if releasing an extension leads back
  // to this feature. It also makes a second call harmless, as when the destructor follows
  // RemoveFromModel.
  extensions.swap(featureExtensions_);
  for (Extension& e : extensions) {
    // The extension's own extensions go while its attributes are still there to read. The call
    // below then clears nested feature extensions in the same way, and the back pointer is cut so
    // that an extension held elsewhere does not point at a dead feature.
    e.feature->ReleaseExtensions();
    e.feature->ClearAttributes();
    e.feature->extended_ = nullptr;
    e.feature->LeaveStorage();
  }
  extensions.clear();
  attributes_->Clear();
  result_ = nullptr;
}
