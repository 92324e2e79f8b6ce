#pragma once

#include "shell/ui/docking/uDeferredPanel.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <utility>

class QAction;
class QMenu;
class QToolBar;
class QWidget;
class TGridNotePopup;
class TMainFormWorkspaceCommands;
class TTodoGridModel;
class TTodoGridView;
struct THost;

// The todo list or the bug list: its panel with the toolbar on the left and the grid
// (`TodoManager` or `BugManager`), the toolbar's commands, and the grid's files.
class TTodoListPanel : public QObject
{
    Q_OBJECT

public:
    enum TKind
    {
        Todo,
        Bug
    };

    // The workspace's commands own the panel and the pop-up note editors it shares.
    TTodoListPanel(THost &host, TKind kind, TMainFormWorkspaceCommands *commands);

    TKind Kind() const { return FKind; }
    // The panel ("PanelContainerTodo" or "PanelContainerBug"), null once the dock windows took
    // it down with them. Its grid and toolbar are made when its dock window is first seen or
    // the grid is asked for; the rows and the layout live in the model from the start.
    QPointer<TDeferredPanel> Panel;
    QToolBar *Toolbar = nullptr;
    TTodoGridModel *Model;
    TTodoGridView *Grid();
    QAction *btnInsert = nullptr;
    QAction *btnDelete = nullptr;
    QAction *btnMoveUp = nullptr;
    QAction *btnMoveDown = nullptr;
    QMenu *FileMenu = nullptr;
    QAction *btnOpenFile = nullptr;
    QAction *btnExportCsv = nullptr;
    QAction *btnExportHtml = nullptr;

    // Where new rows take today's date from: the system's date unless another clock is set.
    void SetToday(std::function<QDate()> today) { FToday = std::move(today); }

    // Appends `count` new rows dated today, with the active document's path and the user's name.
    void AddRows(int count);
    // Deletes the selected row without asking; the row now at its place is selected.
    void btnDeleteClick();
    void btnMoveUpClick();
    void btnMoveDownClick();
    // Opens the selected row's file, or says it cannot be opened.
    void btnOpenFileClick();
    void btnExportCsvClick();
    void btnExportHtmlClick();
    // A click on a row's delete mark: asks, then deletes the row when its Delete cell holds "0".
    void GridDeleteCellClick(int row);

    // Takes the layout and the rows from the list files' bytes (each only when there are any).
    // Returns why the rows file could not be taken over as it stands, empty when it could.
    QString LoadFiles(const QByteArray &ini, const QByteArray &rows);
    // The rows file could not be read at all: it is not written back until the rows change.
    void KeepRowsFile();
    // The layout and the rows as the list files hold them. Rows that were not read whole and
    // that the user has not changed since are not written back: `rows` is then empty, and the
    // file stays as it is.
    void StoreFiles(QByteArray *ini, QByteArray *rows) const;

private:
    void CreateControls(QWidget *panel);
    void CreateToolbar();
    void ApplyLayout();
    void ReadLayout() const;
    QString AskExportName(const QString &filter, const QString &suffix, const QString &proposed);
    void NoteButtonClick(TGridNotePopup *popup, const QModelIndex &index, QWidget *editor,
                         const QString &text);

    THost &FHost;
    TMainFormWorkspaceCommands *FCommands;
    TKind FKind;
    std::function<QDate()> FToday = [] { return QDate::currentDate(); };
    TGridNotePopup *FNotesPopup = nullptr;
    TGridNotePopup *FMilestonePopup = nullptr;
    TTodoGridView *FGrid = nullptr;
    // The rows shown were not read whole from the file, and the user has changed nothing since.
    bool FRowsPartial = false;
};
