#include "shell/uBrowserChannel.h"

#include <QDataStream>
#include <QIODevice>
#include <QLocalSocket>
#include <QMetaType>
#include <QPointer>
#include <QtEndian>

#include <algorithm>

#include <unistd.h>

namespace {

// An item of any type a page script's result may hold.
constexpr int ScriptValueItem = -1;

// The items each kind of message has after its kind; empty for a kind that is not sent.
QList<int> channelMessageShape(int kind)
{
    using M = QMetaType;
    switch (kind) {
    case browsermsg::NewView:
        return {M::UInt, M::Int, M::Int};
    case browsermsg::CloseView:
    case browsermsg::Back:
    case browsermsg::Forward:
    case browsermsg::LoadStarted:
        return {M::UInt};
    case browsermsg::SetUrl:
    case browsermsg::SchemeRequest:
        return {M::UInt, M::QUrl};
    case browsermsg::SetHtml:
    case browsermsg::LinkHovered:
        return {M::UInt, M::QString};
    case browsermsg::RunScript:
        return {M::UInt, M::UInt, M::QString};
    case browsermsg::SchemeReply:
        return {M::UInt, M::Bool, M::QByteArray, M::QByteArray};
    case browsermsg::WindowMade:
        return {M::UInt, M::ULongLong};
    case browsermsg::LoadFinished:
        return {M::UInt, M::Bool, M::QUrl, M::Bool, M::Bool};
    case browsermsg::UrlChanged:
        return {M::UInt, M::QUrl, M::Bool, M::Bool};
    case browsermsg::RenderEnded:
        return {M::UInt, M::Bool, M::Int};
    case browsermsg::ScriptResult:
        return {M::UInt, ScriptValueItem};
    default:
        return {};
    }
}

// The types a page script's result holds besides its lists and maps (and no value at all).
bool isScriptLeaf(int type)
{
    switch (type) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QUrl:
    case QMetaType::QDateTime:
    case QMetaType::Nullptr:
        return true;
    default:
        return false;
    }
}

// The reader of messages as QDataStream writes them (a QVariant: its 32-bit type, a null flag,
// its value; a list or map: a 32-bit count, then its items), taking only the types a message may
// hold and nesting no deeper than a script's result may. A count is believed only as far as the
// bytes left can hold that many items of `least` bytes each.
bool readChannelCount(QDataStream &in, quint32 &count, qint64 least)
{
    in >> count;
    return in.status() == QDataStream::Ok && qint64(count) * least <= in.device()->bytesAvailable();
}

// One value at the depth given (1: an item of the message).
bool readChannelValue(QDataStream &in, QVariant &value, int depth)
{
    quint32 type = 0;
    qint8 null = 0;
    in >> type >> null;
    if (in.status() != QDataStream::Ok)
        return false;
    if (type == QMetaType::UnknownType) {
        value = QVariant();
        return true;
    }
    if (type == QMetaType::QVariantList || type == QMetaType::QVariantMap) {
        if (depth > TBrowserChannel::MaxScriptDepth)
            return false;
        const bool map = type == QMetaType::QVariantMap;
        quint32 count = 0;
        if (!readChannelCount(in, count, map ? 4 + 5 : 5))
            return false;
        QVariantList list;
        QVariantMap items;
        if (!map)
            list.reserve(count);
        for (quint32 i = 0; i < count; ++i) {
            QString key;
            if (map) {
                in >> key;
                if (in.status() != QDataStream::Ok)
                    return false;
            }
            QVariant item;
            if (!readChannelValue(in, item, depth + 1))
                return false;
            if (map)
                items.insert(key, item);
            else
                list.append(std::move(item));
        }
        value = map ? QVariant(items) : QVariant(list);
        return true;
    }
    // The other types read their value without nesting.
    if (!isScriptLeaf(int(type)))
        return false;
    const QMetaType meta{int(type)};
    QVariant leaf(meta);
    if (!meta.load(in, leaf.data()) || in.status() != QDataStream::Ok)
        return false;
    value = std::move(leaf);
    return true;
}

bool readChannelMessage(const QByteArray &bytes, QVariantList &message)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 count = 0;
    if (!readChannelCount(in, count, 5))
        return false;
    message.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        QVariant item;
        if (!readChannelValue(in, item, 1))
            return false;
        message.append(std::move(item));
    }
    return in.atEnd();
}

bool isScriptValueAt(const QVariant &value, int depth)
{
    const int type = value.metaType().id();
    if (type == QMetaType::UnknownType || isScriptLeaf(type))
        return true;
    if (depth > TBrowserChannel::MaxScriptDepth)
        return false;
    if (type == QMetaType::QVariantList) {
        const QVariantList list = value.toList();
        return std::all_of(list.cbegin(), list.cend(), [depth](const QVariant &item) {
            return isScriptValueAt(item, depth + 1);
        });
    }
    if (type == QMetaType::QVariantMap) {
        const QVariantMap map = value.toMap();
        return std::all_of(map.cbegin(), map.cend(), [depth](const QVariant &item) {
            return isScriptValueAt(item, depth + 1);
        });
    }
    return false;
}

} // namespace

TBrowserChannel::TBrowserChannel(int fd, QObject *parent)
    : QObject(parent), FSocket(new QLocalSocket(this))
{
    if (!FSocket->setSocketDescriptor(fd, QLocalSocket::ConnectedState, QIODevice::ReadWrite)) {
        ::close(fd);
        FClosed = true;
        return;
    }
    connect(FSocket, &QLocalSocket::readyRead, this, &TBrowserChannel::readMore);
    connect(FSocket, &QLocalSocket::disconnected, this, [this] { fail(QString()); });
    connect(FSocket, &QLocalSocket::errorOccurred, this, [this](QLocalSocket::LocalSocketError) {
        // The end of the peer's messages is not an error of theirs.
        if (FSocket->error() == QLocalSocket::PeerClosedError)
            fail(QString());
        else
            fail(FSocket->errorString());
    });
}

TBrowserChannel::~TBrowserChannel()
{
    FClosed = true;
    FSocket->abort();
}

bool TBrowserChannel::IsOpen() const
{
    return !FClosed;
}

QByteArray TBrowserChannel::Encode(const QVariantList &message)
{
    QByteArray bytes(4, '\0');
    {
        QDataStream stream(&bytes, QIODevice::WriteOnly | QIODevice::Append);
        stream.setVersion(QDataStream::Qt_6_0);
        stream << message;
    }
    qToBigEndian(quint32(bytes.size() - 4), bytes.data());
    return bytes;
}

bool TBrowserChannel::IsMessage(const QVariantList &message)
{
    if (message.isEmpty() || message.first().metaType().id() != QMetaType::Int)
        return false;
    const QList<int> shape = channelMessageShape(message.first().toInt());
    if (shape.isEmpty() || shape.size() != message.size() - 1)
        return false;
    for (qsizetype i = 0; i < shape.size(); ++i) {
        const QVariant &item = message.at(i + 1);
        if (shape.at(i) == ScriptValueItem ? !isScriptValueAt(item, 1)
                                           : item.metaType().id() != shape.at(i))
            return false;
    }
    return true;
}

bool TBrowserChannel::IsScriptValue(const QVariant &value)
{
    return isScriptValueAt(value, 1);
}

void TBrowserChannel::Send(const QVariantList &message)
{
    if (FClosed || !IsMessage(message))
        return;
    const QByteArray bytes = Encode(message);
    if (quint32(bytes.size() - 4) > MaxMessageBytes)
        return;
    FSocket->write(bytes);
}

void TBrowserChannel::Close()
{
    if (FClosed)
        return;
    FClosed = true;
    FSocket->flush();
    FSocket->abort();
}

void TBrowserChannel::readMore()
{
    while (!FClosed) {
        // Read only what the next message still lacks, so a flood is taken message by message.
        const qint64 available = FSocket->bytesAvailable();
        if (available <= 0)
            return;
        qint64 wanted = 4 - FInput.size();
        if (FInput.size() >= 4)
            wanted = 4 + qint64(qFromBigEndian<quint32>(FInput.constData())) - FInput.size();
        const QByteArray part = FSocket->read(qMin(available, wanted));
        FInput.append(part);
        if (FInput.size() < 4)
            continue;
        const quint32 length = qFromBigEndian<quint32>(FInput.constData());
        if (length > MaxMessageBytes) {
            fail(tr("a message of %1 bytes (at most %2 are taken)")
                     .arg(length)
                     .arg(MaxMessageBytes));
            return;
        }
        if (FInput.size() < qsizetype(4 + length))
            continue;
        QVariantList message;
        if (!readChannelMessage(FInput.mid(4), message) || !IsMessage(message)) {
            fail(tr("a message that could not be read"));
            return;
        }
        FInput.clear();
        // A receiver may end the channel.
        const QPointer<TBrowserChannel> self(this);
        emit Received(message);
        if (!self)
            return;
    }
}

void TBrowserChannel::fail(const QString &reason)
{
    if (FClosed)
        return;
    FClosed = true;
    FInput.clear();
    emit Closed(reason);
}
