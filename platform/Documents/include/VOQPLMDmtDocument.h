#pragma once
// The stand-in's document of one file: a path on this machine, kept local or, as a file of
// a vault, to be copied before it is read (VOQIPLMDmtFile).
#include "VOQIPLMDmtDocument.h"

class VOQPLMDmtDocument : public VOQIPLMDmtDocument {
  VOQDeclareClass
 public:
  // A document of the file at `path`, counted (the caller releases it); `local` false makes
  // it a vaulted file that must be made local. Null when memory is exhausted.
  static VOQPLMDmtDocument* Create(const VOQUnicodeString& path, bool local);
  ~VOQPLMDmtDocument() override;

  HRESULT GetFileName(VOQUnicodeString& name) override;
  HRESULT GetFile(VOQIPLMDmtFile*& file, const VOQUnicodeString& name) override;

  const VOQUnicodeString& GetPath() const { return path_; }

 private:
  VOQPLMDmtDocument(const VOQUnicodeString& path, bool local) : path_(path), local_(local) {}
  VOQUnicodeString path_;
  bool local_;
  VOQIPLMDmtFile_var file_;  // made on first request, then the same object
};
