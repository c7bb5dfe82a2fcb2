#pragma once
// The host's plain file services: the access test and the deletion of a file by path.
#include "VOQTypes.h"

// Tests `path` as access(2) does: `mode` 0 tests existence, or an or of 4 (read), 2 (write)
// and 1 (execute); `flags` must be 0. S_OK when the test passes; E_FAIL otherwise, for a
// null path and for other flags.
HRESULT _VOQFileAccess(const char* path, int mode, int flags);

// Deletes the file `path` (never a directory). A file made in the process's temporary
// directory goes with its subdirectory (VOQSysTemporaryDirectory::Remove). S_OK when
// deleted; E_FAIL for a null path or when it cannot be deleted.
HRESULT _VOQDeleteFile(const char* path);
