#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QTreeWidget;
class QWidget;
class TDeferredPanel;
class TAppMyExec;
class TDocumentWindow;
struct THost;

// The HTML menu's HTML Tidy commands: the active document's text cleaned up or converted by
// HTML Tidy as one undoable edit, and Tidy's messages listed in the "Messages :: HTML Tidy"
// panel, where a double click moves the caret to the reported line.
class TTidyCommands : public QObject
{
    Q_OBJECT

public:
    // The four configurations, one per command.
    enum TTidyKind
    {
        tkNormal, // "W3 Standard"
        tkCSS2,   // "Upgrade to CSS2"
        tkXHTML,  // "Upgrade to XHTML"
        tkXML,    // "Upgrade to XML"
    };

    // TidyExe runs HTML Tidy.
    TTidyCommands(THost &host, TAppMyExec *tidyExe);

    void CreateCommands();

    void actTidyDefaultExecute() { RunTidy(tkNormal); }
    void actTidyCSS2Execute() { RunTidy(tkCSS2); }
    void actTidyXHTMLExecute() { RunTidy(tkXHTML); }
    void actTidyXMLExecute() { RunTidy(tkXML); }
    // Starts Tidy on the active document's text; its result replaces the text once Tidy has
    // ended, unless the document went or was changed meanwhile.
    void RunTidy(TTidyKind kind);
    // A run goes on.
    bool Running() const;

    // The lines of a command's configuration file, as written for HTML Tidy.
    static QStringList Configuration(TTidyKind kind);
    // Tidy's script tags turned back into the form the editor writes.
    static QString ReplaceScriptTags(QString text, TTidyKind kind);
    // The line a message names ("line 12 column 5 - ..." gives 12); 0 when it names none.
    static int MessageLine(const QString &message);

    // The selected message's document, and the caret on its line.
    void lv_tidy_msgDblClick();

    // The panel, for its dock window to adopt; its list is made when the window is first seen
    // or MessageList is called.
    TDeferredPanel *PanelContainerDebugTidy;
    // The list of the last run's messages in the panel, made on first use.
    QTreeWidget *MessageList();
    // The last run's messages, and the path of the document each belongs to.
    const QStringList &Messages() const { return FMessages; }
    const QStringList &MessageFiles() const { return FMessageFiles; }

    // The exchange files, in the private temporary folder, which is Tidy's working folder.
    static QString OutputFile();
    static QString ConfigFile();
    static QString MessagesFile();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Makes the list in the panel, showing the messages there are.
    void createMessageList(QWidget *panel);
    // The list, when made, shows the messages.
    void listMessages();

    // Tidy has ended: its result goes into the document it was run on.
    void tidyFinished();

    // The run under way: its document, configuration and the text given to Tidy.
    struct TRun
    {
        QPointer<TDocumentWindow> Window;
        TTidyKind Kind = tkNormal;
        QString Text;
    };

    THost &FHost;
    TAppMyExec *TidyExe;
    TRun FRun;
    QStringList FMessages;
    QStringList FMessageFiles;
    QTreeWidget *lv_tidy_msg = nullptr;
};
