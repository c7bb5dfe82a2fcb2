#pragma once
// The stand-in's file object: a file on this machine, local or to be copied into the
// process's temporary directory (VOQSysTemporaryDirectory) when made local.
#include "VOQIPLMDmtFile.h"

class VOQPLMDmtFile : public VOQIPLMDmtFile {
  VOQDeclareClass
 public:
  // Counted for the caller; null when memory is exhausted.
  static VOQPLMDmtFile* Create(const VOQUnicodeString& path, bool local);
  // The copy made local, if any, is deleted.
  ~VOQPLMDmtFile() override;

  HRESULT GetLocalPath(VOQUnicodeString& path) override;
  HRESULT MakeLocal(VOQUnicodeString& path, int flags) override;
  HRESULT ReleaseLocalPath(const VOQUnicodeString& path) override;

 private:
  VOQPLMDmtFile(const VOQUnicodeString& path, bool local) : path_(path), local_(local) {}
  VOQUnicodeString path_;
  bool local_;
  VOQUnicodeString copy_;  // the copy made by MakeLocal; empty when none is kept
};
