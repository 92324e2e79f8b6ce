#pragma once

#include <QString>
#include <QStringList>

// The FTP browser's messages pass through this hook with the text domain "visualftp" before they
// are formatted or shown; without a translation installed the text comes back unchanged.
QString TranslateDomainText(const char *domain, const char *text);

// The text domain of every message of the FTP browser and its engine.
inline constexpr const char *kVisualFtpDomain = "visualftp";

// TranslateDomainText with the browser's domain.
inline QString FtpText(const char *text)
{
    return TranslateDomainText(kVisualFtpDomain, text);
}

// Fills a message pattern: "%s" takes the next argument, "%0:s" the argument of that index, "%%"
// is a percent sign. A missing argument leaves the placeholder empty.
QString FtpFormat(const QString &pattern, const QStringList &args);
