#pragma once

// Reading a folder's entries straight from the system: one readdir pass over an open folder,
// asking for an entry's file information only where the folder listing does not tell its type
// (links, and file systems that give no types). The project walk, find in files and the folder
// copy share it, and the record of the folders a walk has entered.

#include <QtGlobal>

#include <cstddef>
#include <unordered_map>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

// What an entry is; a link counts as what it leads to.
enum class TFolderEntryKind
{
    Folder,
    File,    // a regular file
    Special, // a pipe, a socket or a device: never opened, since reading one may wait forever
    Broken,  // a link to nothing (or to itself), or an entry gone since it was listed
};

// Calls visit(name, kind, link) for each entry of the open folder in the order the system lists
// them, "." and ".." left out, until visit returns false. The name is the entry's bytes as
// stored; `link` tells that the entry is a symbolic link.
template <typename Visit> void ForEachFolderEntry(DIR *dir, Visit &&visit)
{
    const int fd = ::dirfd(dir);
    while (const dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        TFolderEntryKind kind = entry->d_type == DT_DIR   ? TFolderEntryKind::Folder
                                : entry->d_type == DT_REG ? TFolderEntryKind::File
                                                          : TFolderEntryKind::Special;
        bool link = entry->d_type == DT_LNK;
        if (link || entry->d_type == DT_UNKNOWN) {
            struct stat st;
            if (::fstatat(fd, name, &st, 0) != 0)
                kind = TFolderEntryKind::Broken;
            else
                kind = S_ISDIR(st.st_mode)   ? TFolderEntryKind::Folder
                       : S_ISREG(st.st_mode) ? TFolderEntryKind::File
                                             : TFolderEntryKind::Special;
            if (!link && entry->d_type == DT_UNKNOWN &&
                ::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0)
                link = S_ISLNK(st.st_mode);
        }
        if (!visit(name, kind, link))
            break;
    }
}

// The folders one walk has entered, by device and inode, so that a folder reached again
// (through links, a bind mount, a library folder inside the root) is walked once. Each entry
// may carry bits of what the folder was walked for.
class TFolderVisits
{
public:
    // Records the folder with `wanted`; gives the bits of `wanted` it was not yet walked for
    // (0: walked for all of them already).
    int Enter(const struct stat &folder, int wanted = 1)
    {
        int &walked = FWalked[{quint64(folder.st_dev), quint64(folder.st_ino)}];
        const int missing = wanted & ~walked;
        walked |= missing;
        return missing;
    }
    void Clear() { FWalked.clear(); }

private:
    struct TId
    {
        quint64 Device = 0;
        quint64 Inode = 0;
        bool operator==(const TId &) const = default;
    };
    struct THash
    {
        std::size_t operator()(const TId &id) const
        {
            return std::size_t(id.Inode * 0x9E3779B97F4A7C15ull ^ id.Device);
        }
    };
    std::unordered_map<TId, int, THash> FWalked;
};
