#pragma once

#include <QPointer>
#include <QUrl>
#include <QWidget>

class QLabel;
class QStackedLayout;
class QWindow;

// A web view in the program's window: the place where the browser process's window for it is
// shown, with what that process last reported of its page. Until the window is there, and after
// the process has ended, the place shows a notice instead.
class TBrowserView : public QWidget
{
    Q_OBJECT

public:
    TBrowserView(quint32 id, QWidget *parent);
    ~TBrowserView() override;

    quint32 Id() const { return FId; }
    QUrl Url() const { return FUrl; }
    bool CanGoBack() const { return FCanGoBack; }
    bool CanGoForward() const { return FCanGoForward; }

    // The browser process this view's window lives in (0: none yet, or it ended).
    quint64 Generation() const { return FGeneration; }
    void SetGeneration(quint64 generation) { FGeneration = generation; }
    void SetState(const QUrl &url, bool canGoBack, bool canGoForward);
    void SetUrl(const QUrl &url) { FUrl = url; }
    // Shows the process's window `id` in the view's place.
    void Embed(quint64 id);
    // The process ended: its window is gone, and the place says why.
    void ShowNotice(const QString &text);
    // The window of a process that goes on: given back to it before the view lets it go.
    void Release();

signals:
    void loadStarted();
    void loadFinished(bool ok);
    void urlChanged(const QUrl &url);
    void linkHovered(const QString &url);
    void renderProcessEnded(bool normal, int exitCode);

private:
    void dropContainer();

    quint32 FId;
    quint64 FGeneration = 0;
    QUrl FUrl;
    bool FCanGoBack = false;
    bool FCanGoForward = false;
    QStackedLayout *FLayout;
    QLabel *FNotice;
    QPointer<QWindow> FWindow;
    QPointer<QWidget> FContainer;
};
