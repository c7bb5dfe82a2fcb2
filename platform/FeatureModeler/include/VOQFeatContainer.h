#pragma once
// The host's feature container (late type "VOQFeatCont"). It keeps one reference on each of
// its members; destroying it releases each member's extensions and attribute values first
// (so that references between features do not keep them alive), then its reference.
#include <string>
#include <vector>

#include "VOQIContainer.h"
#include "VOQISpecObject.h"

class VOQFeatContainer : public VOQIContainer {
  VOQDeclareClass
 public:
  // A new container named `name`, counted (the caller releases it), held by `document`
  // (plain pointer, may be null); null when memory is exhausted.
  // `lateType` is the container's type (a type declared to derive from "VOQFeatCont", whose
  // extensions it keeps).
  static VOQFeatContainer* Create(const char* name, VOQBaseUnknown* document = nullptr,
                                  const char* lateType = "VOQFeatCont");
  ~VOQFeatContainer() override;

  const char* GetContainerName() const override { return name_.c_str(); }
  VOQBaseUnknown* GetDocument() const override { return document_; }
  VOQISpecObject_var Instanciate(const char* type, const char* catalog) override;
  HRESULT Adopt(VOQISpecObject* member) override;
  HRESULT Remove(VOQISpecObject* member) override;
  HRESULT Detach(VOQISpecObject* member) override;
  int GetNbMembers() const override { return static_cast<int>(members_.size()); }
  HRESULT ListMembers(VOQListValVOQISpecObject_var& members) override;
  int ListMembersHere(const char* name, _SEQUENCE_VOQBaseUnknown_ptr& members) override;

  // Makes QueryInterface refuse `iid` on this container only: a test hides the parameter
  // factory (VOQIZvrParmFactory) this way.
  void HideInterface(const IID& iid);
  void ShowInterface(const IID& iid);
  HRESULT QueryInterface(const IID& iid, void** out) override;
  // Called by the document when it goes: the container no longer has a document.
  void DetachDocument() { document_ = nullptr; }

 private:
  VOQFeatContainer(const char* name, VOQBaseUnknown* document, const char* lateType);
  std::string name_;
  VOQBaseUnknown* document_;  // plain pointer: the document owns us
  std::vector<VOQISpecObject_var> members_;
  std::vector<std::pair<std::string, int>> counters_;  // features made per type
  std::vector<IID> hidden_;
};
