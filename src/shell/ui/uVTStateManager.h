#pragma once

#include <QModelIndex>
#include <QString>

#include <map>
#include <memory>

class QTreeView;

// Keeps a rebuilt tree looking as before: which nodes are expanded, keyed by the captions along
// the path from the root, and which node was at the top of the view.
class TVirtualTreeStateManager
{
public:
    TVirtualTreeStateManager() = default;
    ~TVirtualTreeStateManager();
    TVirtualTreeStateManager(const TVirtualTreeStateManager &) = delete;
    TVirtualTreeStateManager &operator=(const TVirtualTreeStateManager &) = delete;

    // Saves the state below `node` (invalid: the whole tree) and the top node's position.
    void SaveState(QTreeView *tree, const QModelIndex &node = QModelIndex());
    // Re-expands the saved nodes whose caption paths still exist and scrolls back. The state
    // stays saved, so it can be restored again.
    void RestoreState(QTreeView *tree, const QModelIndex &node = QModelIndex());
    void ClearState();

    bool HasState() const { return bool(FState); }
    // Position of the top node, counted in visible nodes from the first top-level node;
    // -1 when the tree had no top node.
    int TopIndex() const { return FTopIndex; }

private:
    struct TNodeState
    {
        bool Expanded = false;
        std::map<QString, std::unique_ptr<TNodeState>> Children; // the first child per caption
    };

    static std::unique_ptr<TNodeState> saveNode(QTreeView *tree, const QModelIndex &node);
    static void restoreNode(QTreeView *tree, const QModelIndex &node, const TNodeState &state);

    std::unique_ptr<TNodeState> FState;
    int FTopIndex = -1;
};
