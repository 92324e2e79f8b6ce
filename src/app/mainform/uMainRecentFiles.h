#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QStringList>

#include <functional>

class QMenu;
class QTreeWidget;
class TMainForm;

// The recent-files list in the Reopen menu, the Open button's drop-down and the start page; the
// documents reopened at start-up and the list of open documents kept at closing.
class TMainRecentFiles : public QObject
{
    Q_DECLARE_TR_FUNCTIONS(TMainForm)

public:
    explicit TMainRecentFiles(TMainForm *form);

    // File > Reopen..., the Open button's drop-down and the start page's list.
    void CreateRecentFilesCommands();
    // A recent entry chosen from a menu; a missing one is reported and removed.
    void MRU_ListClick(const QString &entry);
    // The start page's list of recent files that still exist.
    void actLoadMRU();
    // Opens the entries selected on the start page.
    void actOpenRecent();
    // Asks, empties the list on Yes, refreshes the start page either way.
    void ClearRecentFiles();
    QTreeWidget *StartRecentList() const { return StartRecent; }
    // The recent files become the entries the start page shows: those that still exist and the
    // remote ones, in their order.
    void aResetMRUExecute();
    // The documents the start-up choice names (a list of them opens a few at each pass of the
    // event loop); `done` runs when they are open.
    void OpenStartupDocuments(const std::function<void()> &done);
    // The open documents, and after them the files still waiting to open, kept at closing for
    // the next start.
    void RecordLastOpenedFiles(const QStringList &waiting = {});

private:
    void OpenDocumentList(const QStringList &entries, const std::function<void()> &done);
    void FillReopenMenu(QMenu *menu);

    TMainForm *FForm;
    QTreeWidget *StartRecent = nullptr;
};
