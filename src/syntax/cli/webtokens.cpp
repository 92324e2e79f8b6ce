// webtokens: prints the tokens the web syntax engine makes of a file, one per line:
//   line <TAB> start column <TAB> length <TAB> token kind <TAB> attribute name
// and after each line of the file:
//   range <TAB> the range word at the end of that line, 8 hex digits
// Lines are 1-based; columns and lengths count UTF-16 code units from 0. The file is read as
// UTF-8 when it is valid UTF-8, else as windows-1252.

#include "syntax/WebAttribute.h"
#include "syntax/WebEngine.h"
#include "syntax/WebHighlighter.h"
#include "syntax/WebLineSource.h"
#include "syntax/WebTextFile.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <memory>
#include <string>

namespace {

int usage(const char *message)
{
    if (message)
        std::fprintf(stderr, "webtokens: %s\n", message);
    std::fprintf(stderr, "usage: webtokens [--highlighter html|wml|xml|smarty|css|js|php|phpplain] "
                         "[--ml-version N] FILE\n");
    return 2;
}

std::unique_ptr<TWebBase> makeHighlighter(const QString &name)
{
    if (name == "html")
        return std::make_unique<TWebHtmlSyn>();
    if (name == "wml")
        return std::make_unique<TWebWmlSyn>();
    if (name == "xml")
        return std::make_unique<TWebXmlSyn>();
    if (name == "smarty")
        return std::make_unique<TWebSmartySyn>();
    if (name == "css")
        return std::make_unique<TWebCssSyn>();
    if (name == "js")
        return std::make_unique<TWebEsSyn>();
    if (name == "php")
        return std::make_unique<TWebPhpCliSyn>();
    if (name == "phpplain")
        return std::make_unique<TWebPhpPlainSyn>();
    return nullptr;
}

// Sets the markup version through the version field the highlighter's options derive it from.
bool setMLVersion(TWebBase &h, const QString &name, int v)
{
    TWebOptionsBase &o = *h.BaseOptions();
    if ((name == "html" || name == "smarty") && v >= 0 && v <= 5) {
        o.SetHtmlVersion(TWebHtmlVersion(v));
        return true;
    }
    if (name == "wml" && v >= WebMLVersionWmlFirst && v < WebMLVersionXml) {
        o.SetWmlVersion(TWebWmlVersion(v - WebMLVersionWmlFirst));
        return true;
    }
    return name == "xml" && v == WebMLVersionXml;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString highlighterName = QStringLiteral("html");
    int mlVersion = -1;
    QString fileName;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == "--highlighter" && i + 1 < args.size()) {
            highlighterName = args.at(++i);
        } else if (a == "--ml-version" && i + 1 < args.size()) {
            bool ok = false;
            mlVersion = args.at(++i).toInt(&ok);
            if (!ok || mlVersion < 0 || mlVersion >= WebMLVersionCount)
                return usage("--ml-version takes a number from 0 to 9");
        } else if (a.startsWith("--") || !fileName.isEmpty()) {
            return usage(nullptr);
        } else {
            fileName = a;
        }
    }
    if (fileName.isEmpty())
        return usage("no file given");

    std::unique_ptr<TWebBase> h = makeHighlighter(highlighterName);
    if (!h)
        return usage("unknown highlighter");
    if (mlVersion >= 0 && !setMLVersion(*h, highlighterName, mlVersion))
        return usage("that --ml-version does not apply to this highlighter");

    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "webtokens: cannot read %s: %s\n", qPrintable(fileName),
                     qPrintable(file.errorString()));
        return 1;
    }
    const QStringList lines = TWebLineList::SplitLines(WebDecodeText(file.readAll()));

    TWebEngine engine;
    h->SetEngine(&engine);
    h->ResetRange();
    quint32 range = h->GetRange();

    std::string out;
    out.reserve(1 << 20);
    char buf[160];
    for (int i = 0; i < lines.size(); ++i) {
        h->SetRange(range);
        h->SetLine(lines.at(i), i);
        while (!h->GetEol()) {
            const TWebAttribute *attr = h->GetTokenAttribute();
            const int n = std::snprintf(buf, sizeof buf, "%d\t%d\t%d\t", i + 1, h->GetTokenPos(),
                                        h->GetTokenLen());
            out.append(buf, size_t(n));
            out += WebTokenKindName(h->GetTokenKind()).toStdString();
            out += '\t';
            if (attr)
                out += attr->Name().toStdString();
            out += '\n';
            h->Next();
        }
        range = h->GetRange();
        const int n = std::snprintf(buf, sizeof buf, "range\t%08x\n", range);
        out.append(buf, size_t(n));
        if (out.size() > (1u << 20)) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
