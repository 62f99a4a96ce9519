#include "platform/engine/ObjectPool.h"

#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define QT_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QT_POOL_ASAN 1
#endif
#endif
#ifdef QT_POOL_ASAN
#include <sanitizer/asan_interface.h>
// A block on a free list reads as freed memory, so a use after Destroy is still reported.
#define QT_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define QT_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define QT_POISON(p, n) ((void)(p), (void)(n))
#define QT_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace platform {

namespace {

constexpr size_t kClasses = ObjectPool::kLargest / ObjectPool::kGrain;
constexpr size_t kChunkBytes = 256 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free = nullptr;
    size_t freeCount = 0;
};

struct Pool {
    SizeClass classes[kClasses];
    // New blocks of every size are cut one after the other from the newest chunk, so an object's
    // parts made together lie together, as they do on the heap.
    char* bump = nullptr;
    char* bumpEnd = nullptr;
    std::vector<void*> chunks;  // kept for good: blocks go back to their class, not to the heap
};

// Never destroyed: objects with static storage may still be freed during exit.
Pool& ThePool() {
    static Pool* pool = new Pool;
    return *pool;
}

size_t ClassOf(size_t size) {
    return (size + ObjectPool::kGrain - 1) / ObjectPool::kGrain - 1;
}

}  // namespace

void* ObjectPool::Allocate(size_t size) {
    if (size == 0) size = 1;
    if (size > kLargest) return ::operator new(size);
    const size_t k = ClassOf(size);
    const size_t block = (k + 1) * kGrain;
    Pool& pool = ThePool();
    SizeClass& c = pool.classes[k];
    if (FreeBlock* b = c.free) {
        QT_UNPOISON(b, block);
        c.free = b->next;
        --c.freeCount;
        return b;
    }
    if (static_cast<size_t>(pool.bumpEnd - pool.bump) < block) {
        // The tail of the old chunk (less than one block) stays unused.
        char* chunk = static_cast<char*>(::operator new(kChunkBytes));
        pool.chunks.push_back(chunk);
        pool.bump = chunk;
        pool.bumpEnd = chunk + kChunkBytes;
    }
    void* out = pool.bump;
    pool.bump += block;
    return out;
}

void ObjectPool::Release(void* p, size_t size) noexcept {
    if (!p) return;
    if (size == 0) size = 1;
    if (size > kLargest) {
        ::operator delete(p);
        return;
    }
    const size_t k = ClassOf(size);
    SizeClass& c = ThePool().classes[k];
    auto* b = static_cast<FreeBlock*>(p);
    b->next = c.free;
    c.free = b;
    ++c.freeCount;
    QT_POISON(b, (k + 1) * kGrain);
}

size_t ObjectPool::FreeBlocks(size_t size) {
    if (size == 0) size = 1;
    if (size > kLargest) return 0;
    return ThePool().classes[ClassOf(size)].freeCount;
}

}  // namespace platform
