#include "codeintel/CodeFileStore.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>

#include <sys/mman.h>

namespace {

// A store's first block is small, so a few open documents take little memory; every later one
// is a huge page where the system has them, which the system makes present at the first touch
// at about the cost of one small page.
constexpr size_t kStoreFirstBlock = size_t(64) << 10;
constexpr size_t kStoreHugeBlock = size_t(2) << 20;
// A table from this size on is mapped and made present in one call: the heap's room of that size
// comes from the system too, but a small page at each first touch.
constexpr size_t kStoreMappedTable = size_t(32) << 10;
// From this size on, it takes huge pages.
constexpr size_t kStoreHugeTable = size_t(512) << 10;
constexpr size_t kStorePage = size_t(4) << 10;

constexpr size_t roundUpTo(size_t n, size_t unit)
{
    return (n + unit - 1) / unit * unit;
}

// A block of `size` bytes fresh from the system, every page of it present (nullptr when the
// system has none): on a huge-page boundary and advised for huge pages when it is that large.
char *mapFreshBlock(size_t size)
{
    const bool huge = size >= kStoreHugeBlock;
    // A huge-page block is placed on a huge-page boundary: more is reserved, the ends cut off.
    const size_t reserve = huge ? size + kStoreHugeBlock : size;
    void *mapped =
        ::mmap(nullptr, reserve, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    char *start = static_cast<char *>(mapped);
    if (huge) {
        char *aligned = reinterpret_cast<char *>(
            roundUpTo(reinterpret_cast<uintptr_t>(start), kStoreHugeBlock));
        if (aligned > start)
            ::munmap(start, size_t(aligned - start));
        if (char *end = aligned + size; end < start + reserve)
            ::munmap(end, size_t(start + reserve - end));
        start = aligned;
#ifdef MADV_HUGEPAGE
        ::madvise(start, size, MADV_HUGEPAGE);
#endif
    }
    // Every page made present in one call (where the system has no huge pages for the block,
    // that still saves a trip into the kernel per page); without it, at first touch.
#ifdef MADV_POPULATE_WRITE
    ::madvise(start, size, MADV_POPULATE_WRITE);
#endif
    return start;
}

} // namespace

TCodeFileStore::TCodeFileStore(size_t entrySize, size_t entryAlign)
    : FEntrySize(
          roundUpTo(std::max(entrySize, sizeof(void *)), std::max(entryAlign, alignof(void *))))
{}

TCodeFileStore::~TCodeFileStore()
{
    for (auto &[start, block] : FEntryBlocks)
        unmapBlock(start, block.Size);
}

char *TCodeFileStore::mapBlock(size_t size)
{
    char *start = mapFreshBlock(size);
    if (start)
        FMappedBytes += size;
    return start;
}

void TCodeFileStore::unmapBlock(char *start, size_t size)
{
    ::munmap(start, size);
    FMappedBytes -= size;
}

size_t TCodeFileStore::nextBlockSize(size_t blocks) const
{
    return blocks == 0 ? kStoreFirstBlock : kStoreHugeBlock;
}

void TCodeFileStore::Prefault(const void *start, size_t bytes)
{
#ifdef MADV_POPULATE_WRITE
    // Whole pages: a page that is present already is left as it is.
    const uintptr_t from = reinterpret_cast<uintptr_t>(start) / kStorePage * kStorePage;
    const uintptr_t to = roundUpTo(reinterpret_cast<uintptr_t>(start) + bytes, kStorePage);
    if (bytes > 0)
        ::madvise(reinterpret_cast<void *>(from), to - from, MADV_POPULATE_WRITE);
#else
    (void)start;
    (void)bytes;
#endif
}

// ---- tables

namespace {

// The bytes a mapped table of `bytes` takes.
constexpr size_t mappedTableBytes(size_t bytes)
{
    return roundUpTo(bytes, bytes < kStoreHugeTable ? kStorePage : kStoreHugeBlock);
}

} // namespace

void *TCodeFileStore::NewTable(size_t bytes)
{
    if (bytes < kStoreMappedTable) {
        void *table = std::calloc(1, bytes);
        if (!table)
            throw std::bad_alloc();
        return table;
    }
    char *table = mapBlock(mappedTableBytes(bytes));
    if (!table)
        throw std::bad_alloc();
    return table;
}

void TCodeFileStore::FreeTable(void *table, size_t bytes)
{
    if (bytes < kStoreMappedTable)
        std::free(table);
    else if (table)
        unmapBlock(static_cast<char *>(table), mappedTableBytes(bytes));
}

// ---- entries

TCodeFileStore::TEntryBlock *TCodeFileStore::entryBlockWithRoom()
{
    const auto hasRoom = [this](const TEntryBlock &block) {
        return block.Free || block.Used + FEntrySize <= block.Size;
    };
    if (FEntryCurrent && hasRoom(*FEntryCurrent))
        return FEntryCurrent;
    for (auto &[start, block] : FEntryBlocks) {
        if (hasRoom(block))
            return FEntryCurrent = &block;
    }
    const size_t size = nextBlockSize(FEntryBlocks.size());
    char *start = mapBlock(size);
    if (!start)
        return nullptr;
    TEntryBlock &block = FEntryBlocks[start];
    block.Start = start;
    block.Size = size;
    return FEntryCurrent = &block;
}

void *TCodeFileStore::NewEntry()
{
    TEntryBlock *block = entryBlockWithRoom();
    if (!block)
        throw std::bad_alloc();
    void *entry;
    if (block->Free) {
        entry = block->Free;
        block->Free = *static_cast<void **>(entry);
    } else {
        entry = block->Start + block->Used;
        block->Used += FEntrySize;
    }
    ++block->Live;
    return entry;
}

void TCodeFileStore::FreeEntry(void *entry)
{
    if (!entry)
        return;
    char *at = static_cast<char *>(entry);
    auto it = FEntryBlocks.upper_bound(at);
    if (it == FEntryBlocks.begin())
        return;
    --it;
    TEntryBlock &block = it->second;
    if (at >= block.Start + block.Size)
        return;
    if (--block.Live == 0) {
        releaseEntryBlock(it);
        return;
    }
    *static_cast<void **>(entry) = block.Free;
    block.Free = entry;
}

void TCodeFileStore::releaseEntryBlock(std::map<char *, TEntryBlock>::iterator it)
{
    if (FEntryCurrent == &it->second)
        FEntryCurrent = nullptr;
    unmapBlock(it->second.Start, it->second.Size);
    FEntryBlocks.erase(it);
}
