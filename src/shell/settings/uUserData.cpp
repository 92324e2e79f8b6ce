/*
 * Locates the user data folder and moves the session's lists, grid contents, snapshots and PHP
 * template between its files and memory. Load fills a TUserSessionFiles and keeps the recent files
 * and the session, as read, in MruRead and LastOpenedFilesRead. Save compares the current lists
 * with these to find this copy's own changes, and merges them into the files under TUserDataLock;
 * the other files it writes are written straight from the members. The conversions between bytes
 * and lists touch no file, so the plain readers and the merge callbacks share them. Load has to
 * run before Save, because Save writes several members even when they are empty.
 */
#include "shell/settings/uUserData.h"

#include "shell/document/uFileIO.h"
#include "shell/document/uFileNames.h"
#include "shell/document/uTextLines.h"
#include "shell/settings/uIniFile.h"
#include "shell/settings/uListMerge.h"
#include "shell/settings/uSettingsStore.h"
#include "shell/settings/uUserDataLock.h"
#include "shell/uXmlLists.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

QString inFolder(const QString &folder, const char *name)
{
    return QDir(folder).filePath(QString::fromUtf8(name));
}

// Adds the slash only when it is missing, so the root folder stays "/".
QString withSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// The colour dialog's custom colours: one line each of a name and a hexadecimal colour value
// ("ColorA=FFFFFF"); empty lines are passed over. The number of the first other line, else 0.
int firstBadColorLine(const QStringList &lines)
{
    // Spaces are allowed around the name and the value, which has one to eight hexadecimal digits.
    static const QRegularExpression colorLine(
        QStringLiteral("^\\s*[A-Za-z][A-Za-z0-9]*\\s*=\\s*[0-9A-Fa-f]{1,8}\\s*$"));
    // Numbers count from 1 and include empty lines, so 0 is free to mean that no line is bad:
    // "ColorA=FFFFFF", "", "ColorB=XYZ" gives 3.
    for (int i = 0; i < lines.size(); ++i) {
        if (!lines.at(i).trimmed().isEmpty() && !colorLine.match(lines.at(i)).hasMatch())
            return i + 1;
    }
    return 0;
}

// A damaged file kept beside as "<file>.bak" before the next save replaces it; the problem the
// user is told, with the backup's name or fate.
QString keepDamagedFile(const QString &fileName, const QString &reason)
{
    return QStringLiteral("%1: %2").arg(fileName, reason) + KeepBackupNote(fileName);
}

// The text of a file of names: each byte that is not UTF-8 stays that byte of a name. A file
// with a byte-order mark (written by other programs) is read as its mark says.
QString nameText(const QByteArray &bytes)
{
    // The marks are tested first, because FileNameFromBytes would take bytes such as FF FE for
    // part of a name.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") ||
        bytes.startsWith("\xEF\xBB\xBF"))
        return DecodeText(bytes);
    return FileNameFromBytes(bytes);
}

} // namespace

QString GetAppDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString GetUserDataFolder(const TSettingsStore *settings)
{
    return GetUserDataFolderIn(GetAppDataFolder(), settings);
}

QString GetUserDataFolderIn(const QString &appDataFolder, const TSettingsStore *settings)
{
    // The custom folder counts only when its button is checked and the default one is not; with
    // both checked, with neither, or with null `settings`, the default folder is used.
    if (settings && settings->Checked(QStringLiteral("rbUserPathCustom.Checked")) &&
        !settings->Checked(QStringLiteral("rbUserPathDefault.Checked"))) {
        const QString custom = settings->Text(QStringLiteral("edtUserPath.Text")).trimmed();
        // A custom folder is never made here: a blank path, a missing folder or a plain file
        // throws, while the default folder below is created on demand.
        if (custom.isEmpty() || !QFileInfo(custom).isDir())
            throw TUserDataFolderError();
        // cleanPath drops doubled and trailing slashes, so "/a//b/" becomes "/a/b" and then gets
        // its single slash back.
        return withSlash(QDir::cleanPath(custom));
    }
    // Qt returns an empty path when it cannot determine the location; without this test the folder
    // would be made relative to the current directory.
    if (appDataFolder.isEmpty())
        throw TUserDataFolderError();
    const QString folder = QDir(appDataFolder).filePath(QStringLiteral("Tarvelo 2008"));
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        throw TUserDataFolderError();
    return withSlash(folder);
}

QStringList MruFromBytes(const QByteArray &bytes)
{
    TIniFile ini;
    ini.LoadText(nameText(bytes));
    QStringList files;
    // All the numbers are tried, not just those up to the first gap: with only MRU1 and MRU3 set,
    // the list has two names, and the next write numbers them 1 and 2.
    for (int i = 1; i <= MruMaxCount; ++i) {
        const QString value =
            ini.ReadString(QStringLiteral("MRU"), QStringLiteral("MRU%1").arg(i)).trimmed();
        if (!value.isEmpty())
            files.append(value);
    }
    return files;
}

QByteArray MruIntoBytes(const QByteArray *bytes, const QStringList &files)
{
    TIniFile ini;
    if (bytes)
        ini.LoadText(nameText(*bytes)); // keeps anything else the file holds
    // Names past the limit are dropped from the end, which holds the oldest: of 25 names the first
    // 20 are written.
    const int count = std::min<int>(files.size(), MruMaxCount);
    // The loop runs over every key, not just `count` of them: with two names, MRU3 to MRU20 are
    // deleted, or entries of a longer earlier list would come back at the next read.
    for (int i = 1; i <= MruMaxCount; ++i) {
        const QString key = QStringLiteral("MRU%1").arg(i);
        if (i <= count)
            ini.WriteString(QStringLiteral("MRU"), key, files.at(i - 1));
        else
            ini.DeleteKey(QStringLiteral("MRU"), key);
    }
    return FileNameBytes(ini.SaveText());
}

bool ReadMruFile(const QString &fileName, QStringList *files, QStringList *problems)
{
    QByteArray bytes;
    // On failure `files` is left as it was; Load relies on this to keep a member whose file gives
    // nothing.
    if (!ReadBinaryFile(fileName, &bytes, problems))
        return false;
    *files = MruFromBytes(bytes);
    return true;
}

bool WriteMruFile(const QString &fileName, const QStringList &files, QString *error)
{
    QByteArray current;
    // The present content is read first so that its other sections and keys survive. This takes no
    // lock; Save goes through TUserDataLock::WriteMerged instead.
    const bool read = ReadWholeFile(fileName, &current) == TFileRead::Read;
    return WriteBinaryFile(fileName, MruIntoBytes(read ? &current : nullptr, files), error);
}

QStringList NameLinesFromBytes(const QByteArray &bytes)
{
    QStringList lines = SplitTextLines(nameText(bytes));
    // NameLinesBytes ends every name with a line break, so splitting can leave an empty entry
    // after the last one. Just that one is removed; empty lines further up stay.
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

// Each name gets its own line end, the last one too: two names "a" and "b" give "a\r\nb\r\n", and
// an empty list gives no bytes.
QByteArray NameLinesBytes(const QStringList &names)
{
    QByteArray bytes;
    for (const QString &name : names)
        bytes += FileNameBytes(name) + "\r\n";
    return bytes;
}

QString ReadBodyTag(const QString &fileName)
{
    QStringList lines;
    if (!ReadTextLines(fileName, &lines))
        return {};
    QString tag;
    bool inTag = false;
    for (const QString &line : lines) {
        if (!inTag) {
            const int at = line.indexOf(QLatin1String("<BODY"), 0, Qt::CaseInsensitive);
            if (at < 0)
                continue;
            // Text before the tag is cut off here, so a ">" that closes an earlier tag on the same
            // line cannot be taken for the end of this one.
            tag = line.mid(at);
            inTag = true;
        } else {
            tag += line;
        }
        // Tested for the starting line as well as for those added later, so a tag on a single line
        // ends at once. If no ">" follows, everything up to the end of the file is returned.
        const int end = tag.indexOf(QLatin1Char('>'));
        if (end >= 0)
            return tag.left(end + 1);
    }
    return tag;
}

QString FileSizeText(const QString &fileName)
{
    const QFileInfo info(QFileInfo(fileName).absoluteFilePath());
    // A folder is not a file, so it gives "-1" too.
    return info.isFile() ? QString::number(info.size()) : QStringLiteral("-1");
}

QString ProgramDataFolder(const QString &programFolder)
{
    const QDir program(programFolder);
    const QString beside = program.filePath(QStringLiteral("Data"));
    const QString installed = program.filePath(QStringLiteral("../share/tarvelo/Data"));
    // The folder beside the program wins whenever it exists. If neither exists its path is still
    // returned, so callers must expect reads from it to fail. For a program in "/usr/bin" the
    // installed path is cleaned to "/usr/share/tarvelo/Data/".
    if (!QFileInfo(beside).isDir() && QFileInfo(installed).isDir())
        return QDir::cleanPath(installed) + QLatin1Char('/');
    return beside + QLatin1Char('/');
}

// Goes on after each failure and gathers the messages, so one unreadable file does not keep the
// rest from loading. Members whose file gives nothing keep their value, except the auto-complete
// list, which is cleared first.
QStringList TUserSessionFiles::Load(const QString &folder, const QString &programFolder)
{
    QStringList problems;
    ReadMruFile(inFolder(folder, UserDataFile::Mru), &Mru, &problems);
    ReadBinaryFile(inFolder(folder, UserDataFile::TodoIni), &TodoIni, &problems);
    ReadBinaryFile(inFolder(folder, UserDataFile::TodoTxt), &TodoRows, &problems);
    ReadBinaryFile(inFolder(folder, UserDataFile::BugIni), &BugIni, &problems);
    ReadBinaryFile(inFolder(folder, UserDataFile::BugTxt), &BugRows, &problems);
    QString error;
    if (LoadDbConnectionsXml(&DbConnections, folder, QString::fromLatin1(UserDataFile::Database),
                             &error) == TListLoadResult::Failed)
        problems.append(error);
    if (!programFolder.isEmpty()) {
        QStringList indent;
        // No problem list is passed, so a missing or unreadable "tab.dat" goes unreported and
        // IndentText keeps its value.
        if (ReadTextLines(ProgramDataFolder(programFolder) + QStringLiteral("tab.dat"), &indent))
            IndentText = indent.join(QLatin1Char('\n'));
    }
    // The auto-complete list is read once here; a missing one is the program's default, copied
    // in after the window is on the screen.
    AutoComplete.clear();
    AutoCompleteCopyPending = false;
    const QString autoCompleteName = QString::fromLatin1(UserDataFile::AutoComplete);
    // Existence decides, not a successful load: a list of the user's that fails to load is
    // reported, but the default does not take its place and no copy becomes pending.
    if (QFileInfo::exists(inFolder(folder, UserDataFile::AutoComplete))) {
        error.clear();
        if (LoadAutoCompleteXml(&AutoComplete, folder, autoCompleteName, &error) ==
            TListLoadResult::Failed)
            problems.append(error);
    } else if (!programFolder.isEmpty()) {
        error.clear();
        const TListLoadResult loaded = LoadAutoCompleteXml(
            &AutoComplete, ProgramDataFolder(programFolder) + QStringLiteral("Libraries"),
            QStringLiteral("autocomplete_org.xml"), &error);
        // Only a default list that was really read may be copied later. For other results, the
        // error text tells whether there is something to report.
        if (loaded == TListLoadResult::Loaded)
            AutoCompleteCopyPending = true;
        else if (!error.isEmpty())
            problems.append(error);
    }
    ReadTextLines(inFolder(folder, UserDataFile::DebugArguments), &DebugArguments, &problems);
    const QString colorsFile = inFolder(folder, UserDataFile::Colors);
    QStringList colors;
    if (ReadTextLines(colorsFile, &colors, &problems)) {
        // All or nothing: one bad line leaves Colors unchanged, and the file is kept aside because
        // Save writes "colors.txt" anew.
        if (const int bad = firstBadColorLine(colors))
            problems.append(
                keepDamagedFile(colorsFile, QStringLiteral("line %1 is not a colour").arg(bad)));
        else
            Colors = colors;
    }
    ReadTextLines(inFolder(folder, UserDataFile::DeclarationsHistory), &DeclarationsHistory,
                  &problems);
    ReadTextLines(inFolder(folder, UserDataFile::FileBrowser), &FileBrowser, &problems);
    const QString data = inFolder(folder, UserDataFile::SnapshotsData);
    const QString content = inFolder(folder, UserDataFile::SnapshotsContent);
    if (QFileInfo::exists(data) && QFileInfo::exists(content)) {
        QByteArray d;
        QStringList c;
        // Both files are read into locals first, so a failure of the second cannot leave new data
        // beside old names.
        if (ReadBinaryFile(data, &d, &problems) && ReadTextLines(content, &c, &problems)) {
            SnapshotsData = d;
            SnapshotsContent = c;
        }
    }
    ReadBinaryFile(inFolder(folder, UserDataFile::FileListLayout), &FileListLayout, &problems);
    ReadBinaryFile(inFolder(folder, UserDataFile::ProjectListLayout), &ProjectListLayout,
                   &problems);
    QByteArray session;
    // Read as bytes rather than as text lines, so that names that are not UTF-8 survive the round
    // trip.
    if (ReadBinaryFile(inFolder(folder, UserDataFile::LastOpenedFiles), &session, &problems))
        LastOpenedFiles = NameLinesFromBytes(session);
    // These are the base of the merge in Save: whatever differs from them by then counts as a
    // change made by this copy.
    MruRead = Mru;
    LastOpenedFilesRead = LastOpenedFiles;
    return problems;
}

bool TUserSessionFiles::WriteAutoCompleteCopy(const QString &folder, QString *error)
{
    if (!AutoCompleteCopyPending)
        return true;
    // Looked up again because another copy may have made the list since Load; that one is kept and
    // the pending mark just ends. After a failed write the mark stays, so the next call tries
    // again.
    if (!QFileInfo::exists(inFolder(folder, UserDataFile::AutoComplete)) &&
        !SaveAutoCompleteXml(AutoComplete, folder, QString::fromLatin1(UserDataFile::AutoComplete),
                             error))
        return false;
    AutoCompleteCopyPending = false;
    return true;
}

bool TUserSessionFiles::Save(const QString &folder, QStringList *errors)
{
    bool ok = true;
    // `error` is a reference, so it shows what the write call in the same argument list put into
    // `e`. A failure is noted and the remaining files are still written.
    const auto track = [&](bool written, const QString &error) {
        if (!written) {
            ok = false;
            if (errors)
                errors->append(error);
        }
    };
    QString e;
    // What another running copy wrote since this one read the list stays; this copy's changes
    // go over it.
    const bool mruWritten = TUserDataLock::WriteMerged(
        inFolder(folder, UserDataFile::Mru),
        [this](const QByteArray *current) {
            // Without a readable file the list as read stands in for the other copy's, meaning it
            // changed nothing; an empty list would look as if it had removed every entry.
            const QStringList theirs = current ? MruFromBytes(*current) : MruRead;
            return MruIntoBytes(current, MergeListChanges(MruRead, Mru, theirs,
                                                          TListOrder::NewestFirst, MruMaxCount));
        },
        &e);
    track(mruWritten, e);
    // The base becomes this copy's list, not the merged one: entries that only the other copy
    // added are missing from Mru, and with the merged list as base the next Save would take them
    // for removed here. After a failure the old base stays, so the changes are still pending.
    if (mruWritten)
        MruRead = Mru;
    // The grids' files only once there is something of them to keep (the grids give at least
    // the rows file's mark).
    const std::pair<const char *, const QByteArray *> grids[] = {
        {UserDataFile::TodoIni, &TodoIni},
        {UserDataFile::TodoTxt, &TodoRows},
        {UserDataFile::BugIni, &BugIni},
        {UserDataFile::BugTxt, &BugRows},
    };
    for (const auto &[name, bytes] : grids) {
        // Empty bytes leave the file on disk as it is instead of emptying it.
        if (!bytes->isEmpty())
            track(WriteBinaryFile(inFolder(folder, name), *bytes, &e), e);
    }
    track(WriteTextLines(inFolder(folder, UserDataFile::DebugArguments), DebugArguments, &e), e);
    track(WriteTextLines(inFolder(folder, UserDataFile::Colors), Colors, &e), e);
    track(WriteTextLines(inFolder(folder, UserDataFile::DeclarationsHistory), DeclarationsHistory,
                         &e),
          e);
    track(WriteTextLines(inFolder(folder, UserDataFile::FileBrowser), FileBrowser, &e), e);
    // With no snapshots left, existing files are still rewritten, or deleted snapshots would
    // return at the next Load.
    if (!SnapshotsContent.isEmpty() ||
        QFileInfo::exists(inFolder(folder, UserDataFile::SnapshotsContent))) {
        track(WriteBinaryFile(inFolder(folder, UserDataFile::SnapshotsData), SnapshotsData, &e), e);
        track(
            WriteTextLines(inFolder(folder, UserDataFile::SnapshotsContent), SnapshotsContent, &e),
            e);
    }
    track(WriteBinaryFile(inFolder(folder, UserDataFile::FileListLayout), FileListLayout, &e), e);
    track(WriteBinaryFile(inFolder(folder, UserDataFile::ProjectListLayout), ProjectListLayout, &e),
          e);
    const bool sessionWritten = TUserDataLock::WriteMerged(
        inFolder(folder, UserDataFile::LastOpenedFiles),
        [this](const QByteArray *current) {
            // Same rule as for the recent files, but in positional order and without a limit on
            // the number of names.
            const QStringList theirs = current ? NameLinesFromBytes(*current) : LastOpenedFilesRead;
            return NameLinesBytes(MergeListChanges(LastOpenedFilesRead, LastOpenedFiles, theirs,
                                                   TListOrder::Positional));
        },
        &e);
    track(sessionWritten, e);
    if (sessionWritten)
        LastOpenedFilesRead = LastOpenedFiles;
    return ok;
}

QString DefaultPhpTemplate()
{
    return QStringLiteral("<?php\n\n/**\n * @author [$username]\n * @copyright [$year]\n */\n\n"
                          "[$cursor]\n\n?>");
}

namespace {

QStringList phpTemplateLines(const QString &text)
{
    QString t = text;
    // "\r\n" is replaced before the lone "\r"; the other way round each "\r\n" would turn into two
    // line breaks. "a\r\nb\rc" gives three lines.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), '\n');
    return t.split(QLatin1Char('\n'));
}

} // namespace

QString LoadPhpTemplate(const QString &folder, QStringList *problems)
{
    const QString fileName = inFolder(folder, UserDataFile::TemplatePhp);
    QStringList lines;
    // When the read fails, the built-in template is returned, so the caller gets a usable text
    // either way.
    if (ReadTextLines(fileName, &lines, problems))
        return lines.join(QLatin1Char('\n'));
    // A file that could not be read is written again only with a template the user changed.
    NoteHeldContent(fileName, TextLinesBytes(phpTemplateLines(DefaultPhpTemplate())));
    return DefaultPhpTemplate();
}

bool SavePhpTemplate(const QString &folder, const QString &text, QString *error)
{
    // Splits the text just as LoadPhpTemplate does for the content it notes, so an unchanged
    // default gives the same lines, whichever line ends the editor used.
    return WriteTextLines(inFolder(folder, UserDataFile::TemplatePhp), phpTemplateLines(text),
                          error);
}
