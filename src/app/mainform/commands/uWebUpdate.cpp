/*
 * Downloads a page, takes a version number from its META tag and tells by signal whether that
 * number is above the program's own. Check only starts the request; the reply's finished handler
 * reads the body and queues pageArrived, which parses, compares and emits. FChecks counts the
 * requests not yet answered, so checks may overlap.
 */
#include "app/mainform/commands/uWebUpdate.h"

#include "shell/uPreviewPaths.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QUrl>

QString TWebUpdate::VersionPageUrl()
{
    const QString other = qEnvironmentVariable("TARVELO_VERSION_PAGE");
    if (!other.isEmpty())
        return other;
    return QLatin1String(WebSiteAddress) + QStringLiteral("version.html");
}

namespace {

// A version page is small; anything larger is not one.
constexpr qint64 MaxPageSize = 256 * 1024;

} // namespace

TWebUpdate::TWebUpdate(const QString &ownVersion, QObject *parent)
    : QObject(parent), FOwnVersion(ownVersion)
{}

void TWebUpdate::Check()
{
    // Each check has its own manager, a child of this object, so destroying this object during a
    // download ends the request with it.
    auto *network = new QNetworkAccessManager(this);
    QNetworkRequest request{QUrl(VersionPageUrl())};
    request.setTransferTimeout(15000);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = network->get(request);
    ++FChecks;
    // Aborting still emits finished, with an error set, so a page above 262144 bytes is treated
    // below as a failed download.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received) {
        if (received > MaxPageSize)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, network] {
        const bool ok = reply->error() == QNetworkReply::NoError;
        const QByteArray page = ok ? reply->read(MaxPageSize) : QByteArray();
        reply->deleteLater();
        network->deleteLater();
        // Handed on from the event loop: what the page brings may open a dialog, which must not
        // run inside the reply's own handler.
        QMetaObject::invokeMethod(
            this,
            [this, page, ok] {
                // Lowered before the answer is handled, so Checking() no longer counts this check
                // when a slot of either signal asks.
                --FChecks;
                pageArrived(page, ok);
            },
            Qt::QueuedConnection);
    });
}

void TWebUpdate::pageArrived(const QByteArray &page, bool ok)
{
    if (!ok)
        return;
    const QString version = VersionFromPage(page);
    if (version.isEmpty())
        return;
    if (CompareVersions(version, FOwnVersion) > 0)
        emit UpdateAvailable(version);
    else
        emit NoUpdateFound();
}

QString TWebUpdate::VersionFromPage(const QByteArray &page)
{
    static const QRegularExpression meta(QStringLiteral("<meta\\b[^>]*>"),
                                         QRegularExpression::CaseInsensitiveOption);
    // The back-reference wants the same quote, or none, on both sides; the lookahead keeps an
    // unquoted name=version2 from matching.
    static const QRegularExpression name(
        QStringLiteral("\\bname\\s*=\\s*([\"']?)version\\1(?=[\\s/>])"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression content(
        QStringLiteral("\\bcontent\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))"),
        QRegularExpression::CaseInsensitiveOption);
    const QString text = QString::fromLatin1(page);
    auto tags = meta.globalMatch(text);
    while (tags.hasNext()) {
        const QString tag = tags.next().captured(0);
        if (!name.match(tag).hasMatch())
            continue;
        const QRegularExpressionMatch m = content.match(tag);
        if (!m.hasMatch())
            continue;
        // One group per quoting style, of which at most one is filled. With content="" none is,
        // and the search goes on to the next tag.
        for (int i = 1; i <= 3; ++i)
            if (m.capturedLength(i) > 0)
                return m.captured(i).trimmed();
    }
    return QString();
}

int TWebUpdate::CompareVersions(const QString &a, const QString &b)
{
    const QStringList pa = a.trimmed().split(QLatin1Char('.'));
    const QStringList pb = b.trimmed().split(QLatin1Char('.'));
    for (qsizetype i = 0; i < qMax(pa.size(), pb.size()); ++i) {
        // "2.0.1" against "2" compares 2 with 2, 0 with 0, then 1 with 0, and gives 1.
        const qlonglong x = i < pa.size() ? pa[i].trimmed().toLongLong() : 0;
        const qlonglong y = i < pb.size() ? pb[i].trimmed().toLongLong() : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}
