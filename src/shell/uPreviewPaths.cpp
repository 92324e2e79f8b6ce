/*
 * Works out names and addresses as plain strings, opening no file and no connection. The functions
 * that build the numbered copy names and the one that recognises them rely on the same markers,
 * "Tarvelo_tmp" and "_tarv_tmp", so a change to one side must be made on the other. For the
 * manual, a word first becomes a page name, which then becomes either a path inside the manual or
 * a web address.
 */
#include "shell/uPreviewPaths.h"

#include <QLocale>
#include <QUrl>

bool LocalhostRootContains(const QString &documentPath, const QString &root)
{
    // An empty string is contained in every path, so without the first test an unset root would
    // match every document.
    return !root.isEmpty() && documentPath.contains(root);
}

QString LocalhostAddress(const QString &path, const QString &root, const QString &server,
                         const QString &port)
{
    // indexOf() finds an empty root at 0, so it is turned into "not found" by hand.
    const qsizetype at = root.isEmpty() ? -1 : path.indexOf(root);
    if (at < 0)
        return {};
    QString prefix = port.isEmpty() ? server + QLatin1Char('/')
                                    : server + QLatin1Char(':') + port + QLatin1Char('/');
    // A server address typed with a trailing "/" must not leave "/:" before the port.
    prefix.replace(QLatin1String("/:"), QLatin1String(":"));
    // With the root "/srv/www/", the path "/srv/www/a b/c.php" leaves "a b/c.php" here and ends as
    // "a%20b/c.php".
    const QString rest = path.mid(at + root.size());
    QStringList segments = rest.split(QLatin1Char('/'));
    // The path is split before encoding because toPercentEncoding() would turn each "/" into
    // "%2F".
    for (QString &segment : segments)
        segment = QString::fromLatin1(QUrl::toPercentEncoding(segment));
    return prefix + segments.join(QLatin1Char('/'));
}

QString LocalhostCopyName(const QString &folder, const QString &extension, int counter)
{
    return folder + QStringLiteral("Tarvelo_tmp") + QString::number(counter) + extension;
}

QString LocalhostViewCopyName(const QString &folder, const QString &fileName,
                              const QString &extension, int counter)
{
    return folder + fileName + QStringLiteral("_tarv_tmp") + QString::number(counter) + extension;
}

bool IsPreviewCopyName(QStringView name)
{
    // Digits (perhaps none) and then the extension's dot, after the marker.
    const auto numberedThenDot = [name](qsizetype at) {
        while (at < name.size() && name[at].isDigit())
            ++at;
        return at < name.size() && name[at] == u'.';
    };
    if (name.startsWith(u"Tarvelo_output_tmp."))
        return true;
    // 11 is the length of "Tarvelo_tmp", as 9 below is that of "_tarv_tmp"; both change with their
    // marker.
    if (name.startsWith(u"Tarvelo_tmp") && numberedThenDot(11))
        return true;
    const qsizetype marker = name.lastIndexOf(u"_tarv_tmp");
    // A name must stand before the marker, and only one dot may follow it: "a.php_tarv_tmp3.php"
    // is a copy, "a_tarv_tmp3.php.bak" is not.
    return marker > 0 && numberedThenDot(marker + 9) &&
           name.indexOf(u'.', marker) == name.lastIndexOf(u'.');
}

QString PhpManualPageName(const QString &page)
{
    QString name = page;
    name.replace(QLatin1Char('_'), QLatin1Char('-'));
    return name.toLower();
}

QString PhpManualFunctionPage(const QString &word)
{
    return PhpManualPageName(QStringLiteral("function.") + word);
}

QString PhpManualPagePath(const QString &page, const QString &language, bool extended)
{
    const QString file = page + QStringLiteral(".html");
    if (extended || language.isEmpty())
        return file;
    return language + QLatin1Char('/') + file;
}

QString PhpManualOnlineAddress(const QString &page, const QString &language)
{
    const QString lang = language.isEmpty() ? QStringLiteral("en") : language;
    return QStringLiteral("https://www.php.net/manual/") +
           QString::fromLatin1(QUrl::toPercentEncoding(lang)) + QLatin1Char('/') +
           QString::fromLatin1(QUrl::toPercentEncoding(page)) + QStringLiteral(".php");
}

QString ExpandPrintMacros(const QString &text, int page, int pageCount, const QDateTime &when)
{
    QString out = text;
    const QLocale locale = QLocale::system();
    // The macros match by exact case, so "$pagenum$" stays as written.
    out.replace(QLatin1String("$PAGENUM$"), QString::number(page));
    out.replace(QLatin1String("$PAGECOUNT$"), QString::number(pageCount));
    out.replace(QLatin1String("$DATE$"), locale.toString(when.date(), QLocale::ShortFormat));
    out.replace(QLatin1String("$TIME$"), locale.toString(when.time(), QLocale::LongFormat));
    return out;
}

QString WebSiteContactPage()
{
    return QLatin1String(WebSiteAddress) + QStringLiteral("contact.html");
}
