#pragma once

#include <QByteArray>
#include <QObject>
#include <QVariantList>

class QLocalSocket;

// The kinds of message, the first item of each, with the items that follow it.
namespace browsermsg {
enum TKind : int
{
    // The program's, each for a view the program numbers.
    NewView = 1,      // view, width, height
    CloseView,        // view
    SetUrl,           // view, url
    SetHtml,          // view, html
    Back,             // view
    Forward,          // view
    RunScript,        // view, request (0: no result wanted), script
    SchemeReply,      // request, found, MIME type, bytes
                      // The browser process's.
    WindowMade = 100, // view, native window id
    LoadStarted,      // view
    LoadFinished,     // view, ok, url, can go back, can go forward
    UrlChanged,       // view, url, can go back, can go forward
    LinkHovered,      // view, url
    RenderEnded,      // view, normal, exit code
    ScriptResult,     // request, value
    SchemeRequest,    // request, url
};
} // namespace browsermsg

// The channel between the program and its browser process: one end of a socket pair, carrying
// messages of a 32-bit big-endian length and a QDataStream of a QVariantList (its first item the
// message's kind, then the items that kind has, of their types). A message is bounded in size;
// one over the bound, or one of another shape (an unknown kind, an item of another type, a script
// result nested deeper than MaxScriptDepth or holding a type a page's script does not give),
// fails the channel. The reader is the channel's own, never recursing deeper than that.
class TBrowserChannel : public QObject
{
    Q_OBJECT

public:
    static constexpr quint32 MaxMessageBytes = 64 * 1024 * 1024;
    // How deep the lists and maps of a script's result may nest.
    static constexpr int MaxScriptDepth = 32;

    // Takes the socket descriptor `fd` (closed with the channel).
    explicit TBrowserChannel(int fd, QObject *parent = nullptr);
    ~TBrowserChannel() override;

    bool IsOpen() const;
    // A message of a shape the other end would refuse (IsMessage) is not sent.
    void Send(const QVariantList &message);
    void Close();

    // The encoding of one message, the length included.
    static QByteArray Encode(const QVariantList &message);
    // Whether the message is of a shape the channel carries.
    static bool IsMessage(const QVariantList &message);
    // Whether a page script's result can be carried as it is (else it is sent as no value).
    static bool IsScriptValue(const QVariant &value);

signals:
    void Received(const QVariantList &message);
    // The other end closed, or sent what could not be read (`reason` then says what).
    void Closed(const QString &reason);

private:
    void readMore();
    void fail(const QString &reason);

    QLocalSocket *FSocket = nullptr;
    QByteArray FInput;
    bool FClosed = false;
};
