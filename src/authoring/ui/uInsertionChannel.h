#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class TCodeEditor;
class TDocumentWindow;
struct THost;

// The insertion buffer: a hidden text holder whose change inserts its text into the active
// document at once. Assigning the text it already holds changes nothing.
class TInsertBuffer : public QObject
{
    Q_OBJECT

public:
    explicit TInsertBuffer(QObject *parent) : QObject(parent) {}
    QString Text() const { return FText; }
    void SetText(const QString &text);
    void Clear() { FText.clear(); }

signals:
    void changed();

private:
    QString FText;
};

// The three roads by which commands, dialogs, code libraries and snippets put text into the
// active document, and the shared ingredients of inserted blocks (the indent text and the ending
// of empty elements). Every text may use CR LF; it arrives with the document's line break.
class TInsertionChannel : public QObject
{
    Q_OBJECT

public:
    explicit TInsertionChannel(THost &host);

    // The opening text before and the closing text after the selection, or both at the caret
    // with the caret between them; one undo step; the focus goes back to the document. Nothing
    // without a document window.
    void WrapSelection(const QString &before, const QString &after);
    // The same for callers that know there is no selection.
    void InsertTextPair(const QString &before, const QString &after);
    // Direct insertion: the text replaces the active editor's selection, the caret after it.
    void InsertDirect(const QString &text);

    // Gives the keyboard focus back to the active document, as the wrap does after its insertion.
    void FocusDocument();

    // The insertion buffer and its change handler.
    TInsertBuffer *MemoInsert = nullptr;
    void MemoInsertChange();

    // Hidden holders: the selection handed to the div container and font dialogs, and the
    // selection the DocBlock command splits into lines.
    QString MemoSelect;
    QString FontHolder;
    QString MemoConvert;
    QStringList MemoConvertLines() const;

    // One indent level: the lines of the program's "tab.dat", joined by CR LF (empty without
    // the file). Read at each use.
    QString IndentText() const;
    // ">" or " />" by the markup version setting.
    QString EmptyElementEnding() const;

    TDocumentWindow *ActiveDocument() const;
    TCodeEditor *ActiveEditor() const;
    THost &Host() const { return FHost; }

private:
    THost &FHost;
};
