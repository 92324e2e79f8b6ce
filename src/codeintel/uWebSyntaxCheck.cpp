/*
 * Gathers problems in a web document from two independent sources. For the PHP lint, Prepare
 * writes the task's bytes to a temporary file and builds the command line, and
 * ParsePhpSyntaxOutput turns the interpreter's printed text into error items. ScanWebSyntax
 * instead walks lines in memory with the highlighter and two patterns, and needs no file. Both
 * give 1-based lines and columns. The temporary file belongs to the task from Prepare until the
 * destructor deletes it.
 */
#include "codeintel/uWebSyntaxCheck.h"

#include "shell/uGeneral.h"
#include "syntax/WebHighlighter.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <utility>

TWebPhpSyntaxCheckTask::~TWebPhpSyntaxCheckTask()
{
    if (!TempFile.isEmpty())
        QFile::remove(TempFile);
}

void TWebPhpSyntaxCheckTask::Prepare()
{
    if (Interpreter.isEmpty() || Aborted)
        return;
    // Moving the bytes out leaves TempBytes empty, so the task does not keep the file's content in
    // memory during the interpreter's run.
    TempFile = MakeTempPhpFile(TempFolder, std::exchange(TempBytes, {}));
    if (TempFile.isEmpty())
        return;
    // Set only once the copy exists, so a failed write leaves the task without a program to run.
    Program = Interpreter;
    Arguments = PhpSyntaxCheckArguments(TempFile, ConfigPath);
}

QStringList PhpSyntaxCheckArguments(const QString &file, const QString &configPath)
{
    QStringList args{QStringLiteral("-l")};
    if (!configPath.isEmpty() && QFileInfo(configPath).isFile())
        args << QStringLiteral("-c") << configPath;
    // The -d values override the php.ini. With html_errors=0 the output takes the plain form,
    // which is the second pattern of ParsePhpSyntaxOutput.
    args << QStringLiteral("-d") << QStringLiteral("display_errors=1") << QStringLiteral("-d")
         << QStringLiteral("log_errors=0") << QStringLiteral("-d")
         << QStringLiteral("html_errors=0") << QStringLiteral("-dxdebug.mode=off") << file;
    return args;
}

QString MakeTempPhpFile(const QString &folder, const QByteArray &bytes)
{
    QString dir = folder.isEmpty() ? GetTempFolder() : folder;
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    QTemporaryFile file(dir + QStringLiteral("phpXXXXXX.php"));
    if (!file.open())
        return {};
    // The write is buffered, so only flush brings a late failure such as a full disk to light;
    // without it a truncated copy could be checked.
    if (file.write(bytes) != bytes.size() || !file.flush())
        return {}; // removed with the object
    // From here on the caller has to remove the file, as the task's destructor does.
    file.setAutoRemove(false);
    return file.fileName();
}

namespace {

struct TEngineError
{
    TWebTokenKind kind;
    const char *kindText;
    const char *format;
};

// The formats put the token between double quotes, and a double click in the problem list selects
// what stands between them, so the quotes are more than decoration.
constexpr TEngineError kEngineErrors[] = {
    {stkMLTagNameUndef, "HTML", "Invalid tag \"%1\""},
    {stkMLTagKeyUndef, "HTML", "Invalid attribute \"%1\""},
    {stkMLError, "HTML", "Invalid token \"%1\""},
    {stkCssSelectorUndef, "CSS", "Invalid selector \"%1\""},
    {stkCssPropUndef, "CSS", "Invalid property \"%1\""},
    {stkCssValUndef, "CSS", "Invalid value \"%1\""},
    {stkCssError, "CSS", "Invalid token \"%1\""},
    {stkEsError, "JS", "Invalid token \"%1\""},
    {stkPhpError, "PHP", "Invalid token \"%1\""},
};

// Returns nullptr for a kind outside the table, which is how the scan tells ordinary tokens from
// errors.
const TEngineError *engineError(int kind)
{
    for (const TEngineError &e : kEngineErrors) {
        if (e.kind == kind)
            return &e;
    }
    return nullptr;
}

// "//" + the PHP prefix + text to the line's end, or "<!--" + the markup prefix + text + "-->".
QRegularExpression commentPattern(const QString &phpPrefix, const QString &markupPrefix)
{
    // Escaping makes the prefixes match literally. Both go into one arg call, so a "%2" inside the
    // first prefix is not mistaken for the second one's place.
    return QRegularExpression(
        QStringLiteral("//%1(.+)$|<!--%2(.+)-->")
            .arg(QRegularExpression::escape(phpPrefix), QRegularExpression::escape(markupPrefix)),
        QRegularExpression::CaseInsensitiveOption);
}

// The first of the two groups that holds text after column 1.
void addUserItem(const QRegularExpressionMatch &match, int line, TCodeUserItems &list)
{
    if (!match.hasMatch())
        return;
    for (int group = 1; group <= 2; ++group) {
        const QString text = match.captured(group);
        const qsizetype column = match.capturedStart(group) + 1;
        if (!text.isEmpty() && column > 1) {
            list.append({qint32(column), qint32(line), text});
            return;
        }
    }
}

} // namespace

void ScanWebSyntax(const QStringList &lines, const TWebSyntaxCheckSettings &settings,
                   TWebBase *highlighter, const std::atomic<bool> &aborted,
                   TCodeSyntaxErrorItems &engineErrors, TCodeUserItems &todoList,
                   TCodeUserItems &bugList)
{
    engineErrors.clear();
    todoList.clear();
    bugList.clear();
    const QRegularExpression todo =
        commentPattern(settings.TodoItemsPrefix1, settings.TodoItemsPrefix2);
    const QRegularExpression bug =
        commentPattern(settings.BugItemsPrefix1, settings.BugItemsPrefix2);
    const bool scan = settings.WebSyntaxCheck && highlighter;
    // Reset once and not per line, because the highlighter's range carries over from one line to
    // the next; the lines must therefore be scanned in order from the first.
    if (scan)
        highlighter->ResetRange();
    for (int index = 0; index < lines.size(); ++index) {
        // Polled once per line; on a stop the lists keep what was found so far, so they may be
        // partial.
        if (aborted.load(std::memory_order_relaxed))
            return;
        const QString &text = lines.at(index);
        const int line = index + 1;
        addUserItem(todo.match(text), line, todoList);
        addUserItem(bug.match(text), line, bugList);
        if (!scan)
            continue;
        for (highlighter->SetLine(text, index); !highlighter->GetEol(); highlighter->Next()) {
            if (const TEngineError *e = engineError(highlighter->GetTokenKind()))
                engineErrors.append({qint32(highlighter->GetTokenPos() + 1), qint32(line),
                                     QString::fromLatin1(e->kindText),
                                     QString::fromLatin1(e->format).arg(highlighter->GetToken())});
        }
    }
}

TCodeSyntaxErrorItems ParsePhpSyntaxOutput(const QString &output)
{
    static const QRegularExpression html(
        QStringLiteral("<b>(.+?)</b>:  (.+?) in <b>(.+?)</b> on line <b>([0-9]+?)</b><br />"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression plain(QStringLiteral("(.+?): (.+?) in (.+?) on line ([0-9]+)"),
                                          QRegularExpression::DotMatchesEverythingOption);
    TCodeSyntaxErrorItems errors;
    for (const QRegularExpression *pattern : {&html, &plain}) {
        auto matches = pattern->globalMatch(output);
        while (matches.hasNext()) {
            const QRegularExpressionMatch m = matches.next();
            errors.append(
                {1, m.captured(4).toInt(), m.captured(1).trimmed(), m.captured(2).trimmed()});
        }
        if (!errors.isEmpty())
            break;
    }
    return errors;
}
