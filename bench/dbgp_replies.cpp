// Times reading Xdebug's data replies into the variable tree, beside Xdebug's own answer time.
//
// Reading the engine's data replies: how long the real Xdebug takes to answer property_get of a
// large array (its side, measured at our socket) beside what our packet reader, document
// bindings and variable tree spend on the same bytes.
// usage: dbgp_replies [repeats] [elements]
#include "BenchPeers.h"
#include "debugger/XdebugPacketReader.h"
#include "debugger/XdebugPropertyTree.h"
#include "debugger/dbgp/xmlXdebug_eval.h"
#include "debugger/uXdebugRequest.h"
#include "debugger/uXdebugTypes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Reads one packet from the socket, keeping its raw bytes.
TXdebugDocument readPacket(QTcpSocket &socket, XdebugPacketReader &reader, QByteArray *raw)
{
    // A packet already buffered in the reader is returned before the socket is touched, so bytes
    // that arrive behind one reply serve the next call.
    for (;;) {
        const auto result = reader.Read();
        if (result.kind == XdebugPacketReader::Result::Packet)
            return result.document;
        // Waiting helps only when the reader wants more bytes. Any other result, or 15 seconds of
        // silence, ends in a null document.
        if (result.kind != XdebugPacketReader::Result::NeedMore || !socket.waitForReadyRead(15000))
            return nullptr;
        const QByteArray bytes = socket.readAll();
        // The bytes are kept as they came, framing included, so that they can be appended to
        // another reader later.
        if (raw)
            *raw += bytes;
        reader.Append(bytes);
    }
}

// Works in lockstep: one command is written, then the next packet read is taken as its reply.
TXdebugDocument exchange(QTcpSocket &socket, XdebugPacketReader &reader, const QString &command,
                         const QStringList &options, QByteArray *raw = nullptr)
{
    TXdebugRequest request(command);
    // Options are a flat list of name and value pairs; a last name without a value is dropped by
    // the bound.
    for (int i = 0; i + 1 < options.size(); i += 2)
        request.AddOption(options[i], options[i + 1]);
    socket.write(BuildCommandLine(request));
    socket.flush();
    return readPacket(socket, reader, raw);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Text that is not a number gives 0 from atoi, which is raised to 1, so the divisions by
    // repeats below are never by zero.
    const int repeats = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    const int elements = argc > 2 ? std::max(1, atoi(argv[2])) : 20000;

    QTemporaryDir dir;
    const QString script = dir.filePath("big.php");
    QFile file(script);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    // Every element is itself an array of three fields. For $i = 23 the key is k23 and 's' holds
    // 23 % 20 = 3 letters, 6 bytes in UTF-8.
    file.write(QStringLiteral("<?php\n$big = [];\nfor ($i = 0; $i < %1; $i++) $big[\"k$i\"] = "
                              "['n' => $i, 's' => str_repeat('ü', $i % 20), 'f' => $i / 3];\n"
                              "echo count($big);\n")
                   .arg(elements)
                   .toUtf8());
    // Closing flushes the script to disk before PHP is started on it.
    file.close();

    QTcpServer server;
    QProcess php;
    QTcpSocket *socket = startXdebugPeer(script, server, php);
    if (!socket) {
        std::fprintf(stderr, "php with Xdebug did not connect\n");
        return 1;
    }
    XdebugPacketReader reader;
    readPacket(*socket, reader, nullptr); // init
    // Both limits are set before the first property_get, so that one reply can carry all elements
    // together with their fields.
    exchange(*socket, reader, "feature_set", {"n", "max_children", "v", QString::number(elements)});
    exchange(*socket, reader, "feature_set", {"n", "max_depth", "v", "2"});
    exchange(*socket, reader, "breakpoint_set",
             {"t", "line", "f", PathToFileUri(script), "n", "4"});
    exchange(*socket, reader, "run", QStringList());

    QByteArray raw;
    qint64 peerNs = 0;
    QElapsedTimer timer;
    for (int i = 0; i < repeats; ++i) {
        // Cleared each round, so after the loop it holds the last reply alone, which is replayed
        // below.
        raw.clear();
        timer.start();
        exchange(*socket, reader, "property_get", {"n", "$big"}, &raw);
        // The span runs from building the command to the parsed reply, so it includes the transfer
        // and our reader's work on it.
        peerNs += timer.nsecsElapsed();
    }

    qint64 readNs = 0, treeNs = 0;
    int rows = 0;
    for (int i = 0; i < repeats; ++i) {
        XdebugPacketReader local;
        timer.start();
        local.Append(raw);
        const TXdebugDocument doc = local.Read().document;
        readNs += timer.nsecsElapsed();
        timer.start();
        // The tree is built within the timed span but destroyed after the clock has been read.
        TPropertyTree tree;
        AddPropertyNode(tree, nullptr, GetEvalResponse(doc).Property());
        treeNs += timer.nsecsElapsed();
        rows = tree.TopLevel(0)->ChildCount();
    }
    exchange(*socket, reader, "stop", QStringList());
    socket->disconnectFromHost();
    php.waitForFinished(15000);

    std::printf("property_get of %d elements (%lld bytes), %d repeats, ms per reply\n", rows,
                static_cast<long long>(raw.size()), repeats);
    std::printf("  Xdebug answering (peer, at our socket) %10.2f\n", peerNs / 1e6 / repeats);
    std::printf("  our framing and parse                  %10.2f\n", readNs / 1e6 / repeats);
    std::printf("  our variable tree                      %10.2f\n", treeNs / 1e6 / repeats);

    // The costliest packets a peer can send within the length cap: each is read or refused in
    // bounded time and memory (the peer's own time to make them is not measured).
    const qint64 cap = XdebugPacketReader::MaxPacketLength;
    const QByteArray head = "<response xmlns=\"urn:debugger_protocol_v1\">";
    const auto fill = [&](const QByteArray &unit) {
        QByteArray body = head;
        body.reserve(cap);
        // 11 is the length of the closing response tag, so the finished body never exceeds the
        // cap.
        while (body.size() + unit.size() + 11 <= cap)
            body += unit;
        return body + "</response>";
    };
    const struct
    {
        const char *name;
        QByteArray body;
    } shapes[] = {
        {"empty elements (refused)", fill("<p/>")},
        {"elements of 8 attributes",
         fill("<p a=\"\" b=\"\" c=\"\" d=\"\" e=\"\" f=\"\" g=\"\" h=\"\"/>")},
        {"properties of 4 kB values",
         fill("<property name=\"$a\" type=\"string\" encoding=\"base64\"><![CDATA[" +
              QByteArray(4096, 'v').toBase64() + "]]></property>")},
    };
    std::printf("packets at the %lld MB cap, ms to parse\n", static_cast<long long>(cap >> 20));
    for (const auto &shape : shapes) {
        QString error;
        timer.start();
        // The body goes in without the length prefix of a framed packet; a null document counts as
        // refused.
        const TXdebugDocument doc = XdebugPacketReader::ParsePacket(shape.body, &error);
        std::printf("  %-38s %10.2f  %s\n", shape.name, timer.nsecsElapsed() / 1e6,
                    doc ? "read" : "refused");
    }
    return 0;
}
