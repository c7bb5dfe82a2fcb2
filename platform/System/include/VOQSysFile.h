#pragma once
// The host's plain files opened by path: a file is a small unsigned number that the caller
// gives back to VOQFSize and VOQFClose. Only files opened here are known: a number that
// VOQFOpen did not hand out (or that is already closed) answers E_FAIL and touches nothing.
// Thread-safe.
#include <cstdint>

#include "VOQString.h"
#include "VOQTypes.h"

// Opens `path` as fopen(3) would with `mode` ("r", "w" or "a", then an optional "+" and an
// optional "b", in either order; "b" changes nothing). "w" creates or truncates, "a" creates
// and appends. The file does not pass to programs this process starts. S_OK with *file set;
// E_INVALIDARG for a null `file`, a null or unknown mode, an empty path; E_FAIL when the
// file cannot be opened (*file then 0).
HRESULT VOQFOpen(const VOQUnicodeString& path, const char* mode, unsigned int* file);

// The size in bytes of an open file. S_OK with *size set; E_INVALIDARG for a null `size`;
// E_FAIL for an unknown file or when its size cannot be read.
HRESULT VOQFSize(unsigned int file, std::uint64_t* size);

// Closes an open file. S_OK; E_FAIL for an unknown file.
HRESULT VOQFClose(unsigned int file);
