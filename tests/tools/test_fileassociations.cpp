// The file associations dialog over the user's XDG folders: the desktop entry, the defaults of
// mimeapps.list, the shared and the program's own MIME types.
#include "tools/uFileAssociations.h"
#include "tools/ui/frmFileAssociation.h"

#include "../ModalReply.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString readText(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void writeText(const QString &name, const QString &text)
{
    QDir().mkpath(QFileInfo(name).absolutePath());
    QFile f(name);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

QCheckBox *box(TfrmFileAssociation &dialog, const char *name)
{
    auto *found = dialog.findChild<QCheckBox *>(QLatin1String(name));
    if (!found)
        qFatal("no check box %s", name);
    return found;
}

QStringList checkedBoxes(TfrmFileAssociation &dialog)
{
    QStringList names;
    for (QCheckBox *b : std::as_const(dialog.CheckBoxes))
        if (b->isChecked())
            names << b->objectName();
    return names;
}

} // namespace

class TestFileAssociations : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    QString m_list;

private slots:
    void initTestCase()
    {
        qputenv("XDG_CONFIG_HOME", m_home.filePath("config").toUtf8());
        qputenv("XDG_DATA_HOME", m_home.filePath("data").toUtf8());
        m_list = m_home.filePath("config/mimeapps.list");
        QCOMPARE(MimeAppsListFile(), m_list);
    }

    // Extensions of one type share it; those the shared database leaves untyped get the
    // program's own type.
    void mimeTypes()
    {
        const QList<QStringList> shared = {{".php", ".php3", ".php4", ".php5"},
                                           {".htm", ".html"},
                                           {".xml", ".xsd"},
                                           {".xsl", ".xslt"},
                                           {".pl", ".pm"}};
        for (const QStringList &group : shared)
            for (const QString &extension : group)
                QCOMPARE(MimeTypeOfExtension(extension), MimeTypeOfExtension(group.first()));
        QCOMPARE(MimeTypeOfExtension(".php"), QString("application/x-php"));
        QCOMPARE(MimeTypeOfExtension(".html"), QString("text/html"));
        QCOMPARE(MimeTypeOfExtension(".pm"), QString("application/x-perl"));
        for (const char *extension :
             {".phtml", ".inc", ".tpl", ".htaccess", ".shtml", ".shtm", ".cgi", ".rbw"})
            QCOMPARE(MimeTypeOfExtension(extension),
                     "application/x-tarvelo-" + QString(extension).mid(1));
        QCOMPARE(AssociatedExtensions().size(), 30);
    }

    // Opening registers the program; Apply sets the checked types to it, leaves another
    // program's default of an unchecked type alone, and reopening shows what was written.
    void applyAndReopen()
    {
        writeText(m_list, "# kept\n[Added Associations]\ntext/plain=editor.desktop;\n\n"
                          "[Default Applications]\ntext/css=other.desktop;\n"
                          "application/x-perl=TarveloFiles.All.desktop;\n");
        {
            TfrmFileAssociation dialog;
            const QString entry = readText(DesktopEntryFile());
            QVERIFY2(
                entry.contains("Exec=\"" + QCoreApplication::applicationFilePath() + "\" %f\n"),
                qPrintable(entry));
            QVERIFY(entry.contains(QRegularExpression("\nIcon=/[^\n]*\\.png\n")));
            // Nothing is associated yet but perl: the entry claims only its type.
            QVERIFY2(entry.contains("\nMimeType=application/x-perl;\n"), qPrintable(entry));
            const QString package = readText(ProgramMimePackageFile());
            QVERIFY(package.contains("<mime-type type=\"application/x-tarvelo-inc\">"));
            QVERIFY(package.contains("<glob pattern=\"*.htaccess\" weight=\"80\"/>"));

            // The perl type names the program: both of its boxes show it.
            QCOMPARE(checkedBoxes(dialog), QStringList({"chkPL", "chkPM"}));
            // Each box stands on its own.
            box(dialog, "chkPHP")->click();
            QCOMPARE(checkedBoxes(dialog), QStringList({"chkPHP", "chkPL", "chkPM"}));
            box(dialog, "chkPHP3")->click();
            box(dialog, "chkPHP4")->click();
            box(dialog, "chkPHP5")->click();
            box(dialog, "chkInc")->click();
            box(dialog, "chkHTM")->click();
            box(dialog, "chkHTML")->click();
            box(dialog, "chkPM")->click();
            box(dialog, "chkPL")->click(); // perl released
            TModalReply none;
            dialog.btnApply->click();
            QCOMPARE(none.Seen, 0);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        }
        const QString list = readText(m_list);
        QVERIFY2(list.startsWith("# kept\n[Added Associations]\ntext/plain=editor.desktop;\n\n"
                                 "[Default Applications]\ntext/css=other.desktop;\n"),
                 qPrintable(list));
        for (const char *type : {"application/x-php", "application/x-tarvelo-inc", "text/html"})
            QVERIFY2(list.contains(QString(type) + "=TarveloFiles.All.desktop;\n"),
                     qPrintable(list));
        QVERIFY(!list.contains("application/x-perl"));

        TfrmFileAssociation again;
        QCOMPARE(checkedBoxes(again), QStringList({"chkPHP", "chkPHP3", "chkPHP4", "chkPHP5",
                                                   "chkInc", "chkHTM", "chkHTML"}));
    }

    // Unchecked boxes are claimed nowhere: neither by the desktop entry nor by mimeapps.list. A
    // box checked without the others of its type gets a type of its own, declared by the program.
    void claimsExactlyTheCheckedTypes()
    {
        QFile::remove(m_list);
        {
            TfrmFileAssociation dialog;
            for (QCheckBox *b : std::as_const(dialog.CheckBoxes))
                b->setChecked(true);
            dialog.btnApply->click();
        }
        QVERIFY(readText(DesktopEntryFile()).contains("application/xml;"));
        QVERIFY(readText(m_list).contains("application/xml=TarveloFiles.All.desktop;"));
        {
            TfrmFileAssociation dialog;
            QCOMPARE(checkedBoxes(dialog).size(), 30);
            box(dialog, "chkXML")->click();
            box(dialog, "chkPHP3")->click();
            dialog.btnApply->click();
        }
        const QString entry = readText(DesktopEntryFile());
        const QString list = readText(m_list);
        for (const QString &text : {entry, list}) {
            QVERIFY2(!text.contains("application/xml;") && !text.contains("application/xml="),
                     qPrintable(text));
            QVERIFY2(!text.contains("application/x-php;") && !text.contains("application/x-php="),
                     qPrintable(text));
            // .xsd, .php, .php4 and .php5 stay associated, each by its own type.
            for (const char *own : {"application/x-tarvelo-xsd", "application/x-tarvelo-php",
                                    "application/x-tarvelo-php5"})
                QVERIFY2(text.contains(own), qPrintable(own + (": " + text)));
        }
        QVERIFY(readText(ProgramMimePackageFile())
                    .contains("<sub-class-of type=\"application/x-php\"/>"));
        TfrmFileAssociation again;
        QStringList expected;
        for (const TAssociatedExtension &e : AssociatedExtensions()) {
            if (e.Extension != ".xml" && e.Extension != ".php3")
                expected.append(e.CheckBox);
        }
        QCOMPARE(checkedBoxes(again), expected);

        // Nothing checked: the entry claims no type at all.
        for (QCheckBox *b : std::as_const(again.CheckBoxes))
            b->setChecked(false);
        again.btnApply->click();
        QVERIFY(!readText(DesktopEntryFile()).contains("MimeType="));
        QVERIFY(!readText(m_list).contains("TarveloFiles"));
    }

    // Unchecking takes out only the program's entry; Close and Escape write nothing.
    void dissociateAndClose()
    {
        writeText(m_list, "[Default Applications]\n"
                          "text/css=TarveloFiles.All.desktop;other.desktop;\n"
                          "application/x-php=TarveloFiles.All.desktop;\n"
                          "text/x-java=ide.desktop;\n");
        {
            TfrmFileAssociation dialog;
            QCOMPARE(checkedBoxes(dialog),
                     QStringList({"chkPHP", "chkPHP3", "chkPHP4", "chkPHP5", "chkCSS"}));
            box(dialog, "chkCSS")->click();
            box(dialog, "chkPHP")->click();
            dialog.show();
            QTest::keyClick(&dialog, Qt::Key_Escape);
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
        }
        const QString before = readText(m_list);
        QVERIFY(before.contains("text/css=TarveloFiles.All.desktop;other.desktop;\n"));

        TfrmFileAssociation dialog;
        for (const char *name : {"chkCSS", "chkPHP", "chkPHP3", "chkPHP4", "chkPHP5"})
            box(dialog, name)->click();
        dialog.btnApply->click();
        QCOMPARE(readText(m_list), QString("[Default Applications]\n"
                                           "text/css=other.desktop;\n"
                                           "text/x-java=ide.desktop;\n"));
    }

    // The desktop's databases are brought up to date in the user's folders.
    void databasesUpdated()
    {
        if (QStandardPaths::findExecutable("update-mime-database").isEmpty())
            QSKIP("update-mime-database is not installed");
        TfrmFileAssociation dialog;
        dialog.btnApply->click();
        QTRY_VERIFY(readText(m_home.filePath("data/mime/globs2"))
                        .contains("application/x-tarvelo-phtml:*.phtml"));
    }

    // A mimeapps.list that cannot be written: nothing said, nothing else changed.
    void unwritableList()
    {
        QFile::remove(m_list);
        QVERIFY(QDir().mkpath(m_list)); // a folder where the file should be
        TfrmFileAssociation dialog;
        QVERIFY(checkedBoxes(dialog).isEmpty());
        box(dialog, "chkPHP")->click();
        TModalReply none;
        dialog.btnApply->click();
        QCOMPARE(none.Seen, 0);
        QVERIFY(QFileInfo(m_list).isDir());
        QVERIFY(QDir(m_list).isEmpty());
        QVERIFY(QDir().rmdir(m_list));
    }
};

QTEST_MAIN(TestFileAssociations)
#include "test_fileassociations.moc"
