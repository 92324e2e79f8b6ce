// The PHP scanner against PHP's own tokenizer: on each PHP fixture, the spans of comments, doc
// comments, strings, heredocs, inline text and open and close tags must begin and end where
// token_get_all of the real interpreter puts them. Heredocs and nowdocs end as PHP 8 ends them,
// at an indented closer too.

#include "syntax/WebEngine.h"
#include "syntax/WebHighlighter.h"
#include "syntax/WebLineSource.h"
#include "syntax/WebPhpScanner.h"
#include "syntax/WebRangeWord.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <cstring>

namespace {

const QString DataDir = QStringLiteral(TARVELO_TEST_DATA);

// A span "kind start end" with byte offsets into the file.
QString span(const char *kind, qsizetype start, qsizetype end)
{
    return QStringLiteral("%1 %2 %3").arg(QLatin1String(kind)).arg(start).arg(end);
}

// Differences in the extent of every open or close tag, in all fixtures: PHP's tag span takes
// the characters below after its own text; the scanner's tag ends before them (they are the
// line's end or a whitespace token). Each rule names the span kind, the tag text it applies to
// and the characters PHP takes.
struct KnownTagDifference
{
    const char *kind;
    const char *tag;
    const char *taken;
};

const KnownTagDifference knownTagDifferences[] = {
    // PHP folds the line break after "?>" into the close tag.
    {"close", "?>", "\n"},
    // PHP's "<?php" open tag takes the one blank or line break after it; ours ends after "php".
    {"open", "<?php", " \t\n"},
};

// PHP's span with the known tag differences taken off its end.
QString withoutTagDifference(const QString &span, const QByteArray &bytes)
{
    const QStringList f = span.split(QLatin1Char(' '));
    if (f.size() != 3)
        return span;
    const qsizetype start = f[1].toLongLong();
    qsizetype end = f[2].toLongLong();
    for (const KnownTagDifference &d : knownTagDifferences) {
        const qsizetype tagLen = qstrlen(d.tag);
        if (f[0] != QLatin1String(d.kind) || end - start != tagLen + 1 ||
            bytes.mid(start, tagLen).toLower() != d.tag || !std::strchr(d.taken, bytes.at(end - 1)))
            continue;
        --end;
        break;
    }
    return QStringLiteral("%1 %2 %3").arg(f[0]).arg(start).arg(end);
}

int phpRangeOfWord(quint32 range)
{
    if (!IsPhpLanguage(quint8(WebRange::get(range, WebRange::Language))))
        return -1;
    return WebRange::get(range, WebRange::PhpHeredoc)
               ? int(sprHeredoc)
               : int(WebRange::get(range, WebRange::PhpRange));
}

// Our spans of one file, scanned line by line with the PHP file highlighter as the editor does.
// Each token either starts a span, extends the span of the token before it (a construct that
// goes on, across lines too), or belongs to none.
QStringList ourSpans(const QString &text)
{
    TWebEngine engine;
    TWebPhpCliSyn h;
    h.SetEngine(&engine);
    h.ResetRange();

    struct Span
    {
        const char *kind;
        qsizetype start, end;
    };
    QList<Span> spans;
    qsizetype heredocStart = -1;
    bool previousInline = false;

    const QStringList lines = TWebLineList::SplitLines(text);
    qsizetype lineStart = 0;
    quint32 range = h.GetRange();
    for (int i = 0; i < lines.size(); ++i) {
        int before = phpRangeOfWord(range); // the PHP range the token starts in
        h.SetRange(range);
        h.SetLine(lines[i], i);
        while (!h.GetEol()) {
            const qsizetype start = lineStart + h.GetTokenPos();
            const qsizetype end = start + h.GetTokenLen();
            const QString token = h.GetToken();
            const char *kind = nullptr;
            bool extends = false;
            switch (h.GetTokenKind()) {
            case stkPhpInlineText:
                kind = "inline";
                extends = previousInline;
                break;
            case stkMLTag:
                kind = token.startsWith(QLatin1Char('<')) ? "open" : "close";
                break;
            case stkPhpKey:
                if (h.GetPhpKeywordId() == sptLongOpenTag ||
                    h.GetPhpKeywordId() == sptEchoOpenTag) {
                    kind = "open";
                    extends = true;
                } else if (h.GetPhpKeywordId() == sptHeredocEnd && heredocStart >= 0) {
                    spans.append({"heredoc", heredocStart, end});
                    heredocStart = -1;
                }
                break;
            case stkPhpComment:
                kind = "comment";
                extends = before == sprComment;
                break;
            case stkPhpDocComment:
            case stkPhpDocCommentTag:
                kind = "doccomment";
                extends = before == sprDocComment;
                break;
            case stkPhpString:
            case stkPhpStringSpecial:
            case stkPhpError:
                if (before >= sprStringDouble && before <= sprStringShell) {
                    kind = "string";
                    extends = true;
                } else if (h.GetTokenKind() == stkPhpString && before == sprCode) {
                    kind = "string";
                }
                break;
            case stkPhpSymbol:
                if (h.GetPhpSymbolId() == spsHeredoc)
                    heredocStart = start;
                break;
            default:
                break;
            }
            if (kind && extends && !spans.isEmpty() && qstrcmp(spans.last().kind, kind) == 0)
                spans.last().end = end;
            else if (kind)
                spans.append({kind, start, end});
            previousInline = h.GetTokenKind() == stkPhpInlineText;
            before = IsPhpLanguage(h.GetLanguage()) ? h.GetPhpRange() : -1;
            h.Next();
        }
        range = h.GetRange();
        lineStart += lines[i].size() + 1; // the fixtures end their lines with LF
    }
    QStringList out;
    for (const Span &s : spans)
        out << span(s.kind, s.start, s.end);
    return out;
}

} // namespace

class TestWebPhpPeer : public QObject
{
    Q_OBJECT

private slots:
    void againstTokenGetAll()
    {
        const QString php = QStandardPaths::findExecutable(QStringLiteral("php"));
        QVERIFY2(!php.isEmpty(), "php (Debian php8.2-cli) is needed on the PATH");
        const QDir dir(DataDir + QStringLiteral("/php"));
        const QStringList names = dir.entryList({QStringLiteral("*.php")}, QDir::Files);
        QVERIFY(!names.isEmpty());

        QStringList args{QStringLiteral("-dxdebug.mode=off"), QStringLiteral("-dshort_open_tag=1"),
                         DataDir + QStringLiteral("/php-spans.php")};
        for (const QString &n : names)
            args << dir.filePath(n);
        QProcess p;
        p.start(php, args);
        QVERIFY(p.waitForFinished(60000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        QMap<QString, QStringList> theirs;
        QString current;
        for (const QByteArray &line : p.readAllStandardOutput().split('\n')) {
            if (line.startsWith("file "))
                current = QString::fromUtf8(line.mid(5));
            else if (!line.isEmpty())
                theirs[current] << QString::fromUtf8(line);
        }

        for (const QString &n : names) {
            QFile f(dir.filePath(n));
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            QVERIFY2(!bytes.contains('\r'), "the fixtures end their lines with LF");
            QStringList ours = ourSpans(QString::fromLatin1(bytes));
            QStringList php;
            for (const QString &t : theirs.value(n))
                php << withoutTagDifference(t, bytes);
            QVERIFY2(!php.isEmpty(), qPrintable(n));
            if (ours != php) {
                for (qsizetype i = 0; i < qMax(ours.size(), php.size()); ++i) {
                    const QString a = ours.value(i), b = php.value(i);
                    qWarning("%s: %-24s %s %s", qPrintable(n), qPrintable(a),
                             a == b ? "  " : "!=", qPrintable(b));
                }
            }
            QCOMPARE(ours, php);
        }
    }
};

QTEST_GUILESS_MAIN(TestWebPhpPeer)
#include "test_webphppeer.moc"
