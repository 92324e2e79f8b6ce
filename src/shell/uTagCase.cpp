#include "shell/uTagCase.h"

namespace {

QString asciiCase(QStringView text, bool upper)
{
    QString result = text.toString();
    for (QChar &c : result) {
        const char16_t u = c.unicode();
        if (upper && u >= u'a' && u <= u'z')
            c = QChar(u - 32);
        else if (!upper && u >= u'A' && u <= u'Z')
            c = QChar(u + 32);
    }
    return result;
}

QString changeTagCase(const QString &text, bool upper)
{
    QString result;
    result.reserve(text.size());
    const QStringView view(text);
    int from = 1;
    for (;;) {
        const int a = PosFrom(QStringLiteral("<"), text, from);
        if (a == 0) {
            result += view.mid(from - 1);
            return result;
        }
        result += view.mid(from - 1, a - from);
        if (view.mid(a - 1, 4) == u"<!--") {
            const int e = PosFrom(QStringLiteral("-->"), text, a);
            if (e == 0) {
                result += view.mid(a - 1);
                return result;
            }
            result += view.mid(a - 1, e + 3 - a);
            from = e + 3;
        } else {
            const int e = PosFrom(QStringLiteral(">"), text, a);
            if (e == 0) {
                result += view.mid(a - 1);
                return result;
            }
            result += asciiCase(view.mid(a - 1, e + 1 - a), upper);
            from = e + 1;
        }
    }
}

} // namespace

int PosFrom(const QString &pattern, const QString &text, int from)
{
    if (pattern.isEmpty() || text.isEmpty() || from < 1 || from > text.size() - pattern.size() + 1)
        return 0;
    return int(text.indexOf(pattern, from - 1)) + 1;
}

QString UpperCaseTags(const QString &text)
{
    return changeTagCase(text, true);
}

QString LowerCaseTags(const QString &text)
{
    return changeTagCase(text, false);
}
