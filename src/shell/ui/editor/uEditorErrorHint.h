#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class IEditorHost;
class QLabel;
class QTimer;
class QsciScintilla;

// The PHP error hint of a document's editor: a small window with the last syntax error's text,
// shown below the error line a moment after the error was found (unless the completion list is
// open), and closed again after five seconds.
class TEditorErrorHint : public QObject
{
    Q_OBJECT

public:
    // The window the editor belongs to tells whether its completion list is showing (then the
    // hint waits for the next error).
    TEditorErrorHint(QsciScintilla *editor, IEditorHost &host, QObject *parent = nullptr);
    ~TEditorErrorHint() override;

    // The error the hint tells of, on a 0-based line.
    void SetError(int line, const QString &message);
    // The hint shows after `delayMs`.
    void Schedule(int delayMs);
    // No error any more: the hint is closed and forgotten.
    void Clear();
    // Shows the hint now (a click on the error line's gutter); nothing without an error.
    void Activate();
    // Closes the hint, keeping the error (the window was deactivated).
    void Close();

    bool IsShown() const;
    QLabel *Popup() const;

private:
    void tPhpErrorHintTimer();

    QsciScintilla *FEditor;
    IEditorHost &FHost;
    QPointer<QLabel> FPopup;
    QTimer *tPhpErrorHint;
    QTimer *tHidePhpErrorHint;
    int FLine = -1;
    QString FMessage;
};
