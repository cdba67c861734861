// The program's own malloc and its kin, which count the bytes in use for AllocationPeak.h. They
// take the place of the C library's for the whole process (the dynamic linker finds the
// program's before the library's) and hand every call on to the C library's own entry points.
#include "AllocationPeak.h"

#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstddef>

extern "C" {
void *__libc_malloc(std::size_t size);
void *__libc_calloc(std::size_t count, std::size_t size);
void *__libc_realloc(void *block, std::size_t size);
void *__libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void *block);
}

namespace {

constinit std::atomic<std::int64_t> g_inUse{0};
constinit std::atomic<std::int64_t> g_peak{0};
constinit std::atomic<std::int64_t> g_start{0};

void added(void *block)
{
    if (!block)
        return;
    const std::int64_t now =
        g_inUse.fetch_add(std::int64_t(malloc_usable_size(block)), std::memory_order_relaxed) +
        std::int64_t(malloc_usable_size(block));
    std::int64_t peak = g_peak.load(std::memory_order_relaxed);
    while (now > peak && !g_peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
}

void removed(void *block)
{
    if (block)
        g_inUse.fetch_sub(std::int64_t(malloc_usable_size(block)), std::memory_order_relaxed);
}

void *aligned(std::size_t alignment, std::size_t size)
{
    void *block = __libc_memalign(alignment, size);
    added(block);
    return block;
}

} // namespace

namespace bench::allocation {

std::int64_t inUse()
{
    return g_inUse.load(std::memory_order_relaxed);
}

void startPeak()
{
    const std::int64_t now = inUse();
    g_start.store(now, std::memory_order_relaxed);
    g_peak.store(now, std::memory_order_relaxed);
}

std::int64_t peakSinceStart()
{
    return g_peak.load(std::memory_order_relaxed) - g_start.load(std::memory_order_relaxed);
}

} // namespace bench::allocation

extern "C" {

void *malloc(std::size_t size)
{
    void *block = __libc_malloc(size);
    added(block);
    return block;
}

void *calloc(std::size_t count, std::size_t size)
{
    void *block = __libc_calloc(count, size);
    added(block);
    return block;
}

void *realloc(void *block, std::size_t size)
{
    const std::size_t before = block ? malloc_usable_size(block) : 0;
    void *moved = __libc_realloc(block, size);
    if (moved || size == 0) {
        // A block of 0 bytes is freed: null comes back.
        g_inUse.fetch_sub(std::int64_t(before), std::memory_order_relaxed);
        added(moved);
    }
    return moved;
}

void free(void *block)
{
    removed(block);
    __libc_free(block);
}

void *memalign(std::size_t alignment, std::size_t size)
{
    return aligned(alignment, size);
}

void *aligned_alloc(std::size_t alignment, std::size_t size)
{
    return aligned(alignment, size);
}

int posix_memalign(void **result, std::size_t alignment, std::size_t size)
{
    if (alignment < sizeof(void *) || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    void *block = aligned(alignment, size);
    if (!block && size != 0)
        return ENOMEM;
    *result = block;
    return 0;
}

void *valloc(std::size_t size)
{
    return aligned(4096, size);
}

void *pvalloc(std::size_t size)
{
    return aligned(4096, (size + 4095) & ~std::size_t(4095));
}

} // extern "C"
