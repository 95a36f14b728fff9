/*
 * Makes std::vector storage start on 64-byte boundaries by routing allocation through the aligned
 * forms of operator new and delete; AlignedVector is the vector type that uses it. The allocator
 * holds no state, so all instances compare equal and memory from one may be freed by another.
 */
#pragma once

#include <cstddef>
#include <new>
#include <vector>

namespace analysis
{
/** Storage on cache-line boundaries, so that no vector access straddles two lines. */
template <typename T>
struct CacheLineAllocator
{
    using value_type = T;
    static constexpr std::size_t alignment = 64;

    CacheLineAllocator() = default;
    template <typename U>
    CacheLineAllocator (const CacheLineAllocator<U>&) noexcept {}

    T* allocate (std::size_t n)
    {
        return static_cast<T*> (::operator new (n * sizeof (T), std::align_val_t (alignment)));
    }

    // Must pass the same alignment as allocate, because aligned storage has to be released through
    // the matching aligned delete.
    void deallocate (T* p, std::size_t) noexcept
    {
        ::operator delete (p, std::align_val_t (alignment));
    }

    template <typename U>
    bool operator== (const CacheLineAllocator<U>&) const noexcept { return true; }
    template <typename U>
    bool operator!= (const CacheLineAllocator<U>&) const noexcept { return false; }
};

template <typename T>
using AlignedVector = std::vector<T, CacheLineAllocator<T>>;
} // namespace analysis
