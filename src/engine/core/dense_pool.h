#pragma once
// Storage for the engine's many small objects (components, transforms): blocks of one size
// are cut one after another from large chunks, so objects made one after another lie one
// after another and the frame's loops walk memory in order instead of hopping about the heap.
// A freed block is reused by the next object of its size. Under the address sanitizer every
// block comes from the heap instead, so a use after free is still caught.
#include <cstddef>

namespace fh::dense_pool {

void* allocate(std::size_t size);
void release(void* block, std::size_t size) noexcept;

}  // namespace fh::dense_pool
