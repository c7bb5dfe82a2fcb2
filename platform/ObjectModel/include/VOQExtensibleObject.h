#pragma once
// Host objects of a late type (features, containers, documents): the dictionary extends
// them with implementation objects registered for their late type.
#include <string>
#include <vector>

#include "VOQBaseUnknown.h"

class VOQExtensibleObject : public VOQBaseUnknown {
 public:
  explicit VOQExtensibleObject(const char* lateType);
  ~VOQExtensibleObject() override;

  // Own class first, then the dictionary entries of the late type and of the late types it
  // derives from (most derived first).
  HRESULT QueryInterface(const IID& iid, void** out) override;
  ULONG Release() override;

  const char* GetLateType() const;
  const VOQMetaClass* GetLateTypeMeta() const { return lateType_; }
  // True when the object's late type is `name` or derives from it.
  bool IsOfLateType(const char* name) const;

  // The implementation object of class `cls` that extends this object, or null.
  VOQBaseUnknown* FindExtension(const VOQMetaClass* cls) const;
  // Keeps `impl` as the implementation of class `cls` for this object (owned from now on).
  void AddExtension(const VOQMetaClass* cls, VOQBaseUnknown* impl);
  // Kept ties of kind 7, per interface.
  VOQBaseUnknown* FindKeptTie(const IID& iid) const;
  void KeepTie(const IID& iid, VOQBaseUnknown* tie);
  void ForgetTie(VOQBaseUnknown* tie);

  // Releases the object's extensions and ties while the object is still whole. Called
  // before the object's destruction, and by hosts that remove the object from a model.
  void ReleaseExtensions();

 private:
  const VOQMetaClass* lateType_;
  struct Extension {
    const VOQMetaClass* cls;
    VOQBaseUnknown* impl;
  };
  struct KeptTie {
    IID iid;
    VOQBaseUnknown* tie;
  };
  std::vector<Extension> extensions_;
  std::vector<KeptTie> ties_;
  bool releasing_ = false;
};
