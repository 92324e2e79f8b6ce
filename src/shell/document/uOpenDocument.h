#pragma once

#include "shell/document/uFileStamp.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class TSettingsStore;

// The parts of opening a document that need no window: names, highlighter choice by extension and
// reading the file.

// Rows of the highlighter table the open service chooses from by extension.
enum THighlighterIndex
{
    hiNone = -1,
    hiPHP = 0,
    hiHTML,
    hiSQL,
    hiCSS,
    hiXML,
    hiJava,
    hiVB,
    hiCSharp,
    hiPerl,
    hiJS,
    hiPython,
    hiRuby,
    hiSmarty,
    hiBlank,
    hiCount
};

// The default filter of each highlighter of the table (language name, " (", mask, ")|", mask),
// the masks taken from the file-extension settings; the blank highlighter's filter is empty.
QStringList HighlighterFilters(const TSettingsStore &settings);

// The document filter list of the file dialogs as Qt name filters: one entry per language
// (sorted by language name), then "All Formats" with every mask, then "All Files (*)".
QStringList DocumentDialogFilters(const TSettingsStore &settings);

// The highest table index whose filter holds the lower-cased extension as a plain substring;
// -1 when none does or the extension is empty.
int HighlighterIndexForExtension(const QString &extension, const QStringList &filters);

// The document window's highlighter item for a table index ("SyntaxItemSmarty", ...). PHP and
// HTML give the intelligent item when intelligent highlighting is on; -1 gives "SyntaxItemNone";
// the blank highlighter gives an empty name (the window keeps what it has).
QString SyntaxItemForHighlighterIndex(int index, bool intelligentHighlighting);

// Remote document names: "ftp://[account]/remote/path".
bool IsRemoteDocumentName(const QString &name);
// Splits a remote document name; false when it does not have that form.
bool ParseRemoteDocumentName(const QString &name, QString *account, QString *remotePath);
QString RemoteDocumentName(const QString &account, const QString &remotePath);

// The one comparison of document names: exact, since Linux file names are case-sensitive.
bool SameFileName(const QString &a, const QString &b);

// The absolute, clean form of a local path, as document windows keep it.
QString NormalizeLocalPath(const QString &path);

// The file extension with its dot (".php"), empty when the file-name part has none.
QString FileExtension(const QString &path);

// Largest file the program opens as a document.
constexpr qint64 kMaxDocumentBytes = qint64(128) * 1024 * 1024;

enum class TReadResult
{
    Ok,
    Missing, // nothing by that name
    Refused, // a folder, a device or pipe, too large, or unreadable: *error says which
};

// Why a file was refused.
enum class TReadRefusal
{
    None,
    Folder,
    Special, // a pipe, socket or device
    TooLarge,
    Unreadable,
};

// Reads a whole local file for a document. Never opens anything but a regular file, so a pipe or
// device cannot block the program. `stamp`, when given, gets the file's stamp as it was read;
// `refusal`, when given, why the file was refused. The room `bytes` has is used again (a caller
// reading many files keeps one buffer). The path may hold bytes that are not UTF-8 (see
// uFileNames.h).
TReadResult ReadDocumentFile(const QString &path, QByteArray *bytes, QString *error,
                             TFileStamp *stamp = nullptr, TReadRefusal *refusal = nullptr);
