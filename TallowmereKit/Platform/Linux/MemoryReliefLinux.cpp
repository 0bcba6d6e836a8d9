// MemoryRelief on Linux: glibc's malloc_trim.
#include "Platform/MemoryRelief.h"

#include <malloc.h>

namespace MemoryRelief {

void releaseFreeMemory() { malloc_trim(0); }

} // namespace MemoryRelief
