#pragma once
// Memory for scene objects and components. A crowd of thousands is made and destroyed in one
// frame, again and again: each size of block is kept on its own free list and handed out again,
// instead of a trip through the general heap (and fresh pages) for every object.
//
// Only memory is pooled: ownership stays with the unique_ptrs of objects and scenes, and a block
// handed out again belongs to a new Object with a new handle, so a Ref to the one that used it
// before still reads empty. Blocks go back to the pool, never to the heap, so the pool holds what
// the largest crowd needed. Main thread only, like every Object.
#include <cstddef>

namespace platform {

class ObjectPool {
  public:
    // Sizes are rounded up to this; larger blocks come from the heap.
    static constexpr size_t kGrain = 16;
    static constexpr size_t kLargest = 1024;

    static void* Allocate(size_t size);
    // `size` is the one the block was allocated with.
    static void Release(void* block, size_t size) noexcept;
    // Blocks of this size waiting to be handed out again.
    static size_t FreeBlocks(size_t size);
};

}  // namespace platform
