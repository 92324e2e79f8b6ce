/*
 * Stores the text and note of a document as a pair of files and reads them back by document name.
 * Keep writes the pair, Find returns it only if both files open and the recorded name matches, and
 * Discard deletes it. The object holds only the folder path, so all state is on disk.
 */
#include "workspace/ftp/FtpKeptTexts.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

bool writePrivately(const QString &path, const QByteArray &bytes, QString *error)
{
    // Whole or not there; in a folder only the user may enter.
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and puts it in place at commit, so a failed write
    // leaves any earlier file at this path untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = file.errorString() + QStringLiteral(": ") + path;
        return false;
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

} // namespace

TFtpKeptTexts::TFtpKeptTexts(const QString &dataFolder)
    : FFolder(QDir(dataFolder).filePath(QStringLiteral("unsaved remote texts")))
{}

QString TFtpKeptTexts::Base(const QString &documentName) const
{
    // Hex digits make a valid file name whatever slashes or colons the document name has.
    const QByteArray digest =
        QCryptographicHash::hash(documentName.toUtf8(), QCryptographicHash::Sha1).toHex();
    return QDir(FFolder).filePath(QString::fromLatin1(digest));
}

bool TFtpKeptTexts::Keep(const QString &documentName, const QByteArray &text, const QString &note,
                         QString *error) const
{
    if (!QDir().mkpath(FFolder)) {
        *error = QStringLiteral("Cannot make the folder ") + FFolder;
        return false;
    }
    // Closed before the files are written, as theirs are narrowed only after the commit.
    QFile::setPermissions(FFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString base = Base(documentName);
    // The text first: a note is only ever found beside its whole text.
    return writePrivately(base + QStringLiteral(".text"), text, error) &&
           writePrivately(base + QStringLiteral(".note"),
                          documentName.toUtf8() + '\n' + note.toUtf8(), error);
}

bool TFtpKeptTexts::Find(const QString &documentName, QByteArray *text, QString *note) const
{
    const QString base = Base(documentName);
    QFile notes(base + QStringLiteral(".note"));
    QFile texts(base + QStringLiteral(".text"));
    if (!notes.open(QIODevice::ReadOnly) || !texts.open(QIODevice::ReadOnly))
        return false;
    const QByteArray written = notes.readAll();
    // Only the first line break separates: "name\na\nb" gives the note "a\nb".
    const qsizetype lineEnd = written.indexOf('\n');
    // Another name of the same digest is no copy of this document.
    if (lineEnd < 0 || QString::fromUtf8(written.left(lineEnd)) != documentName)
        return false;
    *note = QString::fromUtf8(written.mid(lineEnd + 1));
    *text = texts.readAll();
    // On a read error both outputs are already filled, so they count only when this returns true.
    return texts.error() == QFileDevice::NoError;
}

void TFtpKeptTexts::Discard(const QString &documentName) const
{
    const QString base = Base(documentName);
    // The note goes first: a text left alone is not found by Find.
    QFile::remove(base + QStringLiteral(".note"));
    QFile::remove(base + QStringLiteral(".text"));
}
