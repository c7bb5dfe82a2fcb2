#pragma once
// VOQTrimHeap: hands the memory that the C library's heap keeps of freed blocks back to the
// system (glibc's malloc_trim), so that the resident size, and the peak it sets, counts only
// what is in use. A no-op where the heap is not glibc's: under AddressSanitizer or
// ThreadSanitizer, whose allocators leave glibc's arenas unset (trimming them would crash).
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#include <malloc.h>
#endif

inline void VOQTrimHeap() {
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
  ::malloc_trim(0);
#endif
}
