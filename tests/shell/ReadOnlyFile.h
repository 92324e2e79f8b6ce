#pragma once

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

// Makes a file read-only for this process while it lives. A plain user gets mode 0444. Root
// writes any file whatever its mode, so for root the file gets the immutable attribute instead
// (needs CAP_LINUX_IMMUTABLE and a file system with attributes, such as ext4); Active() tells
// whether the file really is read-only now.
class TReadOnlyFile
{
public:
    explicit TReadOnlyFile(const QString &path) : FPath(path)
    {
        FPerms = QFile::permissions(path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        if (geteuid() == 0)
            FImmutable = setImmutable(true);
    }
    ~TReadOnlyFile()
    {
        if (FImmutable)
            setImmutable(false);
        QFile::setPermissions(FPath, FPerms);
    }
    bool Active() const { return ::access(QFile::encodeName(FPath).constData(), W_OK) != 0; }

private:
    bool setImmutable(bool on)
    {
        const int fd = ::open(QFile::encodeName(FPath).constData(), O_RDONLY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return ok;
    }

    QString FPath;
    QFile::Permissions FPerms;
    bool FImmutable = false;
};
