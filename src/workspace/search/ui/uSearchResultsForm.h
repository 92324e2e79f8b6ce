#pragma once

#include "shell/ui/docking/uDockableForm.h"

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QModelIndex;
class QTreeView;
class TSearchEngineList;
class TSearchResultsModel;

// The "Search Results" window: created once at start-up, dockable, kept for the program's life.
// It lists the last find all or replace all: a root line with the search text and the total,
// a line per file with its count, and under each file its result lines with the matches in bold.
// It keeps the results it shows, so a later operation never takes them away while it paints.
// The lines are read from the results as they are painted, so any number of them shows at once.
class TfrmSearchResults : public TDockableForm
{
    Q_OBJECT

public:
    explicit TfrmSearchResults(QWidget *parent = nullptr);

    void ShowResults(std::shared_ptr<const TSearchEngineList> results, const QString &searchText,
                     const QString &replaceText, bool isReplaceAll);
    // Empties the tree (before an operation runs).
    void Clear();
    // The lines the tree shows, with the markup of each.
    TSearchResultsModel *Model() const { return FModel; }

    // The Find command that the popup offers.
    void SetFindAction(QAction *find);

    void vtDblClick();
    void btnExpandClick();
    void btnCollapseClick();

    // The tree, made when first needed.
    QTreeView *vt();
    QMenu *pop = nullptr;

signals:
    // A result was chosen: its file at a 1-based line.
    void OnJump(const QString &fileName, int line);

protected:
    void CreateContent() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class TDelegate;

    TSearchResultsModel *FModel;
    QTreeView *FTree = nullptr;
    // Collapse all is closing every line, the root's included for a moment.
    bool FCollapsingFiles = false;
    QAction *FFindSeparator = nullptr;
    QAction *FFindAction = nullptr;
};
