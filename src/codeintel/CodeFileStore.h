#pragma once

// Memory for the code manager's queue entries and its name index's table. Entries come from
// blocks that hold many of them, so a walk of a large project asks the heap once per block
// instead of once per file.
//
// Entries are freed one by one; a block whose entries are all freed is freed with them.
//
// Not thread-safe: the code manager uses it under its queue lock.

#include <cstddef>
#include <map>
#include <memory>

class TCodeFileStore
{
public:
    TCodeFileStore(size_t entrySize, size_t entryAlign);
    ~TCodeFileStore();
    TCodeFileStore(const TCodeFileStore &) = delete;
    TCodeFileStore &operator=(const TCodeFileStore &) = delete;

    // Room for one entry (uninitialised), and its return.
    void *NewEntry();
    void FreeEntry(void *entry);

    // Zeroed room for a table of `bytes`. Freed with its size.
    void *NewTable(size_t bytes);
    void FreeTable(void *table, size_t bytes);

    // Bytes the store holds in entry blocks and tables (for tests).
    size_t HeldBytes() const { return FHeldBytes; }

private:
    struct TBlockDelete
    {
        size_t Align;
        void operator()(std::byte *start) const;
    };
    using TBlockMemory = std::unique_ptr<std::byte[], TBlockDelete>;

    struct TEntryBlock
    {
        TBlockMemory Memory;
        size_t Size = 0;
        size_t Used = 0;      // bytes handed out from the start (the rest never used)
        size_t Live = 0;      // entries in use
        void *Free = nullptr; // freed entries, linked through their first word
    };

    TEntryBlock *entryBlockWithRoom();
    void releaseEntryBlock(std::map<std::byte *, TEntryBlock>::iterator it);

    const size_t FEntrySize;
    const size_t FEntryAlign;
    // Entry blocks by start address, and the one entries are taken from while it has room.
    std::map<std::byte *, TEntryBlock> FEntryBlocks;
    TEntryBlock *FEntryCurrent = nullptr;
    size_t FHeldBytes = 0;
};
