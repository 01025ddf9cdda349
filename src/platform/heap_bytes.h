// The bytes the program holds on its heap right now: what it has allocated
// and not yet freed, without what the allocator keeps in its caches or the
// sanitizers hold back to catch a use after a free. The soak (tools/soak)
// judges the game's memory by it, at ticks the game counts, so that the
// figure for a tick is the same on a quiet machine and a busy one.
#pragma once

#include <cstddef>

// 0 where the allocator cannot tell (the page).
std::size_t HeapBytes();
