// The running program takes files from a later start over its local socket, as the program's
// start wires it: the main window and the instance guard in this process, the later start played
// by a socket of the test.
#include "../../ModalReply.h"
#include "app/document/MainCld.h"
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "app/mainform/uDocumentArea.h"
#include "codeintel/WebCodeManager.h"
#include "shell/document/uFileNames.h"
#include "shell/document/uOpenDocument.h"
#include "shell/fileass.h"
#include "shell/uRecentFiles.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/host/uCodeService.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uWorkbench.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

const QString kGuardName = QStringLiteral("hand-over-test");

// A later start's message: the names' count, then their text as the program joins it.
QByteArray handOverMessage(const QStringList &names)
{
    const QByteArray text = TInstanceGuard::GetParamsText(names).toUtf8();
    QByteArray message("TVHO");
    char word[4];
    qToBigEndian<quint32>(quint32(names.size()), word);
    message.append(word, 4);
    qToBigEndian<quint32>(quint32(text.size()), word);
    message.append(word, 4);
    return message + text;
}

// One name's message, its bytes as they are.
QByteArray handOverMessage(const QByteArray &name)
{
    QByteArray message("TVHO");
    char word[4];
    qToBigEndian<quint32>(1, word);
    message.append(word, 4);
    qToBigEndian<quint32>(quint32(name.size()), word);
    message.append(word, 4);
    return message + name;
}

// Writes a file of the test's own.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Connects as a later start of the program does.
bool connectToProgram(QLocalSocket &socket)
{
    socket.connectToServer(TInstanceGuard::SocketPath(kGuardName));
    return socket.waitForConnected(5000);
}

// A later start's side of the exchange once its message is sent: the running copy's answer, and
// the word that the names are now the running copy's. The answer, empty when none came.
QByteArray takeAnswer(QLocalSocket &socket)
{
    if (!QTest::qWaitFor([&socket] { return socket.bytesAvailable() > 0; }, 20000))
        return {};
    const QByteArray answer = socket.read(1);
    socket.write("\x06", 1);
    socket.flush();
    return answer;
}

// A file larger than a document may be: refused with a reason (root may read any file).
bool writeTooLarge(const QString &path)
{
    return writeFile(path, "<?php\n") && QFile::resize(path, kMaxDocumentBytes + 1);
}

} // namespace

class TestHandOver : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_runtime;
    QTemporaryDir m_files;

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid() && m_runtime.isValid() && m_files.isValid());
        QFile::setPermissions(m_runtime.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toUtf8());
    }

    // The main window shown, its start-up over and its hand-over gate open; the guard listens
    // for later starts.
    std::unique_ptr<TMainForm> takingForm(TInstanceGuard &guard)
    {
        auto form = std::make_unique<TMainForm>(QStringList());
        TMainAssembly::CreateProgramForms(*form);
        QSignalSpy startup(form.get(), &TMainForm::startupDocumentsDone);
        form->show();
        if (!QTest::qWaitForWindowExposed(form.get()))
            return nullptr;
        if (!QTest::qWaitFor([&] { return !startup.isEmpty(); }, 60000))
            return nullptr;
        // The gate that holds hand-overs during the first seconds opens now.
        auto *gate = form->findChild<QTimer *>("tParamReady");
        if (!gate)
            return nullptr;
        gate->start(0);
        if (!QTest::qWaitFor([&] { return TMainAssembly::HandOverGateOpen(*form); }))
            return nullptr;
        if (guard.AlreadyRunning(kGuardName, false, true, {}))
            return nullptr;
        TMainForm *window = form.get();
        if (!guard.Listen([window](const QString &path) { window->AcceptFileParameter(path); }))
            return nullptr;
        return form;
    }

    // A file that cannot be opened: its error box opens. The later start had its answer and
    // went away before that; once the box is answered, the next later start's file opens as
    // usual (the box used to run inside the connection's read handler, whose socket was deleted
    // under it).
    void errorBoxAfterTheSenderLeft()
    {
        TInstanceGuard guard;
        std::unique_ptr<TMainForm> form = takingForm(guard);
        QVERIFY(form);
        auto *server = guard.findChild<QLocalServer *>();
        QVERIFY(server);
        const QString large = m_files.filePath("large.php");
        QVERIFY(writeTooLarge(large));

        auto sender = std::make_unique<QLocalSocket>();
        QVERIFY(connectToProgram(*sender));
        sender->write(handOverMessage(large.toUtf8()));
        QCOMPARE(takeAnswer(*sender), QByteArray("\x06"));

        bool closedBeforeBox = false;
        bool gone = false;
        TModalReply reply([&](QWidget *box) {
            // The sender's connection was closed before the box opened.
            closedBeforeBox = sender->state() == QLocalSocket::UnconnectedState ||
                              sender->waitForDisconnected(2000);
            // It goes away while the box is still open, and the first instance notices.
            sender.reset();
            gone = QTest::qWaitFor([server] {
                const QList<QLocalSocket *> sockets = server->findChildren<QLocalSocket *>();
                return std::none_of(sockets.begin(), sockets.end(), [](QLocalSocket *socket) {
                    return socket->state() == QLocalSocket::ConnectedState;
                });
            });
            press(QMessageBox::Ok)(box);
        });
        QTRY_COMPARE_WITH_TIMEOUT(reply.Seen, 1, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 20000);
        QVERIFY2(reply.Text.startsWith(large + " cannot be opened!\n\nThe file is too large"),
                 qPrintable(reply.Text));
        QVERIFY2(closedBeforeBox, "the connection was still open while the box was");
        QVERIFY(gone);

        // The next later start is answered and its file opens.
        const QString next = m_files.filePath("next.php");
        QVERIFY(writeFile(next, "<?php echo 1;\n"));
        QLocalSocket second;
        QVERIFY(connectToProgram(second));
        second.write(handOverMessage(next.toUtf8()));
        QCOMPARE(takeAnswer(second), QByteArray("\x06"));
        QTRY_VERIFY(form->IsDocumentOpen(next));
        QCOMPARE(reply.Seen, 1);

        QVERIFY(form->close());
    }

    // Files of one hand-over that cannot be opened are told in one box, after the list, with
    // each name and its reason; the others open. A later start that goes away after the answer
    // but without its word hands nothing over: it opens its files itself.
    void refusedNamesInOneBox()
    {
        TInstanceGuard guard;
        std::unique_ptr<TMainForm> form = takingForm(guard);
        QVERIFY(form);
        QStringList names;
        for (const char *name : {"big1.php", "ok.php", "big2.php", "big3.php"}) {
            const QString path = m_files.filePath(QString::fromLatin1(name));
            QVERIFY(QByteArray(name).startsWith("big") ? writeTooLarge(path)
                                                       : writeFile(path, "<?php\n"));
            names.append(path);
        }
        const QString unsent = m_files.filePath("unsent.php");
        QVERIFY(writeFile(unsent, "<?php\n"));
        {
            QLocalSocket gaveUp;
            QVERIFY(connectToProgram(gaveUp));
            gaveUp.write(handOverMessage(unsent.toUtf8()));
            QTRY_VERIFY(gaveUp.bytesAvailable() > 0);
        }
        TModalReply reply(press(QMessageBox::Ok));
        QLocalSocket sender;
        QVERIFY(connectToProgram(sender));
        sender.write(handOverMessage(names));
        QCOMPARE(takeAnswer(sender), QByteArray("\x06"));
        QTRY_VERIFY_WITH_TIMEOUT(form->IsDocumentOpen(names[1]), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(reply.Seen, 1, 20000);
        QTRY_VERIFY(!TMainAssembly::OpeningFiles(*form));
        QTest::qWait(200);
        QCOMPARE(reply.Seen, 1);
        QCOMPARE(reply.Texts.size(), 1);
        for (const QString &big : {names[0], names[2], names[3]})
            QVERIFY2(reply.Text.contains(big + " cannot be opened!"), qPrintable(reply.Text));
        QVERIFY(!reply.Text.contains(names[1]));
        QVERIFY(!form->IsDocumentOpen(unsent));
        QVERIFY(form->close());
    }

    // A handed-over name that is not UTF-8 travels as its bytes: the document opens with the odd
    // byte escaped in its title and tab, and a key and Ctrl+S save it on the same bytes.
    void nonUtf8NameOpensEscaped()
    {
        // No box says the name cannot be opened.
        TModalReply noBox;
        TInstanceGuard guard;
        std::unique_ptr<TMainForm> form = takingForm(guard);
        QVERIFY(form);
        const QByteArray name = QFile::encodeName(m_files.path()) + "/caf\xe9.php";
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, "<?php\n", 6), ssize_t(6));
        ::close(fd);
        // The file stays: the session keeps it, and each later window of the test reopens it.
        QLocalSocket sender;
        QVERIFY(connectToProgram(sender));
        sender.write(handOverMessage(name));
        QCOMPARE(takeAnswer(sender), QByteArray("\x06"));
        QTRY_VERIFY(form->IsDocumentOpen(FileNameFromBytes(name)) &&
                    !TMainAssembly::OpeningFiles(*form));
        TMainChildForm *window = TMainAssembly::ActiveDocument(*form);
        QVERIFY2(window->windowTitle().contains("/caf\\xE9.php"),
                 qPrintable(window->windowTitle()));
        QTabBar *tabs = TMainAssembly::DocumentArea(*form)->TabBar();
        QVERIFY(tabs);
        QVERIFY2(tabs->tabText(tabs->currentIndex()).contains("caf\\xE9.php"),
                 qPrintable(tabs->tabText(tabs->currentIndex())));
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(window->EditMemo()));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(!window->EditMemo()->Modified());
        QFile saved;
        const int readFd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(readFd >= 0);
        QVERIFY(saved.open(readFd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
        QCOMPARE(saved.readAll(), QByteArray("x<?php\n"));
        // No other name was made beside it.
        QStringList cafes;
        if (DIR *folder = ::opendir(QFile::encodeName(m_files.path()).constData())) {
            while (const dirent *entry = ::readdir(folder))
                if (QByteArray(entry->d_name).startsWith("caf"))
                    cafes.append(FileNameFromBytes(entry->d_name));
            ::closedir(folder);
        }
        QCOMPARE(cafes, QStringList{FileNameFromBytes("caf\xe9.php")});
        QVERIFY(form->close());
    }

    // A later start hands over many files at once: they open in turn over several passes of
    // the event loop, each with its tab in the order given, the last one active and shown as
    // such (highlighted, its folder and format on the status bar, the code explorer's file), the
    // recent files the last ones, the last first. A tab chosen afterwards shows its own document.
    void manyFilesAtOnce()
    {
        TInstanceGuard guard;
        std::unique_ptr<TMainForm> form = takingForm(guard);
        QVERIFY(form);

        // The start-up's new document stays before them.
        const int before = int(TMainAssembly::Documents(*form).size());
        QStringList paths;
        constexpr int kCount = 60;
        for (int i = 0; i < kCount; ++i) {
            const QString folder = i == kCount - 1   ? QStringLiteral("last")
                                   : i == kCount - 2 ? QStringLiteral("other")
                                                     : QStringLiteral("many");
            QDir(m_files.path()).mkpath(folder);
            const QString path = m_files.filePath(folder + QStringLiteral("/f%1.php").arg(i));
            QVERIFY(writeFile(
                path, QStringLiteral("<?php\nfunction f%1() { return %1; }\n").arg(i).toUtf8()));
            paths.append(path);
        }
        QLocalSocket sender;
        QVERIFY(connectToProgram(sender));
        sender.write(handOverMessage(paths));
        QCOMPARE(takeAnswer(sender), QByteArray("\x06"));
        QTRY_COMPARE_WITH_TIMEOUT(int(TMainAssembly::Documents(*form).size()), before + kCount,
                                  30000);
        QTRY_VERIFY(!TMainAssembly::OpeningFiles(*form));

        QTabBar *tabs = TMainAssembly::DocumentArea(*form)->TabBar();
        QVERIFY(tabs);
        QCOMPARE(tabs->count(), before + kCount);
        for (int i = 0; i < kCount; ++i)
            QCOMPARE(tabs->tabText(before + i), QStringLiteral("f%1.php").arg(i));
        TMainChildForm *last = TMainAssembly::ActiveDocument(*form);
        QVERIFY(last);
        QCOMPARE(last->DocumentName(), paths.last());
        QCOMPARE(tabs->currentIndex(), before + kCount - 1);
        QVERIFY(last->EditMemo()->lexer());
        auto *info = form->findChild<QLabel *>("InfoLabel");
        auto *format = form->findChild<QLabel *>("EncodingFormat");
        QVERIFY(info && format);
        QVERIFY2(info->text().contains(QStringLiteral("/last/")), qPrintable(info->text()));
        QVERIFY(!format->text().isEmpty());
        // The code manager's current file is the last document's: making it so changes nothing.
        QVERIFY(!TMainAssembly::Host(*form).Code->CodeManager()->SetActiveEditor(last->EditMemo()));
        QStringList recent = paths;
        std::reverse(recent.begin(), recent.end());
        QCOMPARE(TMainAssembly::Host(*form).Workbench.SessionFiles().Mru,
                 recent.mid(0, RecentFilesMaxItems));

        // The tab before it, chosen, shows its own document.
        // (chosen on the bar as a click does: under load the offscreen bar may not have scrolled
        // the tab into view yet)
        tabs->setCurrentIndex(before + kCount - 2);
        TMainChildForm *other = TMainAssembly::ActiveDocument(*form);
        QVERIFY(other && other != last);
        QCOMPARE(other->DocumentName(), paths.at(kCount - 2));
        QTRY_VERIFY2(info->text().contains(QStringLiteral("/other/")), qPrintable(info->text()));
        QVERIFY(other->EditMemo()->lexer());
        QVERIFY(
            !TMainAssembly::Host(*form).Code->CodeManager()->SetActiveEditor(other->EditMemo()));

        QVERIFY(form->close());
    }

    // Documents handed over in a list are like any others in the document area: a tab clicked
    // brings its document to the front, maximized, with the keys; Ctrl+W closes it; restored,
    // they all come out of the maximized state, and tiled they all show side by side.
    void handedOverDocumentsInTheArea()
    {
        TInstanceGuard guard;
        std::unique_ptr<TMainForm> form = takingForm(guard);
        QVERIFY(form);
        const int before = int(TMainAssembly::Documents(*form).size());
        QStringList paths;
        for (int i = 0; i < 4; ++i) {
            // The last one is a style sheet: the status bar shows its attribute at the caret.
            const QString path =
                m_files.filePath(QString::fromLatin1(i == 3 ? "area%1.css" : "area%1.php").arg(i));
            QVERIFY(writeFile(path, i == 3 ? "body { color: red; }\n" : "<?php\n"));
            paths.append(path);
        }
        QLocalSocket sender;
        QVERIFY(connectToProgram(sender));
        sender.write(handOverMessage(paths));
        QCOMPARE(takeAnswer(sender), QByteArray("\x06"));
        QTRY_COMPARE_WITH_TIMEOUT(int(TMainAssembly::Documents(*form).size()), before + 4, 30000);
        QTRY_VERIFY(!TMainAssembly::OpeningFiles(*form));
        QList<QPointer<TMainChildForm>> windows;
        for (TMainChildForm *window : TMainAssembly::Documents(*form).mid(before))
            windows.append(window);
        auto *attribute = form->findChild<QLabel *>("AttributeLabel");
        QVERIFY(attribute);
        const QString lastAttribute = attribute->text();
        QVERIFY(!lastAttribute.isEmpty());

        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QTabBar *tabs = TMainAssembly::DocumentArea(*form)->TabBar();
        QVERIFY(tabs);
        QTRY_VERIFY(tabs->isVisible());
        for (int i : {0, 3, 2, 1}) {
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(before + i).center());
            QCOMPARE(TMainAssembly::ActiveDocument(*form), windows[i].data());
            QVERIFY(windows[i]->isMaximized());
            QTRY_COMPARE(QApplication::focusWidget(),
                         static_cast<QWidget *>(windows[i]->EditMemo()));
            // The last one shows the same attribute chosen again as when the list was opened.
            if (i == 3)
                QCOMPARE(attribute->text(), lastAttribute);
            else
                QVERIFY(attribute->text() != lastAttribute);
        }
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
        QCOMPARE(windows[1]->EditMemo()->text(), QStringLiteral("x<?php\n"));
        windows[1]->EditMemo()->SetModified(false);

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
        QTRY_VERIFY(!windows[1]);
        QCOMPARE(int(TMainAssembly::Documents(*form).size()), before + 3);
        TMainChildForm *active = TMainAssembly::ActiveDocument(*form);
        QVERIFY(active && active->isMaximized());

        active->showNormal();
        for (TMainChildForm *window : TMainAssembly::Documents(*form))
            QTRY_VERIFY(!window->isMaximized());
        QCOMPARE(TMainAssembly::ActiveDocument(*form), active);

        form->findChild<QAction *>("MenuItemWindowTileVertical")->trigger();
        const QRect area = TMainAssembly::DocumentArea(*form)->viewport()->rect();
        QList<QRect> shown;
        for (TMainChildForm *window : TMainAssembly::Documents(*form)) {
            QVERIFY(window->isVisible());
            QVERIFY(area.contains(window->geometry()));
            QVERIFY(!shown.contains(window->geometry()));
            shown.append(window->geometry());
        }
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(active->EditMemo()));
        QVERIFY(form->close());
    }
};

QTEST_MAIN(TestHandOver)
#include "test_handover.moc"
