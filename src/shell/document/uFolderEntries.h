#pragma once

// Reading a folder's entries straight from the system: one readdir pass over an open folder,
// asking for an entry's file information only where the folder listing does not tell its type
// (links, and file systems that give no types). The project walk and find in files share it.

#include <dirent.h>
#include <sys/stat.h>

// What an entry is; a link counts as what it leads to.
enum class TFolderEntryKind
{
    Folder,
    File,  // a regular file
    Other, // a link to nothing, a pipe, a socket, a device
};

// Calls visit(name, kind) for each entry of the open folder in the order the system lists them,
// "." and ".." left out, until visit returns false. The name is the entry's bytes as stored.
template <typename Visit> void ForEachFolderEntry(DIR *dir, Visit &&visit)
{
    const int fd = ::dirfd(dir);
    while (const dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        TFolderEntryKind kind = entry->d_type == DT_DIR   ? TFolderEntryKind::Folder
                                : entry->d_type == DT_REG ? TFolderEntryKind::File
                                                          : TFolderEntryKind::Other;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat st;
            if (::fstatat(fd, name, &st, 0) == 0)
                kind = S_ISDIR(st.st_mode)   ? TFolderEntryKind::Folder
                       : S_ISREG(st.st_mode) ? TFolderEntryKind::File
                                             : TFolderEntryKind::Other;
        }
        if (!visit(name, kind))
            break;
    }
}
