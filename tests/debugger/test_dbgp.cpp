/*
 * Drives the debugger's DBGp layer from both ends: requests become NUL-terminated command lines,
 * and byte streams pass through framing and parsing into documents that the typed bindings, the
 * dispatcher and the property tree then read. Most cases build their input with reply() and
 * frame(), then feed it to parse() for a bare body or to an XdebugPacketReader for a framed
 * stream, whose results drain() flattens into a list of strings. The reader cases use injected
 * clocks where time matters, while the connection cases use a real local socket and need a running
 * event loop. A request has to be popped from its queue before a reply can find it by transaction
 * id. Transaction ids come from one sequence for the whole program, so the check of its first
 * values has to run before any other slot.
 */
#include "debugger/XdebugConnection.h"
#include "debugger/XdebugDispatch.h"
#include "debugger/XdebugPacketReader.h"
#include "debugger/XdebugPropertyTree.h"
#include "debugger/dbgp/xmlXdebug_breakpoint.h"
#include "debugger/dbgp/xmlXdebug_contextget.h"
#include "debugger/dbgp/xmlXdebug_contextnames.h"
#include "debugger/dbgp/xmlXdebug_eval.h"
#include "debugger/dbgp/xmlXdebug_init.h"
#include "debugger/dbgp/xmlXdebug_response.h"
#include "debugger/dbgp/xmlXdebug_stack.h"
#include "debugger/dbgp/xmlXdebug_stream.h"
#include "debugger/uXdebugRequest.h"
#include "debugger/uXdebugTypes.h"
#include "shell/document/uFileNames.h"

#include <QEventLoop>
#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <thread>

namespace {

// The declaration says iso-8859-1 while reply() appends UTF-8 bytes. The mismatch is deliberate
// input: bodyReadAsUtf8WhateverItDeclares and namesKeepTheirBytes depend on it.
const char *const Head = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n";
const char *const Ns = "xmlns=\"urn:debugger_protocol_v1\" "
                       "xmlns:xdebug=\"https://xdebug.org/dbgp/xdebug\"";

// The length counts the body alone, neither of the two NULs. For "<response/>" it is 11, so the
// frame is "11", NUL, the 11 bytes and a closing NUL, 15 bytes in all.
QByteArray frame(const QByteArray &body)
{
    return QByteArray::number(body.size()) + '\0' + body + '\0';
}

// A reply as the engine frames it: declaration, root in the DBGp namespace.
QByteArray reply(const QString &attributes, const QString &inner = {})
{
    // The three values go in through one arg() call, which replaces the markers in a single pass.
    // With chained calls, a "%20" inside a file URI in the attributes or the inner text could be
    // taken for a marker.
    return QByteArray(Head) +
           QStringLiteral("<response %1 %2>%3</response>").arg(Ns, attributes, inner).toUtf8();
}

// Takes a bare body, without length or NULs, so framing plays no part in the cases that use it. On
// failure it logs the body and returns a null document; the caller's own checks then have to
// notice.
TXdebugDocument parse(const QByteArray &body)
{
    QString error;
    TXdebugDocument document = XdebugPacketReader::ParsePacket(body, &error);
    if (!document)
        qWarning("cannot parse: %s", body.constData());
    return document;
}

// Reads everything the reader has: packets as their root element's local name, then the
// end ("closed") or the error message.
QStringList drain(XdebugPacketReader &reader)
{
    QStringList out;
    for (;;) {
        // One Append can complete several packets, so reading goes on until the reader has nothing
        // more to give. NeedMore adds no entry, which means that an empty list stands for "nothing
        // finished yet" and also for a reader that has already reported its failure.
        const auto result = reader.Read();
        switch (result.kind) {
        case XdebugPacketReader::Result::NeedMore:
            return out;
        case XdebugPacketReader::Result::Packet:
            out << XdebugRootElement(result.document).LocalName();
            break;
        case XdebugPacketReader::Result::Error:
            out << result.error;
            return out;
        case XdebugPacketReader::Result::Closed:
            out << QStringLiteral("closed");
            return out;
        // A refused packet does not end the stream, so the loop carries on with the one after it.
        // The head alone supplies id and command, since there is no document for such a packet.
        case XdebugPacketReader::Result::Refused: {
            int id = 0;
            QString command;
            out << (XdebugPacketReader::ReadRefusedHead(result.body, &id, &command)
                        ? QStringLiteral("refused %1 %2").arg(id).arg(command)
                        : QStringLiteral("refused, no DBGp packet"));
            break;
        }
        }
    }
}

// One line per row: indent, name|type|value.
void dumpRows(const TPropertyTreeNode *node, int depth, QStringList &out)
{
    // Two blanks for each level, so the nesting shows in the compared strings: a child of a
    // top-level row starts with two blanks, its own child with four.
    out << QString(depth * 2, QLatin1Char(' ')) +
               QStringLiteral("%1|%2|%3").arg(node->Data.Name, node->Data.Type, node->Data.Value);
    for (int i = 0; i < node->ChildCount(); ++i)
        dumpRows(node->Child(i), depth + 1, out);
}

QStringList dumpTree(const TPropertyTree &tree)
{
    QStringList out;
    for (int i = 0; i < tree.TopLevelCount(); ++i)
        dumpRows(tree.TopLevel(i), 0, out);
    return out;
}

} // namespace

// Qt Test calls initTestCase before the other slots and runs a slot once for each row that its
// _data companion adds. A failing QVERIFY or QCOMPARE returns from the function it stands in;
// inside a lambda that is the lambda, and the slot goes on, marked as failed.
class TestDbgp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Nothing in this program has taken an id yet: the sequence starts at 1, and requests
        // draw from the same sequence.
        QCOMPARE(NextTransactionId(), 1);
        // Constructed without an id, a request draws the next one itself, here 2, which is why the
        // following direct call gives 3.
        TXdebugRequest run(QStringLiteral("run"));
        QCOMPARE(run.TransactionId(), 2);
        QCOMPARE(NextTransactionId(), 3);
    }

    // The expected bytes carry an explicit length because the closing NUL belongs to the command,
    // and a QByteArray made from a plain literal would stop before it. In the first row 34
    // characters and the NUL make 35.
    void commandLine_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("id");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("options") << "feature_set" << 3 << QStringList{"n", "max_depth", "v", "8"}
                                 << "" << QByteArray("feature_set -i 3 -n max_depth -v 8\0", 35);
        // Data follows the options after "--" in base64: the two bytes of "$a" become "JGE=".
        QTest::newRow("eval data as base64")
            << "eval" << 12 << QStringList{} << "$a" << QByteArray("eval -i 12 -- JGE=\0", 19);
        // The text is encoded before base64 is applied: "$ü" is the three bytes 24 C3 BC, which
        // give "JMO8" without padding. As Latin-1 it would be two bytes and another string.
        QTest::newRow("eval data is UTF-8") << "eval" << 5 << QStringList{} << QStringLiteral("$ü")
                                            << QByteArray("eval -i 5 -- JMO8\0", 18);
        QTest::newRow("blank in a value: quoted")
            << "property_get" << 7 << QStringList{"n", "$price * $qty"} << ""
            << QByteArray("property_get -i 7 -n \"$price * $qty\"\0", 37);
        // Quoting brings escaping with it: the value $a["x y\z"] goes out as "$a[\"x y\\z\"]",
        // with both the inner quotes and the backslash preceded by a backslash.
        QTest::newRow("quotes and backslashes escaped inside the quotes")
            << "property_get" << 7 << QStringList{"n", "$a[\"x y\\z\"]"} << ""
            << QByteArray("property_get -i 7 -n \"$a[\\\"x y\\\\z\\\"]\"") + '\0';
        // The counterpart of the row above: without a blank or a double quote the value is not
        // quoted, and its backslash must then stay single, because doubling belongs to the quoted
        // form.
        QTest::newRow("backslash without a blank goes out as it stands")
            << "property_get" << 7 << QStringList{"n", "$a['x\\z']"} << ""
            << QByteArray("property_get -i 7 -n $a['x\\z']") + '\0';
        // An empty value still has to be written as a pair of quotes, or -n would be left without
        // an argument.
        QTest::newRow("empty value") << "property_get" << 7 << QStringList{"n", ""} << ""
                                     << QByteArray("property_get -i 7 -n \"\"\0", 24);
        // The 12 given as length lets the NUL into the string. It is dropped on the way out, which
        // joins "$a" and "stop", and the remaining blanks cause the quoting. Left in, the NUL
        // would end this command and make the rest look like a second one.
        QTest::newRow("NUL in a value cannot end the command")
            << "property_get" << 8 << QStringList{"n", QString::fromUtf8("$a\0stop -i 9", 12)} << ""
            << QByteArray("property_get -i 8 -n \"$astop -i 9\"\0", 35);
    }
    void commandLine()
    {
        QFETCH(QString, command);
        QFETCH(int, id);
        QFETCH(QStringList, options);
        QFETCH(QString, data);
        QFETCH(QByteArray, expected);
        TXdebugRequest request(command, id);
        // Options are stored flat as name, value, name, value. {"n", "max_depth", "v", "8"} gives
        // two calls, and their order is the order in the command line.
        for (int i = 0; i + 1 < options.size(); i += 2)
            request.AddOption(options[i], options[i + 1]);
        // SetData is called for the rows without data too; an empty string must then add no "--"
        // part, as their expected lines show.
        request.SetData(data);
        QCOMPARE(BuildCommandLine(request), expected);
    }

    // A request passes through two stages: Push makes it pending, Pop hands it out in push order
    // and counts it as sent, and TakeSent removes it by id when its reply comes. Push returns the
    // request's transaction id.
    void queueSendsInOrderAndFindsRepliesById()
    {
        TXdebugRequestQueue queue;
        const int a = queue.Push(std::make_unique<TXdebugRequest>("stack_get"), false);
        const int b = queue.Push(std::make_unique<TXdebugRequest>("context_names"), true);
        QVERIFY(b > a);

        TXdebugRequestPtr first = queue.Pop();
        QCOMPARE(first->TransactionId(), a);
        QCOMPARE(queue.Pop()->TransactionId(), b);
        QVERIFY(!queue.Pop());
        QCOMPARE(queue.SentCount(), 2);

        QCOMPARE(queue.TakeSent(b)->Command(), QStringLiteral("context_names"));
        QVERIFY(!queue.TakeSent(b));                   // already answered
        QVERIFY(!queue.TakeSent(NextTransactionId())); // never sent
        // Taken out of order, after b, and still the very object that Pop returned, not a copy of
        // it.
        QCOMPARE(queue.TakeSent(a).get(), first.get());
        QCOMPARE(queue.SentCount(), 0);
    }

    // The second argument of Push says whether DropDroppable may remove the request while it is
    // pending. Of the four pending here, step_over and stack_get go, and feature_set and
    // breakpoint_set stay in their order.
    void dropDroppableKeepsSentAndFixedRequests()
    {
        TXdebugRequestQueue queue;
        queue.Push(std::make_unique<TXdebugRequest>("run"), true);
        const int sentRun = queue.Pop()->TransactionId();
        queue.Push(std::make_unique<TXdebugRequest>("feature_set"), false);
        queue.Push(std::make_unique<TXdebugRequest>("step_over"), true);
        queue.Push(std::make_unique<TXdebugRequest>("breakpoint_set"), false);
        queue.Push(std::make_unique<TXdebugRequest>("stack_get"), true);

        queue.DropDroppable();
        QCOMPARE(queue.PendingCount(), 2);
        QCOMPARE(queue.Pop()->Command(), QStringLiteral("feature_set"));
        QCOMPARE(queue.Pop()->Command(), QStringLiteral("breakpoint_set"));
        QVERIFY(queue.TakeSent(sentRun)); // a sent request is not touched

        // All droppable requests sent already: nothing is dropped, and a request pushed later
        // as not droppable stays.
        queue.Push(std::make_unique<TXdebugRequest>("eval"), true);
        queue.Pop();
        queue.DropDroppable();
        queue.Push(std::make_unique<TXdebugRequest>("run"), false);
        queue.DropDroppable();
        QCOMPARE(queue.PendingCount(), 1);
        // The three are feature_set, breakpoint_set and eval: all were popped and none was
        // answered. The first run left the count when TakeSent took it.
        QCOMPARE(queue.SentCount(), 3);

        queue.Clear();
        QCOMPARE(queue.PendingCount(), 0);
        QCOMPARE(queue.SentCount(), 0);
    }

    // The pointer returned by Pop shares ownership with the queue. A Clear while the command is
    // being written out must therefore not destroy the request the sender still holds.
    void requestOutlivesClearWhileInUse()
    {
        TXdebugRequestQueue queue;
        queue.Push(std::make_unique<TXdebugRequest>("stop"), true);
        TXdebugRequestPtr sending = queue.Pop();
        queue.Clear();
        QCOMPARE(BuildCommandLine(*sending).left(4), QByteArray("stop"));
    }

    void replyHandlerAndFallback()
    {
        auto request = std::make_unique<TXdebugRequest>("property_get");
        auto fallback = std::make_unique<TXdebugRequest>("eval");
        fallback->SetData("$a->b");
        request->SetFallback(std::move(fallback));
        int calls = 0;
        // The handler gets the request and the document side by side. The id it checks, 4, comes
        // from the reply's attribute; DoResponse does no matching by id, which is the queue's
        // task.
        request->SetReplyHandler([&](TXdebugRequest &r, const TXdebugDocument &doc) {
            ++calls;
            QCOMPARE(r.Command(), QStringLiteral("property_get"));
            QCOMPARE(GetResponse(doc).Transaction_id(), 4);
        });
        request->DoResponse(parse(reply("command=\"property_get\" transaction_id=\"4\"")));
        QCOMPARE(calls, 1);

        // TakeFallback moves the second request out, leaving the first without one. The order
        // below matters: the reported id is read from the first request before reset() destroys
        // it, and the fallback must still hold its data afterwards.
        std::unique_ptr<TXdebugRequest> unchained = request->TakeFallback();
        QVERIFY(!request->Fallback());
        unchained->SetReportedTransactionId(request->TransactionId());
        request.reset();
        QCOMPARE(unchained->Data(), QStringLiteral("$a->b"));

        TXdebugRequest noHandler("run");
        // A request without a handler must ignore its reply altogether, so even a null document
        // goes through here without being looked at.
        noHandler.DoResponse(nullptr);
    }

    void queueAcrossThreads()
    {
        // The main thread pushes while the session thread pops and answers: nothing is lost,
        // nothing answered twice.
        TXdebugRequestQueue queue;
        // The session thread stops after this many answers. A request lost by the queue would thus
        // show as a join() that does not return, not as a failed comparison.
        constexpr int Count = 2000;
        std::thread session([&] {
            int answered = 0;
            while (answered < Count) {
                if (TXdebugRequestPtr r = queue.Pop()) {
                    // Pop must have recorded the request as sent by the time it returns; if it did
                    // so later, this immediate lookup by id could miss it and the count would fall
                    // short.
                    if (queue.TakeSent(r->TransactionId()))
                        ++answered;
                } else {
                    // The popping thread can run ahead of the pushing one, so an empty queue is no
                    // end here, only a reason to let the other thread go on.
                    std::this_thread::yield();
                }
            }
        });
        for (int i = 0; i < Count; ++i)
            queue.Push(std::make_unique<TXdebugRequest>("stack_get"), i % 2 == 0);
        session.join();
        QCOMPARE(queue.PendingCount(), 0);
        QCOMPARE(queue.SentCount(), 0);
    }

    // Each row is checked in both directions, so every listed URI has to be the exact form the
    // program produces, with upper-case hex digits, and has to decode to the same path again.
    void pathAndUri_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("uri");
        QTest::newRow("plain") << "/srv/www/index.php"
                               << "file:///srv/www/index.php";
        QTest::newRow("blank") << "/home/u/my site/a b.php"
                               << "file:///home/u/my%20site/a%20b.php";
        // Underscore and tilde are escaped although URI rules allow them unescaped. The spelling
        // matters wherever a URI is compared as text rather than decoded first.
        QTest::newRow("underscore and tilde") << "/home/u/my_app/~old.php"
                                              << "file:///home/u/my%5Fapp/%7Eold.php";
        // A file name may itself contain "%20". Its percent sign becomes %25, giving "a%2520.php",
        // and a single decoding then returns "a%20.php" instead of a name with a blank.
        QTest::newRow("percent") << "/tmp/100%/a%20.php"
                                 << "file:///tmp/100%25/a%2520.php";
        // Escapes stand for UTF-8 bytes, not characters: é takes two of them, C3 and A9.
        QTest::newRow("non-ASCII")
            << QStringLiteral("/srv/café/ü.php") << "file:///srv/caf%C3%A9/%C3%BC.php";
        // The path rules are those of Unix: a colon or backslash is part of a name here, so it is
        // escaped and not treated as a drive or a separator.
        QTest::newRow("colon and backslash are name characters")
            << "/srv/C:\\www\\a.php"
            << "file:///srv/C%3A%5Cwww%5Ca.php";
        QTest::newRow("reserved characters")
            << "/x/#?&+=;@[]{}|^`\"<>.php"
            << "file:///x/%23%3F%26%2B%3D%3B%40%5B%5D%7B%7D%7C%5E%60%22%3C%3E.php";
        QTest::newRow("characters kept") << "/x/!$'()*,-.php"
                                         << "file:///x/!$'()*,-.php";
    }
    void pathAndUri()
    {
        QFETCH(QString, path);
        QFETCH(QString, uri);
        QCOMPARE(PathToFileUri(path), uri);
        QCOMPARE(FileUriToPath(uri), path);
    }

    // These forms are read but not produced by PathToFileUri, so they are checked in the one
    // direction only.
    void uriToPath_data()
    {
        QTest::addColumn<QString>("uri");
        QTest::addColumn<QString>("path");
        QTest::newRow("lower-case hex")
            << "file:///srv/%c3%a9%5f.php" << QStringLiteral("/srv/é_.php");
        QTest::newRow("raw UTF-8 from the engine")
            << QStringLiteral("file:///srv/é.php") << QStringLiteral("/srv/é.php");
        // Together with the next row this fixes that the number of slashes after "file:" does not
        // matter: one or four, the path begins with a single slash.
        QTest::newRow("one slash") << "file:/srv/a.php"
                                   << "/srv/a.php";
        QTest::newRow("four slashes") << "file:////srv/a.php"
                                      << "/srv/a.php";
        QTest::newRow("no turning of slashes") << "file:///C:/www/a.php"
                                               << "/C:/www/a.php";
        // Neither "%zz" nor "%4." is a percent sign with two hex digits, so both stay as text and
        // the characters after them are not swallowed.
        QTest::newRow("stray percent stays") << "file:///srv/100%zz%4.php"
                                             << "/srv/100%zz%4.php";
        // Another scheme keeps its prefix, but its escapes are still decoded: "%20" turns into a
        // blank and the "1" after it stays.
        QTest::newRow("not a file URI") << "dbgp://eval%201"
                                        << "dbgp://eval 1";
        QTest::newRow("file: without a slash") << "file:a.php"
                                               << "file:a.php";
    }
    void uriToPath()
    {
        QFETCH(QString, uri);
        QFETCH(QString, path);
        QCOMPARE(FileUriToPath(uri), path);
    }

    // The URI must name the file the way the user opened it. Resolving the link would turn
    // "link/a.php" into "real/a.php", and the way back could not recover the first. Neither file
    // exists, so the conversion may not depend on that either.
    void uriKeepsSymlinksAndMakesPathsAbsolute()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkdir("real"));
        QVERIFY(QFile::link(dir.filePath("real"), dir.filePath("link")));
        const QString viaLink = dir.filePath("link/a.php");
        QCOMPARE(FileUriToPath(PathToFileUri(viaLink)), viaLink);

        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.filePath("link")));
        const QString uri = PathToFileUri("b.php");
        // The working directory belongs to the whole process, so it is put back before the check;
        // a failing QVERIFY2 would return at once and leave later slots in a directory that is
        // about to be deleted.
        QDir::setCurrent(before);
        QVERIFY2(uri.startsWith("file:///") && uri.endsWith("/b.php"), qPrintable(uri));
    }

    // Feeds two packets cut at every position, both ends included, and drains between the halves.
    // Wherever the cut falls, in a length, at a NUL or inside the two bytes of "ü", the two drains
    // together must give each packet once.
    void framingSplitAtEveryByte()
    {
        const QByteArray stream =
            frame(QByteArray(Head) + "<init " + Ns + " fileuri=\"file:///a.php\" idekey=\"k\"/>") +
            frame(reply(QStringLiteral("command=\"eval\" transaction_id=\"3\""),
                        QStringLiteral("<property name=\"$ü\" type=\"string\"/>")));
        const QStringList expected{"init", "response"};
        for (int cut = 0; cut <= stream.size(); ++cut) {
            XdebugPacketReader reader;
            reader.Append(stream.left(cut));
            QStringList got = drain(reader);
            reader.Append(stream.mid(cut));
            got += drain(reader);
            QVERIFY2(got == expected, qPrintable(QString::number(cut) + ": " + got.join(',')));
        }
        XdebugPacketReader byteWise;
        QStringList got;
        // The finest division possible: the reader is drained after each byte, so it has to keep
        // its place through more than a hundred results of NeedMore.
        for (char c : stream) {
            byteWise.Append(QByteArray(1, c));
            got += drain(byteWise);
        }
        QCOMPARE(got, expected);
    }

    // The rows end in a broken state, because badStreams checks Failed() after draining. A row
    // whose packets are fine needs something broken appended to it.
    void badStreams_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QStringList>("expected");
        const QString length = "Invalid response packet length!";
        const QString stream = "Invalid response stream!";
        const QByteArray good = frame("<response/>");
        QTest::newRow("length not a number") << QByteArray("abc\0", 4) << QStringList{length};
        QTest::newRow("empty length") << QByteArray("\0", 1) << QStringList{length};
        QTest::newRow("negative length") << QByteArray("-5\0", 3) << QStringList{length};
        // There is no NUL in this stream. The digits alone must be enough to refuse it, or a peer
        // could send digits forever and the reader would keep collecting them as a length.
        QTest::newRow("endless length")
            << QByteArray(64, '7')
            << QStringList{XdebugPacketReader::TooLongMessage(QByteArray(64, '7'))};
        // The length is judged as soon as it is complete, with only the first bytes of the body
        // present, so nothing is reserved or awaited for it.
        QTest::newRow("declared length above the limit, refused before its body")
            << QByteArray("1000000000000000\0<init", 23)
            << QStringList{XdebugPacketReader::TooLongMessage("1000000000000000")};
        QTest::newRow("one byte above the limit")
            << QByteArray::number(XdebugPacketReader::MaxPacketLength + 1) + '\0'
            << QStringList{XdebugPacketReader::TooLongMessage(
                   QByteArray::number(XdebugPacketReader::MaxPacketLength + 1))};
        {
            QByteArray many = "<init";
            // The names differ, a0 to a99999, so the document is well-formed as far as its
            // attributes go and the refusal comes from their number.
            for (int i = 0; i < 100000; ++i)
                many += " a" + QByteArray::number(i) + "=\"1\"";
            QTest::newRow("100,000 attributes")
                << frame(many + "/>")
                << QStringList{XdebugPacketReader::TooManyAttributesMessage()};
        }
        {
            // Within the length cap, but each would cost the parse far more than its length.
            QByteArray empty = "<response>";
            QByteArray words = "<response>";
            // One more than the limit of 1,000,000. The second body alternates texts and elements,
            // 500,001 of one and 500,000 of the other; the elements keep the texts apart, since
            // neighbouring text would merge into a single node.
            for (int i = 0; i < 1000001; ++i) {
                empty += "<p/>";
                words += i % 2 ? "<p/>" : "a";
            }
            const QStringList nodes{XdebugXmlTree::TooManyNodesMessage(1000000)};
            QTest::newRow("a million empty elements") << frame(empty + "</response>") << nodes;
            QTest::newRow("a million elements and texts") << frame(words + "</response>") << nodes;
            // Three nested elements with 11 declarations each make 33, one above the limit of 32.
            // The prefixes p0 to p10 repeat with another URI at each depth, so the limit counts
            // declarations in force along the nesting and not distinct prefixes.
            QByteArray declared = "<response>";
            for (int depth = 0; depth < 3; ++depth) {
                declared += "<e";
                for (int i = 0; i < 11; ++i)
                    declared += " xmlns:p" + QByteArray::number(i) +
                                "=\"urn:" + QByteArray::number(depth) + "\"";
                declared += ">";
            }
            QTest::newRow("33 namespace declarations")
                << frame(declared + "</e></e></e></response>")
                << QStringList{XdebugXmlTree::TooManyNamespacesMessage(32)};
        }
        QTest::newRow("body not XML") << frame("<response") << QStringList{stream};
        QTest::newRow("empty body") << frame("") << QStringList{stream};
        // The length says 11, but the byte after those 11 is the "1" of the next length instead of
        // a NUL. The first packet must not be delivered then, since its length can no longer be
        // relied on.
        QTest::newRow("terminator missing")
            << QByteArray("11\0<response/>12\0", 17) + frame("<response/>").mid(3)
            << QStringList{stream};
        // A packet that was complete before the stream broke is still delivered; the error comes
        // after it and does not replace it.
        QTest::newRow("good packet, then a bad length")
            << good + "x\0" << QStringList{"response", length};
        // The body is well-formed XML. It is refused for its document type alone, so no entity is
        // ever expanded.
        QTest::newRow("document type refused")
            << frame("<!DOCTYPE r [<!ENTITY e \"x\">]><response>&e;</response>")
            << QStringList{stream};
        // 600 opening tags stand inside a comment and 600 more in CDATA, where they open nothing,
        // and an attribute value holds a ">". A depth check that merely counts angle brackets
        // would refuse this body. The "?" afterwards puts the stream in the broken state
        // badStreams expects, and it is refused as a length without waiting for a NUL.
        QTest::newRow("tags inside comments and CDATA do not nest")
            << frame("<response><!-- " + QByteArray(600 * 3, 'x').replace("xxx", "<a>") +
                     " --><p a=\">\"><![CDATA[" + QByteArray(600 * 3, 'x').replace("xxx", "<b>") +
                     "]]></p></response>") +
                   "?"
            << QStringList{"response", length};
        // After a broken body the place of the next length is unknown, so even a whole packet
        // behind it must not come out.
        QTest::newRow("nothing read after a broken body")
            << frame("<a>") + good << QStringList{stream};
    }
    void badStreams()
    {
        QFETCH(QByteArray, stream);
        QFETCH(QStringList, expected);
        XdebugPacketReader reader;
        reader.Append(stream);
        QCOMPARE(drain(reader), expected);
        QVERIFY(reader.Failed());
        reader.Append(frame("<response/>"));
        // The error is reported once and is final: later input is ignored, and reading gives
        // neither a packet nor the error again.
        QCOMPARE(drain(reader), QStringList{});
    }

    // Once the engine is known, a packet too long to keep is read past, whatever its pieces, and
    // named by its head; only a stream that breaks ends the reading.
    void longPacketsReadPast_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<bool>("close");
        QTest::addColumn<QStringList>("expected");
        const QByteArray good = frame("<response/>");
        // 17 MiB, more than the reader keeps for one packet, so the bodies built with it are
        // refused and not parsed.
        const QByteArray filler((17 << 20), 'x');
        QTest::newRow("a reply too long between good ones")
            << good +
                   frame(reply("command=\"context_get\" transaction_id=\"7\" context=\"0\"",
                               "<property><![CDATA[" + filler + "]]></property>")) +
                   good
            << false << QStringList{"response", "refused 7 context_get", "response"};
        // The root element is not closed and the body is no valid XML, so the id and command can
        // come only from the head. The head reader has to pass the comment, accept both kinds of
        // quotes and allow a line break and blanks around "=".
        QTest::newRow("attributes in any order and quotes, after a comment")
            << frame("<!-- x --><response transaction_id='12'\n command = \"eval\" " + filler + ">")
            << false << QStringList{"refused 12 eval"};
        // A stream packet has no transaction id, so it is reported as 0 with the root's name in
        // place of a command.
        QTest::newRow("a stream packet names no request")
            << frame("<stream type=\"stdout\">" + filler + "</stream>") << false
            << QStringList{"refused 0 stream"};
        // Without a recognisable root there is nothing to name, but the announced length still
        // says where the next packet starts, and the good one after it is read.
        QTest::newRow("no packet of the engine's")
            << frame(filler) + good << false << QStringList{"refused, no DBGp packet", "response"};
        // 2147483648 is one more than a signed 32-bit integer holds, so the remaining length needs
        // a wider type. The peer closes with most of the body outstanding, which ends the stream
        // with an error and not with a refusal.
        QTest::newRow("2 GB announced, 20 MB sent, then closed")
            << QByteArray("2147483648\0<response ", 21) + QByteArray(20 << 20, 'x') << true
            << QStringList{"Invalid response stream!"};
        // Nineteen nines exceed 9223372036854775807, the largest signed 64-bit value. Reading past
        // long packets does not extend to such a length; it still breaks the stream.
        QTest::newRow("a length no engine sends")
            << QByteArray(19, '9') + '\0' << false
            << QStringList{XdebugPacketReader::TooLongMessage(QByteArray(19, '9'))};
    }
    void longPacketsReadPast()
    {
        QFETCH(QByteArray, stream);
        QFETCH(bool, close);
        QFETCH(QStringList, expected);
        XdebugPacketReader reader;
        // Switched on before the first byte is appended. Without it an overlong length ends the
        // stream, as the rows of badStreams_data show.
        reader.SetSkipLongPackets(true);
        QStringList got;
        qsizetype held = 0;
        for (qsizetype at = 0; at < stream.size(); at += 1 << 20) {
            reader.Append(stream.mid(at, 1 << 20));
            // Measured between Append and drain, when the reader holds the most: the piece just
            // given and whatever it kept of the head. Measured after the drain, the figure would
            // miss the peak.
            held = std::max(held, reader.HeldBytes());
            got += drain(reader);
        }
        if (close)
            reader.CloseInput();
        got += drain(reader);
        QCOMPARE(got, expected);
        // What is read past is not kept: one piece at most.
        QVERIFY2(held <= (1 << 20) + XdebugPacketReader::HeadLength,
                 qPrintable(QString::number(held)));
    }

    void damagedStreams()
    {
        // A valid exchange with bytes overwritten at random, delivered in random pieces: every
        // packet either reads whole or ends the stream with one of the two messages (or, its
        // declaration damaged, names the encoding it does not read), and the
        // bindings read whatever document came through.
        const QByteArray clean =
            frame(reply("command=\"context_get\" transaction_id=\"6\" context=\"0\"",
                        "<property name=\"$a\" fullname=\"$a\" type=\"array\" children=\"1\">"
                        "<property name=\"0\" type=\"string\" encoding=\"base64\">"
                        "<![CDATA[eCB5]]></property></property>")) +
            frame(QByteArray("<stream type=\"stdout\" encoding=\"base64\">aGk=</stream>"));
        // The fixed seed makes the 2000 rounds the same in each run, so a failing round can be
        // reproduced.
        QRandomGenerator random(20081);
        const QStringList messages{"Invalid response packet length!", "Invalid response stream!"};
        for (int round = 0; round < 2000; ++round) {
            QByteArray stream = clean;
            // One to three bytes are overwritten, since bounded(3) gives 0 to 2. The damage may
            // hit a length, a NUL, the markup or the base64 text.
            for (int flips = 1 + random.bounded(3); flips > 0; --flips)
                stream[random.bounded(int(stream.size()))] = char(random.bounded(256));
            XdebugPacketReader reader;
            for (qsizetype at = 0; at < stream.size();) {
                const int piece = 1 + random.bounded(40);
                reader.Append(stream.mid(at, piece));
                at += piece;
            }
            // With the input closed the reader can no longer wait for bytes, so NeedMore would
            // mean a stream that does not come to an end. The check further down relies on this.
            reader.CloseInput();
            for (;;) {
                const auto result = reader.Read();
                if (result.kind == XdebugPacketReader::Result::Packet) {
                    TPropertyTree tree;
                    // Both bindings are applied to each document, whichever root it has. Asked for
                    // a property or a text that is not there, they have to give an empty result
                    // and not fail.
                    AddPropertyNode(tree, nullptr, GetContextResponse(result.document).Property(0));
                    GetStream(result.document).Text();
                    continue;
                }
                QVERIFY(result.kind != XdebugPacketReader::Result::NeedMore);
                // Other results, such as a regular close, also end the round. Only an error has to
                // be checked, as its text is shown to the user.
                if (result.kind == XdebugPacketReader::Result::Error)
                    QVERIFY2(messages.contains(result.error) ||
                                 result.error.contains("which the program does not read"),
                             qPrintable(result.error));
                break;
            }
        }
    }

    void peerClosing_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QStringList>("expected");
        const QByteArray good = frame("<response/>");
        QTest::newRow("between packets") << good << QStringList{"response", "closed"};
        // The "1" is the start of a length, so the peer left in the middle of a packet. The
        // message names the step that was broken off, the length here and the body in the next
        // row.
        QTest::newRow("in the length")
            << good + "1" << QStringList{"response", "Invalid response packet length!"};
        QTest::newRow("in the body")
            << QByteArray("11\0<resp", 8) << QStringList{"Invalid response stream!"};
        // Only the closing NUL is lacking. The body is complete by its length, so the close takes
        // the NUL's place and the packet is delivered before "closed".
        QTest::newRow("before the terminator")
            << good.chopped(1) << QStringList{"response", "closed"};
    }
    void peerClosing()
    {
        QFETCH(QByteArray, sent);
        QFETCH(QStringList, expected);
        XdebugPacketReader reader;
        reader.Append(sent);
        // Closing comes before the first read. Packets already received must nevertheless be
        // handed out first and the end reported after them.
        reader.CloseInput();
        QCOMPARE(drain(reader), expected);
    }

    void stepTimeOuts()
    {
        // The reader takes its time from this variable in milliseconds, so hours pass here without
        // waiting. The value carries over from block to block, and each block starts with a new
        // reader.
        qint64 now = 1000;
        auto clock = [&now] { return now; };
        {
            // An idle connection may stay quiet for as long as the script runs.
            XdebugPacketReader reader(clock);
            now += 3600 * 1000;
            // -1 stands for no deadline: between packets no time-out runs, and a caller must not
            // arm a timer with it.
            QCOMPARE(reader.MsUntilTimeout(), -1);
            QCOMPARE(drain(reader), QStringList{});
        }
        {
            XdebugPacketReader reader(clock);
            reader.Append("12");
            // A step has 10,000 ms. After 9,999 one is left and nothing is reported yet; the next
            // millisecond makes it an error.
            now += 9999;
            QCOMPARE(reader.MsUntilTimeout(), 1);
            QCOMPARE(drain(reader), QStringList{});
            now += 1;
            QCOMPARE(drain(reader), QStringList{"Invalid response packet length!"});
        }
        {
            // Each step has its own time: a slow body after a quick length is measured from the
            // length's NUL.
            XdebugPacketReader reader(clock);
            reader.Append(QByteArray("11\0<resp", 8));
            now += 6000;
            // Bytes that arrive during the body do not start its time anew: 6,000 and 4,000 ms add
            // up to the full 10,000 since the length's NUL, although "on" came in between.
            reader.Append("on");
            now += 4000;
            QCOMPARE(drain(reader), QStringList{"Invalid response stream!"});
        }
        {
            XdebugPacketReader reader(clock);
            // The body is whole and just its closing NUL is missing. Waiting for it ends after
            // 10,000 ms with the packet delivered, not with an error, and the reader is then idle
            // again, hence -1.
            reader.Append(QByteArray("11\0<response/>", 14));
            QCOMPARE(drain(reader), QStringList{});
            now += 10000;
            QCOMPARE(drain(reader), QStringList{"response"});
            QCOMPARE(reader.MsUntilTimeout(), -1);
        }
        {
            // A body read past holds nothing: it may take as long as it keeps coming, and ends
            // at a stall.
            XdebugPacketReader reader(clock);
            reader.SetSkipLongPackets(true);
            reader.Append(QByteArray("20000000\0<response", 18));
            // Five pauses of 9,000 ms make 45,000, far beyond one step's time, but each stays
            // below 10,000. The pieces bring about 5.2 of the announced 20 million bytes, so the
            // packet is still incomplete when the pause of 10,000 ms ends it.
            for (int i = 0; i < 5; ++i) {
                now += 9000;
                reader.Append(QByteArray(1 << 20, 'x'));
                QCOMPARE(drain(reader), QStringList{});
            }
            now += 10000;
            QCOMPARE(drain(reader), QStringList{"Invalid response stream!"});
        }
    }

    void connectionOverSocket_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<bool>("closeAfter");
        QTest::addColumn<QStringList>("events");
        const QByteArray good = frame("<response/>");
        QTest::newRow("packets, then close")
            << good + good << true << QStringList{"response", "response", "closed"};
        QTest::newRow("stalls in the body") << good + QByteArray("11\0<resp", 8) << false
                                            << QStringList{"response", "Invalid response stream!"};
        QTest::newRow("stalls in the length")
            << QByteArray("1") << false << QStringList{"Invalid response packet length!"};
        QTest::newRow("closes in the length")
            << QByteArray("12") << true << QStringList{"Invalid response packet length!"};
        // A finished packet leaves no step open. Staying silent beyond the time-out must then
        // produce neither an error nor "closed".
        QTest::newRow("quiet between packets") << good << false << QStringList{"response"};
        QTest::newRow("length not a number")
            << good + QByteArray("1x\0", 3) << false
            << QStringList{"response", "Invalid response packet length!"};
        QTest::newRow("body not XML")
            << frame("<response><") + good << false << QStringList{"Invalid response stream!"};
    }
    void connectionOverSocket()
    {
        // The event-driven connection on a real socket: a stalled or vanished peer ends it
        // with the reader's message, a quiet one does not.
        QFETCH(QByteArray, sent);
        QFETCH(bool, closeAfter);
        QFETCH(QStringList, events);
        QTcpServer server;
        // Port 0 lets the system choose a free one, so runs side by side do not collide. The
        // engine then connects to whatever serverPort() reports.
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        QTcpSocket engine;
        engine.connectToHost(QHostAddress::LocalHost, server.serverPort());
        QVERIFY(server.waitForNewConnection(10000));
        // The 300 ms replace the usual step time-out so that the stalling rows finish quickly. The
        // wait of 400 ms further down has to stay longer than this.
        XdebugConnection connection(server.nextPendingConnection(), nullptr, 300);
        QStringList got;
        connect(&connection, &XdebugConnection::packetReceived,
                [&](const TXdebugDocument &doc) { got << XdebugRootElement(doc).LocalName(); });
        connect(&connection, &XdebugConnection::failed, [&](const QString &m) { got << m; });
        connect(&connection, &XdebugConnection::closed, [&] { got << "closed"; });
        QVERIFY(engine.waitForConnected(10000));
        engine.write(sent);
        QVERIFY(engine.waitForBytesWritten(10000));
        if (closeAfter)
            engine.disconnectFromHost();
        // The comparison is repeated while the event loop runs, which the signals need in order to
        // arrive. It stops at the first match, so the second comparison below is what catches an
        // event too many.
        QTRY_COMPARE_WITH_TIMEOUT(got, events, 10000);
        QTest::qWait(400); // past the step time-out: nothing more arrives
        QCOMPARE(got, events);

        // Commands go out as their bytes; to a closed peer they fail quietly.
        if (!closeAfter) {
            // This also runs for rows whose reading ended in an error: the socket is still open
            // there, and a command must still get through. "run -i 77" has 9 characters, 10 bytes
            // with the NUL.
            QVERIFY(connection.Send(TXdebugRequest("run", 77)));
            QTRY_COMPARE_WITH_TIMEOUT(engine.bytesAvailable(), qint64(10), 10000);
            QCOMPARE(engine.readAll(), QByteArray("run -i 77\0", 10));
        }
    }

    void receiverHoldingTheEventLoop_data()
    {
        QTest::addColumn<int>("packets");
        QTest::addColumn<bool>("byteWise");
        QTest::addColumn<bool>("closeDuringHold");
        QTest::newRow("second packet while the first's receiver waits") << 2 << false << false;
        QTest::newRow("a thousand packets in one write") << 1000 << false << false;
        QTest::newRow("split at every byte") << 3 << true << false;
        QTest::newRow("peer closes while the receiver waits") << 2 << false << true;
    }
    void receiverHoldingTheEventLoop()
    {
        // The receiver of the first packet runs a nested event loop (as a dialog does); the rest
        // of the stream arrives meanwhile. Every packet comes out once that receiver has
        // returned, in order, without the peer sending anything more.
        QFETCH(int, packets);
        QFETCH(bool, byteWise);
        QFETCH(bool, closeDuringHold);
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        QTcpSocket engine;
        engine.connectToHost(QHostAddress::LocalHost, server.serverPort());
        QVERIFY(server.waitForNewConnection(10000));
        QVERIFY(engine.waitForConnected(10000));
        auto *connection = new XdebugConnection(server.nextPendingConnection(), nullptr);
        // Deletes the connection on whichever path the slot is left, including an early return
        // from a failed check.
        const auto cleanup = qScopeGuard([&] { delete connection; });

        QByteArray rest;
        // Starts at 1, because p0 is sent on its own later and is the packet whose receiver holds
        // the loop.
        for (int i = 1; i < packets; ++i)
            rest += frame(QStringLiteral("<p%1/>").arg(i).toUtf8());
        auto sendRest = [&] {
            if (!byteWise) {
                engine.write(rest);
            } else {
                for (char c : std::as_const(rest)) {
                    engine.write(&c, 1);
                    engine.waitForBytesWritten(1000);
                    // Gives the connection a chance to run between two bytes, so that it sees them
                    // as separate pieces and not as one block.
                    QCoreApplication::processEvents();
                }
            }
            engine.flush();
            if (closeDuringHold)
                engine.disconnectFromHost();
        };
        QStringList got;
        bool holding = false;
        connect(connection, &XdebugConnection::packetReceived, [&](const TXdebugDocument &doc) {
            const QString name = XdebugRootElement(doc).LocalName();
            // Checks that the connection does not deliver a packet from inside another packet's
            // signal. If it did, a receiver showing a dialog would be entered again before it had
            // finished.
            QVERIFY2(!holding, qPrintable(name + " came while the first receiver waited"));
            if (name != "p0") {
                got << name;
                return;
            }
            holding = true;
            QEventLoop hold;
            // The timer fires inside hold.exec(), so the rest is sent while the first receiver is
            // still waiting. Both timers have the loop object as context and go with it.
            QTimer::singleShot(0, &hold, sendRest);
            // Until the rest has surely reached this end.
            QTimer::singleShot(byteWise ? 1500 : 500, &hold, &QEventLoop::quit);
            hold.exec();
            holding = false;
            // Added after the nested loop has ended. p0 can therefore be first in the list only if
            // the other packets really waited.
            got << name;
        });
        connect(connection, &XdebugConnection::failed, [&](const QString &m) { got << m; });
        connect(connection, &XdebugConnection::closed, [&] { got << "closed"; });
        engine.write(frame("<p0/>"));
        engine.flush();

        QStringList expected;
        for (int i = 0; i < packets; ++i)
            expected << QStringLiteral("p%1").arg(i);
        if (closeDuringHold)
            expected << "closed";
        // With the hold over, nothing further is sent. The connection has to go on by itself with
        // what it has already received, or this comparison runs into its time-out.
        QTRY_COMPARE_WITH_TIMEOUT(got, expected, 10000);
    }

    void hugeValue()
    {
        // A base64 value near the longest packet taken, delivered in socket-sized pieces (bigger
        // ones only make the test slow on a loaded machine). The reader's clock stands still: the
        // step time-outs have their own test, and on a loaded machine feeding the pieces may take
        // longer than one.
        const QByteArray value(XdebugPacketReader::MaxPacketLength / 4 * 3 - 4096, 'v');
        const QByteArray body = QByteArray(Head) + "<response " + Ns +
                                " command=\"eval\" transaction_id=\"1\"><property type=\"string\" "
                                "encoding=\"base64\"><![CDATA[" +
                                value.toBase64() + "]]></property></response>";
        const QByteArray stream = frame(body);
        XdebugPacketReader reader([] { return qint64(0); });
        for (qsizetype at = 0; at < stream.size(); at += 65536)
            reader.Append(stream.mid(at, 65536));
        const auto result = reader.Read();
        QCOMPARE(result.kind, XdebugPacketReader::Result::Packet);
        TPropertyTree tree;
        const TPropertyTreeNode *node =
            AddPropertyNode(tree, nullptr, GetEvalResponse(result.document).Property());
        // The size shows that nothing was cut, and the two ends that the text was decoded;
        // comparing by QCOMPARE would print the whole value on failure.
        QCOMPARE(node->Data.Value.size(), value.size());
        QVERIFY(node->Data.Value.startsWith("vvvv") && node->Data.Value.endsWith("vvvv"));
    }

    // Read by the encoding it declares, "ö" and "ß" would turn into two characters each. The name
    // has to come out as the UTF-8 it was sent in.
    void bodyReadAsUtf8WhateverItDeclares()
    {
        const TXdebugDocument doc = parse(reply(
            QStringLiteral("command=\"context_get\" transaction_id=\"1\" context=\"0\""),
            QStringLiteral("<property name=\"$größe\" type=\"int\"><![CDATA[3]]></property>")));
        QCOMPARE(GetContextResponse(doc).Property(0).Name(), QStringLiteral("$größe"));
    }

    // Names, full names and messages are PHP's bytes in a document the engine declares
    // iso-8859-1: each name keeps its bytes (and goes back as them in a command), shows as text
    // where it is UTF-8 and escaped where not, and no two names show alike.
    void namesKeepTheirBytes()
    {
        const auto xmlAttribute = [](const QByteArray &raw) {
            QByteArray out;
            for (const char c : raw) {
                switch (c) {
                case '&':
                    out += "&amp;";
                    break;
                case '<':
                    out += "&lt;";
                    break;
                case '>':
                    out += "&gt;";
                    break;
                case '"':
                    out += "&quot;";
                    break;
                case '\'':
                    out += "&#39;";
                    break;
                // A plain line feed or carriage return in an attribute is turned into a blank or a
                // line feed by XML's own rules, so both are written as character references.
                case '\n':
                    out += "&#10;";
                    break;
                case '\r':
                    out += "&#13;";
                    break;
                // A tab goes through unescaped. XML's attribute rules would make it a blank, but
                // the names below must come back with their tab, so the reader may not apply that
                // rule.
                default:
                    out += c;
                }
            }
            return out;
        };
        QByteArray everyByte;
        QString everyByteShown;
        // Starts at 1, since a NUL would end the packet's body. Bytes from 0x80 up are shown as an
        // escape with upper-case digits, 0xE9 as \xE9, a backslash is doubled and the rest stands
        // for itself.
        for (int b = 1; b < 256; ++b) {
            everyByte += char(b);
            // In this order no byte of 0x80 or more is part of a UTF-8 character.
            everyByteShown += b >= 0x80   ? "\\x" + QString::number(b, 16).toUpper()
                              : b == '\\' ? QStringLiteral("\\\\")
                                          : QString(QChar(b));
        }
        // The third and fourth names would look alike without the doubled backslash: the byte E9
        // shows as \xE9, while a name that really contains those four characters shows as \\xE9.
        const QList<std::pair<QByteArray, QString>> names{
            {everyByte, everyByteShown},
            {"caf\xC3\xA9", QStringLiteral("café")},
            {"caf\xE9", QStringLiteral("caf\\xE9")},
            {"caf\\xE9", QStringLiteral("caf\\\\xE9")},
            {"a\tb\nc\x01", QStringLiteral("a\tb\nc\x01")},
        };
        QByteArray inner;
        for (const auto &[raw, shown] : names)
            inner += "<property name=\"" + xmlAttribute(raw) + "\" fullname=\"" +
                     xmlAttribute(raw) + "\" type=\"int\"><![CDATA[1]]></property>";
        const TXdebugDocument doc = parse(
            QByteArray(Head) + "<response " + Ns +
            " command=\"context_get\" transaction_id=\"1\" context=\"0\">" + inner + "</response>");
        QVERIFY(doc);
        const IXMLResponseContextType context = GetContextResponse(doc);
        QCOMPARE(context.Count(), names.size());
        for (int i = 0; i < names.size(); ++i) {
            const auto &[raw, shown] = names[i];
            const IXMLPropertyType property = context.Property(i);
            // The string from the binding is a carrier for bytes and not yet the text to show.
            // FileNameBytes gives the bytes back, and AddPropertyNode makes the readable form.
            QCOMPARE(FileNameBytes(property.Name()), raw);
            TPropertyTree tree;
            QCOMPARE(AddPropertyNode(tree, nullptr, property)->Data.Name, shown);
            // Fetched, and evaluated, by its own bytes.
            TXdebugRequest get("property_get", 4);
            get.AddOption("n", property.Fullname());
            // Restates the quoting rule independently: a byte up to 32 or a double quote calls for
            // it. The cast to uchar matters, because with a signed char the bytes from 0x80 up
            // would be negative and pass as small.
            const bool quoted = std::any_of(raw.begin(), raw.end(),
                                            [](char c) { return uchar(c) <= 32 || c == '"'; });
            QByteArray value = raw;
            // Backslashes are doubled before the quotes are escaped. The other way round, the
            // backslashes just added in front of the quotes would be doubled as well.
            if (quoted)
                value = '"' + value.replace("\\", "\\\\").replace("\"", "\\\"") + '"';
            QCOMPARE(BuildCommandLine(get), "property_get -i 4 -n " + value + '\0');
            // Data takes the name's own bytes into base64, not the shown text: "caf" with E9 is
            // encoded as four bytes and not as the seven characters of its escaped form.
            TXdebugRequest eval("eval", 5);
            eval.SetData(property.Fullname());
            QCOMPARE(BuildCommandLine(eval), "eval -i 5 -- " + raw.toBase64() + '\0');
        }

        // An exception's message and an error's message show their bytes escaped.
        TXdebugRequestQueue queue;
        // The queue is empty, so no request matches id 2; messages are read from the packet
        // regardless. Unlike in names, a backslash in a message is not doubled: a\b stays as it is
        // while the byte E9 is escaped.
        const TXdebugDispatch d = XdebugDispatchPacket(
            queue, parse(QByteArray(Head) + "<response " + Ns +
                         " command=\"run\" transaction_id=\"2\" status=\"break\" reason=\"ok\">"
                         "<xdebug:message filename=\"file:///srv/a.php\" lineno=\"3\" "
                         "exception=\"Exception\"><![CDATA[caf\xE9 <\x01> a\\b]]></xdebug:message>"
                         "<error code=\"5\"><message><![CDATA[no caf\xE9]]></message></error>"
                         "</response>"));
        QCOMPARE(d.ExceptionMessage, QStringLiteral("caf\\xE9 <\x01> a\\b"));
        QCOMPARE(d.ErrorMessage, QStringLiteral("no caf\\xE9"));
    }

    // A reply that cannot be read (an encoding the program does not know, bytes its declared
    // UTF-8 does not hold, more than a million elements and texts) fails only the request it
    // answers, under its id and status; the packets after it are read.
    void unreadableRepliesFailTheirRequest()
    {
        QByteArray nodes = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><response " +
                           QByteArray(Ns) + " command=\"context_get\" transaction_id=\"7\">";
        // 500,001 elements alone stay below the limit of 1,000,000. Each brings an attribute,
        // which counts as a node too, and the pairs make 1,000,002.
        for (int i = 0; i < 500001; ++i)
            nodes += "<p a=\"1\"/>";
        nodes += "</response>";
        // Four packets in one write: an unknown encoding, a lone E9 byte in a body declared UTF-8,
        // too many nodes, and a good one. The last must still arrive, so each refusal has to leave
        // the reader at the start of the following length.
        const QByteArray stream =
            frame("<?xml version=\"1.0\" encoding=\"koi8-r\"?><response " + QByteArray(Ns) +
                  " command=\"step_over\" transaction_id=\"5\" status=\"break\"/>") +
            frame("<?xml version=\"1.0\" encoding=\"UTF-8\"?><response " + QByteArray(Ns) +
                  " command=\"eval\" transaction_id=\"6\"><property><![CDATA[" +
                  QByteArray(10000, 'v') + "\xE9]]></property></response>") +
            frame(nodes) + frame("<response " + QByteArray(Ns) + " transaction_id=\"8\"/>");
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        QTcpSocket engine;
        engine.connectToHost(QHostAddress::LocalHost, server.serverPort());
        QVERIFY(server.waitForNewConnection(10000));
        XdebugConnection connection(server.nextPendingConnection());
        // With this on, such a packet is reported through refused() and reading goes on. In
        // badStreams_data, where it is off, the same node limit ends the stream.
        connection.SetSkipLongPackets(true);
        QStringList got;
        connect(&connection, &XdebugConnection::packetReceived, [&](const TXdebugDocument &doc) {
            got << "packet " + XdebugRootElement(doc).Attribute("transaction_id");
        });
        connect(
            &connection, &XdebugConnection::refused,
            [&](int id, const QString &command, const QString &message, const QString &status) {
                // The status lets the session follow the engine's state although the reply itself
                // is lost: the first packet carries "break". The others have none, which leaves
                // the blank before the colon in the expected text.
                got << QStringLiteral("refused %1 %2 %3: %4").arg(id).arg(command, status, message);
            });
        connect(&connection, &XdebugConnection::failed, [&](const QString &m) { got << m; });
        QVERIFY(engine.waitForConnected(10000));
        engine.write(stream);
        QTRY_COMPARE_WITH_TIMEOUT(
            got,
            (QStringList{"refused 5 step_over break: " +
                             XdebugXmlTree::UnknownEncodingMessage("koi8-r"),
                         "refused 6 eval : " + XdebugPacketReader::InvalidStreamMessage(),
                         "refused 7 context_get : " + XdebugXmlTree::TooManyNodesMessage(1000000),
                         "packet 8"}),
            20000);
    }

    void initPacket()
    {
        const TXdebugDocument doc = parse(
            QByteArray(Head) + "<init " + Ns +
            " fileuri=\"file:///srv/a%20b.php\" language=\"PHP\" xdebug:language_version=\"8.2\" "
            "protocol_version=\"1.0\" appid=\"17505\"><engine version=\"3.2.0\"><![CDATA[Xdebug]]>"
            "</engine><author><![CDATA[A. Author]]></author><url><![CDATA[https://example.org]]>"
            "</url><copyright><![CDATA[(c)]]></copyright></init>");
        const TXMLInitType init = GetInit(doc);
        QVERIFY(!init.IsNull());
        QCOMPARE(FileUriToPath(init.Fileuri()), QStringLiteral("/srv/a b.php"));
        QCOMPARE(init.Idekey(), QString()); // absent: empty, the session then goes by fileuri
        QCOMPARE(init.Language(), QStringLiteral("PHP"));
        QCOMPARE(init.Protocol_version(), QStringLiteral("1.0"));
        QCOMPARE(init.Appid(), 17505);
        QCOMPARE(init.Engine().Version(), QStringLiteral("3.2.0"));
        QCOMPARE(init.Engine().Text(), QStringLiteral("Xdebug"));
        QCOMPARE(init.Author(), QStringLiteral("A. Author"));
        QCOMPARE(init.Url(), QStringLiteral("https://example.org"));
        QCOMPARE(init.Copyright(), QStringLiteral("(c)"));

        // A document with another root gives a null binding and not an exception, so a caller can
        // test IsNull() to find out which packet it has.
        QVERIFY(GetInit(parse(reply("command=\"run\""))).IsNull());
    }

    // Statuses are compared without regard to case. An unknown or empty one gives no state at all,
    // so a caller keeps the state it had and does not fall back to some default.
    void responseStatus_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("state"); // -1: no state
        QTest::newRow("break") << "break" << int(TXdebugSessionState::Break);
        QTest::newRow("BREAK") << "BREAK" << int(TXdebugSessionState::Break);
        QTest::newRow("stopping") << "stopping" << int(TXdebugSessionState::Stopping);
        QTest::newRow("Stopped") << "Stopped" << int(TXdebugSessionState::Stopped);
        QTest::newRow("starting") << "starting" << int(TXdebugSessionState::Starting);
        QTest::newRow("unknown") << "paused" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void responseStatus()
    {
        QFETCH(QString, status);
        QFETCH(int, state);
        const auto got =
            GetResponse(parse(reply(QStringLiteral("command=\"run\" status=\"%1\"").arg(status))))
                .State();
        QCOMPARE(got ? int(*got) : -1, state);
    }

    // The element is written with the prefix x, so it can be found by its namespace URI alone.
    // Both spellings, http and https, count as Xdebug's; a message in any other namespace does
    // not.
    void breakMessage_data()
    {
        QTest::addColumn<QString>("ns");
        QTest::addColumn<bool>("found");
        QTest::newRow("https namespace") << "https://xdebug.org/dbgp/xdebug" << true;
        QTest::newRow("http namespace") << "http://xdebug.org/dbgp/xdebug" << true;
        QTest::newRow("another namespace") << "urn:other" << false;
    }
    void breakMessage()
    {
        QFETCH(QString, ns);
        QFETCH(bool, found);
        const TXdebugDocument doc = parse(
            QStringLiteral("<response xmlns=\"urn:debugger_protocol_v1\" xmlns:x=\"%1\" "
                           "command=\"run\" transaction_id=\"9\" status=\"break\" reason=\"ok\">"
                           "<x:message filename=\"file:///srv/a.php\" lineno=\"12\" "
                           "exception=\"Exception\"><![CDATA[boom]]></x:message></response>")
                .arg(ns)
                .toUtf8());
        const TXMLResponseType response = GetResponse(doc);
        QCOMPARE(response.Transaction_id(), 9);
        QCOMPARE(response.Reason(), QStringLiteral("ok"));
        QCOMPARE(response.HasMessage(), found);
        if (found) {
            const TXMLMessageType message = response.Message();
            QCOMPARE(FileUriToPath(message.Filename()), QStringLiteral("/srv/a.php"));
            QCOMPARE(message.Lineno(), 12);
            QCOMPARE(message.Exception(), QStringLiteral("Exception"));
            QCOMPARE(message.Text(), QStringLiteral("boom"));
        }
    }

    // Absent and malformed are different cases for the id: without the attribute it is -1, while
    // "x1" throws. A line number has no such default, so a message without one throws as well.
    void responseWithoutIdAndConversionErrors()
    {
        const TXMLResponseType response = GetResponse(parse(reply("status=\"stopping\"")));
        QCOMPARE(response.Transaction_id(), -1);
        const TXdebugDocument noLine = parse(reply("command=\"run\" status=\"break\"",
                                                   "<xdebug:message filename=\"file:///a.php\"/>"));
        QVERIFY_THROWS_EXCEPTION(EXdebugConvertError, GetResponse(noLine).Message().Lineno());
        QVERIFY_THROWS_EXCEPTION(
            EXdebugConvertError,
            GetResponse(parse(reply("transaction_id=\"x1\""))).Transaction_id());
    }

    void breakpointReply()
    {
        // The engine's ids are its process id followed by a counter: more than 32 bits on Linux.
        const auto bp = GetResponseBreakpoint(
            parse(reply("command=\"breakpoint_set\" transaction_id=\"31\" id=\"41943040001\"")));
        QCOMPARE(bp.Command(), QStringLiteral("breakpoint_set"));
        QCOMPARE(bp.Transaction_id(), 31);
        // 41943040001 reads as process id 4194304 followed by 0001 and is well above 4294967295,
        // so the id needs 64 bits on its whole way through the program.
        QCOMPARE(bp.Id(), Q_INT64_C(41943040001));
    }

    void dispatchByRoot()
    {
        TXdebugRequestQueue queue;
        QStringList handled;
        auto stack = std::make_unique<TXdebugRequest>(QStringLiteral("stack_get"), 50);
        stack->SetReplyHandler([&](TXdebugRequest &r, const TXdebugDocument &doc) {
            handled
                << QStringLiteral("%1 %2").arg(r.TransactionId()).arg(GetResponse(doc).Command());
        });
        queue.Push(std::move(stack), true);
        queue.Push(std::make_unique<TXdebugRequest>(QStringLiteral("run"), 51), false);
        // Both requests are popped first, because a reply is matched against sent requests only
        // and not against pending ones.
        queue.Pop();
        queue.Pop();

        // Roots other than response and stream are ignored, whatever they carry.
        for (const char *body :
             {"<init xmlns=\"urn:debugger_protocol_v1\" transaction_id=\"50\" status=\"break\"/>",
              "<notify xmlns=\"urn:debugger_protocol_v1\" transaction_id=\"50\"/>",
              "<responses transaction_id=\"50\" status=\"stopped\"/>",
              "<x:response xmlns:x=\"urn:debugger_protocol_v1\" transaction_id=\"50\"/>"}) {
            // The last body has the right local name and namespace but a prefix, and is ignored as
            // well. The status and id in these packets must have no effect: no state is set, and
            // request 50 stays unanswered.
            const TXdebugDispatch d = XdebugDispatchPacket(queue, parse(body));
            QCOMPARE(d.PacketKind, TXdebugDispatch::Ignored);
            QVERIFY(!d.Answered && !d.State && !d.IsStdout);
        }
        QCOMPARE(queue.SentCount(), 2);
        QVERIFY(handled.isEmpty());

        // A response goes to the request it answers; without a status it sets no state.
        TXdebugDispatch d = XdebugDispatchPacket(
            queue, parse(reply("command=\"stack_get\" transaction_id=\"50\"")));
        QCOMPARE(d.PacketKind, TXdebugDispatch::Response);
        QVERIFY(d.Answered);
        QCOMPARE(d.Answered->TransactionId(), 50);
        QCOMPARE(handled, QStringList{"50 stack_get"});
        QVERIFY(!d.State);
        QCOMPARE(queue.SentCount(), 1);

        // A response nobody waits for still tells the state.
        d = XdebugDispatchPacket(queue, parse(reply("transaction_id=\"99\" status=\"stopping\"")));
        QVERIFY(!d.Answered);
        QCOMPARE(d.State, std::optional(TXdebugSessionState::Stopping));

        // A break takes its place from the engine's message child, in either namespace ...
        d = XdebugDispatchPacket(
            queue, parse(reply("command=\"run\" transaction_id=\"51\" status=\"BREAK\"",
                               "<xdebug:message filename=\"file:///srv/a.php\" lineno=\"7\" "
                               "exception=\"Notice\">oops</xdebug:message>")));
        QCOMPARE(d.Answered->Command(), QStringLiteral("run"));
        QCOMPARE(d.State, std::optional(TXdebugSessionState::Break));
        QVERIFY(d.HasBreakPlace);
        QCOMPARE(d.BreakFilename, QStringLiteral("file:///srv/a.php"));
        QCOMPARE(d.BreakLineno, 7);
        QCOMPARE(d.ExceptionType, QStringLiteral("Notice"));
        QCOMPARE(d.ExceptionMessage, QStringLiteral("oops"));
        // ... and is a break without a place when the child is in another namespace.
        d = XdebugDispatchPacket(
            queue, parse("<response xmlns=\"urn:debugger_protocol_v1\" xmlns:o=\"urn:other\" "
                         "status=\"break\"><o:message filename=\"file:///b.php\" lineno=\"1\"/>"
                         "</response>"));
        QCOMPARE(d.State, std::optional(TXdebugSessionState::Break));
        QVERIFY(!d.HasBreakPlace);

        // Streams: only stdout is passed on; output that cannot be decoded is empty.
        const auto stream = [&](const char *attributes, const char *text) {
            return XdebugDispatchPacket(queue, parse(QStringLiteral("<stream %1 %2>%3</stream>")
                                                         .arg(Ns, attributes, text)
                                                         .toUtf8()));
        };
        d = stream("type=\"stderr\" encoding=\"base64\"", "aGk=");
        QCOMPARE(d.PacketKind, TXdebugDispatch::Stream);
        QVERIFY(!d.IsStdout);
        QVERIFY(d.Output.isEmpty());
        d = stream("type=\"stdout\" encoding=\"base64\"", "aGk=");
        QVERIFY(d.IsStdout);
        QCOMPARE(d.Output, QStringLiteral("hi"));
        // A "=" in the middle makes the base64 invalid. The packet still counts as stdout, but
        // with empty output rather than a partly decoded one.
        d = stream("type=\"stdout\" encoding=\"base64\"", "a=G=k");
        QVERIFY(d.IsStdout);
        QCOMPARE(d.Output, QString());

        // A handler that fails on a conversion ends that request only; the state is still read.
        auto failing = std::make_unique<TXdebugRequest>(QStringLiteral("breakpoint_set"), 52);
        // The reply below has no id attribute, so Id() throws inside the handler. The dispatcher
        // has to catch this, put the text into ReplyFailure and go on to read the status.
        failing->SetReplyHandler(
            [](TXdebugRequest &, const TXdebugDocument &doc) { GetResponseBreakpoint(doc).Id(); });
        queue.Push(std::move(failing), false);
        queue.Pop();
        d = XdebugDispatchPacket(
            queue,
            parse(reply("command=\"breakpoint_set\" transaction_id=\"52\" status=\"break\"")));
        QVERIFY(d.ReplyFailure.contains("attribute id"));
        QCOMPARE(d.State, TXdebugSessionState::Break);
        // The failed request was taken off the sent list all the same, so it does not stay waiting
        // for a reply that has already come.
        QCOMPARE(queue.SentCount(), 0);
        // An error reply: its code and message.
        d = XdebugDispatchPacket(
            queue, parse(reply("command=\"context_get\" transaction_id=\"7\" status=\"break\"",
                               "<error code=\"301\"><message><![CDATA[stack depth invalid]]>"
                               "</message></error>")));
        QVERIFY(d.HasError);
        QCOMPARE(d.ErrorCode, 301);
        QCOMPARE(d.ErrorMessage, QString("stack depth invalid"));
    }

    void streamText_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("text");
        QTest::newRow("base64") << "type=\"stdout\" encoding=\"base64\""
                                << "<![CDATA[aMOpbGxvCg==]]>" << QStringLiteral("héllo\n");
        // The line break inside the text is skipped and not treated as an error: "aGVs" and "bG8="
        // decode to "hello".
        QTest::newRow("characters outside the alphabet skipped")
            << "type=\"stdout\" encoding=\"base64\""
            << "aGVs\nbG8="
            << "hello";
        QTest::newRow("no encoding: unchanged") << "type=\"stdout\" encoding=\"none\""
                                                << "aGVsbG8="
                                                << "aGVsbG8=";
        // Characters after a padding sign are an error, unlike foreign characters. The result is
        // empty and not the "he" or "hel" that a lenient decoder might give.
        QTest::newRow("invalid base64: empty") << "type=\"stdout\" encoding=\"base64\""
                                               << "aGVs=bG8="
                                               << "";
        QTest::newRow("no text: empty") << "type=\"stdout\" encoding=\"base64\""
                                        << ""
                                        << "";
        // The encoding's name is matched exactly, so another spelling leaves the text as it was
        // sent.
        QTest::newRow("Base64 is not base64") << "type=\"stdout\" encoding=\"Base64\""
                                              << "aGk="
                                              << "aGk=";
    }
    void streamText()
    {
        QFETCH(QString, attributes);
        QFETCH(QString, content);
        QFETCH(QString, text);
        const TXMLStreamType stream = GetStream(parse(
            QStringLiteral("<stream %1 %2>%3</stream>").arg(Ns, attributes, content).toUtf8()));
        QVERIFY(!stream.IsNull());
        QCOMPARE(stream.Type(), QStringLiteral("stdout"));
        QCOMPARE(stream.Text(), text);
    }

    void dataReplies()
    {
        const auto stack = GetStackResponse(parse(reply(
            "command=\"stack_get\" transaction_id=\"4\"",
            "<stack where=\"show\" level=\"0\" type=\"file\" filename=\"file:///srv/a%20b.php\" "
            "lineno=\"4\"/><stack where=\"{main}\" level=\"1\" type=\"file\" "
            "filename=\"file:///srv/a%20b.php\" lineno=\"11\"/>")));
        QCOMPARE(stack.Command(), QStringLiteral("stack_get"));
        QCOMPARE(stack.Transaction_id(), 4);
        QCOMPARE(stack.Count(), 2);
        QCOMPARE(stack.Stack(0).Where(), QStringLiteral("show"));
        QCOMPARE(stack.Stack(1).Level(), 1);
        QCOMPARE(stack.Stack(1).Type(), QStringLiteral("file"));
        QCOMPARE(stack.Stack(1).Lineno(), 11);
        QCOMPARE(stack.Stacks().at(1).Where(), QStringLiteral("{main}"));
        // The binding gives the file as the engine's URI. Turning it into a path is a separate
        // step for the caller.
        QCOMPARE(FileUriToPath(stack.Stack(1).Filename()), QStringLiteral("/srv/a b.php"));

        const auto names = GetContextNamesResponse(parse(
            reply("command=\"context_names\" transaction_id=\"5\"",
                  "<context name=\"Locals\" id=\"0\"/><context name=\"Superglobals\" id=\"1\"/>")));
        QCOMPARE(names.Count(), 2);
        QCOMPARE(names.Context(1).Name(), QStringLiteral("Superglobals"));
        QCOMPARE(names.Context(1).Id(), 1);
        QCOMPARE(names.Contexts().at(0).Name(), QStringLiteral("Locals"));

        const auto context = GetContextResponse(parse(
            reply("command=\"context_get\" transaction_id=\"6\" context=\"1\"",
                  "<property name=\"$a\" fullname=\"$a\" type=\"int\" address=\"140735\" "
                  "size=\"1\"><![CDATA[1]]></property><property name=\"$b\" type=\"null\"/>")));
        QCOMPARE(context.Context(), 1);
        QCOMPARE(context.Count(), 2);
        QCOMPARE(context.Property(0).Address(), Q_INT64_C(140735));
        QCOMPARE(context.Property(0).Size(), 1);
        QCOMPARE(context.Property(1).Name(), QStringLiteral("$b"));
        // A missing numchildren throws here instead of reading as 0. Code that only wants to show
        // a property has to allow for it, as the row "a count that is no number" does.
        QVERIFY_THROWS_EXCEPTION(EXdebugConvertError, context.Property(1).Numchildren());

        const auto failed = GetEvalResponse(parse(reply(
            "command=\"eval\" transaction_id=\"9\"",
            "<error code=\"206\"><message><![CDATA[error evaluating code]]></message></error>")));
        QCOMPARE(failed.Error().Code(), 206);
        QCOMPARE(failed.Error().Message(), QStringLiteral("error evaluating code"));
        TPropertyTree tree;
        // The failed reply has no property element. Its binding is null and still gives a node,
        // one with empty columns, so a caller need not test for it before adding the row.
        const TPropertyDataNode &empty = AddPropertyNode(tree, nullptr, failed.Property())->Data;
        QVERIFY(empty.Name.isEmpty() && empty.Type.isEmpty() && empty.Value.isEmpty());

        const auto ok = GetEvalResponse(parse(reply(
            "command=\"property_get\" transaction_id=\"10\"",
            "<property name=\"$a\" type=\"array\" children=\"1\" numchildren=\"2\" page=\"0\" "
            "pagesize=\"32\"/>")));
        // Without an error element the code is 0, which is how a successful reply is told from a
        // failed one here.
        QCOMPARE(ok.Error().Code(), 0);
        QCOMPARE(ok.Property().Numchildren(), 2);
        QCOMPARE(ok.Property().Page(), 0);
        QCOMPARE(ok.Property().Pagesize(), 32);
    }

    void propertyRows_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QStringList>("rows");
        // "eCB5w7w=" holds the bytes 78 20 79 C3 BC, which as UTF-8 read "x yü".
        QTest::newRow("base64 value decoded")
            << "<property name=\"$s\" fullname=\"$s\" type=\"string\" encoding=\"base64\">"
               "<![CDATA[eCB5w7w=]]></property>"
            << QStringList{QStringLiteral("$s|string|x yü")};
        QTest::newRow("same text without encoding unchanged")
            << "<property name=\"$s\" type=\"string\"><![CDATA[eCB5w7w=]]></property>"
            << QStringList{"$s|string|eCB5w7w="};
        QTest::newRow("invalid base64 shows empty")
            << "<property name=\"$s\" type=\"string\" encoding=\"base64\">eC=B5</property>"
            << QStringList{"$s|string|"};
        // Shows the order of choice for the name column: the full name if it is not empty,
        // otherwise the plain name. An object's type column shows its class as "class Pt".
        QTest::newRow("fullname wins, empty fullname falls back")
            << "<property name=\"$o\" fullname=\"\" type=\"object\" classname=\"Pt\" "
               "children=\"1\"><property name=\"x\" fullname=\"$o-&gt;x\" type=\"int\">"
               "<![CDATA[1]]></property><property name=\"y\" type=\"float\">2.5</property>"
               "</property>"
            << QStringList{"$o|class Pt|", "  $o->x|int|1", "  y|float|2.5"};
        // Nothing is nested although three children are announced, so one row below the array says
        // how many were left out: 3 - 0 = 3. Its type and value are empty.
        QTest::newRow("children=1 without nested elements: what is missing")
            << "<property name=\"$a\" type=\"array\" children=\"1\" numchildren=\"3\"/>"
            << QStringList{"$a|array|", QStringLiteral("  \u2026 3 more||")};
        // The difference is taken level by level: 10000 - 2 = 9998 for the outer array and 5 - 0 =
        // 5 for the inner one. The row with the rest follows the children that did come.
        QTest::newRow("one page of many, nested ones cut too")
            << "<property name=\"$a\" fullname=\"$a\" type=\"array\" children=\"1\" "
               "numchildren=\"10000\" page=\"0\" pagesize=\"2\">"
               "<property name=\"0\" type=\"int\">1</property>"
               "<property name=\"1\" type=\"array\" children=\"1\" numchildren=\"5\"/>"
               "</property>"
            << QStringList{"$a|array|", "  0|int|1", "  1|array|",
                           QStringLiteral("    \u2026 5 more||"),
                           QStringLiteral("  \u2026 9998 more||")};
        QTest::newRow("a count that is no number is no count")
            << "<property name=\"$a\" type=\"array\" children=\"1\" numchildren=\"x\"/>"
            << QStringList{"$a|array|"};
        QTest::newRow("children=1 ignores its text")
            << "<property name=\"$a\" type=\"array\" children=\"1\">text</property>"
            << QStringList{"$a|array|"};
        QTest::newRow("children=0 shows its value")
            << "<property name=\"$i\" type=\"int\" children=\"0\">7</property>"
            << QStringList{"$i|int|7"};
        // Only the exact value "1" opens the children. The nested property is then not shown, and
        // its digit must not turn up as the parent's value either.
        QTest::newRow("children=true is not 1")
            << "<property name=\"$a\" type=\"array\" children=\"true\"><property name=\"0\" "
               "type=\"int\">1</property></property>"
            << QStringList{"$a|array|"};
        QTest::newRow("nested in document order")
            << "<property name=\"$n\" type=\"array\" children=\"1\">"
               "<property name=\"a\" type=\"array\" children=\"1\">"
               "<property name=\"b\" type=\"array\" children=\"1\">"
               "<property name=\"c\" type=\"int\">3</property></property>"
               "<property name=\"d\" type=\"null\"/></property>"
               "<property name=\"e\" type=\"bool\">1</property></property>"
            << QStringList{"$n|array|",     "  a|array|",  "    b|array|",
                           "      c|int|3", "    d|null|", "  e|bool|1"};
        // Blanks are a legitimate string value, so the text may not be trimmed or dropped as mere
        // layout.
        QTest::newRow("whitespace value kept in CDATA")
            << "<property name=\"$w\" type=\"string\"><![CDATA[  ]]></property>"
            << QStringList{"$w|string|  "};
    }
    void propertyRows()
    {
        QFETCH(QString, property);
        QFETCH(QStringList, rows);
        const auto doc = parse(reply("command=\"property_get\" transaction_id=\"1\"", property));
        TPropertyTree tree;
        AddPropertyNode(tree, nullptr, GetEvalResponse(doc).Property());
        QCOMPARE(dumpTree(tree), rows);
    }

    void deepNesting()
    {
        // Replies nest a few levels; a body nested absurdly deep is refused at once rather than
        // left to the document builder, whose time grows with the square of the depth.
        const auto nested = [](int depth) {
            QByteArray inner;
            for (int i = 0; i < depth; ++i)
                inner += "<property name=\"p\" type=\"array\" children=\"1\">";
            for (int i = 0; i < depth; ++i)
                inner += "</property>";
            return frame(reply("command=\"property_get\" transaction_id=\"1\"", inner));
        };
        // 100,000 levels end the stream with the usual message, while 500 levels below must still
        // give a document and a tree.
        XdebugPacketReader tooDeep;
        tooDeep.Append(nested(100000));
        QCOMPARE(drain(tooDeep), QStringList{"Invalid response stream!"});

        XdebugPacketReader reader;
        reader.Append(nested(500));
        const auto result = reader.Read();
        QCOMPARE(result.kind, XdebugPacketReader::Result::Packet);
        TPropertyTree tree;
        const TPropertyTreeNode *node =
            AddPropertyNode(tree, nullptr, GetEvalResponse(result.document).Property());
        // Follows the single child down from the top node, which counts as the first level. The
        // innermost property announces no numchildren, so no extra row for missing ones lengthens
        // the chain.
        int depth = 1;
        for (; node->ChildCount() == 1; node = node->Child(0))
            ++depth;
        QCOMPARE(depth, 500);
    }

    void treeRowsAndDeletion()
    {
        TPropertyTree tree;
        // A null parent makes a top-level row. The pointers a and c are used again after further
        // rows are added and one is deleted, so nodes must keep their address while the tree
        // changes around them.
        TPropertyTreeNode *a = tree.AddNode(nullptr, {"a", "int", "1"});
        tree.AddNode(nullptr, {"b", "int", "2"});
        TPropertyTreeNode *c = tree.AddNode(nullptr, {"c", "int", "3"});
        tree.AddNode(a, {"a1", "int", "4"});
        tree.DeleteNode(tree.TopLevel(1));
        QCOMPARE(tree.TopLevelCount(), 2);
        // Deleting b moves c from row 2 to row 1. Row() therefore has to follow the present order
        // and not the position at which the node was added.
        QCOMPARE(c->Row(), 1);
        QCOMPARE(a->Child(0)->Parent(), a);
        // Returns a reference into the tree, so the assignment changes the node itself, as the "9"
        // in the rows below shows.
        GetPropertyDataNode(tree, c).Value = "9";
        QCOMPARE(dumpTree(tree), (QStringList{"a|int|1", "  a1|int|4", "c|int|9"}));
    }
};

// Runs the slots under a QCoreApplication, which gives the socket cases their event loop without
// needing a display. The class is declared in a source file, so the moc output has to be included
// after it.
QTEST_GUILESS_MAIN(TestDbgp)
#include "test_dbgp.moc"
