// Hands memory that the heap holds free back to the system. glibc keeps what was freed inside
// its heaps (the driver's shader compiler, start-up work, level building all free megabytes
// at a time) and only returns the top of a heap on its own; the rest stays resident.
#pragma once

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace eng {

inline void return_free_memory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace eng
