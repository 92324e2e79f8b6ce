#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// The update check: downloads the version page from the maker's web site and compares the
// version its META tag "Version" gives with the program's own.
class TWebUpdate : public QObject
{
    Q_OBJECT

public:
    // The version page on the program's web site (the site is where a new version is
    // downloaded from); the environment variable TARVELO_VERSION_PAGE names another address
    // (a mirror, or a local copy of the site).
    static QString VersionPageUrl();

    explicit TWebUpdate(const QString &ownVersion, QObject *parent = nullptr);

    QString OwnVersion() const { return FOwnVersion; }
    // Quiet: "no newer version" is not told.
    bool Quiet = true;

    // Starts a check; its answer comes as one of the signals (nothing when the page or its
    // version is missing).
    void Check();
    // Whether a check is waiting for its page.
    bool Checking() const { return FChecks > 0; }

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
    int FChecks = 0;
};
