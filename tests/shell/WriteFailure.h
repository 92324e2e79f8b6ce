#pragma once

#include <QFile>
#include <QString>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

// Makes writes into a folder fail while it lives: the folder becomes read-only, and since root
// ignores that and a writable file in it is written in place, file sizes above a few bytes are
// refused too (SIGXFSZ ignored, so the write just fails). Everything is put back on destruction.
class TWriteFailure
{
public:
    explicit TWriteFailure(const QString &folder) : FFolder(folder)
    {
        FPerms = QFile::permissions(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                          QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        getrlimit(RLIMIT_FSIZE, &FLimit);
        FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = FLimit;
        small.rlim_cur = 16;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~TWriteFailure()
    {
        setrlimit(RLIMIT_FSIZE, &FLimit);
        std::signal(SIGXFSZ, FOldHandler);
        QFile::setPermissions(FFolder, FPerms);
    }

private:
    QString FFolder;
    QFile::Permissions FPerms;
    rlimit FLimit{};
    void (*FOldHandler)(int) = nullptr;
};
