#include "codeintel/WebCodeManager.h"

TWebCodeManager::TWebCodeManager(QObject *parent) : QObject(parent) {}

int TWebCodeManager::indexOfFile(const QString &fileName) const
{
    for (int i = 0; i < FQueue.size(); ++i) {
        if (FQueue[i].FileName == fileName)
            return i;
    }
    return -1;
}

int TWebCodeManager::indexOfEditor(const QObject *editor) const
{
    if (!editor)
        return -1;
    for (int i = 0; i < FQueue.size(); ++i) {
        if (FQueue[i].Editor == editor)
            return i;
    }
    return -1;
}

void TWebCodeManager::AddFile(const QString &fileName)
{
    if (indexOfFile(fileName) >= 0)
        return;
    FQueue.prepend(TEntry{fileName, nullptr, true});
    emit queueChanged();
}

void TWebCodeManager::RemoveFile(const QString &fileName)
{
    const int i = indexOfFile(fileName);
    if (i < 0)
        return;
    FQueue.removeAt(i);
    if (FCurrentFile == fileName)
        FCurrentFile.clear();
    emit queueChanged();
}

void TWebCodeManager::OpenEditor(const QString &fileName, QObject *editor)
{
    int i = indexOfFile(fileName);
    if (i < 0) {
        FQueue.prepend(TEntry{fileName, nullptr, true});
        i = 0;
    }
    FQueue[i].Editor = editor;
    emit queueChanged();
}

void TWebCodeManager::CloseEditor(QObject *editor)
{
    const int i = indexOfEditor(editor);
    if (i < 0)
        return;
    FQueue[i].Editor = nullptr;
    FQueue[i].Pending = true;
    emit queueChanged();
}

void TWebCodeManager::EditorChanged(QObject *editor)
{
    const int i = indexOfEditor(editor);
    if (i < 0)
        return;
    TEntry entry = FQueue.takeAt(i);
    entry.Pending = true;
    FQueue.prepend(entry);
    emit queueChanged();
}

bool TWebCodeManager::SetActiveEditor(QObject *editor)
{
    const int i = indexOfEditor(editor);
    if (i < 0 || FQueue[i].FileName == FCurrentFile)
        return false;
    FCurrentFile = FQueue[i].FileName;
    if (FQueue[i].Pending && i > 0)
        FQueue.move(i, 0);
    return true;
}

void TWebCodeManager::RenameEditorFile(const QString &fileName, QObject *editor)
{
    const int i = indexOfEditor(editor);
    if (i < 0)
        return;
    if (FCurrentFile == FQueue[i].FileName)
        FCurrentFile = fileName;
    FQueue[i].FileName = fileName;
}

QStringList TWebCodeManager::QueuedFiles() const
{
    QStringList files;
    for (const TEntry &entry : FQueue)
        files.append(entry.FileName);
    return files;
}

bool TWebCodeManager::IsQueued(const QString &fileName) const
{
    return indexOfFile(fileName) >= 0;
}

QObject *TWebCodeManager::EditorOf(const QString &fileName) const
{
    const int i = indexOfFile(fileName);
    return i < 0 ? nullptr : FQueue[i].Editor;
}
