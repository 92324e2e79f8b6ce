/*
 * Ties file extensions to the program on a freedesktop.org desktop by way of MIME types. Each
 * extension is mapped to a type, and the [Default Applications] section of the user's
 * mimeapps.list is edited to name the program's desktop entry for it. When only some extensions of
 * a common type are wanted, they get types of the program's own, which RegisterProgId declares in
 * a MIME package beside the desktop entry. RefreshDesktopDatabases makes the desktop's caches
 * follow those files, so it belongs after RegisterProgId. The type mapping is computed once and
 * kept for the life of the process.
 */
#include "tools/uFileAssociations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace {

const QString kDefaultsSection = QStringLiteral("[Default Applications]");
// Recognises the program's own entry by a part of its name. An identifier passed to
// AssociateFileExtension must contain this text, or the entry is neither reported as associated
// nor removed later.
const QString kProgIdMark = QStringLiteral("TarveloFiles");

// Extensions the shared MIME database names no type for.
const QStringList &untypedExtensions()
{
    static const QStringList list = {".phtml", ".inc",  ".tpl", ".htaccess",
                                     ".shtml", ".shtm", ".cgi", ".rbw"};
    return list;
}

QString programMimeType(const QString &extension)
{
    // The extension must start with its dot, which is cut off: ".inc" gives a type ending in
    // "-inc".
    return QStringLiteral("application/x-tarvelo-") + extension.mid(1);
}

// The types whose globs name "*" + the extension, the program's own left out: its types outweigh
// the others, so the database's own choice for a name would not show them.
QStringList typesOfGlob(const QString &extension)
{
    // Built on the first call by turning the database round, from type to patterns into pattern to
    // types. Types installed later are not seen until the program restarts.
    static const QHash<QString, QStringList> globs = [] {
        QHash<QString, QStringList> map;
        for (const QMimeType &type : QMimeDatabase().allMimeTypes()) {
            // Without this, a type declared by an earlier registration would come back as a
            // candidate and change the mapping between runs.
            if (type.name().startsWith(QLatin1String("application/x-tarvelo-")))
                continue;
            for (const QString &pattern : type.globPatterns())
                map[pattern.toLower()].append(type.name());
        }
        return map;
    }();
    return globs.value(QLatin1Char('*') + extension.toLower());
}

// Picks one type for an extension. No candidate gives a type of the program's own, and a single
// candidate is taken as it is. Among several, one already given to an earlier extension wins,
// which keeps related extensions together; after that comes the database's choice, then the first
// candidate.
QString databaseMimeType(const QString &extension, const QStringList &taken)
{
    const QMimeDatabase db;
    const QStringList names = typesOfGlob(extension);
    if (names.isEmpty())
        return programMimeType(extension);
    if (names.size() > 1)
        for (const QString &name : taken)
            if (names.contains(name))
                return name;
    if (names.size() == 1)
        return names.first();
    // The database's own choice when it can make one.
    const QString best =
        db.mimeTypeForFile(QStringLiteral("file") + extension, QMimeDatabase::MatchExtension)
            .name();
    // The best match can lie outside the candidates, for instance when it is one of the program's
    // own types, which typesOfGlob leaves out.
    return names.contains(best) ? best : names.first();
}

// The extensions of the list that have the extension's type, in the list's order.
QStringList extensionsOfType(const QString &type);

// True when the extension shares its type with other extensions of the list: it is then
// associated on its own through a type of the program's (a sub-class of the shared one, matched
// before it) while its type as a whole is not.
bool isSharedType(const QString &extension)
{
    // An extension of the list counts itself, so a size of 1 means that it has the type alone.
    return extensionsOfType(MimeTypeOfExtension(extension)).size() > 1;
}

// Every extension's type, computed once in the list's order.
const QHash<QString, QString> &extensionTypes()
{
    // This initialiser must not call MimeTypeOfExtension or extensionsOfType: both come back here
    // while the static is still being built.
    static const QHash<QString, QString> types = [] {
        QHash<QString, QString> map;
        QStringList taken;
        for (const TAssociatedExtension &e : AssociatedExtensions()) {
            const QString type = untypedExtensions().contains(e.Extension)
                                     ? programMimeType(e.Extension)
                                     : databaseMimeType(e.Extension, taken);
            map.insert(e.Extension, type);
            // Later extensions see the types chosen so far, so reordering AssociatedExtensions can
            // change the mapping.
            taken.append(type);
        }
        return map;
    }();
    return types;
}

QStringList extensionsOfType(const QString &type)
{
    QStringList extensions;
    for (const TAssociatedExtension &e : AssociatedExtensions()) {
        if (extensionTypes().value(e.Extension) == type)
            extensions.append(e.Extension);
    }
    return extensions;
}

// The type the program declares for an extension of a shared type.
QString ownMimeType(const QString &extension)
{
    return programMimeType(extension);
}

// The types the desktop entry claims and the program declares for the checked extensions: a
// shared type whose extensions are all checked, else each checked extension's own.
QStringList claimedTypes(const QStringList &checkedExtensions)
{
    // Suppose .htm and .html share text/html and nothing else in the list does. With both checked
    // the result holds text/html once; with only .htm checked it holds the program's own type for
    // .htm, and text/html is left alone. Checked extensions outside the list are ignored.
    QStringList types;
    for (const TAssociatedExtension &e : AssociatedExtensions()) {
        if (!checkedExtensions.contains(e.Extension))
            continue;
        const QString type = MimeTypeOfExtension(e.Extension);
        QString claimed = type;
        if (isSharedType(e.Extension)) {
            const QStringList siblings = extensionsOfType(type);
            const bool all = std::all_of(siblings.begin(), siblings.end(), [&](const QString &x) {
                return checkedExtensions.contains(x);
            });
            if (!all)
                claimed = ownMimeType(e.Extension);
        }
        // Fully checked siblings all yield the shared type, which must be listed once.
        if (!types.contains(claimed))
            types.append(claimed);
    }
    return types;
}

// The program's own types in use: the untyped extensions' and those of the claimed types.
QStringList declaredOwnTypes(const QStringList &claimed)
{
    // The untyped extensions' types are included even when none of them is checked.
    QStringList types = ProgramMimeTypes();
    for (const QString &type : claimed) {
        if (type.startsWith(QLatin1String("application/x-tarvelo-")) && !types.contains(type))
            types.append(type);
    }
    return types;
}

// The lines of mimeapps.list, kept as they are except for the lines of the types changed.
class TMimeAppsList
{
public:
    // Reads the whole file into lines, so that comments, other sections and foreign entries
    // survive a later Save. Without a file the list starts empty.
    TMimeAppsList()
    {
        QFile file(MimeAppsListFile());
        if (file.open(QIODevice::ReadOnly))
            FLines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        // The file's final line break leaves an empty last item. Save adds that break again, so
        // keeping the item would add a blank line with each save.
        if (!FLines.isEmpty() && FLines.last().isEmpty())
            FLines.removeLast();
    }

    // Gives the raw value, which can name several entries parted by ";", or an empty text when the
    // type has no line.
    QString Default(const QString &type) const
    {
        const int at = find(type);
        return at < 0 ? QString() : valueOf(FLines.at(at));
    }

    void SetDefault(const QString &type, const QString &value)
    {
        // An existing line is replaced in place; otherwise the new one goes into the section,
        // which is created at the end of the file when it is missing.
        const QString line = type + QLatin1Char('=') + value;
        const int at = find(type);
        if (at >= 0) {
            FLines[at] = line;
            return;
        }
        int section = sectionStart();
        if (section < 0) {
            if (!FLines.isEmpty() && !FLines.last().trimmed().isEmpty())
                FLines.append(QString());
            FLines.append(kDefaultsSection);
            section = int(FLines.size()) - 1;
        }
        // After the section's last entry, before the empty lines that part it from the next.
        int end = section + 1;
        while (end < FLines.size() && !FLines.at(end).trimmed().startsWith(QLatin1Char('[')))
            ++end;
        while (end > section + 1 && FLines.at(end - 1).trimmed().isEmpty())
            --end;
        FLines.insert(end, line);
    }

    void RemoveDefault(const QString &type)
    {
        const int at = find(type);
        if (at >= 0)
            FLines.removeAt(at);
    }

    bool Save() const
    {
        const QString name = MimeAppsListFile();
        QDir().mkpath(QFileInfo(name).absolutePath());
        // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write
        // leaves the old list as it was.
        QSaveFile file(name);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write((FLines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        return file.commit();
    }

private:
    static QString keyOf(const QString &line)
    {
        const int eq = line.indexOf(QLatin1Char('='));
        return eq < 0 ? QString() : line.left(eq).trimmed();
    }
    static QString valueOf(const QString &line)
    {
        // Called for lines that find has matched, so an "=" is present. Only the first one
        // separates; later ones stay in the value.
        return line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
    }

    int sectionStart() const
    {
        for (int i = 0; i < FLines.size(); ++i)
            if (FLines.at(i).trimmed() == kDefaultsSection)
                return i;
        return -1;
    }

    int find(const QString &type) const
    {
        const int section = sectionStart();
        if (section < 0)
            return -1;
        // The search ends at the next section header, because other sections, such as the added
        // associations, can have the same type as a key and must not be changed.
        for (int i = section + 1; i < FLines.size(); ++i) {
            const QString trimmed = FLines.at(i).trimmed();
            if (trimmed.startsWith(QLatin1Char('[')))
                break;
            if (!trimmed.startsWith(QLatin1Char('#')) && keyOf(trimmed) == type)
                return i;
        }
        return -1;
    }

    QStringList FLines;
};

// A value of a desktop entry's Exec key: the program quoted as that key's rules want, then %f.
QString execLine(const QString &program)
{
    // The steps must keep this order. A "$" becomes "\$" in the loop and "\\$" after the doubling;
    // a backslash in the path ends up as four. Doubling first would leave the loop's own
    // backslashes single.
    QString quoted;
    for (const QChar c : program) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    // A backslash in any string value is written twice; "%" is a field code unless doubled.
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    // Done before " %f" is added, since that one has to remain a field code.
    quoted.replace(QLatin1Char('%'), QLatin1String("%%"));
    return QLatin1Char('"') + quoted + QLatin1String("\" %f");
}

QString escapeXml(const QString &text)
{
    return text.toHtmlEscaped();
}

bool writeFile(const QString &name, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(name).absolutePath());
    // Replaced as a whole on commit, so a reader does not meet a half-written file.
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(content);
    return file.commit();
}

// Runs a helper tool and ignores its result; a tool that is not installed is simply skipped. The
// call blocks: up to 5 seconds for the start and 15 for the run, after which the tool is killed.
void runQuietly(const QString &program, const QStringList &arguments)
{
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return;
    QProcess process;
    // The output is collected by the QProcess object and discarded with it, so it does not reach
    // this program's own streams.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(path, arguments);
    if (!process.waitForStarted(5000))
        return;
    if (!process.waitForFinished(15000)) {
        process.kill();
        process.waitForFinished(1000);
    }
}

} // namespace

QString FileAssociationDesktopId()
{
    return QLatin1String(FileAssociationProgId) + QLatin1String(".desktop");
}

const QList<TAssociatedExtension> &AssociatedExtensions()
{
    // The order matters beyond display: it decides which extension picks a type first in
    // extensionTypes, and the order of the types in the desktop entry.
    static const QList<TAssociatedExtension> list = {
        {".php", "chkPHP"},     {".php3", "chkPHP3"},
        {".php4", "chkPHP4"},   {".php5", "chkPHP5"},
        {".inc", "chkInc"},     {".phtml", "chkPHTML"},
        {".tpl", "chkTPL"},     {".htaccess", "chkHtaccess"},
        {".htm", "chkHTM"},     {".html", "chkHTML"},
        {".xhtml", "chkXHTML"}, {".shtml", "chkSHTML"},
        {".shtm", "chkSHTM"},   {".xml", "chkXML"},
        {".xsd", "chkXSD"},     {".xsl", "chkXSL"},
        {".xslt", "chkXSLT"},   {".dtd", "chkDTD"},
        {".pl", "chkPL"},       {".pm", "chkPM"},
        {".cgi", "chkCGI"},     {".java", "chkJava"},
        {".css", "chkCSS"},     {".js", "chkJS"},
        {".vbs", "chkVBS"},     {".sql", "chkSQL"},
        {".cs", "chkCS"},       {".py", "chkPY"},
        {".rb", "chkRB"},       {".rbw", "chkRBW"},
    };
    return list;
}

QString MimeTypeOfExtension(const QString &extension)
{
    // The lookup is exact, dot and lower case included. Any other extension is resolved on its
    // own, without the types already given to the list's extensions.
    const QString type = extensionTypes().value(extension);
    if (!type.isEmpty())
        return type;
    return databaseMimeType(extension, {});
}

QStringList ProgramMimeTypes()
{
    QStringList types;
    for (const QString &extension : untypedExtensions())
        types.append(programMimeType(extension));
    return types;
}

QString MimeAppsListFile()
{
    // The user's own configuration folder, so no system-wide defaults are touched.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/mimeapps.list");
}

QString DesktopEntryFile()
{
    // The file name must equal FileAssociationDesktopId, since mimeapps.list refers to the entry
    // by that name.
    return QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation) +
           QLatin1Char('/') + FileAssociationDesktopId();
}

QString ProgramMimePackageFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/mime/packages/") + QLatin1String(FileAssociationProgId) +
           QStringLiteral(".xml");
}

namespace {

// Makes the identifier's desktop entry the type's default; false when nothing changed.
bool associateType(TMimeAppsList &list, const QString &type, const QString &identifier)
{
    const QString value = identifier + QStringLiteral(".desktop;");
    // An equal value reports no change, which lets the callers leave the file unwritten. Otherwise
    // the whole former value is replaced, and dissociating later does not bring it back.
    if (list.Default(type) == value)
        return false;
    list.SetDefault(type, value);
    return true;
}

// Takes the program's entry out of the type's default; false when it was not there.
bool dissociateType(TMimeAppsList &list, const QString &type)
{
    const QString value = list.Default(type);
    if (!value.contains(kProgIdMark))
        return false;
    // Entries of other programs stay: "other.desktop;" followed by the program's entry becomes
    // "other.desktop;". When nothing else is left the line goes, so the desktop falls back to its
    // own choice.
    QStringList kept;
    for (const QString &entry : value.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!entry.contains(kProgIdMark))
            kept.append(entry.trimmed());
    if (kept.isEmpty())
        list.RemoveDefault(type);
    else
        list.SetDefault(type, kept.join(QLatin1Char(';')) + QLatin1Char(';'));
    return true;
}

} // namespace

bool IsFileExtensionAssociated(const QString &extension)
{
    // An extension counts as associated through its shared type or through its own, because
    // claimedTypes can pick either.
    const TMimeAppsList list;
    if (list.Default(MimeTypeOfExtension(extension)).contains(kProgIdMark))
        return true;
    return isSharedType(extension) && list.Default(ownMimeType(extension)).contains(kProgIdMark);
}

void AssociateFileExtension(const QString &extension, const QString &identifier)
{
    TMimeAppsList list;
    // This works on the type as a whole, so other extensions sharing it are associated too.
    // ApplyFileAssociations is the way to treat them apart.
    if (associateType(list, MimeTypeOfExtension(extension), identifier))
        list.Save();
}

void DissociateFileExtension(const QString &extension)
{
    TMimeAppsList list;
    bool changed = dissociateType(list, MimeTypeOfExtension(extension));
    if (isSharedType(extension))
        changed = dissociateType(list, ownMimeType(extension)) || changed;
    if (changed)
        list.Save();
}

// Brings the list in line with the checked extensions: claimed types point to the program, and the
// rest of the listed extensions' types lose its entry. The file is written at most once, and only
// after a real change.
void ApplyFileAssociations(const QStringList &checkedExtensions)
{
    const QStringList claimed = claimedTypes(checkedExtensions);
    TMimeAppsList list;
    bool changed = false;
    QStringList done;
    const auto apply = [&](const QString &type) {
        // Extensions of a shared type lead to the same type repeatedly; it is handled the first
        // time.
        if (done.contains(type))
            return;
        done.append(type);
        changed = (claimed.contains(type)
                       ? associateType(list, type, QLatin1String(FileAssociationProgId))
                       : dissociateType(list, type)) ||
                  changed;
    };
    for (const TAssociatedExtension &e : AssociatedExtensions()) {
        // Both types of a shared extension are visited, so a change of mode cleans up after
        // itself. When .htm and .html go from both checked to .htm alone, the shared type is
        // released and .htm's own is set.
        apply(MimeTypeOfExtension(e.Extension));
        if (isSharedType(e.Extension))
            apply(ownMimeType(e.Extension));
    }
    if (changed)
        list.Save();
}

void RegisterProgId(const QString &program, const QString &iconFile,
                    const QStringList &checkedExtensions)
{
    // The same choice as in ApplyFileAssociations, so both need the same checked list; otherwise
    // defaults could point to types that the entry does not claim.
    const QStringList types = claimedTypes(checkedExtensions);
    // Both values go in with one arg call, so "%" signs in the quoted program path are not read as
    // placeholders. The MimeType line is left out when nothing is claimed.
    const QString entry =
        QStringLiteral("[Desktop Entry]\n"
                       "Type=Application\n"
                       "Name=Tarvelo 2008\n"
                       "Comment=Edit PHP, HTML and other web files\n"
                       "Exec=%1\n"
                       "Icon=%2\n"
                       "Terminal=false\n"
                       "NoDisplay=true\n")
            .arg(execLine(program), iconFile) +
        (types.isEmpty()
             ? QString()
             : QStringLiteral("MimeType=") + types.join(QLatin1Char(';')) + QStringLiteral(";\n"));
    writeFile(DesktopEntryFile(), entry.toUtf8());

    QString package = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n");
    // The untyped extensions' types are always declared; an extension of a shared type gets its
    // own while it is associated on its own, a sub-class of the shared type that outweighs it.
    const QStringList own = declaredOwnTypes(types);
    for (const TAssociatedExtension &e : AssociatedExtensions()) {
        const bool untyped = untypedExtensions().contains(e.Extension);
        // Skips extensions that are covered by a shared type or are not checked.
        if (!untyped && !own.contains(ownMimeType(e.Extension)))
            continue;
        // As a sub-class, the new type lets programs that handle the parent still open the file.
        const QString parent =
            untyped ? QStringLiteral("text/plain") : MimeTypeOfExtension(e.Extension);
        package += QStringLiteral("  <mime-type type=\"%1\">\n"
                                  "    <comment>%2 file</comment>\n"
                                  "    <sub-class-of type=\"%3\"/>\n"
                                  "    <glob pattern=\"*%4\" weight=\"80\"/>\n"
                                  "  </mime-type>\n")
                       .arg(programMimeType(e.Extension), escapeXml(e.Extension.mid(1).toUpper()),
                            escapeXml(parent), escapeXml(e.Extension));
    }
    package += QStringLiteral("</mime-info>\n");
    const QString packageFile = ProgramMimePackageFile();
    QFile current(packageFile);
    // An unchanged package is not written again, so its time stamp stays.
    if (!current.open(QIODevice::ReadOnly) || current.readAll() != package.toUtf8())
        writeFile(packageFile, package.toUtf8());
}

void RefreshDesktopDatabases()
{
    // update-mime-database takes the "mime" folder, the parent of "packages" where RegisterProgId
    // puts its file. Each tool runs only when its folder exists, and the caller waits for both.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (QFileInfo(data + QStringLiteral("/mime/packages")).isDir())
        runQuietly(QStringLiteral("update-mime-database"), {data + QStringLiteral("/mime")});
    const QString applications =
        QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    if (QFileInfo(applications).isDir())
        runQuietly(QStringLiteral("update-desktop-database"), {applications});
}
