#include "engine/core/dense_pool.h"

#include <array>
#include <memory>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define FH_POOL_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FH_POOL_HEAP 1
#endif
#endif

namespace fh::dense_pool {

#ifdef FH_POOL_HEAP

void* allocate(std::size_t size) { return ::operator new(size); }
void release(void* block, std::size_t) noexcept { ::operator delete(block); }

#else

namespace {

constexpr std::size_t step = alignof(std::max_align_t);
constexpr std::size_t largest = 1024;  // bigger objects are rare: the heap takes them
constexpr std::size_t blocks_per_chunk = 128;

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free = nullptr;
    std::byte* next = nullptr;  // the rest of the newest chunk
    std::byte* end = nullptr;
};

struct Pools {
    std::array<SizeClass, largest / step + 1> classes;
    std::vector<std::unique_ptr<std::byte[]>> chunks;
};

// Lives for the whole process: components and transforms may outlive any one runtime's
// destruction order, and the memory is reused, never handed back.
Pools& pools() {
    static Pools* p = new Pools();
    return *p;
}

}  // namespace

void* allocate(std::size_t size) {
    if (size > largest) return ::operator new(size);
    const std::size_t rounded = (size + step - 1) / step * step;
    Pools& all = pools();
    SizeClass& c = all.classes[rounded / step];
    if (FreeBlock* b = c.free) {
        c.free = b->next;
        return b;
    }
    if (c.next == c.end) {
        // new[] of std::byte is aligned for any fundamental type, and blocks are multiples of it.
        all.chunks.push_back(std::make_unique<std::byte[]>(rounded * blocks_per_chunk));
        c.next = all.chunks.back().get();
        c.end = c.next + rounded * blocks_per_chunk;
    }
    void* block = c.next;
    c.next += rounded;
    return block;
}

void release(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size > largest) {
        ::operator delete(block);
        return;
    }
    const std::size_t rounded = (size + step - 1) / step * step;
    SizeClass& c = pools().classes[rounded / step];
    c.free = new (block) FreeBlock{c.free};
}

#endif

}  // namespace fh::dense_pool
