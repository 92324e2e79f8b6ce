/*
 * Determines the user's name: the stored one unless it is blank, else the account's full name,
 * then its login name, or the USER variable when the account has no entry.
 */
#include "shell/settings/uUserName.h"

#include "shell/settings/uRegistry.h"

#include <pwd.h>
#include <unistd.h>

QString AccountUserName()
{
    if (const passwd *entry = getpwuid(getuid())) {
        // The full name is the first comma-separated field of the account's comment.
        const QString gecos =
            QString::fromLocal8Bit(entry->pw_gecos).section(QLatin1Char(','), 0, 0).trimmed();
        if (!gecos.isEmpty())
            return gecos;
        return QString::fromLocal8Bit(entry->pw_name);
    }
    return qEnvironmentVariable("USER");
}

QString UserName()
{
    // Trimmed before the test, so a name of spaces counts as none.
    const QString stored =
        TRegistry::Open()->value(QLatin1String(UserNameKey)).toString().trimmed();
    return stored.isEmpty() ? AccountUserName() : stored;
}
