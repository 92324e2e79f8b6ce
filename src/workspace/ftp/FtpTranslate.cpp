/*
 * Looks up a text's translation through Qt and, separately, fills the %s placeholders of a
 * pattern, where numbered ones such as %1:s take the arguments in another order.
 */
#include "workspace/ftp/FtpTranslate.h"

#include <QCoreApplication>

QString TranslateDomainText(const char *domain, const char *text)
{
    return QCoreApplication::translate(domain, text);
}

QString FtpFormat(const QString &pattern, const QStringList &args)
{
    QString out;
    out.reserve(pattern.size() + 32);
    qsizetype next = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c != u'%' || i + 1 >= pattern.size()) {
            out += c;
            continue;
        }
        if (pattern.at(i + 1) == u'%') {
            out += u'%';
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        qsizetype index = -1;
        if (pattern.at(j).isDigit()) {
            qsizetype k = j;
            while (k < pattern.size() && pattern.at(k).isDigit())
                ++k;
            // Digits count as an index, from 0, only before a colon: "%1s" stays as written.
            if (k < pattern.size() && pattern.at(k) == u':') {
                index = pattern.mid(j, k - j).toInt();
                j = k + 1;
            }
        }
        if (j < pattern.size() && pattern.at(j) == u's') {
            if (index < 0)
                index = next;
            // A numbered placeholder also moves the running index: with a, b, c, "%1:s %s" gives
            // "b c".
            next = index + 1;
            // A placeholder beyond the last argument is dropped from the text.
            if (index < args.size())
                out += args.at(index);
            i = j;
            continue;
        }
        // Only the % is copied here; scanning resumes right after it.
        out += c;
    }
    return out;
}
