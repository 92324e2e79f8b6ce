#pragma once

#include "shell/uXmlLists.h"
#include "workspace/ftp/uFtpClient.h"
#include "workspace/ftp/xmlFtpConfiguration.h"

#include <QString>

// The user's FTP accounts, "ftp.xml" in the user data folder, read and written through its typed
// binding (xmlFtpConfiguration.h). The rows are the FTP Manager's: the account name followed by
// user name, host, password (plain), port, passive ("-1" or "0") and initial remote folder.
namespace FtpAccountsFile {

QString FileName();
// Reads the accounts; a file that cannot be read, or holds no "ftp" root, is kept beside as
// "ftp.xml.bak".
TListLoadResult Load(const QString &folder, TItemList *rows, QString *error = nullptr);
// Writes every row; false, with the file left as it was, when a row's port is not a whole number
// or its passive flag is neither "-1" nor "0" (nor true or false). The file is readable by the
// user only.
bool Save(const TItemList &rows, const QString &folder, QString *error = nullptr);
// The first account of that exact name (letter case counts); false when the file is missing or
// unreadable (with the reason in *error, when given) or holds no such account.
bool Find(const QString &folder, const QString &name, TFtpAccount *account,
          QString *error = nullptr);
// The account a row of the FTP Manager holds (port 21 when it holds no whole number, passive
// unless its flag is "0" or false).
TFtpAccount AccountOfRow(const QStringList &row);
// Whether every row has a whole-number port and a passive flag.
bool RowsValid(const TItemList &rows);
// A row's passive text as a flag; false when it is no flag.
bool ParsePassive(const QString &text, bool *passive);

} // namespace FtpAccountsFile
