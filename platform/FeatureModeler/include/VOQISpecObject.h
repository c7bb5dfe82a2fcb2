#pragma once
// The host's spec object: a feature of the feature model. Every feature, sub-feature,
// feature extension and knowledge parameter is an object of a class derived from this one,
// of the late type its catalog declares. The object itself answers VOQISpecObject; the
// platform's extensions registered for the base late type "VOQSpecObject"
// (VOQISpecAttrAccess ...) and the module's extensions registered for the feature's own type
// are found through the late-type chain.
//
// A feature lives in a container, which owns it; the feature holds a plain pointer to its
// container. Its attribute values live in the feature (VOQFeatureAttributes); so do the body
// that its last build returned, the message of its last failed build, its up-to-date state,
// its configuration data and its feature extensions (features attached under a key).
#include <memory>
#include <string>
#include <vector>

#include "VOQExtensibleObject.h"
#include "VOQFeatureCatalog.h"
#include "VOQIContainer.h"
#include "VOQList.h"
#include "VOQString.h"
#include "VOQVar.h"

class VOQFeatureAttributes;

class VOQISpecObject : public VOQExtensibleObject {
  VOQDeclareInterface(VOQISpecObject)
 public:
  ~VOQISpecObject() override;

  // The late type, e.g. "TrnSurface".
  virtual const char* GetType() const;
  // The catalog the type comes from ("VeltrixPhase2.feat"); empty for parameters.
  virtual const char* GetCatalogName() const;
  // The interactive name ("TrnSurface.1" when made by a container).
  virtual VOQUnicodeString GetName() const;
  virtual HRESULT SetName(const VOQUnicodeString& name);

  // The container that holds the feature (for a feature extension: the container of the
  // feature it extends); null when it has none.
  virtual VOQIContainer_var GetFeatContainer();
  // The document of that container (a VOQDocument), or null.
  virtual VOQBaseUnknown_var GetDocument();

  // Up-to-date state: a new feature is not up to date; every attribute write makes it not
  // up to date; a successful build makes it up to date. `context` is not used.
  virtual int IsUpToDate(VOQBaseUnknown* context = nullptr);
  virtual void SetUpToDate(bool upToDate);
  // The host's update: the feature's VOQIOsmUpdate::Update when it answers that interface,
  // else RunBuild. E_FAIL when the fault point "VOQISpecObject::Update" is armed.
  virtual HRESULT Update();
  // Runs the feature's build extension (VOQIBuild::Build); the feature is up to date after
  // a build that did not fail. A feature without build extension is up to date at once
  // (S_OK).
  virtual HRESULT RunBuild();

  // The body that the last build returned (a cloud body or a topological body viewed as an
  // object), or null. SetResult takes its own reference and drops the previous body.
  virtual VOQBaseUnknown_var GetResult();
  virtual void SetResult(VOQBaseUnknown* body);
  // The message of the last build (empty after a build that reported nothing).
  virtual VOQUnicodeString GetBuildMessage() const;
  virtual void SetBuildMessage(const VOQUnicodeString& message);

  // Configuration data of the algorithms (VOQMfAlgoConfigServices): the configuration level
  // recorded for the feature, 0 when it has none.
  virtual int GetConfigurationLevel() const;
  virtual void SetConfigurationLevel(int level);

  // Feature extensions: features attached under a key "`Type`@`Catalog`" (the backquotes
  // are part of the key). Add makes the extension of that type from that catalog, once:
  // S_OK for a new one, S_FALSE with the one already there, E_FAIL for a key that names no
  // catalog type or a type that is no feature extension. Get: S_OK and the extension, or
  // E_FAIL. Remove releases the extension's own extensions and drops it; E_FAIL when absent.
  virtual HRESULT AddFeatureExtension(const char* key, VOQVar<VOQISpecObject>& extension);
  virtual HRESULT GetFeatureExtension(const char* key, VOQVar<VOQISpecObject>& extension);
  virtual HRESULT RemoveFeatureExtension(const char* key);
  // For a feature extension: the feature it extends; else null.
  virtual VOQVar<VOQISpecObject> GetExtendedFeature();

  // The object through which the model events of the feature are dispatched (its
  // VOQIModelEvents answers there): the feature itself, counted for the caller.
  virtual VOQBaseUnknown* GetEventsObject();

  // Takes the feature out of the model while its extensions live on: a feature extension
  // leaves the feature it extends, any other feature its container; its attribute values and
  // feature extensions are dropped (ClearAttributes), so that it points at nothing any more.
  // The object and its extensions go with its last handle. S_OK; E_FAIL when it is in no
  // model.
  virtual HRESULT RemoveFromModel();

  // Platform side (attribute access, managers, containers, tests).
  VOQFeatureAttributes& Attributes() { return *attributes_; }
  // The features alive in the process, in the order they were made (the relations between
  // features, VOQMmSpecRelations, are found there). Thread-safe.
  static std::vector<VOQISpecObject*> ListLiveFeatures();
  const VOQFeatureCatalog::Type* GetTypeDefinition() const { return definition_; }
  // Makes QueryInterface refuse `iid` on this object only (tests of missing interfaces).
  void HideInterface(const IID& iid);
  void ShowInterface(const IID& iid);
  HRESULT QueryInterface(const IID& iid, void** out) override;
  // Called by containers: the container that keeps the feature, or null.
  void SetContainer(VOQIContainer* container);
  // The container that keeps the object itself: a feature's own container; for a feature
  // extension filed in a data container of the representation (VOQIContainer::Adopt), that
  // container, which lets it go when the extension leaves its feature; else null.
  VOQIContainer* GetStorageContainer() const { return container_; }
  // Drops every attribute value and every feature extension (after releasing their own
  // extensions), so that references between features do not outlive their container.
  void ClearAttributes();

 protected:
  // A feature of late type `lateType` with the attributes of `definition` (may be null),
  // from catalog `catalog` (may be null).
  VOQISpecObject(const char* lateType, const VOQFeatureCatalog::Type* definition, const char* catalog);

 private:
  const VOQFeatureCatalog::Type* definition_;
  std::string catalog_;
  VOQUnicodeString name_;
  VOQIContainer* container_ = nullptr;         // plain pointer: the container owns us
  VOQISpecObject* extended_ = nullptr;         // for a feature extension: plain pointer
  std::unique_ptr<VOQFeatureAttributes> attributes_;
  bool upToDate_ = false;
  int configurationLevel_ = 0;
  VOQBaseUnknown_var result_;
  VOQUnicodeString buildMessage_;
  struct Extension {
    std::string key;
    VOQVar<VOQISpecObject> feature;
  };
  std::vector<Extension> featureExtensions_;
  std::vector<IID> hidden_;

  friend class VOQSpecAttrAccessExt;
  void MarkModified() { upToDate_ = false; }
  // A feature extension that left its feature leaves the container that stored it.
  void LeaveStorage();
};
VOQDeclareHandle(VOQISpecObject);
VOQDeclareListValVar(VOQISpecObject);
inline constexpr IID IID_VOQISpecObject = VOQISpecObject::ClassId();
