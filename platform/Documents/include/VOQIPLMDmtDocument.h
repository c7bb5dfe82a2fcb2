#pragma once
// A document of the PLM store that holds one file (a terrain file to import, an image to
// drape): its file name, its file object, its attributes, and a copy of its file.
#include "VOQBaseUnknown.h"
#include "VOQIPLMDmtFile.h"
#include "VOQList.h"
#include "VOQString.h"
#include "VOQVar.h"

VOQDeclareListVal(VOQUnicodeString);

class VOQIPLMDmtDocument : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIPLMDmtDocument)
 public:
  // The name of the document's file ("N45E006.hgt"): the document's name. S_OK; E_FAIL,
  // name untouched, when the fault point "VOQIPLMDmtDocument::GetFileName" is armed.
  virtual HRESULT GetFileName(VOQUnicodeString& name) = 0;
  // The file object of the document's file (`name` empty) or of its file named `name`,
  // counted for the caller. S_OK; E_FAIL with null for another name or when the fault point
  // "VOQIPLMDmtDocument::GetFile" is armed.
  virtual HRESULT GetFile(VOQIPLMDmtFile*& file, const VOQUnicodeString& name) = 0;
  // Reads the attributes named in `names` in one request: the value of each one the
  // document has is appended to `values`, in the order of `names` (a name the document does
  // not have gives no value). The store's attributes of a file document: "PLM_ExternalID"
  // (the file's name without its extension) and "V_PrimaryMimetype" (the MIME type of its
  // extension, VOQStreamDescriptorServices; none for an extension the store does not know).
  // S_OK; E_FAIL, nothing appended, when the fault point
  // "VOQIPLMDmtDocument::GetAttributes" is armed.
  virtual HRESULT GetAttributes(const VOQListValVOQUnicodeString& names, VOQListValVOQUnicodeString& values) = 0;
  // Writes the document's file into the regular file `path`, which must exist (the caller
  // made it; a symbolic link is not followed), replacing what it held. S_OK; E_FAIL when the
  // document's file cannot be read, `path` cannot be written, or the fault point
  // "VOQIPLMDmtDocument::WriteFile" is armed; what was written then stays in `path`, which
  // the caller removes. Cost: one read and one write of the file.
  virtual HRESULT WriteFile(const VOQUnicodeString& path) = 0;
};
VOQDeclareHandle(VOQIPLMDmtDocument);
