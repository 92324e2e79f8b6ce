#pragma once

#include <QList>
#include <QString>

// The code libraries the program ships, in the order of the library selector.
enum TCodeLibraryIndex
{
    clPHP,
    clPhpDocumentor,
    clSmarty,
    clHTML,
    clCSS,
    clJavaScript,
    clVBScript,
    clSQL,
    clPerl,
    clJava,
    clCSharp,
    clPython,
    clRuby,
};

struct TCodeLibraryInfo
{
    const char *Caption; // the selector's item
    const char *File;    // "codelib_php.xml"
};
const QList<TCodeLibraryInfo> &CodeLibraries();

// What inserting a library entry does.
struct TCodeLibInsertAction
{
    enum TKind
    {
        Stop,    // nothing, and the document keeps what focus it has
        Nothing, // nothing inserted; the document still gets the focus back
        Wrap,    // Before and After around the selection
        Insert,  // Before replaces the selection
        Lookup,  // the PHP manual page of the entry
    };
    TKind Kind = Stop;
    QString Before;
    QString After;
    bool Collapse = false; // the entry's node is collapsed afterwards
};

// The action for an entry of a library at a tree level (0 for top-level nodes), by the entry's
// value and image index, with or without a document open.
TCodeLibInsertAction CodeLibInsertAction(int library, int level, const QString &value,
                                         int imageIndex, bool hasDocument);
