#pragma once

#include "shell/settings/uUserDataFiles.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>

class TSettingsStore;

// Raised when the user data folder neither exists nor can be made.
class TUserDataFolderError : public std::runtime_error
{
public:
    TUserDataFolderError() : std::runtime_error("Cannot create a folder to store the settings") {}
};

// The application-data folder (~/.config, or $XDG_CONFIG_HOME), without a trailing "/".
QString GetAppDataFolder();
// The user data folder with a trailing "/": "Tarvelo 2008/" in the application-data folder,
// made when missing; with the custom choice of `settings`, its folder, which must exist.
// Throws TUserDataFolderError when there is no such folder and it cannot be made.
QString GetUserDataFolder(const TSettingsStore *settings = nullptr);
QString GetUserDataFolderIn(const QString &appDataFolder, const TSettingsStore *settings = nullptr);

// The recent-files list "mru.ini": section "MRU", keys MRU1..MRU20, most recent first. Names
// are kept as their bytes: one that is not UTF-8 is written as it is, and read back (as a name
// held by FileNameFromBytes) by the same bytes; UTF-8 names read as they always did.
inline constexpr int MruMaxCount = 20;
// Empty values are skipped; `problems` as for ReadBinaryFile.
bool ReadMruFile(const QString &fileName, QStringList *files, QStringList *problems = nullptr);
bool WriteMruFile(const QString &fileName, const QStringList &files, QString *error = nullptr);
// The same on the file's bytes: the list, and the file with the list put in (anything else the
// file holds is kept; `bytes` null for no file).
QStringList MruFromBytes(const QByteArray &bytes);
QByteArray MruIntoBytes(const QByteArray *bytes, const QStringList &files);
// A file of names, one a line (the session's "LastOpenedFiles.txt"), kept as bytes as above.
QStringList NameLinesFromBytes(const QByteArray &bytes);
QByteArray NameLinesBytes(const QStringList &names);

// "<BODY ...>" with its attributes as the file holds it (joined across lines), empty if none.
QString ReadBodyTag(const QString &fileName);
// Size of the file in bytes as text, "-1" when it does not exist.
QString FileSizeText(const QString &fileName);

// The session files the main window reads while its settings are applied and writes at
// closing. Load only replaces what has a file; Save writes them all and reports each failure.
struct TUserSessionFiles
{
    QStringList Mru;
    // The todo and bug grids' layout and rows files, kept as bytes: the grids read and write
    // their formats.
    QByteArray TodoIni;
    QByteArray TodoRows;
    QByteArray BugIni;
    QByteArray BugRows;
    QList<QStringList> DbConnections; // "database.xml", written by the database panel
    QString IndentText;               // the program's "Data/tab.dat"
    QStringList DebugArguments;
    QStringList Colors;
    QStringList DeclarationsHistory;
    QStringList FileBrowser; // first line: the file browser's last folder
    // The file browser's snapshots: the tree's view store (bytes) and the names (lines); read
    // only as a pair, written once there are snapshots or the files exist.
    QByteArray SnapshotsData;
    QStringList SnapshotsContent;
    QByteArray FileListLayout;
    QByteArray ProjectListLayout;
    QStringList LastOpenedFiles;
    // The recent files and the session as this copy read them, or last wrote them: another
    // running copy may write the files meanwhile, and Save applies only what changed here since
    // over what the files then hold.
    QStringList MruRead;
    QStringList LastOpenedFilesRead;
    // The auto-complete list: the user's "autocomplete.xml", or the program's default list while
    // the user data folder has none; `AutoCompleteCopyPending` then says the default is still to
    // be copied in as the user's own (WriteAutoCompleteCopy).
    QList<QStringList> AutoComplete;
    bool AutoCompleteCopyPending = false;

    // Reads the files in the order the main window applies them: "mru.ini", the todo and bug
    // files, "database.xml", the program folder's "Data/tab.dat", the auto-complete list (the
    // default one when the user data folder has none), then the rest. Returns the files that
    // exist but could not be used or read whole, each with the fate of its copy (see
    // KeepBackupNote: one that could not be kept aside is held, never written over); the default
    // auto-complete list is not copied here.
    QStringList Load(const QString &userDataFolder, const QString &programFolder = QString());
    // The recent files and the session are merged into what their files hold now (see
    // TUserDataLock): what this copy added or removed since it read them is applied.
    bool Save(const QString &userDataFolder, QStringList *errors);
    // Writes the default auto-complete list read by Load into the user data folder when it is
    // still pending there and the folder still has no list of its own; false with `error` set
    // when it cannot be written (it is then tried again at the next call).
    bool WriteAutoCompleteCopy(const QString &userDataFolder, QString *error = nullptr);
};

// The new-PHP-document template: the file's text (lines joined by "\n") or the built-in one.
QString DefaultPhpTemplate();
// `problems` as for ReadBinaryFile.
QString LoadPhpTemplate(const QString &userDataFolder, QStringList *problems = nullptr);
bool SavePhpTemplate(const QString &userDataFolder, const QString &text, QString *error = nullptr);
