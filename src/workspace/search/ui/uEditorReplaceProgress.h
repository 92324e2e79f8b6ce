#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QProgressDialog>

class QWidget;

// The progress of a replace all in an open document's editor, which runs on the main thread: a
// short run shows nothing; one that lasts shows a modal progress window with Cancel after a
// moment, and keeps the window painting while it runs.
class TEditorReplaceProgress : public QObject
{
    Q_OBJECT

public:
    // How long a run goes before its progress window shows.
    static constexpr int ShowAfterMs = 400;

    explicit TEditorReplaceProgress(QWidget *parent);
    ~TEditorReplaceProgress() override;

    // Lines done of the run's total (0: a run starts; total: it ended); false once the user
    // cancelled, the window closed then.
    bool Step(int done, int total);

    // The window of the run, while it shows.
    QProgressDialog *Dialog() const { return FDialog; }

private:
    void close();

    QWidget *FParent;
    QElapsedTimer FClock;
    QElapsedTimer FSinceEvents;
    QPointer<QProgressDialog> FDialog;
    bool FCancelled = false;
};
