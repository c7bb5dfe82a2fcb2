#pragma once
// A document of the PLM store that holds one file (a terrain file to import): its file name
// and its file object.
#include "VOQBaseUnknown.h"
#include "VOQIPLMDmtFile.h"
#include "VOQString.h"
#include "VOQVar.h"

class VOQIPLMDmtDocument : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIPLMDmtDocument)
 public:
  // The name of the document's file ("N45E006.hgt"). S_OK; E_FAIL, name untouched, when the
  // fault point "VOQIPLMDmtDocument::GetFileName" is armed.
  virtual HRESULT GetFileName(VOQUnicodeString& name) = 0;
  // The file object of the document's file (`name` empty) or of its file named `name`,
  // counted for the caller. S_OK; E_FAIL with null for another name or when the fault point
  // "VOQIPLMDmtDocument::GetFile" is armed.
  virtual HRESULT GetFile(VOQIPLMDmtFile*& file, const VOQUnicodeString& name) = 0;
};
VOQDeclareHandle(VOQIPLMDmtDocument);
