#pragma once

// Helpers shared by the syntax engine tests: render the tokens of a text compactly so a table row
// can state them, e.g. "Tag(<) TagName(p) Tag(>)".

#include "syntax/WebHighlighter.h"
#include "syntax/WebLineSource.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace WebTestUtil {

// "stkMLTagName" -> "TagName", "stkCssProp" -> "CssProp", "stkPhpKey" -> "PhpKey".
inline QString shortKind(int kind)
{
    QString n = WebTokenKindName(kind).mid(3);
    if (n.startsWith("ML"))
        n = n.mid(2);
    return n;
}

// The tokens of every line, "Kind(text)" separated by spaces, lines separated by " / ".
inline QString render(TWebBase &h, const QString &text, QList<quint32> *endRanges = nullptr)
{
    const QStringList lines = TWebLineList::SplitLines(text);
    h.ResetRange();
    quint32 range = h.GetRange();
    QStringList out;
    for (int i = 0; i < lines.size(); ++i) {
        QList<TWebToken> tokens;
        range = WebScanLine(h, range, lines[i], i, &tokens);
        QStringList parts;
        for (const TWebToken &t : tokens)
            parts << shortKind(t.kind) + "(" + lines[i].mid(t.pos, t.len) + ")";
        out << parts.join(' ');
        if (endRanges)
            endRanges->append(range);
    }
    return out.join(" / ");
}

// Every highlighter kind by its name, made fresh by its factory.
using Factory = std::function<std::unique_ptr<TWebBase>()>;

struct Kind
{
    const char *name;
    Factory make;
};

inline const QList<Kind> &kinds()
{
    static const QList<Kind> k = {
        {"html", [] { return std::make_unique<TWebHtmlSyn>(); }},
        {"html401",
         [] {
             auto h = std::make_unique<TWebHtmlSyn>();
             h->Options()->SetHtmlVersion(shvHtml401Transitional);
             return h;
         }},
        {"smarty", [] { return std::make_unique<TWebSmartySyn>(); }},
        {"wml", [] { return std::make_unique<TWebWmlSyn>(); }},
        {"xml", [] { return std::make_unique<TWebXmlSyn>(); }},
        {"css", [] { return std::make_unique<TWebCssSyn>(); }},
        {"js", [] { return std::make_unique<TWebEsSyn>(); }},
        {"php", [] { return std::make_unique<TWebPhpCliSyn>(); }},
        {"phpplain", [] { return std::make_unique<TWebPhpPlainSyn>(); }},
    };
    return k;
}

inline Factory factoryFor(const QString &name)
{
    for (const Kind &k : kinds())
        if (name == QLatin1String(k.name))
            return k.make;
    return {};
}

} // namespace WebTestUtil
