#pragma once

#include <QString>
#include <QStringList>

class QPageLayout;
class QWidget;
class TDocumentWindow;
class TPhpMessageList;
class TPhpMessageModel;
struct TPhpMessage;

// The tools' door for the other subsystems.
class IToolService
{
public:
    virtual ~IToolService() = default;

    // Opens the preferences at a page.
    virtual void ShowPreferences(const QString &page) = 0;
    // Opens the database pages in the database panel's browser; without an address, says so
    // and opens the preferences.
    virtual void actLoadDBExecute() = 0;
    // The database panel's dock window shows: its browser in `panel` goes to the last page it
    // reached, or to the stored address; a page already shown stays as it is.
    virtual void ShowLastDatabasePage(QWidget *panel) = 0;
    // The print preview of a document window, modal, on the page set-up `layout` (an invalid
    // layout: the printer's own); the selection is printed when there is one.
    virtual void PrintPreview(TDocumentWindow *window, const QPageLayout &layout) = 0;
    // The notice that the PHP manual is not configured, modal over `parent`; whether the user
    // chose to configure it now (not when the notice was cancelled).
    virtual bool ShowPhpManualNotice(QWidget *parent) = 0;

    // The interpreter's messages of the last run or check, kept whether or not their panel was
    // ever seen, and their list in the "Messages :: PHP" panel (made on first use).
    virtual TPhpMessageModel *PhpMessages() const = 0;
    virtual void ClearPhpMessages() = 0;
    virtual bool HasPhpMessages() const = 0;
    virtual TPhpMessageList *CompilerOutput() = 0;
    // Lists the messages of a run's output lines for the document window that ran, whose script
    // copy was named copyName; the lines are rewritten in place. True when one was added.
    virtual bool ParsePhpOutput(QStringList &lines, const QString &copyName,
                                TDocumentWindow *window) = 0;
    // Lists messages parsed elsewhere (off the window's thread).
    virtual void AppendPhpMessages(const QList<TPhpMessage> &messages) = 0;
    // The messages' dock window shown (and brought up, its list made) or hidden.
    virtual void ShowPhpMessages(bool show) = 0;
};
