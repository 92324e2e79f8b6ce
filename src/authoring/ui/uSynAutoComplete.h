#pragma once

#include "authoring/uAutoCompleteList.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class TCodeEditor;

// The template auto-completion of a document window: on an editor's completion key it replaces
// the name before the caret by the text of the entry of that name, indented to the name's
// column, with the caret at the entry's "|" marker. It serves every editor added to it.
class TCustomSynAutoComplete : public QObject
{
    Q_OBJECT

public:
    explicit TCustomSynAutoComplete(QObject *owner);
    ~TCustomSynAutoComplete() override;

    // The list text in either layout; a change marks the parsed entries stale.
    const QStringList &AutoCompleteList() const { return FAutoCompleteList; }
    virtual void SetAutoCompleteList(const QStringList &lines);
    // The entries given whole, as read from the auto-complete file: no list text is parsed, so
    // a result line that begins with "[" stays part of its entry.
    void SetEntries(const TAutoCompleteEntries &entries);

    const QStringList &Names();
    const QStringList &Descriptions();
    const QStringList &Bodies();
    bool ListsParsed() const { return FListsParsed; }

    QString EndOfTokenChr = QStringLiteral("()[]{}.");
    bool CaseSensitive = false;

    bool AddEditor(TCodeEditor *editor);
    void RemoveEditor(TCodeEditor *editor);
    int EditorCount() const { return int(FServed.size()); }
    QList<TCodeEditor *> ServedEditors() const;

    // Expands the token before the caret of the editor.
    virtual void Execute(TCodeEditor *editor);
    virtual void ExecuteCompletion(const QString &token, TCodeEditor *editor);
    virtual void ParseCompletionList();

protected:
    QPointer<TCodeEditor> FEditor;

private:
    // Forgets an editor known by its object: one being destroyed is no longer a TCodeEditor to
    // cast to, nor to compare as one.
    void forget(const QObject *editor);

    struct TServed
    {
        const QObject *Object = nullptr;
        QPointer<TCodeEditor> Editor;
        QMetaObject::Connection Command;
        QMetaObject::Connection Destroyed;
    };

    QStringList FAutoCompleteList;
    TAutoCompleteEntries FEntries;
    bool FListsParsed = false;
    QList<TServed> FServed;
};

class TSynAutoComplete : public TCustomSynAutoComplete
{
    Q_OBJECT

public:
    explicit TSynAutoComplete(QObject *owner) : TCustomSynAutoComplete(owner) {}
    TCodeEditor *Editor() const { return FEditor; }
    void SetEditor(TCodeEditor *editor);
};
