#pragma once

#include "shell/ui/docking/uDockableForm.h"

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class TSearchEngineList;

// The "Search Results" window: created once at start-up, dockable, kept for the program's life.
// It lists the last find all or replace all: a root line with the search text and the total,
// a line per file with its count, and under each file its result lines with the matches in bold.
// It keeps the results it shows, so a later operation never takes them away while it paints.
class TfrmSearchResults : public TDockableForm
{
    Q_OBJECT

public:
    explicit TfrmSearchResults(QWidget *parent = nullptr);

    void ShowResults(std::shared_ptr<const TSearchEngineList> results, const QString &searchText,
                     const QString &replaceText, bool isReplaceAll);
    // Empties the tree (before an operation runs).
    void Clear();
    // "&" to "&amp;", "<" to "&lt;", ">" to "&gt;".
    static QString EscapeMarkup(const QString &text);
    // The markup a line of the tree shows.
    QString MarkupText(const QTreeWidgetItem *item) const;

    // Opens a file at a 1-based line (the main window's GotoFilePosition).
    std::function<void(const QString &fileName, int line)> OnJump;
    // The Find command that the popup offers.
    void SetFindAction(QAction *find);

    void vtDblClick();
    void btnExpandClick();
    void btnCollapseClick();

    // The tree, made when first needed.
    QTreeWidget *vt();
    QMenu *pop = nullptr;

protected:
    void CreateContent() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class TDelegate;
    // Puts the next result lines in the tree and asks for another turn while some are left, so
    // that a result of a million lines never holds the window.
    void fillLines();

    std::shared_ptr<const TSearchEngineList> FResults;
    QTreeWidgetItem *FRoot = nullptr;
    QString FSearchText;
    QString FReplaceText;
    bool FIsReplaceAll = false;
    QTreeWidget *FTree = nullptr;
    QAction *FFindSeparator = nullptr;
    QAction *FFindAction = nullptr;
    // The fill in progress (a new one or Clear makes a fill still due stop) and where it is.
    int FFill = 0;
    int FFillFile = 0;
    int FFillLine = 0;
};
