#pragma once
// The stand-in's document of one file: a path on this machine, kept local or, as a file of
// a vault, to be copied before it is read (VOQIPLMDmtFile). It is linkable (VOQILinkableObject,
// the document itself as its own linkable document, with no PLM component) and can be the
// target of a universal link (VOQOmbUniversalLinkFactory), which loses it when it goes.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "VOQIPLMDmtDocument.h"

class VOQPLMDmtDocument : public VOQIPLMDmtDocument {
  VOQDeclareClass
 public:
  // A document of the file at `path`, counted (the caller releases it); `local` false makes
  // it a vaulted file that must be made local. Null when memory is exhausted.
  static VOQPLMDmtDocument* Create(const VOQUnicodeString& path, bool local);
  ~VOQPLMDmtDocument() override;

  HRESULT QueryInterface(const IID& iid, void** out) override;
  HRESULT GetFileName(VOQUnicodeString& name) override;
  HRESULT GetFile(VOQIPLMDmtFile*& file, const VOQUnicodeString& name) override;
  HRESULT GetAttributes(const VOQListValVOQUnicodeString& names, VOQListValVOQUnicodeString& values) override;
  HRESULT WriteFile(const VOQUnicodeString& path) override;

  const VOQUnicodeString& GetPath() const { return path_; }
  // Gives the attribute `name` the value `value` (tests of documents the store names
  // otherwise); RemoveAttribute takes it away.
  void SetAttribute(const std::string& name, const std::string& value);
  void RemoveAttribute(const std::string& name);
  // What universal links to the document hold: a pointer to it while it lives, null after.
  std::weak_ptr<VOQPLMDmtDocument*> GetAnchor() const { return anchor_; }

 private:
  VOQPLMDmtDocument(const VOQUnicodeString& path, bool local);
  class Linkable;
  VOQUnicodeString path_;
  bool local_;
  VOQIPLMDmtFile_var file_;  // made on first request, then the same object
  std::vector<std::pair<std::string, std::string>> attributes_;
  std::shared_ptr<VOQPLMDmtDocument*> anchor_;
  std::unique_ptr<Linkable> linkable_;  // shares our count
};
