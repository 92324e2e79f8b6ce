#pragma once

#include <QString>
#include <QStringList>

class QByteArray;
class TMainChildForm;
class TMainForm;
struct TDocumentSource;
struct TFileStamp;
struct TRemoteAccount;

// Turns files and received bytes into document windows: reads a local file, makes the window,
// has it set itself up from what was read, and asks the main window to show it; also rereads the
// active document in place. A file that cannot be read is told in a message box.
class TDocumentOpener
{
public:
    explicit TDocumentOpener(TMainForm *form);

    // Opens a local path or a remote document name ("ftp://[account]/path") and makes it the
    // active document; an open document is only activated. The extension picks the highlighter
    // (the path's own when null). False when no document is open for the name afterwards: a
    // missing path silently, a path that is no readable file with a message.
    bool Open(const QString &path, const QString &extension, bool remote);
    // A new document window read from the file: null when the file is missing or cannot be read
    // (the latter said in a message box). `stamp`, when given, gets the stamp of the file as
    // read. A highlighter item, when given, is attached before the text goes in.
    TMainChildForm *CreateFromFile(const QString &path, TFileStamp *stamp,
                                   const QString &syntaxItem);
    TMainChildForm *CreateFromStream(const QByteArray &bytes, const QString &name,
                                     const QString &syntaxItem);
    // A remote document: a new window from the bytes, or the given window renamed (upload).
    TMainChildForm *OpenRemote(const QByteArray &bytes, const TRemoteAccount &account,
                               const QString &remotePath, TMainChildForm *window);
    // Rereads the active document window in place (revert, changed on disk); null, with a
    // message, when the file cannot be read.
    TMainChildForm *ReloadActive(const QString &path);
    TMainChildForm *ReloadActiveFromStream(const QByteArray &bytes, const QString &name);
    // "<path> cannot be opened", with the reason, in a message box.
    void ShowOpenError(const QString &path, const QString &reason);
    // Between these two (nested pairs count as one), the files that cannot be opened are told
    // together in one box at the end, not in a box each: a list handed over or given on the
    // command line.
    void BeginErrorBatch();
    void EndErrorBatch();

private:
    // A new window set up from the source, shown in the document area as the active document.
    TMainChildForm *create(const TDocumentSource &source);
    // Each copy an interrupted save of the document's file left (see uSaveFiles.h), compared
    // with the file and offered to restore, open beside or delete (asked again while they
    // differ).
    void offerKeptCopies(TMainChildForm *document);
    // The highlighter item the preferences give for a file extension.
    QString syntaxItemFor(const QString &extension) const;

    TMainForm *FForm;
    int FBatch = 0;
    QStringList FBatchErrors;
};
