#pragma once

#include "shell/ui/host/uSearchService.h"
#include "workspace/search/uWebSearchEngine.h"
#include "workspace/search/ui/frmSearchReplace.h"

#include <QObject>
#include <QPointer>

class QAction;
class QComboBox;
class QMenu;
class TEditorReplaceProgress;
class TSettingsStore;
class TfrmSearchResults;
struct THost;

// The main window's search commands: the Find command and its window, the operation runner, find
// next and previous with the start-over question, the search toolbar's box and history, clearing
// the histories and the result marks, the window's position reset, and the answers to the search
// engine's events. The main window makes one and calls these at their moments.
class TMainFormSearchCommands : public QObject, public ISearchService, private ISearchEngineHost
{
    Q_OBJECT

public:
    TMainFormSearchCommands(THost &host, QObject *parent);
    // The dock window of the search results (made once; null before).
    void CreateResultsWindow();
    TfrmSearchResults *frmSearchResults() const { return FResultsWindow; }
    ~TMainFormSearchCommands() override;

    // Makes the commands, the Find menu's options and the toolbar's box once the menus exist.
    void CreateCommands();
    // Loads searchReplace.xml into the engine when it exists; a damaged file is kept as ".bak"
    // (or, when no copy can be kept, left alone until the settings change) and the user told.
    void LoadSearchSettings();
    // False with the system's reason in *error when the file could not be written.
    bool SaveSearchSettings(QString *error = nullptr);
    // The toolbar box: the search text and the search history.
    void FillSearchList();
    // The box follows whether a document is open; find next and previous whether they can act.
    void UpdateCommandState(int count) override;

    // The engine whose settings are searchReplace.xml of the user data folder.
    TWebSearchEngine SearchEngine;

    // --- Commands ---
    void acSearchReplaceExecute();
    void RunSearch(int operation);
    void SearchAgain(bool backward);
    void acSearchNextExecute() { SearchAgain(false); }
    void acSearchPrevExecute() { SearchAgain(true); }
    void acSearchToolbarExecute();
    // Enter in the toolbar's box, or its Find button.
    void SearchListKeyPress();
    void btn_search_clear_historyClick();
    void btn_search_mark_clearClick();
    void btn_search_mark_clear_allClick();
    void btnResetFindDialogClick();
    // The Find and Replace window, when shown, is asked for again: it learns whether a project
    // is loaded.
    void RefreshSearchWindow() override;
    bool HasSearchWindow() const override { return SearchWindow(); }
    TReplaceAnswer ConfirmReplace(QWidget *parent, const QString &text, int line,
                                  int column) override;

    // The Find and Replace window while it exists and is not closing.
    TfrmSearchReplace *SearchWindow() const
    {
        return FSearchWindow && !FSearchWindow->IsClosed() ? FSearchWindow.data() : nullptr;
    }
    QComboBox *SearchList = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createOptionsMenu();
    void createToolbarBox();
    void updateSearchCommands();
    bool silent() const;
    QWidget *messageOwner() const;
    void toolbarHistoryUpdate();
    // The Find window closed without running an operation: the Find command's texts come back.
    void restoreSavedTexts();

    // What the engine asks of the main window and tells it.
    void OnGetCurrentDoc(TSearchEngineCurrentDoc &doc) override;
    void OnGetAllDocs(const TSearchEngineAddDoc &addDoc) override;
    bool OnGetProject(TProjectSource &project) override;
    void OnNotFound(const QString &searchText) override;
    void OnInvalidPattern(const QString &message) override;
    void OnWait(TSearchWait &wait) override;
    bool OnEditorProgress(int done, int total) override;

    THost &FHost;
    // The main window's settings store, which lives as long as the window.
    TSettingsStore &FSettings;
    TfrmSearchResults *FResultsWindow = nullptr;
    QPointer<TfrmSearchReplace> FSearchWindow;
    // searchText and replaceText as they were when the Find command last ran.
    QString FSavedSearchText;
    QString FSavedReplaceText;
    QAction *FNext = nullptr;
    QAction *FPrev = nullptr;
    TEditorReplaceProgress *FReplaceProgress;
};
