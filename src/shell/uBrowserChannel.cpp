#include "shell/uBrowserChannel.h"

#include <QDataStream>
#include <QIODevice>
#include <QLocalSocket>
#include <QPointer>
#include <QtEndian>

#include <unistd.h>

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

void TBrowserChannel::Send(const QVariantList &message)
{
    if (FClosed)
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
        {
            QDataStream stream(FInput.mid(4));
            stream.setVersion(QDataStream::Qt_6_0);
            stream >> message;
            if (stream.status() != QDataStream::Ok || !stream.atEnd() || message.isEmpty()) {
                fail(tr("a message that could not be read"));
                return;
            }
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
