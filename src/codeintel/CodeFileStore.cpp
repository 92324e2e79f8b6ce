/*
 * Cuts fixed-size entries out of large aligned blocks and gives zeroed tables straight from the
 * heap, with a running total of the bytes held. NewEntry reuses a freed slot of the chosen block
 * before fresh room, and FreeEntry finds the block by address. Entries are raw memory:
 * constructing and destroying what lies in them is up to the caller.
 */
#include "codeintel/CodeFileStore.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

// A store's first block is small, so a few open documents take little memory; a walk of a
// project fills the larger ones after it.
constexpr size_t kStoreFirstBlock = size_t(64) << 10;
constexpr size_t kStoreBlock = size_t(1) << 20;

constexpr size_t roundUpTo(size_t n, size_t unit)
{
    // For example, 70 with unit 8 gives 77 / 8 * 8 = 72, and 72 stays 72.
    return (n + unit - 1) / unit * unit;
}

} // namespace

void TCodeFileStore::TBlockDelete::operator()(std::byte *start) const
{
    ::operator delete[](start, std::align_val_t(Align));
}

// A freed entry holds a link in its first word, so it needs at least a pointer's size and
// alignment. A size that is a multiple of the alignment keeps entries laid end to end aligned.
TCodeFileStore::TCodeFileStore(size_t entrySize, size_t entryAlign)
    : FEntrySize(
          roundUpTo(std::max(entrySize, sizeof(void *)), std::max(entryAlign, alignof(void *)))),
      FEntryAlign(std::max(entryAlign, alignof(void *)))
{}

// The blocks go with the map. Tables are not recorded, so their holder must return them through
// FreeTable.
TCodeFileStore::~TCodeFileStore() = default;

// ---- tables

void *TCodeFileStore::NewTable(size_t bytes)
{
    void *table = std::calloc(1, bytes);
    if (!table)
        throw std::bad_alloc();
    FHeldBytes += bytes;
    return table;
}

void TCodeFileStore::FreeTable(void *table, size_t bytes)
{
    if (!table)
        return;
    std::free(table);
    FHeldBytes -= bytes;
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
    const size_t size = FEntryBlocks.empty() ? kStoreFirstBlock : kStoreBlock;
    // Owned before the map insertion, so the memory is released if that throws.
    TBlockMemory memory(
        static_cast<std::byte *>(::operator new[](size, std::align_val_t(FEntryAlign))),
        TBlockDelete{FEntryAlign});
    std::byte *start = memory.get();
    // Map elements do not move on later insertions, so FEntryCurrent may point at one.
    TEntryBlock &block = FEntryBlocks[start];
    block.Memory = std::move(memory);
    block.Size = size;
    FHeldBytes += size;
    return FEntryCurrent = &block;
}

void *TCodeFileStore::NewEntry()
{
    TEntryBlock *block = entryBlockWithRoom();
    void *entry;
    if (block->Free) {
        entry = block->Free;
        // Unlinks the slot: its first word holds the next freed one.
        block->Free = *static_cast<void **>(entry);
    } else {
        entry = block->Memory.get() + block->Used;
        block->Used += FEntrySize;
    }
    ++block->Live;
    return entry;
}

void TCodeFileStore::FreeEntry(void *entry)
{
    if (!entry)
        return;
    auto *at = static_cast<std::byte *>(entry);
    // Finds the first block starting after the entry, then steps back. With blocks at 0x10000 and
    // 0x30000, entry 0x10040 finds the second and steps back to the first.
    auto it = FEntryBlocks.upper_bound(at);
    if (it == FEntryBlocks.begin())
        return;
    --it;
    TEntryBlock &block = it->second;
    if (at >= block.Memory.get() + block.Size)
        return;
    // The free list lies inside the block, so with the last entry gone the block is released
    // without linking this one.
    if (--block.Live == 0) {
        releaseEntryBlock(it);
        return;
    }
    *static_cast<void **>(entry) = block.Free;
    block.Free = entry;
}

void TCodeFileStore::releaseEntryBlock(std::map<std::byte *, TEntryBlock>::iterator it)
{
    if (FEntryCurrent == &it->second)
        FEntryCurrent = nullptr;
    FHeldBytes -= it->second.Size;
    FEntryBlocks.erase(it);
}
