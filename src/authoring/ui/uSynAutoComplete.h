#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

// The template auto-completion of a document window: it serves the editors added to it with the
// template list it holds (the main window's auto-complete definition text).
class TSynAutoComplete : public QObject
{
    Q_OBJECT

public:
    explicit TSynAutoComplete(QObject *owner);

    QObject *Editor() const { return FEditor; }
    void SetEditor(QObject *editor) { FEditor = editor; }
    QString AutoCompleteList() const { return FAutoCompleteList; }
    void SetAutoCompleteList(const QString &text) { FAutoCompleteList = text; }
    // Makes it serve the editor.
    void AddEditor(QObject *editor);
    QList<QObject *> Editors() const;

private:
    QPointer<QObject> FEditor;
    QString FAutoCompleteList;
    QList<QPointer<QObject>> FEditors;
};
