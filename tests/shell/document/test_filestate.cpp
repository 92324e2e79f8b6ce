// A document's file state without a window: renaming, the time on disk taken when saved, and the
// remote account with the name it gives the document.
#include "shell/document/uDocumentFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class TestFileState : public QObject
{
    Q_OBJECT

private slots:
    void localFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.php");
        TDocumentFile file;
        QVERIFY(!file.FFileAge.IsValid());
        file.Rename(path);
        QCOMPARE(file.DocumentName(), path);

        // A file that is not there yet has no time; once written, its time on disk.
        file.MarkSaved();
        QVERIFY(!file.FFileAge.IsValid());
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("<?php\n");
        out.close();
        file.MarkSaved();
        QCOMPARE(file.FFileAge.Modified, QFileInfo(path).lastModified());
        QCOMPARE(file.FFileAge.Size, 6);
    }

    void remoteAccount()
    {
        QTemporaryDir dir;
        const QString local = dir.filePath("index.php");
        QFile out(local);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.close();

        TDocumentFile file;
        file.Rename(local);
        file.SetRemoteAccount("site", "ftp.example.org", 2121, "joe");
        QVERIFY(file.FIsRemote);
        QCOMPARE(file.FFtpSite, QString("site"));
        QCOMPARE(file.FFtpHost, QString("ftp.example.org"));
        QCOMPARE(file.FFtpPort, 2121);
        QCOMPARE(file.FFtpUser, QString("joe"));
        // The remote name identifies it, and a local file of the same path gives it no time.
        QCOMPARE(file.DocumentName(), file.FtpUrl());
        QVERIFY(file.FtpUrl().startsWith("ftp://[site]"));
        QVERIFY(file.FtpUrl().endsWith(local));
        file.MarkSaved();
        QVERIFY(!file.FFileAge.IsValid());
    }
};

QTEST_MAIN(TestFileState)
#include "test_filestate.moc"
