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

  // Releases the object's extensions and ties while the object is still whole; from then on
  // the object makes no new extension. Called before the object's destruction, and by hosts
  // that remove the object from a model to break the cycles of extensions that hold their
  // own object. Precondition: nobody but the object's own extensions still holds a handle on
  // one of its extensions or ties (they share the object's count and go now).
  void ReleaseExtensions();
  bool IsRemoved() const { return removed_; }

  // Marks (object, class) while the class's implementation object is being constructed.
  class ConstructionMark {
   public:
    ConstructionMark(VOQExtensibleObject* host, const VOQMetaClass* cls) : host_(host) {
      host_->building_.push_back(cls);
    }
    ~ConstructionMark() { host_->building_.pop_back(); }
    ConstructionMark(const ConstructionMark&) = delete;
    ConstructionMark& operator=(const ConstructionMark&) = delete;

   private:
    VOQExtensibleObject* host_;
  };
  bool IsUnderConstruction(const VOQMetaClass* cls) const;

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
  std::vector<const VOQMetaClass*> building_;
  bool releasing_ = false;
  bool removed_ = false;
};
