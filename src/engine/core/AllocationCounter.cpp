/*
 * Replaces the global operator new and delete so that heap allocations pass through one counter.
 * The new forms go to Allocate or AllocateAligned, which call CountOne before asking the C library
 * for memory; the throwing forms turn a null result into bad_alloc, while the nothrow forms return
 * it. The total is shared between threads, and a per-thread flag decides whether CountOne adds to
 * it. Frees are not counted, so the total says how many allocations were asked for, not how many
 * are still held.
 */
#include "engine/core/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Relaxed order is enough because the number guards no other data.
std::atomic<std::uint64_t> gAllocations{0};
thread_local bool tbIgnored = false;

void CountOne() {
    if (!tbIgnored) gAllocations.fetch_add(1, std::memory_order_relaxed);
}

void* Allocate(std::size_t size) {
    CountOne();
    // malloc(0) may return null, which the throwing forms would take for a failure, so at least
    // one byte is requested.
    void* p = std::malloc(size ? size : 1);
    return p;
}

void* AllocateAligned(std::size_t size, std::size_t alignment) {
    CountOne();
    if (alignment < sizeof(void*)) alignment = sizeof(void*);
    // aligned_alloc wants the size to be a multiple of the alignment
    std::size_t rounded = (size + alignment - 1) / alignment * alignment;
    // Size 20 at alignment 16 gives 35 / 16 * 16 = 32; size 0 rounds to 0 and takes one whole
    // alignment instead.
    return std::aligned_alloc(alignment, rounded ? rounded : alignment);
}
} // namespace

std::uint64_t Engine::AllocationCounter::Count() { return gAllocations.load(std::memory_order_relaxed); }
void Engine::AllocationCounter::Add() { CountOne(); }
void Engine::AllocationCounter::IgnoreThisThread() { tbIgnored = true; }
// Keeping the earlier flag lets scopes nest: when an inner one ends, an outer one or
// IgnoreThisThread stays in force.
Engine::AllocationCounter::Ignored::Ignored() : mbWasIgnored(tbIgnored) { tbIgnored = true; }
Engine::AllocationCounter::Ignored::~Ignored() { tbIgnored = mbWasIgnored; }

void* operator new(std::size_t size) {
    void* p = Allocate(size);
    if (!p) throw std::bad_alloc();
    return p;
}
void* operator new[](std::size_t size) {
    void* p = Allocate(size);
    if (!p) throw std::bad_alloc();
    return p;
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t al) {
    void* p = AllocateAligned(size, static_cast<std::size_t>(al));
    if (!p) throw std::bad_alloc();
    return p;
}
void* operator new[](std::size_t size, std::align_val_t al) {
    void* p = AllocateAligned(size, static_cast<std::size_t>(al));
    if (!p) throw std::bad_alloc();
    return p;
}
void* operator new(std::size_t size, std::align_val_t al, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, static_cast<std::size_t>(al));
}
void* operator new[](std::size_t size, std::align_val_t al, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, static_cast<std::size_t>(al));
}

// free releases memory from both malloc and aligned_alloc, so the delete forms need neither the
// size nor the alignment.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
