#include "platform/heap_bytes.h"

// Under AddressSanitizer its allocator serves every allocation, and glibc's
// figures would stay still; its count of bytes is taken when they are freed
// by the program, not when they leave the quarantine.
#if defined(__SANITIZE_ADDRESS__)
#define ZORBLIX_ASAN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZORBLIX_ASAN_HEAP 1
#endif
#endif

#if defined(ZORBLIX_ASAN_HEAP)
// Clang ships the sanitizers' interface headers; GCC's runtime has the
// function without them.
#if __has_include(<sanitizer/allocator_interface.h>)
#include <sanitizer/allocator_interface.h>
#else
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

std::size_t HeapBytes() { return __sanitizer_get_current_allocated_bytes(); }
#elif defined(__GLIBC__)
#include <malloc.h>

// The arenas' chunks in use, and the large blocks glibc maps on their own.
std::size_t HeapBytes() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}
#else
std::size_t HeapBytes() { return 0; }
#endif
