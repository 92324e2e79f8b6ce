// The tests' modal helper: each dialog answered in order, also one opened by an answer; a dialog
// nobody expected, or one its answer left open, is closed within seconds and reported.
#include "../ModalReply.h"

#include <QInputDialog>
#include <QTest>

class TestModalReply : public QObject
{
    Q_OBJECT

private slots:
    void answersInOrder()
    {
        TModalReply reply({press(QMessageBox::No), type("typed")});
        QCOMPARE(QMessageBox::question(nullptr, "t", "first?"), QMessageBox::No);
        QCOMPARE(QInputDialog::getText(nullptr, "t", "name"), QString("typed"));
        QCOMPARE(reply.Seen, 2);
        QCOMPARE(reply.Texts, QStringList{"first?"});
    }

    // An answer that opens another modal dialog before its own closes.
    void nestedDialog()
    {
        int inner = -1;
        TModalReply reply({[&inner](QWidget *modal) {
                               inner = QMessageBox::question(modal, "t", "inner?");
                               static_cast<QDialog *>(modal)->accept();
                           },
                           press(QMessageBox::Yes)});
        QDialog outer;
        QCOMPARE(outer.exec(), int(QDialog::Accepted));
        QCOMPARE(inner, int(QMessageBox::Yes));
        QCOMPARE(reply.Seen, 2);
    }

    void faultsAreReported()
    {
        {
            TModalReply reply;
            QMessageBox::information(nullptr, "t", "nobody expects me");
            const QStringList failures = reply.TakeFailures();
            QCOMPARE(failures.size(), 1);
            QVERIFY2(failures[0].contains("unexpected QMessageBox") &&
                         failures[0].contains("nobody expects me"),
                     qPrintable(failures[0]));
        }
        {
            TModalReply reply([](QWidget *) {}); // answers nothing
            QDialog dialog;
            dialog.setWindowTitle("Stuck");
            QCOMPARE(dialog.exec(), int(QDialog::Rejected));
            const QStringList failures = reply.TakeFailures();
            QCOMPARE(failures.size(), 1);
            QVERIFY2(failures[0].contains("QDialog \"Stuck\" was still shown"),
                     qPrintable(failures[0]));
        }
    }

    // Run on its own (ctest's test_modalreply_fails): a handler that leaves its dialog open makes
    // the test function fail with a message instead of waiting.
    void stuckDialogFails()
    {
        if (qEnvironmentVariableIsEmpty("TARVELO_MODAL_STUCK"))
            QSKIP("shows the failure of a stuck dialog; run by test_modalreply_fails");
        TModalReply reply([](QWidget *) {});
        QMessageBox::question(nullptr, "t", "left open");
    }
};

QTEST_MAIN(TestModalReply)
#include "test_modalreply.moc"
