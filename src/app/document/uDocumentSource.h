#pragma once

#include "shell/document/uFileStamp.h"

#include <QByteArray>
#include <QString>

// The account a remote document came from: its name, and the server and user it named then.
struct TRemoteAccount
{
    QString Site; // the account's name
    QString Host;
    int Port = 21;
    QString User;
};

// What a document window is set up from: the bytes as read and the name they were read under,
// the highlighter item to attach before the text goes in (empty: the window's own), the stamp of
// a local file as read (invalid: taken when the window is set up) and, for a remote document,
// its account.
struct TDocumentSource
{
    QByteArray Bytes;
    QString Name;
    QString SyntaxItem;
    TFileStamp Stamp;
    bool Remote = false;
    TRemoteAccount Account;
};
