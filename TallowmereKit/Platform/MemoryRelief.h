// Hands memory the allocator keeps free back to the system. The engine calls
// it after it opens a searcher, after it drops in-memory vector matrices and
// after a helper exits, so a large matrix that was released does not stay in
// the process's resident size. Any thread; cheap when nothing is free.
#pragma once

namespace MemoryRelief {

// Returns free heap memory of every arena to the system.
void releaseFreeMemory();

} // namespace MemoryRelief
