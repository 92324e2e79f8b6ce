#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <utility>

// Answers the modal dialogs a test expects, one handler per dialog in order, and records the
// texts of message boxes. A modal dialog runs its own loop, so the answers come from a timer; the
// handler itself runs from a queued call, so a dialog it opens in turn is answered too.
//
// A test with this helper cannot hang on a dialog: a modal beyond the handlers is rejected, and
// one still shown some seconds after its answer (a handler that failed to close it) is closed.
// Progress windows are left to close themselves. Both faults are reported with the dialog's class,
// title and text when the helper goes out of scope, which fails the test function.
class TModalReply : public QObject
{
public:
    using Handler = std::function<void(QWidget *)>;
    // How long an answered dialog may stay on screen.
    static constexpr int kCloseLimitMs = 5000;

    explicit TModalReply(QList<Handler> handlers = {}) : FHandlers(std::move(handlers))
    {
        FTimer.setInterval(10);
        connect(&FTimer, &QTimer::timeout, this, &TModalReply::tick);
        FTimer.start();
    }
    explicit TModalReply(Handler handler) : TModalReply(QList<Handler>{std::move(handler)}) {}

    ~TModalReply() override
    {
        FTimer.stop();
        if (!Failures.isEmpty())
            QTest::qFail(qPrintable(Failures.join(QStringLiteral("; "))), __FILE__, __LINE__);
    }

    // The failures so far, forgotten (for a test that expects them).
    QStringList TakeFailures() { return std::exchange(Failures, {}); }

    // Modal dialogs seen, answered or not.
    int Seen = 0;
    // The texts of the message boxes seen, in order; Text is the first.
    QStringList Texts;
    QString Text;
    QStringList Failures;

    static QString Describe(QWidget *modal)
    {
        QString text = QString::fromLatin1(modal->metaObject()->className());
        if (!modal->objectName().isEmpty())
            text += QLatin1Char(' ') + modal->objectName();
        text += QStringLiteral(" \"") + modal->windowTitle() + QLatin1Char('"');
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            text += QStringLiteral(" saying \"") + box->text() + QLatin1Char('"');
        return text;
    }

private:
    struct TAnswered
    {
        QPointer<QWidget> Widget;
        QElapsedTimer Since;
        // Another dialog was above it since its answer.
        bool Covered = false;
        // Its handler has not returned yet (it runs a dialog of its own).
        std::shared_ptr<bool> Running = std::make_shared<bool>(false);
    };

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Hidden: that dialog is done; shown again later, it is a new one.
        if (event->type() == QEvent::Hide)
            FAnswered.removeIf([watched](const TAnswered &a) { return a.Widget == watched; });
        return false;
    }

    static void close(QWidget *modal)
    {
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->done(QDialog::Rejected);
        if (modal->isVisible())
            modal->hide();
    }

    void fail(const QString &text)
    {
        Failures.append(text);
        qWarning("%s", qPrintable(text));
    }

    void answer(TAnswered &answered)
    {
        QWidget *modal = answered.Widget;
        ++Seen;
        answered.Since.start();
        answered.Covered = false;
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            Texts.append(box->text());
            if (Text.isEmpty())
                Text = box->text();
        }
        if (FHandlers.isEmpty()) {
            fail(QStringLiteral("unexpected %1").arg(Describe(modal)));
            answered.Widget = nullptr;
            close(modal);
            return;
        }
        Handler handler = FHandlers.takeFirst();
        QPointer<QWidget> target = modal;
        std::shared_ptr<bool> running = answered.Running;
        *running = true;
        QMetaObject::invokeMethod(
            this,
            [handler, target, running] {
                if (target)
                    handler(target);
                *running = false;
            },
            Qt::QueuedConnection);
    }

    void tick()
    {
        FAnswered.removeIf([](const TAnswered &a) { return !a.Widget || !a.Widget->isVisible(); });
        QWidget *modal = QApplication::activeModalWidget();
        for (TAnswered &answered : FAnswered) {
            if (answered.Widget != modal) {
                // Another dialog above it: its time starts when it is on top again.
                answered.Since.restart();
                answered.Covered = modal != nullptr;
                continue;
            }
            // Back on top after a dialog its answer opened (and that answer is over): the next
            // handler takes it, when there is one.
            if (answered.Covered && !*answered.Running && !FHandlers.isEmpty())
                return answer(answered);
            if (answered.Since.elapsed() < kCloseLimitMs)
                return;
            fail(QStringLiteral("%1 was still shown %2 ms after its answer")
                     .arg(Describe(modal))
                     .arg(answered.Since.elapsed()));
            answered.Widget = nullptr;
            close(modal);
            return;
        }
        // A progress window is no question: it closes itself when its task ends (and the test
        // function's time limit covers a task that never does).
        if (!modal || !modal->isVisible() || modal->inherits("TfrmProgress") ||
            modal->inherits("TSearchWaitDialog") || modal->inherits("QProgressDialog"))
            return;
        modal->installEventFilter(this);
        FAnswered.append(TAnswered{modal, {}});
        answer(FAnswered.last());
    }

    QList<Handler> FHandlers;
    QList<TAnswered> FAnswered;
    QTimer FTimer;
};

// Presses a message box button; any other dialog is rejected.
inline std::function<void(QWidget *)> press(QMessageBox::StandardButton button)
{
    return [button](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (box && box->button(button))
            box->button(button)->click();
        else
            static_cast<QDialog *>(modal)->reject();
    };
}

// Closes any dialog: a message box by its first button, another dialog by rejecting it.
inline void closeModal(QWidget *modal)
{
    if (auto *box = qobject_cast<QMessageBox *>(modal); box && !box->buttons().isEmpty())
        box->buttons().first()->click();
    else if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->reject();
}

// Chooses `path` in a file dialog by typing it into the name box, as a user would. The dialog
// loads its folder in the background and may then select its proposed name again, so the path is
// typed until the dialog holds it.
inline void typeIntoFileDialog(QFileDialog *dialog, const QString &path, int tries = 50)
{
    if (dialog->selectedFiles() == QStringList(path) && tries < 45)
        return void(QMetaObject::invokeMethod(dialog, "accept"));
    if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        name->setText(path);
    if (tries > 0)
        QTimer::singleShot(20, dialog,
                           [dialog, path, tries] { typeIntoFileDialog(dialog, path, tries - 1); });
    else
        dialog->reject();
}

// Chooses `path` in a file dialog; any other dialog is rejected.
inline std::function<void(QWidget *)> choose(const QString &path)
{
    return [path](QWidget *modal) {
        if (auto *dialog = qobject_cast<QFileDialog *>(modal))
            typeIntoFileDialog(dialog, path);
        else
            static_cast<QDialog *>(modal)->reject();
    };
}

// Types `text` into the dialog's (first) line edit and accepts it.
inline std::function<void(QWidget *)> type(const QString &text)
{
    return [text](QWidget *modal) {
        auto *dialog = static_cast<QDialog *>(modal);
        if (auto *edit = dialog->findChild<QLineEdit *>())
            edit->setText(text);
        dialog->accept();
    };
}

// The texts of the message boxes a window shows without waiting for their answer, each then
// closed by its first button as the user would.
inline QStringList closeShownMessages(const QWidget *window)
{
    QStringList texts;
    for (QMessageBox *box : window->findChildren<QMessageBox *>()) {
        if (!box->isVisible())
            continue;
        texts << box->text();
        closeModal(box);
    }
    return texts;
}
