#pragma once

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TDeferredPanel;
class TInsertionChannel;
struct THost;

// The code library panel's controls.
struct TCodeLibraryControls
{
    QComboBox *cb_lib_selector = nullptr;
    QLineEdit *edtCodeLibSearch = nullptr;
    QTreeWidget *CodeLib = nullptr;
    QMenu *popup_codelib = nullptr;
    QAction *btn_codelib_lookup = nullptr;
    QAction *btn_codelib_insert = nullptr;
};

// The code library panel: the library selector, the filter field and the tree of the chosen
// library, whose entries are inserted into the active document by library and tree level.
//
// The controls are made when the panel's dock window is first seen, which loads the PHP library
// into the tree, or when something asks for them; most sessions never show the panel.
class TCodeLibraryPanel : public QObject
{
    Q_OBJECT

public:
    TCodeLibraryPanel(THost &host, TInsertionChannel *channel);

    // The folder of the library files, with a trailing "/".
    QString LibraryFolder;
    // The library file of a selector index.
    QString LibraryFile(int index) const;

    // The panel goes with its dock window, which may be freed before this object.
    QPointer<TDeferredPanel> Panel;
    // The controls, made by the first call.
    const TCodeLibraryControls &Controls();
    QTimer *CodeLibFilter = nullptr;

    // Loads the library of the selector's index (a missing file warns and keeps the tree),
    // expands its top node and filters it again; nothing while the controls are not made.
    void cb_lib_selectorChange();
    // Loads the PHP library into an empty tree while the panel is shown and its controls are
    // made.
    void LoadDefaultLibrary();
    // One of the hidden library items: its file, without touching the selector or the filter.
    void LoadHiddenLibrary(const QString &file);
    // The controls' handlers, which make the controls when they are not made yet.
    // The filter: the library nodes hidden and the matching entries under "Search results",
    // or the library whole again for an empty text.
    void btnCodeLibSearchClick();
    // A click in the filter field: with a filter text, the focused node scrolls to the top of
    // the tree and the node then at the top is expanded.
    void edtCodeLibSearchClick();
    // Inserts the focused entry.
    void CodeLibOldDblClick();
    void popup_codelibPopup();
    void btn_codelib_lookupClick();
    // Frees the tree's records and clears it, when it is made.
    void FreeCodeLibrary();
    // The search results node, or null (also while the controls are not made).
    QTreeWidgetItem *SearchResults() const;
    // The tree level of a node (0 for top-level nodes).
    static int Level(const QTreeWidgetItem *node);

signals:
    // An entry was inserted: the code hint is to start.
    void StartCodeHintRequested();
    // The PHP manual page of a name is to open.
    void Lookup(const QString &name);

private:
    // Fills the panel (its dock window is seen, or the controls were asked for).
    void createControls(QWidget *panel);
    bool controlsMade() const;
    bool visible() const;
    bool loadFile(const QString &fileName);
    // Shows a warning without waiting for it.
    void showWarning(const QString &text);
    void edtCodeLibSearchKeyPress();
    QList<QIcon> images() const;

    THost &FHost;
    TInsertionChannel *FChannel;
    TCodeLibraryControls FControls;
};
