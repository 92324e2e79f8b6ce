#pragma once

// What the code manager needs of the code explorer that shows the current file, and the
// per-file store of the explorer's expanded nodes. The explorer is a window; the manager only
// calls it on the user-interface thread.

#include <memory>

class TCodeFileContainer;
class TWebCodeManager;

// The explorer's tree state for one file: opaque to the manager, filled and read by the explorer.
struct TCodeTreeState
{
    std::shared_ptr<void> Data;
};

class ICodeExplorer
{
public:
    virtual ~ICodeExplorer() = default;
    // Links the explorer back to its manager (nullptr when detached).
    virtual void SetCodeManager(TWebCodeManager *manager) = 0;
    virtual void ClearTree() = 0;
    // Shows the declarations of the container (the current file's model).
    virtual void UpdateTree(TCodeFileContainer *container) = 0;
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
    virtual void SaveTreeState(TCodeTreeState &state) = 0;
    virtual void RestoreTreeState(TCodeTreeState &state) = 0;
};
