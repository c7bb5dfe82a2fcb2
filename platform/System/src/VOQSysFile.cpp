/*
 * Opens, measures and closes files through plain descriptor numbers, using fopen-style modes. Each
 * descriptor handed out is kept in a set guarded by a mutex, and a number that is not in the set
 * is refused, so a caller cannot close a descriptor opened elsewhere in the process.
 */
#include "VOQSysFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <mutex>
#include <set>

namespace {

// The descriptors VOQFOpen handed out and that are not closed yet.
std::mutex& OpenMutex() {
  static std::mutex m;
  return m;
}
std::set<int>& OpenFiles() {
  static std::set<int> files;
  return files;
}

// open(2) flags of an fopen(3) mode, or -1 for a mode that is not one.
int FlagsOfMode(const char* mode) {
  if (!mode) return -1;
  int flags;
  switch (mode[0]) {
    case 'r': flags = O_RDONLY; break;
    case 'w': flags = O_WRONLY | O_CREAT | O_TRUNC; break;
    case 'a': flags = O_WRONLY | O_CREAT | O_APPEND; break;
    default: return -1;
  }
  bool plus = false, binary = false;
  // Accepts "+" and "b" in either order but each only once, so "rb+" and "r+b" are equal and "r++"
  // is refused.
  for (const char* p = mode + 1; *p; ++p) {
    if (*p == '+' && !plus) {
      plus = true;
    } else if (*p == 'b' && !binary) {
      binary = true;
    } else {
      return -1;
    }
  }
  // Only the access mode changes: "w+" still creates and truncates.
  if (plus) flags = (flags & ~(O_RDONLY | O_WRONLY)) | O_RDWR;
  return flags | O_CLOEXEC;
}

}  // namespace

HRESULT VOQFOpen(const VOQUnicodeString& path, const char* mode, unsigned int* file) {
  if (!file) return E_INVALIDARG;
  *file = 0;
  const int flags = FlagsOfMode(mode);
  if (flags < 0 || path.IsNull()) return E_INVALIDARG;
  const int fd = open(path.ConvertToChar(), flags, 0666);
  if (fd < 0) return E_FAIL;
  std::lock_guard<std::mutex> lock(OpenMutex());
  OpenFiles().insert(fd);
  *file = static_cast<unsigned int>(fd);
  return S_OK;
}

HRESULT VOQFSize(unsigned int file, std::uint64_t* size) {
  if (!size) return E_INVALIDARG;
  // Held across fstat so that another thread cannot close the descriptor between the check and its
  // use.
  std::lock_guard<std::mutex> lock(OpenMutex());
  if (!OpenFiles().count(static_cast<int>(file))) return E_FAIL;
  struct stat st;
  if (fstat(static_cast<int>(file), &st) != 0) return E_FAIL;
  *size = static_cast<std::uint64_t>(st.st_size);
  return S_OK;
}

HRESULT VOQFClose(unsigned int file) {
  std::lock_guard<std::mutex> lock(OpenMutex());
  // Erased before closing and under the same lock: once closed, the number can be given to a new
  // file, whose entry must not be lost.
  if (OpenFiles().erase(static_cast<int>(file)) == 0) return E_FAIL;
  close(static_cast<int>(file));
  return S_OK;
}
