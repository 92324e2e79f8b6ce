#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

// The code manager: the queue of files for the code intelligence, each either pending (read from
// disk) or bound to the editor that holds it (read from the editor). The document windows report
// opening, activation, edits and closing here. Editors are opaque objects to this engine.
class TWebCodeManager : public QObject
{
    Q_OBJECT

public:
    explicit TWebCodeManager(QObject *parent = nullptr);

    // Queues the file at the front for parsing unless it is already queued.
    void AddFile(const QString &fileName);
    // Drops the file from the queue.
    void RemoveFile(const QString &fileName);
    // Binds the editor to the queued entry of the file (queued first when missing).
    void OpenEditor(const QString &fileName, QObject *editor);
    // Unbinds the editor; its entry goes back to pending, to be read from disk.
    void CloseEditor(QObject *editor);
    // The editor's text changed: its entry is queued again at the front.
    void EditorChanged(QObject *editor);
    // Makes the editor's file the current file; true when the current file changed.
    bool SetActiveEditor(QObject *editor);
    // Gives the entry bound to the editor a new file name.
    void RenameEditorFile(const QString &fileName, QObject *editor);

    // The queue, front first.
    QStringList QueuedFiles() const;
    bool IsQueued(const QString &fileName) const;
    QObject *EditorOf(const QString &fileName) const;
    QString CurrentFile() const { return FCurrentFile; }

signals:
    // The queue changed (the parser thread wakes on it).
    void queueChanged();

private:
    struct TEntry
    {
        QString FileName;
        QPointer<QObject> Editor;
        bool Pending = true;
    };
    int indexOfFile(const QString &fileName) const;
    int indexOfEditor(const QObject *editor) const;

    QList<TEntry> FQueue;
    QString FCurrentFile;
};
