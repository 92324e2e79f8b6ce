#pragma once

// Peers of the debugger tests: a free loopback port and a scripted engine; the rows of a tree.
#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QList>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

constexpr int WaitMs = 20000;

[[maybe_unused]] quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::AnyIPv4, 0);
    return probe.serverPort();
}

// A free port the settings can hold (they keep ports up to 32767).
[[maybe_unused]] quint16 freeSettingsPort()
{
    for (quint16 port = quint16(20000 + QRandomGenerator::global()->bounded(12000));;
         port = quint16(port < 32767 ? port + 1 : 20000)) {
        QTcpServer probe;
        if (probe.listen(QHostAddress::AnyIPv4, port))
            return port;
    }
}

// The interpreters running the script (named in their environment), by process id.
[[maybe_unused]] QList<qint64> interpretersOf(const QString &script)
{
    QList<qint64> pids;
    const QByteArray named = "SCRIPT_FILENAME=" + script.toUtf8() + '\0';
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile environ(QStringLiteral("/proc/") + pid + QStringLiteral("/environ"));
        if (pid.toLongLong() > 0 && environ.open(QIODevice::ReadOnly) &&
            environ.readAll().contains(named))
            pids << pid.toLongLong();
    }
    return pids;
}

QString stripId(QString command)
{
    return command.remove(QRegularExpression(QStringLiteral(" -i \\d+")));
}

// A scripted engine: connects, sends what the test tells it, keeps what it receives.
class FakeEngine
{
public:
    explicit FakeEngine(quint16 port)
    {
        m_socket.connectToHost(QHostAddress::LocalHost, port);
        m_socket.waitForConnected(WaitMs);
    }
    void Send(const QByteArray &xml)
    {
        m_socket.write(QByteArray::number(xml.size()) + '\0' + xml + '\0');
        m_socket.flush();
    }
    void SendInit(const QString &idekey = QStringLiteral("fake"))
    {
        Send("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n"
             "<init xmlns=\"urn:debugger_protocol_v1\" "
             "xmlns:xdebug=\"https://xdebug.org/dbgp/xdebug\" fileuri=\"file:///tmp/fake.php\" "
             "language=\"PHP\" protocol_version=\"1.0\" appid=\"1\" idekey=\"" +
             idekey.toUtf8() + "\"><engine version=\"3.2.0\"><![CDATA[Xdebug]]></engine></init>");
    }
    // From now on every command gets a plain reply at once; continuation commands stop at a
    // break without a position.
    void AnswerAll()
    {
        QObject::connect(&m_socket, &QTcpSocket::readyRead, &m_socket, [this] {
            m_received += m_socket.readAll();
            // Whole commands only: each ends with a NUL.
            const qsizetype end = m_received.lastIndexOf('\0') + 1;
            const QList<QByteArray> commands =
                m_received.mid(m_answered, end - m_answered).split('\0');
            m_answered = qMax(m_answered, end);
            for (const QByteArray &c : commands) {
                const QRegularExpression id(QStringLiteral(" -i (\\d+)"));
                const auto match = id.match(QString::fromUtf8(c));
                if (!match.hasMatch())
                    continue;
                const QByteArray name = c.left(c.indexOf(' '));
                if (Held.contains(name))
                    continue;
                const bool continues = name == "run" || name.startsWith("step_");
                Send("<response xmlns=\"urn:debugger_protocol_v1\" command=\"" + name +
                     "\" transaction_id=\"" + match.captured(1).toUtf8() + "\"" +
                     (continues ? " status=\"break\" reason=\"ok\"" : " success=\"1\"") + "/>");
            }
        });
    }
    // The transaction id of the last command that begins with the text; -1 when none came.
    int LastId(const QString &prefix)
    {
        Commands();
        int id = -1;
        for (const QByteArray &c : m_received.split('\0')) {
            const QString text = QString::fromUtf8(c);
            const auto match = QRegularExpression(QStringLiteral(" -i (\\d+)")).match(text);
            if (stripId(text).startsWith(prefix) && match.hasMatch())
                id = match.captured(1).toInt();
        }
        return id;
    }
    QStringList Commands()
    {
        if (m_socket.isOpen())
            m_received += m_socket.readAll();
        QStringList list;
        for (const QByteArray &c : m_received.split('\0'))
            if (!c.isEmpty())
                list << stripId(QString::fromUtf8(c));
        return list;
    }
    QTcpSocket m_socket;
    QByteArray m_received;
    qsizetype m_answered = 0;
    // Commands AnswerAll leaves to the test.
    QList<QByteArray> Held;
};

// Every row of a tree as its cells joined by "|", children indented by two blanks.
[[maybe_unused]] QStringList rows(const QAbstractItemModel *model, const QModelIndex &parent = {},
                                  const QString &indent = {})
{
    QStringList list;
    for (int r = 0; r < model->rowCount(parent); ++r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(parent); ++c)
            cells << model->index(r, c, parent).data().toString();
        list << indent + cells.join('|');
        list << rows(model, model->index(r, 0, parent), indent + "  ");
    }
    return list;
}

} // namespace
