#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QColor;
class QWidget;
class TDocumentWindow;

// The authoring tools' door for the other subsystems.
class IAuthoringService
{
public:
    virtual ~IAuthoringService() = default;

    // A new document window was made: it gets its auto-completion serving its editor.
    virtual void DocumentCreated(TDocumentWindow *window) = 0;
    // The authoring commands follow the number of open documents.
    virtual void UpdateCommandState(int documentCount) = 0;
    // Reads the auto-complete list again.
    virtual void actLoadAutoCompleteExecute() = 0;

    // A colour from the colour dialog opened on `colour` over `parent`; false on Cancel.
    virtual bool AskColor(QColor *colour, QWidget *parent) = 0;
    // The snippets panel, for a document's "make a snippet of the selection" items: selects the
    // category node of that caption (false when there is none), the caption of the selected
    // category, its list of snippets (caption, text; null while it cannot be written), the folder
    // of the snippet files, the snippet dialog pre-filled with name and text (false on Cancel),
    // and the list changed and saved (the panel shows it again).
    virtual bool SelectSnippetCategory(const QString &caption) = 0;
    virtual QString SelectedSnippetCategory() = 0;
    virtual QList<QStringList> *SnippetList() = 0;
    virtual QString SnippetFolder() = 0;
    virtual bool AskSnippet(QString *name, QString *text) = 0;
    virtual void SnippetsChanged() = 0;
    // "New...": the new-file dialog, then a new document of the chosen kind.
    virtual void btn_new_fileClick() = 0;
};
