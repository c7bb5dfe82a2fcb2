/*
 * Gives a local path for a document's file. A file already local answers its own path; another is
 * copied to the temporary directory by MakeLocal, and that copy is kept until ReleaseLocalPath or
 * the destructor removes it.
 */
#include "VOQPLMDmtFile.h"

#include "VOQSysTemporaryDirectory.h"

VOQImplementInterface(VOQIPLMDmtFile, VOQBaseUnknown)
VOQImplementClass(VOQPLMDmtFile, TypeOfClass_Implementation, VOQIPLMDmtFile, "")

namespace {
// The owner of the copies made local, in the process's temporary directory.
constexpr const char* kOwner = "VOQPLMDmtFile";
}  // namespace

VOQPLMDmtFile* VOQPLMDmtFile::Create(const VOQUnicodeString& path, bool local) { return new VOQPLMDmtFile(path, local); }

VOQPLMDmtFile::~VOQPLMDmtFile() {
  if (!copy_.IsNull()) VOQSysTemporaryDirectory::Remove(copy_.str());
}

HRESULT VOQPLMDmtFile::GetLocalPath(VOQUnicodeString& path) {
  if (local_) {
    path = path_;
    return S_OK;
  }
  if (!copy_.IsNull() && VOQSysTemporaryDirectory::IsMadeHere(copy_.str(), kOwner)) {
    path = copy_;
    return S_OK;
  }
  path = VOQUnicodeString();
  return S_FALSE;
}

HRESULT VOQPLMDmtFile::MakeLocal(VOQUnicodeString& path, int flags) {
  path = VOQUnicodeString();
  if (flags != 0) return E_FAIL;
  // The test is for S_OK exactly, because GetLocalPath answers S_FALSE, also a success code, when
  // there is no usable copy yet.
  if (GetLocalPath(path) == S_OK) return S_OK;
  copy_ = VOQUnicodeString(VOQSysTemporaryDirectory::CopyFile(path_.str(), {}, kOwner));
  path = copy_;
  return copy_.IsNull() ? E_FAIL : S_OK;
}

HRESULT VOQPLMDmtFile::ReleaseLocalPath(const VOQUnicodeString& path) {
  // A local file has no copy, so releasing its path gives S_FALSE and the original stays on disk.
  if (copy_.IsNull() || !(path == copy_)) return S_FALSE;
  VOQSysTemporaryDirectory::Remove(copy_.str());
  copy_ = VOQUnicodeString();
  return S_OK;
}
