#pragma once

#include <QByteArrayList>
#include <QHash>
#include <QObject>
#include <QPointer>

class QWebEngineView;
class QWebEngineUrlRequestJob;
class TBrowserChannel;

// The browser process's side of the channel: makes the views the program asks for, loads their
// pages, and tells the program what they do. The pages of the program's own schemes are asked of
// the program.
class TBrowserHost : public QObject
{
    Q_OBJECT

public:
    static void RegisterSchemes(const QByteArrayList &schemes);

    TBrowserHost(int fd, const QByteArrayList &schemes);
    ~TBrowserHost() override;

    bool IsConnected() const;
    // Asks the program for a page of one of its schemes.
    void RequestSchemePage(QWebEngineUrlRequestJob *job);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void received(const QVariantList &message);
    void newView(quint32 id, int width, int height);
    // Tells the program the view's native window, once, and again should it be made anew.
    void reportWindow(quint32 id);

    TBrowserChannel *FChannel = nullptr;
    QHash<quint32, QWebEngineView *> FViews;
    QHash<quint32, quint64> FWindows;
    QHash<quint32, QPointer<QWebEngineUrlRequestJob>> FJobs;
    quint32 FNextJob = 0;
};
