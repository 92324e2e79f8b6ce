#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// One entry of a profiler output folder: its name and its modification time.
struct TProfileFile
{
    QString Name;
    QDateTime Time;
};

// The entries of the folder the profiler files were found in, in name order.
struct TProfileFileList
{
    // The folder listed, with a trailing "/"; empty when neither folder holds anything.
    QString Folder;
    QList<TProfileFile> Files;

    QStringList Names() const;
    // The entries whose names are not in `before` (names compared without regard to case).
    QList<TProfileFile> NewSince(const QStringList &before) const;
};

// The user data folder's "tmp" when it holds any entry, else the profiler output folder; every
// entry but "." and "..", folders and hidden ones too.
TProfileFileList ListProfileFiles(const QString &userTmpFolder, const QString &outputFolder);
