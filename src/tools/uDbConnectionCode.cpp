/*
 * Builds PHP source text for opening and closing a database connection. The chosen kind fills the
 * connect lines and the matching close call, and the shared comment lines and CR LF breaks are
 * added around them.
 */
#include "tools/uDbConnectionCode.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

const QStringList &DbxModules()
{
    static const QStringList modules = {
        QStringLiteral("DBX_MYSQL"), QStringLiteral("DBX_ODBC"),   QStringLiteral("DBX_PGSQL"),
        QStringLiteral("DBX_MSSQL"), QStringLiteral("DBX_FBSQL"),  QStringLiteral("DBX_SYBASECT"),
        QStringLiteral("DBX_OCI8"),  QStringLiteral("DBX_SQLITE"),
    };
    return modules;
}

TDbConnectionCode DbConnectionCode(TDbCodeKind kind, const QStringList &connection,
                                   const QString &module)
{
    // A list that is too short gives empty texts instead of an index error. Item 0, the
    // connection's name, is not used.
    const auto field = [&connection](int i) { return connection.value(i); };
    const QString server = field(1), user = field(2), password = field(3), database = field(4),
                  port = field(5);
    QStringList lines = {QStringLiteral("/* Connecting, selecting database */")};
    QString close;
    switch (kind) {
    case TDbCodeKind::MySql:
        // The three values go in with a single arg call, so a password containing "%1" is not
        // taken for a placeholder. The database is selected by a statement of its own.
        lines << QStringLiteral("$db_link = mysql_connect(\"%1\", \"%2\", \"%3\");")
                     .arg(server, user, password)
              << QStringLiteral("if (!$db_link) {")
              << QStringLiteral("   die(\"Could not connect: \" . mysql_error());")
              << QStringLiteral("}")
              << QStringLiteral("mysql_select_db(\"%1\") or die(\"Could not select database\");")
                     .arg(database);
        close = QStringLiteral("mysql_close($db_link);");
        break;
    case TDbCodeKind::PostgreSql:
        // The values become key=value pairs inside one string; this is the only kind that uses the
        // port.
        lines << QStringLiteral("$db_link = pg_connect(\"host=") + server +
                     QStringLiteral(" port=") + port + QStringLiteral(" dbname=") + database +
                     QStringLiteral(" user=") + user + QStringLiteral(" password=") + password +
                     QStringLiteral("\");")
              << QStringLiteral("   or die(\"Could not connect\");");
        close = QStringLiteral("pg_close($db_link);");
        break;
    case TDbCodeKind::Dbx:
        // The module is written without quotes, as a PHP constant, so it must be given for this
        // kind: the empty default would leave the first argument blank. The statement runs on into
        // the "or die" line, hence no semicolon here.
        lines << QStringLiteral("$db_link = dbx_connect(") + module + QStringLiteral(", \"") +
                     server + QStringLiteral("\", \"") + database + QStringLiteral("\", \"") +
                     user + QStringLiteral("\", \"") + password +
                     QStringLiteral("\", DBX_PERSISTENT)")
              << QStringLiteral("   or die(\"Could not connect\");");
        close = QStringLiteral("dbx_close($db_link);");
        break;
    }
    // The empty item becomes a blank line between the connect code and the query comment.
    lines << QString() << QStringLiteral("/* Performing SQL query */");
    TDbConnectionCode code;
    code.Opening = lines.join(kCrLf) + kCrLf;
    // For MySql this gives two breaks, the comment, one break and "mysql_close($db_link);".
    code.Closing = kCrLf + kCrLf + QStringLiteral("/* Closing connection */") + kCrLf + close;
    return code;
}
