/*
 * Checks access to files and deletes them. Deletion tries the temporary directory first, because
 * its files also have a record and a folder of their own to remove.
 */
#include "VOQSysFileAccess.h"

#include <unistd.h>

#include "VOQSysTemporaryDirectory.h"

HRESULT _VOQFileAccess(const char* path, int mode, int flags) {
  if (!path || flags != 0 || (mode & ~(R_OK | W_OK | X_OK)) != 0) return E_FAIL;
  return access(path, mode == 0 ? F_OK : mode) == 0 ? S_OK : E_FAIL;
}

HRESULT _VOQDeleteFile(const char* path) {
  if (!path) return E_FAIL;
  if (VOQSysTemporaryDirectory::Remove(path)) return S_OK;
  return unlink(path) == 0 ? S_OK : E_FAIL;
}
