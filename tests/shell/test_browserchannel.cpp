// The channel between the program and its browser process: every kind of message the two send
// arrives as sent, and what no end sends (another kind or item type, lists nested without end, a
// count the bytes cannot hold) fails the channel as unreadable while the program goes on.
#include "shell/uBrowserChannel.h"

#include <QDataStream>
#include <QDateTime>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QSize>
#include <QTest>
#include <QUrl>
#include <QtEndian>

#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Two channels joined by a socket pair.
struct TChannelPair
{
    std::unique_ptr<TBrowserChannel> Program;
    std::unique_ptr<TBrowserChannel> Browser;
};

TChannelPair channelPair()
{
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return {};
    return {std::make_unique<TBrowserChannel>(ends[0]), std::make_unique<TBrowserChannel>(ends[1])};
}

// A QDataStream's QVariant header: its type and null flag.
void variantHeader(QDataStream &out, QMetaType::Type type)
{
    out << quint32(type) << qint8(0);
}

// A message's bytes (the length before them) as a faulty peer writes them.
QByteArray framed(const QByteArray &body)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(quint32(body.size()), bytes.data());
    return bytes + body;
}

// A script's result: lists nested `depth` deep around an empty one.
QByteArray nestedLists(int depth)
{
    QByteArray body;
    QDataStream out(&body, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << quint32(3);
    variantHeader(out, QMetaType::Int);
    out << qint32(browsermsg::ScriptResult);
    variantHeader(out, QMetaType::UInt);
    out << quint32(1);
    for (int level = 0; level < depth; ++level) {
        variantHeader(out, QMetaType::QVariantList);
        out << quint32(level + 1 < depth ? 1 : 0);
    }
    return framed(body);
}

QVariant nestedValue(int depth)
{
    QVariant value = QVariantList();
    for (int level = 1; level < depth; ++level)
        value = QVariantList{value};
    return value;
}

} // namespace

class TestBrowserChannel : public QObject
{
    Q_OBJECT

private slots:
    void messagesArriveAsSent_data()
    {
        QTest::addColumn<QVariantList>("message");
        const QUrl url("file:///tmp/a%20b.html");
        const quint32 view = 7;
        using namespace browsermsg;
        QTest::newRow("new view") << QVariantList{NewView, view, 800, 600};
        QTest::newRow("close view") << QVariantList{CloseView, view};
        QTest::newRow("address") << QVariantList{SetUrl, view, url};
        QTest::newRow("html") << QVariantList{SetHtml, view, QString("<p>\u00e9</p>")};
        QTest::newRow("back") << QVariantList{Back, view};
        QTest::newRow("forward") << QVariantList{Forward, view};
        QTest::newRow("script") << QVariantList{RunScript, view, quint32(3), QString("1+1")};
        QTest::newRow("scheme reply") << QVariantList{
            SchemeReply, quint32(2), true, QByteArray("text/html"), QByteArray(70000, 'x')};
        QTest::newRow("window") << QVariantList{WindowMade, view, quint64(0x1a00003)};
        QTest::newRow("load started") << QVariantList{LoadStarted, view};
        QTest::newRow("load finished") << QVariantList{LoadFinished, view, true, url, false, true};
        QTest::newRow("url changed") << QVariantList{UrlChanged, view, url, true, false};
        QTest::newRow("link hovered") << QVariantList{LinkHovered, view, QString("http://x/")};
        QTest::newRow("render ended") << QVariantList{RenderEnded, view, false, 9};
        QTest::newRow("scheme request") << QVariantList{SchemeRequest, quint32(4), url};
        QTest::newRow("script gives nothing") << QVariantList{ScriptResult, quint32(3), QVariant()};
        QTest::newRow("script gives text") << QVariantList{ScriptResult, quint32(3), QString("t")};
        const QVariantMap object{
            {"n", 1.5},
            {"list", QVariantList{true, QString("s"), QVariant(), QVariantMap{{"deep", 2.0}}}},
            {"when", QDateTime(QDate(2026, 1, 2), QTime(3, 4), Qt::UTC)},
            {"bytes", QByteArray("\0\1", 2)}};
        QTest::newRow("script gives an object")
            << QVariantList{ScriptResult, quint32(3), QVariant(object)};
        QTest::newRow("script gives the deepest value")
            << QVariantList{ScriptResult, quint32(3), nestedValue(TBrowserChannel::MaxScriptDepth)};
    }

    void messagesArriveAsSent()
    {
        QFETCH(QVariantList, message);
        TChannelPair pair = channelPair();
        QVERIFY(pair.Browser && pair.Browser->IsOpen());
        QSignalSpy received(pair.Program.get(), &TBrowserChannel::Received);
        QSignalSpy closed(pair.Program.get(), &TBrowserChannel::Closed);
        pair.Browser->Send(message);
        pair.Browser->Send({browsermsg::LoadStarted, quint32(1)});
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 2, 10000);
        QCOMPARE(received.at(0).at(0).toList(), message);
        QVERIFY(closed.isEmpty());
    }

    // What a faulty browser process could send: the channel fails as unreadable, at once.
    void unreadableMessagesFailTheChannel_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("200,000 nested lists") << nestedLists(200000);
        QTest::newRow("a result nested one list too deep")
            << nestedLists(TBrowserChannel::MaxScriptDepth + 1);
        const auto sent = [](const QVariantList &message) {
            // Written as the channel writes, past the sender's own check.
            QByteArray body;
            QDataStream out(&body, QIODevice::WriteOnly);
            out.setVersion(QDataStream::Qt_6_0);
            out << message;
            return framed(body);
        };
        QTest::newRow("unknown kind") << sent({99, quint32(1)});
        QTest::newRow("no kind") << sent({});
        QTest::newRow("kind of another type") << sent({QString("100"), quint32(1), quint64(1)});
        QTest::newRow("item of another type")
            << sent({browsermsg::WindowMade, quint32(1), QString("0x1a00003")});
        QTest::newRow("item missing") << sent({browsermsg::WindowMade, quint32(1)});
        QTest::newRow("item too many") << sent({browsermsg::LoadStarted, quint32(1), 1});
        QTest::newRow("a type no script gives")
            << sent({browsermsg::ScriptResult, quint32(1), QVariant(QSize(1, 2))});
        QTest::newRow("bytes after the message")
            << framed(sent({browsermsg::LoadStarted, quint32(1)}).mid(4) + "x");
        QTest::newRow("cut short")
            << framed(sent({browsermsg::SetHtml, quint32(1), "abc"}).mid(4, 30));
        // Four billion items announced in a few bytes are not made room for.
        QByteArray huge;
        {
            QDataStream out(&huge, QIODevice::WriteOnly);
            out.setVersion(QDataStream::Qt_6_0);
            out << quint32(0xfffffff0);
            variantHeader(out, QMetaType::Int);
            out << qint32(browsermsg::LoadStarted);
        }
        QTest::newRow("a count the bytes cannot hold") << framed(huge);
    }

    void unreadableMessagesFailTheChannel()
    {
        QFETCH(QByteArray, bytes);
        int ends[2];
        QCOMPARE(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
        TBrowserChannel channel(ends[0]);
        QSignalSpy received(&channel, &TBrowserChannel::Received);
        QSignalSpy closed(&channel, &TBrowserChannel::Closed);
        QLocalSocket peer;
        QVERIFY(peer.setSocketDescriptor(ends[1]));
        // A message that reads well first: the fault ends the channel, not what came before.
        peer.write(TBrowserChannel::Encode({browsermsg::LoadStarted, quint32(1)}));
        peer.write(bytes);
        QTRY_COMPARE_WITH_TIMEOUT(closed.size(), 1, 20000);
        QCOMPARE(closed.first().first().toString(), QString("a message that could not be read"));
        QCOMPARE(received.size(), 1);
        QVERIFY(!channel.IsOpen());

        // The program goes on: a new channel carries messages.
        TChannelPair pair = channelPair();
        QVERIFY(pair.Browser);
        QSignalSpy next(pair.Program.get(), &TBrowserChannel::Received);
        pair.Browser->Send({browsermsg::LoadStarted, quint32(2)});
        QTRY_COMPARE_WITH_TIMEOUT(next.size(), 1, 10000);
    }
};

QTEST_GUILESS_MAIN(TestBrowserChannel)
#include "test_browserchannel.moc"
