#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

// The update check: downloads the version page from the maker's web site and compares the
// version its META tag "Version" gives with the program's own.
class TWebUpdate : public QObject
{
    Q_OBJECT

public:
    // The version page on the program's web site (the site is where a new version is
    // downloaded from).
    static QString VersionPageUrl();

    explicit TWebUpdate(const QString &ownVersion, QObject *parent = nullptr);

    QString OwnVersion() const { return FOwnVersion; }
    // Quiet: "no newer version" is not told.
    bool Quiet = true;

    // Fetches a page and calls done with its bytes, or with ok false when there is none. By
    // default an HTTP GET; tests put a stand-in here.
    using TPageDone = std::function<void(const QByteArray &page, bool ok)>;
    std::function<void(const QString &url, TPageDone done)> FetchPage;

    // Starts a check; its answer comes as one of the signals (nothing when the page or its
    // version is missing).
    void Check();

    // The content of the META tag named "Version" (any case, either attribute order); empty
    // when there is none.
    static QString VersionFromPage(const QByteArray &page);
    // Compares dotted version numbers part by part as numbers ("1.10" is above "1.9"; missing
    // parts count as 0): below 0, 0 or above 0. A part that is not a number compares as 0.
    static int CompareVersions(const QString &a, const QString &b);

signals:
    void UpdateAvailable(const QString &newVersion);
    void NoUpdateFound();

private:
    void pageArrived(const QByteArray &page, bool ok);

    QString FOwnVersion;
};
