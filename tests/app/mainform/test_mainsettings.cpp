// The main window restores its settings store at the first showing and writes it at closing.
#include "../../shell/TestFiles.h"
#include "app/document/MainCld.h"
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "shell/document/uDocumentText.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uWorkbench.h"
#include "syntax/WebEngine.h"
#include "syntax/ui/editor/uMainHighlighters.h"
#include "tools/ui/uMainFormToolCommands.h"
#include "workspace/projects/ui/uMainFormProjectCommands.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

// Checks how settings travel between an XML file on disk, the workbench's store and the window's
// own state. A test that needs an input file writes it before building a window, shows the window
// so that the settings are applied, and then reads the store or the controls; the tests of saving
// read the file again after close(). All tests share one temporary configuration folder, named to
// the program through XDG_CONFIG_HOME. Between tests only the settings file and its .bak copy are
// cleared, so anything else written there stays.
class TestMainSettings : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;

private slots:
    // Qt Test runs this before each test function and again before each data row, so a row without
    // a settings file does not see the one saved by the row before it. The variable is set first
    // because the file name is derived from it.
    void init()
    {
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        QFile::remove(TMainAssembly::SettingsFileName());
        QFile::remove(TMainAssembly::SettingsFileName() + ".bak");
    }

    void restoredAtFirstShowAndSavedAtClose()
    {
        QCOMPARE(TMainAssembly::SettingsFileName(), m_config.path() + "/tarvelo2008.xml");
        writeAll(TMainAssembly::SettingsFileName(),
                 "<Configuration><MainForm><chkAppUpdate_Checked>Y</chkAppUpdate_Checked>"
                 "<LastProjectIdx>2</LastProjectIdx></MainForm></Configuration>");
        TMainForm form;
        // The file already holds a project at this point: building the window alone must not apply
        // it.
        QCOMPARE(TMainAssembly::ProjectCommands(form)->ProjectIndex(), -1);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The file counts projects from one and the program from zero: LastProjectIdx 2 becomes
        // index 1, and 0 in the file stands for -1, no project.
        QCOMPARE(TMainAssembly::ProjectCommands(form)->ProjectIndex(), 1);
        QVERIFY(TMainAssembly::Host(form).Workbench.Settings().Checked("chkAppUpdate.Checked"));
        QVERIFY(TMainAssembly::Host(form).Workbench.Settings().Checked(
            "chkxDebugServer.Checked")); // absent: default

        TMainAssembly::Host(form).Workbench.Settings().SetValue("edt_port.Text",
                                                                QStringLiteral("8080"));
        // Moves away from the loaded index, so that the 0 found in the saved file can only come
        // from the state at closing.
        TMainAssembly::ProjectCommands(form)->SetProjectIndex(-1);
        QVERIFY(form.close());
        const QByteArray saved = readAll(TMainAssembly::SettingsFileName());
        // The flag was read as "Y" and is written back as "TRUE": both spellings are understood,
        // one is produced.
        QVERIFY(saved.contains("<chkAppUpdate_Checked>TRUE</chkAppUpdate_Checked>"));
        QVERIFY(saved.contains("<edt_port_Text>8080</edt_port_Text>"));
        QVERIFY(saved.contains("<LastProjectIdx>0</LastProjectIdx>"));
        // A file that was read without trouble leaves no copy behind.
        QVERIFY(!QFile::exists(TMainAssembly::SettingsFileName() + ".bak"));
    }

    // New documents are UTF-8 without a byte-order mark with LF line ends, unless the settings
    // file holds another choice.
    void newDocumentFormat_data()
    {
        // Each value streamed into a row must have exactly its column's type, hence the int()
        // casts on the encoding and line-end constants.
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<int>("encoding");
        QTest::addColumn<int>("lineEnding");
        QTest::addColumn<QString>("status");
        // The empty array tells the test to write no file at all, which is not the same as writing
        // an empty one.
        QTest::newRow("no settings file")
            << QByteArray() << int(seUTF8) << int(sleUnix) << " Unix | UTF-8";
        QTest::newRow("a file holding Windows and ANSI")
            << QByteArray("<Configuration><MainForm>"
                          "<rbFileFormatWin_Checked>TRUE</rbFileFormatWin_Checked>"
                          "<rbFileFormatUnix_Checked>FALSE</rbFileFormatUnix_Checked>"
                          "<rb_encoding_ansi_Checked>TRUE</rb_encoding_ansi_Checked>"
                          "<rb_encoding_utf8_Checked>FALSE</rb_encoding_utf8_Checked>"
                          "</MainForm></Configuration>")
            << int(seAnsi) << int(sleWindows) << " Windows | Ansi";
    }
    void newDocumentFormat()
    {
        QFETCH(QByteArray, settings);
        QFETCH(int, encoding);
        QFETCH(int, lineEnding);
        QFETCH(QString, status);
        if (!settings.isEmpty())
            writeAll(TMainAssembly::SettingsFileName(), settings);
        TMainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QAction *newPhp = form.findChild<QAction *>("MenuItemFileNewPHP");
        QVERIFY(newPhp);
        // trigger() runs the connected slots directly, so the new document can be asked for on the
        // next line without waiting.
        newPhp->trigger();
        TMainChildForm *window = TMainAssembly::ActiveDocument(form);
        QVERIFY(window);
        QCOMPARE(window->File().FEncoding, encoding);
        QVERIFY(!window->File().FWithBom);
        QCOMPARE(window->EditMemo()->LineEnding(), lineEnding);
        QCOMPARE(form.findChild<QLabel *>("EncodingFormat")->text(), status);
        // Leaves close() no unsaved change to settle.
        window->EditMemo()->SetModified(false);
        QVERIFY(form.close());
    }

    void noFileMeansNoProject()
    {
        TMainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(TMainAssembly::ProjectCommands(form)->ProjectIndex(), -1);
        // Defaults, but for the program paths that detection finds on this machine.
        TSettingsStore expected;
        // Run on the expected store too, so the comparison of whole stores holds whichever
        // programs this machine has.
        TMainFormToolCommands::DetectPrograms(expected);
        QVERIFY(TMainAssembly::Host(form).Workbench.Settings() == expected);
        // Index 2 is saved as 3, the one-based form.
        TMainAssembly::ProjectCommands(form)->SetProjectIndex(2);
        QVERIFY(form.close());
        QVERIFY(readAll(TMainAssembly::SettingsFileName())
                    .contains("<LastProjectIdx>3</LastProjectIdx>"));
    }

    void damagedFileIsKeptAndReported()
    {
        // The text breaks off inside a tag, after one complete element: the 81 before the break
        // must still be used.
        const QByteArray damaged("<Configuration><MainForm><edt_port_Text>81</edt_port_Text><chk");
        writeAll(TMainAssembly::SettingsFileName(), damaged);
        TMainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(TMainAssembly::Host(form).Workbench.Settings().Text("edt_port.Text"),
                 QString("81"));
        // The copy is byte for byte the damaged input and exists before closing writes the
        // settings file anew.
        QCOMPARE(readAll(TMainAssembly::SettingsFileName() + ".bak"), damaged);
        // The box is found as a child of the window while the test goes on, so the report must not
        // block in an event loop of its own.
        auto *box = form.findChild<QMessageBox *>();
        QVERIFY(box);
        QVERIFY(box->text().contains(".bak"));
        box->close();
        QVERIFY(form.close());
        QCOMPARE(readAll(TMainAssembly::SettingsFileName() + ".bak"), damaged);
    }

    void unknownKeysAreKeptAndReported()
    {
        // A file of a later version: what this one cannot use is kept aside and the user told.
        const QByteArray later("<Configuration><MainForm><edt_port_Text>82</edt_port_Text>"
                               "<chkFutureOption_Checked>TRUE</chkFutureOption_Checked>"
                               "</MainForm></Configuration>");
        writeAll(TMainAssembly::SettingsFileName(), later);
        TMainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(TMainAssembly::Host(form).Workbench.Settings().Text("edt_port.Text"),
                 QString("82"));
        auto *box = form.findChild<QMessageBox *>();
        QVERIFY(box);
        QVERIFY(box->text().contains(".bak"));
        // The detailed text names the element as the file spells it, with an underscore where
        // store keys have a dot.
        QVERIFY(box->detailedText().contains("chkFutureOption_Checked"));
        box->close();
        QVERIFY(form.close());
        // Saving drops the unknown element, which leaves the .bak copy as the one place that still
        // has it.
        QVERIFY(!readAll(TMainAssembly::SettingsFileName()).contains("chkFutureOption"));
        QCOMPARE(readAll(TMainAssembly::SettingsFileName() + ".bak"), later);
    }

    // The program reads the settings file once, before the main window is made (the interface
    // language is chosen from it): the window takes that store, and what reading it found, at its
    // first showing instead of reading the file again.
    void settingsReadBeforehandAreTaken()
    {
        const QByteArray damaged("<Configuration><MainForm><edt_port_Text>83</edt_port_Text><chk");
        writeAll(TMainAssembly::SettingsFileName(), damaged);
        TSettingsStore read;
        const TSettingsLoadResult result = read.LoadFromFile(TMainAssembly::SettingsFileName());
        QCOMPARE(result.status, TSettingsLoadResult::Damaged);
        // Replaces the damaged file with a sound one holding another port: 84 in the store would
        // mean that the window read the file again, 83 that it took the store handed over.
        writeAll(TMainAssembly::SettingsFileName(), "<Configuration><MainForm><edt_port_Text>84"
                                                    "</edt_port_Text></MainForm></Configuration>");
        TMainForm form;
        TMainAssembly::UseReadSettings(form, read, result);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(TMainAssembly::Host(form).Workbench.Settings().Text("edt_port.Text"),
                 QString("83"));
        // The file on disk is sound by now, so this report can only stem from the result passed
        // in.
        auto *box = form.findChild<QMessageBox *>();
        QVERIFY(box);
        QVERIFY(box->text().contains(".bak"));
        box->close();
        QVERIFY(form.close());
        // These bytes were overwritten before the window was made, so the copy has to come from
        // the earlier read.
        QCOMPARE(readAll(TMainAssembly::SettingsFileName() + ".bak"), damaged);
    }

    // The colour scheme files are read after the window is first painted, and the missing ones
    // written then; whatever asks for the highlighters before then (a document opening) gets the
    // stored colours all the same.
    void storedColourSchemesReachTheHighlighters()
    {
        const QString folder = TMainAssembly::UserDataFolder() + QStringLiteral("Syntax");
        QVERIFY(QDir().mkpath(folder));
        // Every web highlighter's file holds the PHP keywords' colour: the last one read wins.
        const QStringList files = {"/syntax_php2.dat", "/syntax_css2.dat", "/syntax_html2.dat",
                                   "/syntax_js2.dat"};
        for (const QString &file : files)
            writeAll(folder + file, "[PHP: Keyword]\r\nForeground=255\r\n");
        // The file keeps red in the lowest byte: 255 is 0x0000FF there and 0xFF0000 as an RGB
        // value.
        const TWebColor red = TWebColor::fromRgb(0xFF0000);
        const auto keyword = [](TMainHighlighters *highlighters) {
            return highlighters->WebEngine1->Attri(TWebAttri::PhpKey)->Foreground();
        };
        {
            // First case: the highlighters are requested through the workbench straight after
            // show(), with no wait, and must already carry the stored colour.
            TMainForm form;
            form.show();
            QCOMPARE(keyword(TMainAssembly::Host(form).Workbench.Highlighters()), red);
        }
        {
            TMainForm form;
            // Second case: finding the object directly does not go through the workbench's
            // accessor, so it still has its built-in colour, and the same object must turn red
            // after the window is shown.
            auto *highlighters = form.findChild<TMainHighlighters *>();
            QVERIFY(highlighters);
            QVERIFY(keyword(highlighters) != red);
            // An earlier window may have written this file; with it gone, its presence below
            // proves that this window wrote it.
            QFile::remove(folder + "/syntax_java.dat");
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            QTRY_COMPARE(keyword(highlighters), red);
            // Checked without a retry: once the colour has arrived, the missing file must have
            // been written as well.
            QVERIFY(QFileInfo::exists(folder + "/syntax_java.dat"));
        }
        // init() does not clear the Syntax folder, so these colours would otherwise reach the
        // windows of later tests.
        for (const QString &file : files)
            QFile::remove(folder + file);
    }
};

QTEST_MAIN(TestMainSettings)
#include "test_mainsettings.moc"
