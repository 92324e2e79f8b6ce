/*
 * Moves FTP accounts between the XML file and two forms in memory: rows of seven texts for editing
 * and TFtpAccount for connecting. Load and Save go between file and rows, AccountOfRow converts a
 * row without touching the file, and Find reads the file afresh on each call. The column numbers 0
 * to 6 are shared by all the row code, so a change of column order has to be made in Load, Save,
 * RowsValid and AccountOfRow together.
 */
#include "workspace/ftp/uFtpAccounts.h"

#include "shell/document/uFileIO.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace FtpAccountsFile {

QString FileName()
{
    return QStringLiteral("ftp.xml");
}

bool ParsePassive(const QString &text, bool *passive)
{
    // RowsValid, Save and AccountOfRow all read the flag through here, so they agree on which
    // texts count as one.
    return ReadFtpPassive(text, passive);
}

bool RowsValid(const TItemList &rows)
{
    for (const QStringList &row : rows) {
        bool ok = false;
        bool passive = true;
        // A row with fewer columns gives an empty text here, toInt then leaves ok false, and the
        // row counts as invalid. Spaces around the number are accepted.
        row.value(4).trimmed().toInt(&ok);
        if (!ok || !ParsePassive(row.value(5), &passive))
            return false;
    }
    return true;
}

TListLoadResult Load(const QString &folder, TItemList *rows, QString *error)
{
    const QString path = QDir(folder).filePath(FileName());
    if (!QFileInfo::exists(path))
        return TListLoadResult::Missing;
    const std::unique_ptr<TXMLFtpType> ftp = LoadFtp(path, error);
    if (!ftp)
        return TListLoadResult::Failed;
    // Gathered apart and handed over only at the end, so *rows keeps its old content when the
    // result is Missing or Failed.
    TItemList read;
    for (int i = 0, n = ftp->Count(); i < n; ++i) {
        const TXMLItemType item = ftp->Item(i);
        // A port or passive flag that cannot be read is shown as it stands, for the user to
        // mend: the manager writes no account whose values it cannot read.
        bool portOk = false;
        const int port = item.Port(&portOk);
        bool passiveOk = false;
        const bool passive = item.Passive(&passiveOk);
        read.append({item.Name(), item.Username(), item.Host(), item.Password(),
                     portOk ? QString::number(port) : item.Text(QStringLiteral("port")),
                     passiveOk ? (passive ? QStringLiteral("-1") : QStringLiteral("0"))
                               : item.Text(QStringLiteral("passive")),
                     item.RemoteDir()});
    }
    *rows = read;
    return TListLoadResult::Loaded;
}

bool Save(const TItemList &rows, const QString &folder, QString *error)
{
    const std::unique_ptr<TXMLFtpType> ftp = NewFtp();
    for (const QStringList &row : rows) {
        bool ok = false;
        const int port = row.value(4).trimmed().toInt(&ok);
        bool passive = true;
        // The items added so far exist only in memory, so leaving here at the first bad row does
        // not touch the file on disk.
        if (!ok || !ParsePassive(row.value(5), &passive)) {
            if (error)
                *error = QCoreApplication::translate("FtpAccounts",
                                                     "The account \"%1\" has no valid port.")
                             .arg(row.value(0));
            return false;
        }
        const TXMLItemType item = ftp->Add();
        item.SetName(row.value(0));
        item.SetUsername(row.value(1));
        item.SetHost(row.value(2));
        item.SetPassword(row.value(3));
        item.SetPort(port);
        item.SetPassive(passive);
        item.SetRemoteDir(row.value(6));
    }
    // Saved when the user has changed the accounts: they may replace a file that could not be
    // read.
    ReleaseHeldFile(QDir(folder).filePath(FileName()));
    return ftp->SaveToFile(QDir(folder).filePath(FileName()), error);
}

TFtpAccount AccountOfRow(const QStringList &row)
{
    TFtpAccount account;
    account.Name = row.value(0);
    account.User = row.value(1);
    account.Host = row.value(2);
    account.Password = row.value(3);
    bool ok = false;
    const int port = row.value(4).trimmed().toInt(&ok);
    account.Port = ok ? port : 21;
    bool passive = true;
    // Only a flag that reads as off gives false. For "0" parsing succeeds and clears passive, so
    // both sides are false; for "x" parsing fails and the left side alone makes it true.
    account.Passive = !ParsePassive(row.value(5), &passive) || passive;
    account.RemoteDir = row.value(6);
    return account;
}

bool Find(const QString &folder, const QString &name, TFtpAccount *account, QString *error)
{
    const std::unique_ptr<TXMLFtpType> ftp = LoadFtp(QDir(folder).filePath(FileName()), error);
    if (!ftp)
        return false;
    for (int i = 0, n = ftp->Count(); i < n; ++i) {
        const TXMLItemType item = ftp->Item(i);
        // The first match ends the search, so a later account of the same name is not reached.
        // *account is written only on a match, and for an unknown name this function puts no
        // reason into *error.
        if (item.Name() != name)
            continue;
        account->Name = item.Name();
        account->User = item.Username();
        account->Host = item.Host();
        account->Password = item.Password();
        bool ok = false;
        const int port = item.Port(&ok);
        account->Port = ok ? port : 21;
        account->Passive = item.Passive();
        account->RemoteDir = item.RemoteDir();
        return true;
    }
    return false;
}

} // namespace FtpAccountsFile
