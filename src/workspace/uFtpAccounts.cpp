/*
 * Reads, checks and writes a folder's FTP account list, one string list per account with the
 * columns name, user, host, password, port, passive flag and remote directory. Save applies the
 * same port and flag test as RowsValid, so a list that passes the check is not refused for these
 * two columns. Find reads the file anew on each call and, unlike Save, puts defaults in place of
 * an unreadable port or flag.
 */
#include "workspace/uFtpAccounts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace FtpAccountsFile {

QString FileName()
{
    return QStringLiteral("ftp.xml");
}

// Takes -1 or 0 as well as true or false in any letter case, with blanks around them; other text,
// even an empty one, gives false and leaves *passive untouched.
bool ParsePassive(const QString &text, bool *passive)
{
    const QString t = text.trimmed();
    if (t == QLatin1String("-1") || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        *passive = true;
    else if (t == QLatin1String("0") || t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        *passive = false;
    else
        return false;
    return true;
}

bool RowsValid(const TItemList &rows)
{
    for (const QStringList &row : rows) {
        bool ok = false;
        bool passive = true;
        row.value(4).trimmed().toInt(&ok);
        if (!ok || !ParsePassive(row.value(5), &passive))
            return false;
    }
    return true;
}

TListLoadResult Load(const QString &folder, TItemList *rows, QString *error)
{
    return LoadItemListXml(TItemListKind::FtpAccounts, rows, folder, FileName(), error);
}

bool Save(const TItemList &rows, const QString &folder, QString *error)
{
    // The rows are rebuilt in a copy first, so one bad row ends the save before the file is
    // touched.
    TItemList written;
    for (const QStringList &row : rows) {
        bool ok = false;
        const int port = row.value(4).trimmed().toInt(&ok);
        bool passive = true;
        if (!ok || !ParsePassive(row.value(5), &passive)) {
            if (error)
                *error = QCoreApplication::translate("FtpAccounts",
                                                     "The account \"%1\" has no valid port.")
                             .arg(row.value(0));
            return false;
        }
        QStringList out = row.mid(0, 4);
        while (out.size() < 4)
            out.append(QString());
        // Port and flag are stored in one form: " 021 " and "TRUE" come out as "21" and "-1".
        out << QString::number(port) << (passive ? QStringLiteral("-1") : QStringLiteral("0"))
            << row.value(6);
        written.append(out);
    }
    if (!SaveItemListXml(TItemListKind::FtpAccounts, written, folder, FileName(), error))
        return false;
    // The file holds passwords: readable by the user only, also when it existed before.
    QFile::setPermissions(QDir(folder).filePath(FileName()),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

bool Find(const QString &folder, const QString &name, TFtpAccount *account)
{
    TItemList rows;
    if (Load(folder, &rows) != TListLoadResult::Loaded)
        return false;
    for (const QStringList &row : std::as_const(rows)) {
        // Names must match exactly, including case, and the first of several equal names wins.
        if (row.value(0) != name)
            continue;
        account->Name = row.value(0);
        account->User = row.value(1);
        account->Host = row.value(2);
        account->Password = row.value(3);
        bool ok = false;
        const int port = row.value(4).trimmed().toInt(&ok);
        account->Port = ok ? port : 21;
        bool passive = true;
        account->Passive = ParsePassive(row.value(5), &passive) ? passive : true;
        account->RemoteDir = row.value(6);
        return true;
    }
    return false;
}

} // namespace FtpAccountsFile
