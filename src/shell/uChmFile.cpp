/*
 * Looks up and reads single objects of a CHM archive through chmlib, holding at most one open file
 * handle, which Close and the destructor release.
 */
#include "shell/uChmFile.h"

#include <QFile>

#include <chm_lib.h>

namespace {

// Names are looked up from the root, so "en/a.html" becomes "/en/a.html", in UTF-8.
QByteArray objectPath(const QString &path)
{
    QByteArray bytes = path.toUtf8();
    if (!bytes.startsWith('/'))
        bytes.prepend('/');
    return bytes;
}

} // namespace

TChmFile::~TChmFile()
{
    Close();
}

bool TChmFile::Open(const QString &fileName)
{
    // Drops the file opened before; after a failed open the object is therefore closed and without
    // a name.
    Close();
    FFile = chm_open(QFile::encodeName(fileName).constData());
    if (FFile)
        FFileName = fileName;
    return FFile != nullptr;
}

void TChmFile::Close()
{
    if (FFile)
        chm_close(FFile);
    FFile = nullptr;
    FFileName.clear();
}

bool TChmFile::Contains(const QString &path) const
{
    if (!FFile)
        return false;
    chmUnitInfo unit{};
    const QByteArray name = objectPath(path);
    if (name.size() > CHM_MAX_PATHLEN)
        return false;
    return chm_resolve_object(FFile, name.constData(), &unit) == CHM_RESOLVE_SUCCESS;
}

bool TChmFile::Read(const QString &path, QByteArray *bytes) const
{
    bytes->clear();
    if (!FFile)
        return false;
    chmUnitInfo unit{};
    const QByteArray name = objectPath(path);
    if (name.size() > CHM_MAX_PATHLEN ||
        chm_resolve_object(FFile, name.constData(), &unit) != CHM_RESOLVE_SUCCESS)
        return false;
    if (unit.length > LONGUINT64(kMaxObjectSize))
        return false;
    // The buffer is sized only after the limit check, because the length comes from the file
    // itself.
    bytes->resize(qsizetype(unit.length));
    if (unit.length == 0)
        return true;
    const LONGINT64 got = chm_retrieve_object(
        FFile, &unit, reinterpret_cast<unsigned char *>(bytes->data()), 0, LONGINT64(unit.length));
    // A short read leaves no partial bytes behind.
    if (got != LONGINT64(unit.length)) {
        bytes->clear();
        return false;
    }
    return true;
}
