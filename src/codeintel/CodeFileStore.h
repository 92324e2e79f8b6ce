#pragma once

// Memory for the code manager's queue entries and its name index's table, taken from the
// system in large blocks: after a small first block, huge pages where the system has them, made
// present in one call each. A walk of a large project otherwise touches tens of megabytes of
// fresh heap a small page at a time, and the first touch of each page costs more than reading
// the folder entry it is for.
//
// Entries are freed one by one; a block whose entries are all freed goes back to the system.
//
// Not thread-safe: the code manager uses it under its queue lock.

#include <cstddef>
#include <map>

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

    // Zeroed room for a table of `bytes`: a small one from the heap, a larger one present at
    // once, a large one in huge pages. Freed with its size.
    void *NewTable(size_t bytes);
    void FreeTable(void *table, size_t bytes);

    // Makes the pages the range lies in present in one call, for room outside the store that the
    // caller is about to fill (a growing list's end).
    static void Prefault(const void *start, size_t bytes);

    // Bytes the store holds from the system (for tests).
    size_t MappedBytes() const { return FMappedBytes; }

private:
    struct TEntryBlock
    {
        char *Start = nullptr;
        size_t Size = 0;
        size_t Used = 0;      // bytes handed out from the start (the rest never used)
        size_t Live = 0;      // entries in use
        void *Free = nullptr; // freed entries, linked through their first word
    };

    // A block for entries or a table.
    char *mapBlock(size_t size);
    void unmapBlock(char *start, size_t size);
    size_t nextBlockSize(size_t blocks) const;
    TEntryBlock *entryBlockWithRoom();
    void releaseEntryBlock(std::map<char *, TEntryBlock>::iterator it);

    const size_t FEntrySize;
    // Entry blocks by start address, and the one entries are taken from while it has room.
    std::map<char *, TEntryBlock> FEntryBlocks;
    TEntryBlock *FEntryCurrent = nullptr;
    size_t FMappedBytes = 0;
};
