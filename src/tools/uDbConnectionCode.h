#pragma once

#include <QString>
#include <QStringList>

// The PHP code that opens a database connection: an opening text put before the selection and a
// closing text put after it. Lines are parted by CR LF; the connection's values go in as they
// are, without escaping.

enum class TDbCodeKind
{
    MySql,
    PostgreSql,
    Dbx,
};

struct TDbConnectionCode
{
    QString Opening; // ends with a line break
    QString Closing; // starts with two line breaks, has none at its end
};

// `connection` is a connection of the panel's list: name, server, user name, password, database,
// port. `module` is the dbx module ("DBX_MYSQL", ...), used for TDbCodeKind::Dbx only.
TDbConnectionCode DbConnectionCode(TDbCodeKind kind, const QStringList &connection,
                                   const QString &module = QString());

// The dbx modules of the code menus, in their order.
const QStringList &DbxModules();
