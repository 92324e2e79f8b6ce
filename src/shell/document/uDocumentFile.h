#pragma once

#include "shell/document/uFileStamp.h"

#include <QString>

// The file behind an open document: its name, encoding and byte-order mark, the file's time when
// it was last read or written, and for a remote document the account it came from: the account's
// name, and the server and user it named when the text was read (no password: a save looks the
// account up by its name). The document window owns one; other code reads it and changes it only
// through the window.
struct TDocumentFile
{
    QString FFileName; // a local path, or the remote path of a remote document
    int FEncoding = 3; // the encoding code (seUTF8 ...)
    bool FWithBom = false;
    TFileStamp FFileAge; // invalid: no local file
    // The text as read does not give back the file's bytes (see TDecodedDocument::Lossless).
    bool LoadedLossy = false;

    bool FIsRemote = false;
    QString FFtpSite; // the account's name
    QString FFtpHost;
    QString FFtpUser;
    int FFtpPort = 21;

    // Takes another name (Save As, Rename, an upload under a new path).
    void Rename(const QString &fileName) { FFileName = fileName; }
    // The file was just read or written: its stamp on disk now (none for a remote document or a
    // missing file).
    void MarkSaved();
    // The same with the stamp the file had when it was read.
    void MarkSaved(const TFileStamp &stamp);
    // Makes the document a remote one, from the account's name and the server and user it names.
    void SetRemoteAccount(const QString &site, const QString &host, int port, const QString &user);
    // "ftp://[account]/remote/path".
    QString FtpUrl() const;
    // The name that identifies the document among the open ones: the remote document name for a
    // remote document, else the file name.
    QString DocumentName() const { return FIsRemote ? FtpUrl() : FFileName; }
};
