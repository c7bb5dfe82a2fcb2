#pragma once
// The file object of a document (VOQIPLMDmtDocument::GetFile): where the document's file can
// be read on this machine. A file kept in a vault is not local: making it local copies it
// into the process's temporary directory, and releasing that local path deletes the copy.
#include "VOQBaseUnknown.h"
#include "VOQString.h"
#include "VOQVar.h"

class VOQIPLMDmtFile : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIPLMDmtFile)
 public:
  // S_OK with the path of the file when it is local (or has been made local); S_FALSE with an
  // empty path when it is not local yet.
  virtual HRESULT GetLocalPath(VOQUnicodeString& path) = 0;
  // Makes the file local and gives its local path: for a file that is not local, a copy in
  // the process's temporary directory under the file's name (the same copy while it is
  // kept). `flags` must be 0. S_OK; E_FAIL, path empty, when the copy cannot be made or for
  // other flags.
  virtual HRESULT MakeLocal(VOQUnicodeString& path, int flags) = 0;
  // Ends the use of a local path: the copy made by MakeLocal is deleted (S_OK); the path of a
  // file that was local, or any other path, is left alone (S_FALSE).
  virtual HRESULT ReleaseLocalPath(const VOQUnicodeString& path) = 0;
};
VOQDeclareHandle(VOQIPLMDmtFile);
