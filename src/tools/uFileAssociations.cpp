#include "tools/uFileAssociations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

const QString kDefaultsSection = QStringLiteral("[Default Applications]");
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
    return QStringLiteral("application/x-tarvelo-") + extension.mid(1);
}

QString databaseMimeType(const QString &extension, const QStringList &taken)
{
    const QMimeDatabase db;
    const QList<QMimeType> types = db.mimeTypesForFileName(QStringLiteral("file") + extension);
    QStringList names;
    for (const QMimeType &type : types)
        if (!type.isDefault() && !type.name().startsWith(QLatin1String("application/x-tarvelo-")))
            names.append(type.name());
    if (names.isEmpty())
        return programMimeType(extension);
    if (names.size() > 1)
        for (const QString &name : taken)
            if (names.contains(name))
                return name;
    // The database's own choice when it can make one.
    const QString best =
        db.mimeTypeForFile(QStringLiteral("file") + extension, QMimeDatabase::MatchExtension)
            .name();
    return names.contains(best) ? best : names.first();
}

// Every extension's type, computed once in the list's order.
const QHash<QString, QString> &extensionTypes()
{
    static const QHash<QString, QString> types = [] {
        QHash<QString, QString> map;
        QStringList taken;
        for (const TAssociatedExtension &e : AssociatedExtensions()) {
            const QString type = untypedExtensions().contains(e.Extension)
                                     ? programMimeType(e.Extension)
                                     : databaseMimeType(e.Extension, taken);
            map.insert(e.Extension, type);
            taken.append(type);
        }
        return map;
    }();
    return types;
}

// The lines of mimeapps.list, kept as they are except for the lines of the types changed.
class TMimeAppsList
{
public:
    TMimeAppsList()
    {
        QFile file(MimeAppsListFile());
        if (file.open(QIODevice::ReadOnly))
            FLines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        if (!FLines.isEmpty() && FLines.last().isEmpty())
            FLines.removeLast();
    }

    QString Default(const QString &type) const
    {
        const int at = find(type);
        return at < 0 ? QString() : valueOf(FLines.at(at));
    }

    void SetDefault(const QString &type, const QString &value)
    {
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
    QString quoted;
    for (const QChar c : program) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    // A backslash in any string value is written twice; "%" is a field code unless doubled.
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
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
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(content);
    return file.commit();
}

void runQuietly(const QString &program, const QStringList &arguments)
{
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return;
    QProcess process;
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
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/mimeapps.list");
}

QString DesktopEntryFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation) +
           QLatin1Char('/') + FileAssociationDesktopId();
}

QString ProgramMimePackageFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/mime/packages/") + QLatin1String(FileAssociationProgId) +
           QStringLiteral(".xml");
}

bool IsFileExtensionAssociated(const QString &extension)
{
    return TMimeAppsList().Default(MimeTypeOfExtension(extension)).contains(kProgIdMark);
}

void AssociateFileExtension(const QString &extension, const QString &identifier)
{
    TMimeAppsList list;
    const QString type = MimeTypeOfExtension(extension);
    const QString value = identifier + QStringLiteral(".desktop;");
    if (list.Default(type) == value)
        return;
    list.SetDefault(type, value);
    list.Save();
}

void DissociateFileExtension(const QString &extension)
{
    TMimeAppsList list;
    const QString type = MimeTypeOfExtension(extension);
    const QString value = list.Default(type);
    if (!value.contains(kProgIdMark))
        return;
    QStringList kept;
    for (const QString &entry : value.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!entry.contains(kProgIdMark))
            kept.append(entry.trimmed());
    if (kept.isEmpty())
        list.RemoveDefault(type);
    else
        list.SetDefault(type, kept.join(QLatin1Char(';')) + QLatin1Char(';'));
    list.Save();
}

void ApplyFileAssociations(const QStringList &checkedExtensions)
{
    QStringList checkedTypes;
    for (const QString &extension : checkedExtensions)
        checkedTypes.append(MimeTypeOfExtension(extension));
    QStringList done;
    for (const TAssociatedExtension &e : AssociatedExtensions()) {
        const QString type = MimeTypeOfExtension(e.Extension);
        if (done.contains(type))
            continue;
        done.append(type);
        if (checkedTypes.contains(type))
            AssociateFileExtension(e.Extension, QLatin1String(FileAssociationProgId));
        else
            DissociateFileExtension(e.Extension);
    }
}

void RegisterProgId(const QString &program, const QString &iconFile)
{
    QStringList types;
    for (const TAssociatedExtension &e : AssociatedExtensions()) {
        const QString type = MimeTypeOfExtension(e.Extension);
        if (!types.contains(type))
            types.append(type);
    }
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=Tarvelo 2008\n"
                                         "Comment=Edit PHP, HTML and other web files\n"
                                         "Exec=%1\n"
                                         "Icon=%2\n"
                                         "Terminal=false\n"
                                         "NoDisplay=true\n"
                                         "MimeType=%3;\n")
                              .arg(execLine(program), iconFile, types.join(QLatin1Char(';')));
    writeFile(DesktopEntryFile(), entry.toUtf8());

    QString package = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n");
    for (const QString &extension : untypedExtensions()) {
        package += QStringLiteral("  <mime-type type=\"%1\">\n"
                                  "    <comment>%2 file</comment>\n"
                                  "    <sub-class-of type=\"text/plain\"/>\n"
                                  "    <glob pattern=\"*%3\"/>\n"
                                  "  </mime-type>\n")
                       .arg(programMimeType(extension), escapeXml(extension.mid(1).toUpper()),
                            escapeXml(extension));
    }
    package += QStringLiteral("</mime-info>\n");
    const QString packageFile = ProgramMimePackageFile();
    QFile current(packageFile);
    if (!current.open(QIODevice::ReadOnly) || current.readAll() != package.toUtf8())
        writeFile(packageFile, package.toUtf8());
}

void RefreshDesktopDatabases()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (QFileInfo(data + QStringLiteral("/mime/packages")).isDir())
        runQuietly(QStringLiteral("update-mime-database"), {data + QStringLiteral("/mime")});
    const QString applications =
        QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    if (QFileInfo(applications).isDir())
        runQuietly(QStringLiteral("update-desktop-database"), {applications});
}
