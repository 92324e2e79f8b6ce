// The running program takes files from a later start over its local socket, as the program's
// start wires it: the main window and the instance guard in this process, the later start played
// by a socket of the test.
#include "../../ModalReply.h"
#include "app/mainform/Main.h"
#include "shell/fileass.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <memory>

namespace {

const QString kGuardName = QStringLiteral("hand-over-test");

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

    // A name whose bytes are not UTF-8 cannot name a file: its error box opens. The later start
    // had its answer before that and went away while the box was open; once the box is answered,
    // the next later start's file opens as usual (the box used to run inside the connection's
    // read handler, whose socket was deleted under it).
    void errorBoxAfterTheSenderLeft()
    {
        auto form = std::make_unique<TMainForm>(QStringList());
        form->CreateProgramForms();
        QSignalSpy startup(form.get(), &TMainForm::startupDocumentsDone);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QTRY_VERIFY_WITH_TIMEOUT(!startup.isEmpty(), 60000);
        // The gate that holds hand-overs during the first seconds opens now.
        auto *gate = form->findChild<QTimer *>("tParamReady");
        QVERIFY(gate);
        gate->start(0);
        QTRY_VERIFY(form->HandOverGateOpen());

        TInstanceGuard guard;
        QVERIFY(!guard.AlreadyRunning(kGuardName, false, true, {}));
        TMainForm *window = form.get();
        QVERIFY(guard.Listen([window](const QString &path) { window->AcceptFileParameter(path); }));
        auto *server = guard.findChild<QLocalServer *>();
        QVERIFY(server);

        auto sender = std::make_unique<QLocalSocket>();
        sender->connectToServer(TInstanceGuard::SocketPath(kGuardName));
        QVERIFY(sender->waitForConnected(5000));
        sender->write(handOverMessage(QFile::encodeName(m_files.path()) + "/bad\xffname.php"));
        QVERIFY(sender->waitForBytesWritten(5000));

        QByteArray answerBeforeBox;
        bool closedBeforeBox = false;
        bool gone = false;
        TModalReply reply([&](QWidget *box) {
            // The sender has its answer and its connection was closed before the box opened.
            if (sender->bytesAvailable() == 0)
                sender->waitForReadyRead(2000);
            answerBeforeBox = sender->read(1);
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
        QCOMPARE(reply.Text, m_files.path() +
                                 "/bad\uFFFDname.php cannot be opened!\n\nThe name is not valid "
                                 "in the system's character encoding.");
        QVERIFY2(answerBeforeBox == "\x06", "the sender was not answered before the box opened");
        QVERIFY2(closedBeforeBox, "the connection was still open while the box was");
        QVERIFY(gone);

        // The next later start is answered and its file opens.
        const QString next = m_files.filePath("next.php");
        QFile file(next);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<?php echo 1;\n");
        file.close();
        QLocalSocket second;
        second.connectToServer(TInstanceGuard::SocketPath(kGuardName));
        QVERIFY(second.waitForConnected(5000));
        second.write(handOverMessage(next.toUtf8()));
        QTRY_VERIFY(second.bytesAvailable() > 0);
        QCOMPARE(second.read(1), QByteArray("\x06"));
        QTRY_VERIFY(form->IsDocumentOpen(next));
        QCOMPARE(reply.Seen, 1);

        QVERIFY(form->close());
    }
};

QTEST_MAIN(TestHandOver)
#include "test_handover.moc"
