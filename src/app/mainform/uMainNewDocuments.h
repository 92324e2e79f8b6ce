#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QString>

class QMenu;
class QTreeWidget;
class TMainChildForm;
class TMainForm;

// New documents: empty ones for each language, the PHP template and the HTML skeleton,
// Duplicate, and the start page's tree of document kinds.
class TMainNewDocuments : public QObject
{
    Q_DECLARE_TR_FUNCTIONS(TMainForm)

public:
    explicit TMainNewDocuments(TMainForm *form);

    // The toolbar New button's drop-down (made with the toolbars).
    void CreateNewFileDropDown();
    // The File > New items, the toolbar's New items, Duplicate and the start page's tree.
    void CreateNewDocumentCommands();
    // An empty "Untitled N" document with PHP highlighting; the counter never goes back.
    TMainChildForm *New();
    TMainChildForm *NewPHP();
    // "New..." (Ctrl+N): the authoring aids' new-file dialog; a PHP document while there are
    // none.
    void btn_new_fileClick();
    TMainChildForm *NewHTML();
    // An empty document with the highlighter item; the default file format applied again
    // unless told not to.
    TMainChildForm *NewKind(const QString &syntaxItem, bool applyDefaultFormat = true);
    TMainChildForm *actCloneFile();
    int UntitledCount() const { return FUntitledCount; }
    // The start page's tree of document kinds: a new document of the selected kind; nothing for
    // the SQL group or without a selection.
    TMainChildForm *actNewDocumentTreeRunExecute();
    QTreeWidget *NewDocumentTree() const { return NewDocumentTreeview; }
    // Captions and enables the tree's popup item for the selected node.
    void PopupNewDocumentPopup();

private:
    void CreateStartPageNewDocuments();

    TMainForm *FForm;
    int FUntitledCount = 0;
    QTreeWidget *NewDocumentTreeview = nullptr;
    QMenu *PopupNewDocument = nullptr;
};
