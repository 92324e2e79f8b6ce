#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

// A tmpfs of a given size mounted on a folder while it lives (root only), to make a full disk.
// Fill() takes every free byte; Freeze() closes a folder on it to new files (the immutable
// attribute: its files stay writable). The destructor undoes both, also after a failed check.
class TSmallDisk
{
public:
    TSmallDisk(const QString &folder, qint64 bytes) : FFolder(folder)
    {
        const QByteArray options = "size=" + QByteArray::number(bytes);
        if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0,
                    options.constData()) == 0)
            FMounted = true;
        else
            FError = QString::fromLocal8Bit(std::strerror(errno));
    }
    ~TSmallDisk()
    {
        Thaw();
        if (FMounted)
            ::umount2(QFile::encodeName(FFolder).constData(), MNT_DETACH);
    }
    bool Mounted() const { return FMounted; }
    QString Error() const { return FError; }

    void Fill()
    {
        const int fd = ::open(QFile::encodeName(filler()).constData(),
                              O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            return;
        const QByteArray block(4096, 'f');
        while (::write(fd, block.constData(), size_t(block.size())) > 0) {
        }
        // The last partial block too.
        while (::write(fd, block.constData(), 1) > 0) {
        }
        ::close(fd);
    }
    void Empty() { QFile::remove(filler()); }

    bool Freeze(const QString &folder)
    {
        Thaw();
        if (!setImmutable(folder, true))
            return false;
        FFrozen = folder;
        return true;
    }
    void Thaw()
    {
        if (!FFrozen.isEmpty())
            setImmutable(FFrozen, false);
        FFrozen.clear();
    }

private:
    QString filler() const { return FFolder + QStringLiteral("/.filler"); }

    static bool setImmutable(const QString &path, bool on)
    {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return ok;
    }

    QString FFolder;
    QString FFrozen;
    QString FError;
    bool FMounted = false;
};
