#pragma once

// Lays out the heap the main window is built in so that the kernel backs it with transparent huge
// pages: one fault per 2 MB instead of one per 4 KB page. Where first-touched memory is dear (a
// virtual machine whose host maps guest memory lazily), those faults are most of what start-up
// waits for. Make it first thing, on the main thread, before any other thread runs, and release
// it once the main window is shown. Where the allocator or the kernel does not play along, the
// heap stays as it is.
class TStartupHeap
{
public:
    TStartupHeap();
    ~TStartupHeap();
    TStartupHeap(const TStartupHeap &) = delete;
    TStartupHeap &operator=(const TStartupHeap &) = delete;

    // Hands the small-paged stretch below the huge pages back to the allocator.
    void Release();

private:
    void *FLeadIn = nullptr;
};
