/*
 * Carries a settings document as raw bytes from load to save without parsing it. A load replaces
 * the built-in default document only after the file has been opened, and a save first compares the
 * bytes on disk with those in memory.
 */
#include "workspace/uWebSearchEngine.h"

#include <QFile>
#include <QSaveFile>

TWebSearchEngine::TWebSearchEngine()
    : FDocument(QByteArrayLiteral("<?xml version=\"1.0\"?>\n<searchReplace/>\n"))
{}

bool TWebSearchEngine::LoadSettings(const QString &fileName, QString *error)
{
    QFile file(fileName);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = fileName + QStringLiteral(": ") + file.errorString();
        return false;
    }
    FDocument = file.readAll();
    return true;
}

bool TWebSearchEngine::SaveSettings(const QString &fileName, QString *error) const
{
    QFile current(fileName);
    if (current.open(QIODevice::ReadOnly) && current.readAll() == FDocument)
        return true;
    // Reached when the file is missing, unreadable or different; the handle is released before the
    // file of the same name is replaced.
    current.close();
    QSaveFile file(fileName);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly) || file.write(FDocument) != FDocument.size() ||
        !file.commit()) {
        if (error)
            *error = fileName + QStringLiteral(": ") + file.errorString();
        return false;
    }
    return true;
}
