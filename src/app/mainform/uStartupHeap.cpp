#include "app/mainform/uStartupHeap.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;
// The main window, its tool windows and its first paint take some 7 MB of heap; this many huge
// pages are filled by then, so what they keep resident is what start-up would touch anyway.
constexpr std::uintptr_t kHugePages = 3;
// What the heap grows by: the huge pages and the stretch below the first of them.
constexpr std::size_t kGrowth = (kHugePages + 1) * kHugePage;

} // namespace

TStartupHeap::TStartupHeap()
{
#ifdef MADV_HUGEPAGE
    // A block this large is mapped apart from the heap; freeing it raises the allocator's mapping
    // threshold past its size (glibc does so for every such block a program frees), so the next
    // block of about that size is carved from the heap's top instead. Freed again, it merges into
    // the top, which stays below the trimming threshold: the heap now ends in that much untouched
    // memory, which the window's objects are allocated from.
    void *volatile mapped = std::malloc(kGrowth);
    std::free(mapped);
    void *volatile carved = std::malloc(kGrowth - 4096);
    const auto start = reinterpret_cast<std::uintptr_t>(carved);
    std::free(carved);
    const auto brk = reinterpret_cast<std::uintptr_t>(sbrk(0));
    // Only a block that came from the heap's top lies just below the break; anything else (another
    // allocator, a mapped block) is left alone.
    if (start == 0 || brk == std::uintptr_t(-1) || start > brk || brk - start < kGrowth - 4096 ||
        brk - start > kGrowth + kHugePage)
        return;
    const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
    std::uintptr_t last = brk & ~(kHugePage - 1);
    if (last > first + kHugePages * kHugePage)
        last = first + kHugePages * kHugePage;
    if (last <= first || madvise(reinterpret_cast<void *>(first), last - first, MADV_HUGEPAGE) != 0)
        return;
    // The stretch from the top's start up to the first huge page is held while the window is
    // built, so that its objects start on the huge pages. A block of exactly that size ends where
    // the next one's header begins.
    if (first - start >= 4096) {
        FLeadIn = std::malloc(first - start);
        if (FLeadIn != reinterpret_cast<void *>(start)) {
            std::free(FLeadIn);
            FLeadIn = nullptr;
        }
    }
#endif
}

TStartupHeap::~TStartupHeap()
{
    Release();
}

void TStartupHeap::Release()
{
    std::free(FLeadIn);
    FLeadIn = nullptr;
}
