/*
 * Holds the steps of opening a document that work without a window: telling remote names from
 * local ones, choosing a highlighter by extension and reading the bytes. One table, kRows, joins
 * language, mask setting and syntax item. HighlighterFilters turns it into filters,
 * HighlighterIndexForExtension searches those for an extension, and SyntaxItemForHighlighterIndex
 * turns the index found into an item name. ReadDocumentFile stands apart and reports its outcome
 * through its result and the caller's pointers.
 */
#include "shell/document/uOpenDocument.h"

#include "shell/dlgConstants.h"
#include "shell/document/uFileNames.h"
#include "shell/settings/uSettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A row's place is its THighlighterIndex value, so table and enum must change together. A row left
// out at the end would still compile, with null pointers in its place.
struct THighlighterRow
{
    const char *language;
    const char *maskSetting; // null: no filter
    const char *syntaxItem;
};

// In table order; the index is the row number.
const THighlighterRow kRows[hiCount] = {
    {"PHP", "edt_fileext_php.Text", "SyntaxItemPHP"},
    {"HTML", "edt_fileext_html.Text", "SyntaxItemHTML"},
    {"SQL", "edt_fileext_sql.Text", "SyntaxItemSQL"},
    {"CSS", "edt_fileext_css.Text", "SyntaxItemCSS"},
    {"XML", "edt_fileext_xml.Text", "SyntaxItemXML"},
    {"Java", "edt_fileext_java.Text", "SyntaxItemJava"},
    {"VBScript", "edt_fileext_vb.Text", "SyntaxItemVB"},
    {"C#", "edt_fileext_csharp.Text", "SyntaxItemCSharp"},
    {"Perl", "edt_fileext_perl.Text", "SyntaxItemPerl"},
    {"JavaScript", "edt_fileext_js.Text", "SyntaxItemJS"},
    {"Python", "edt_fileext_python.Text", "SyntaxItemPython"},
    {"Ruby", "edt_fileext_ruby.Text", "SyntaxItemRuby"},
    {"Smarty", "edt_fileext_smarty.Text", "SyntaxItemSmarty"},
    {"", nullptr, ""},
};

// The context is part of the lookup: a text translated under another one would not be found.
QString trMainForm(const char *text)
{
    return QCoreApplication::translate("TMainForm", text);
}

const QString kFtpPrefix = QStringLiteral("ftp://");

} // namespace

QStringList HighlighterFilters(const TSettingsStore &settings)
{
    QStringList filters;
    for (const THighlighterRow &row : kRows) {
        // The blank row still adds an empty string, so that a filter's position stays equal to its
        // row number. A CSS mask of "*.css" gives "CSS (*.css)|*.css".
        if (!row.maskSetting) {
            filters.append(QString());
            continue;
        }
        const QString mask = settings.Text(QLatin1String(row.maskSetting));
        filters.append(QLatin1String(row.language) + QStringLiteral(" (") + mask +
                       QStringLiteral(")|") + mask);
    }
    return filters;
}

namespace {

// "*.php;*.inc; *.tpl" as a Qt name filter pattern: "*.php *.inc *.tpl".
QString qtPatterns(const QString &mask)
{
    QStringList patterns;
    for (const QString &part : mask.split(QLatin1Char(';'))) {
        // Doubled or trailing semicolons leave empty parts, which are dropped here.
        if (!part.trimmed().isEmpty())
            patterns.append(part.trimmed());
    }
    return patterns.join(QLatin1Char(' '));
}

} // namespace

QStringList DocumentDialogFilters(const TSettingsStore &settings)
{
    auto mask = [&settings](const char *name) { return settings.Text(QLatin1String(name)); };
    QStringList filters;
    for (const THighlighterRow &row : kRows) {
        if (row.maskSetting)
            filters.append(QLatin1String(row.language) + QStringLiteral(" (") +
                           qtPatterns(mask(row.maskSetting)) + QLatin1Char(')'));
    }
    // Sorted before the two general entries are added, so those stay last. A position in this list
    // is therefore no highlighter index.
    std::sort(filters.begin(), filters.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    // The fixed part ends in ";" and the loop puts another before each mask; qtPatterns drops the
    // empty part between them.
    QString all = mask("edt_fileext_php.Text") +
                  QStringLiteral(";*.htm; *.html; *.xhtml; *.shtml; *.shtm; *.txt;");
    for (const char *name : {"edt_fileext_css.Text", "edt_fileext_xml.Text", "edt_fileext_js.Text",
                             "edt_fileext_vb.Text", "edt_fileext_sql.Text", "edt_fileext_perl.Text",
                             "edt_fileext_java.Text", "edt_fileext_csharp.Text",
                             "edt_fileext_python.Text", "edt_fileext_ruby.Text"})
        all += QLatin1Char(';') + mask(name);
    filters.append(TfrmConstants::Text(TMsg::lblFilterExtentionAllFormat) + QStringLiteral(" (") +
                   qtPatterns(all) + QLatin1Char(')'));
    // As a glob, "*.*" asks for a dot in the name and would hide files such as "Makefile".
    filters.append(TfrmConstants::Text(TMsg::lblFilterExtentionAll)
                       .replace(QStringLiteral("*.*"), QStringLiteral("*")));
    return filters;
}

int HighlighterIndexForExtension(const QString &extension, const QStringList &filters)
{
    // An empty string is contained in every filter, so without this test a name with no extension
    // would get the last row.
    if (extension.isEmpty())
        return hiNone;
    const QString ext = extension.toLower();
    // Searched from the end because the match is a plain substring. With "*.css" in the CSS mask
    // and "*.cs" in the C# one, ".cs" is found in both, and row 7 (C#) is met before row 3 (CSS).
    // The smaller of the two sizes keeps a longer list from giving an index outside the table.
    for (int index = qMin<int>(filters.size(), hiCount) - 1; index >= 0; --index) {
        if (filters[index].contains(ext))
            return index;
    }
    return hiNone;
}

QString SyntaxItemForHighlighterIndex(int index, bool intelligentHighlighting)
{
    // Takes in hiNone and guards the table access below.
    if (index < 0 || index >= hiCount)
        return QStringLiteral("SyntaxItemNone");
    if (intelligentHighlighting && (index == hiPHP || index == hiHTML))
        return QStringLiteral("SyntaxItemMulti2");
    return QLatin1String(kRows[index].syntaxItem);
}

bool IsRemoteDocumentName(const QString &name)
{
    return name.startsWith(kFtpPrefix);
}

bool ParseRemoteDocumentName(const QString &name, QString *account, QString *remotePath)
{
    static const QRegularExpression pattern(QStringLiteral("^ftp://\\[(.+)\\](/.+)$"));
    const QRegularExpressionMatch match = pattern.match(name);
    if (!match.hasMatch())
        return false;
    if (account)
        *account = match.captured(1);
    if (remotePath)
        *remotePath = match.captured(2);
    return true;
}

QString RemoteDocumentName(const QString &account, const QString &remotePath)
{
    // Both values go in with one call, so a "%2" inside the account is not taken for a place to
    // fill. The path must bring its own leading slash for the name to parse again.
    return QStringLiteral("ftp://[%1]%2").arg(account, remotePath);
}

bool SameFileName(const QString &a, const QString &b)
{
    // Neither side is cleaned or resolved here, so local paths should have gone through
    // NormalizeLocalPath first.
    return a == b;
}

QString NormalizeLocalPath(const QString &path)
{
    if (path.isEmpty())
        return path;
    // A relative path is taken from the current folder. The cleaning works on the text, without
    // following links: "/a/./b/../c" becomes "/a/c".
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QString FileExtension(const QString &path)
{
    // Cut to the last part first, so that a dot in a folder's name does not count: "/a.b/readme"
    // has no extension. "x.tar.gz" gives ".gz", and ".bashrc" gives the whole name.
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

TReadResult ReadDocumentFile(const QString &path, QByteArray *bytes, QString *error,
                             TFileStamp *stamp, TReadRefusal *refusal)
{
    // One stat, open, read and close: a project load reads thousands of files this way.
    bytes->resize(0);
    const auto refuse = [refusal](TReadRefusal why) {
        if (refusal)
            *refusal = why;
        return TReadResult::Refused;
    };
    // Cleared at the start, so that a caller using one variable for many files does not see an
    // earlier file's reason.
    if (refusal)
        *refusal = TReadRefusal::None;
    const QByteArray name = FileNameBytes(path);
    struct stat st;
    if (name.isEmpty() || ::stat(name.constData(), &st) != 0)
        return TReadResult::Missing;
    if (S_ISDIR(st.st_mode)) {
        *error = trMainForm("It is a folder, not a file.");
        return refuse(TReadRefusal::Folder);
    }
    if (!S_ISREG(st.st_mode)) {
        *error = trMainForm("It is not a regular file (a pipe, socket or device).");
        return refuse(TReadRefusal::Special);
    }
    // Tested before the buffer is sized, so a huge file costs no memory. A file of exactly the
    // limit passes.
    if (st.st_size > kMaxDocumentBytes) {
        *error = trMainForm("The file is too large to edit (%1 MB; the limit is %2 MB).")
                     .arg(qint64(st.st_size) / (1024 * 1024))
                     .arg(kMaxDocumentBytes / (1024 * 1024));
        return refuse(TReadRefusal::TooLarge);
    }
    // Non-blocking, so that a pipe put in the file's place since the stat cannot block.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        *error = qt_error_string(errno);
        return refuse(TReadRefusal::Unreadable);
    }
    // A file that says it is empty (as those of /proc do) is read to its end in steps.
    const bool unsized = st.st_size == 0;
    QByteArray &data = *bytes;
    // A sized file gets exactly its measured length, so bytes added to it during the read are left
    // out.
    data.resize(unsized ? qsizetype(65536) : qsizetype(st.st_size));
    qsizetype done = 0;
    for (;;) {
        if (done == data.size()) {
            // A full buffer ends the read of a sized file; an unsized one doubles its room. 65536
            // doubled eleven times is exactly kMaxDocumentBytes, where growth stops.
            if (!unsized || done >= kMaxDocumentBytes)
                break;
            data.resize(qMin(done * 2, qsizetype(kMaxDocumentBytes)));
        }
        const ssize_t n = ::read(fd, data.data() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        // The error text is made before close, which may change errno. The part already read is
        // dropped, so the caller gets no half file.
        if (n < 0) {
            *error = qt_error_string(errno);
            ::close(fd);
            data.resize(0);
            return refuse(TReadRefusal::Unreadable);
        }
        // Also the normal end of an unsized file; a truly empty one ends here at once and gives Ok
        // with no bytes.
        if (n == 0)
            break; // shorter than when it was measured
        done += n;
    }
    ::close(fd);
    data.resize(done);
    // Taken from the stat made before the read, so a write that came in between shows as a change
    // when FileStamp is compared later. The size is the one the system reported, not `done`: a
    // /proc file keeps 0, as FileStamp will see it again.
    if (stamp)
        *stamp = RegularFileStamp(st.st_mtim.tv_sec, st.st_mtim.tv_nsec, st.st_size);
    return TReadResult::Ok;
}
