// The Tools menu's external programs and web search: the Application Manager's list and runs,
// the FTP client, php.ini, the Tools menu captions, and the web search drop-down.
#include "app/document/MainCld.h"
#include "app/document/uDocumentContextMenu.h"
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "shell/settings/uSettingsStore.h"
#include "shell/uXmlLists.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uWorkbench.h"
#include "shell/ui/uCommandNames.h"
#include "tools/ui/dlgApplication.h"
#include "tools/ui/dlgApplicationEdit.h"
#include "tools/ui/preferences/dlgPreferences.h"
#include "tools/ui/uExternalToolCommands.h"
#include "tools/ui/uMainFormToolCommands.h"
#include "tools/ui/uWebSearchCommands.h"

#include "../ModalReply.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

// An unreadable file and an empty one both give text that equals QString(), so the tests wait for
// a file to exist before they read it.
QString readText(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// WriteOnly truncates, so a file already there is replaced. The bytes are on disk when the
// function returns, as the QFile closes on leaving the scope.
void writeFile(const QString &name, const QByteArray &bytes)
{
    QFile f(name);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The desktop's browser: the addresses the program hands it.
class TUrlCatcher : public QObject
{
    Q_OBJECT

public:
    // The handler is registered for the whole process and for the scheme "http" alone. Qt finds
    // "open" by its name, which is why it has to be a slot. The destructor unregisters it, so no
    // address is sent to an object that is gone.
    TUrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open"); }
    ~TUrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("http")); }

    QStringList Urls;

public slots:
    // FullyEncoded keeps escapes such as %26 and %23 as they were handed over, so a test can
    // compare the encoding itself.
    void open(const QUrl &url) { Urls << url.toString(QUrl::FullyEncoded); }
};

// A program that writes its arguments, one a line, to `out`.
QString recorder(const QTemporaryDir &dir, const QString &out,
                 const QString &name = QStringLiteral("record.sh"))
{
    const QString script = dir.filePath(name);
    // The arguments go to "<out>.part", which is renamed at the end, so `out` appears only when
    // complete and a test may take its existence as the sign to read it. The quoted "$@" keeps an
    // argument with blanks on one line. Without arguments the redirection still creates the file,
    // empty.
    writeFile(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                          out.toUtf8() + ".part\"\nmv \"" + out.toUtf8() + ".part\" \"" +
                          out.toUtf8() + "\"\n");
    // Without the execute permission the script could not be started as a program.
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return script;
}

// Serves for both New and Edit, since setting the fields replaces whatever they held before.
TModalReply::Handler editApplication(const QString &name, const QString &program,
                                     const QString &parameters)
{
    // Captures by value: the handler runs later, when the parameters of this function are gone.
    return [=](QWidget *modal) {
        auto *dialog = qobject_cast<Tdlg_application_edit *>(modal);
        QVERIFY(dialog);
        dialog->edt_name->setText(name);
        dialog->edt_application->setText(program);
        dialog->cb_parameters->setCurrentText(parameters);
        dialog->btnOk->click();
    };
}

} // namespace

// Qt Test runs the slots in the order they are declared, and all share one main form. State
// carries over: toolsMenuCaptions needs the document that ftpClientAndPhpIni leaves open, so
// moving a test can break another.
class TestToolCommands : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    // Holds the files opened in the form. It belongs to the test object, not to one test, so a
    // document may stay open from one test to the next with its file still there.
    QTemporaryDir m_files;
    TMainForm *m_form = nullptr;

private slots:
    void initTestCase()
    {
        // Must be set before the form is constructed, so that a configuration folder looked up
        // through this variable is the temporary one and not the user's own.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        m_form = new TMainForm(QStringList());
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
        // A dialog still open from the start would stand in front of those the tests mean to
        // answer.
        QTRY_VERIFY(!QApplication::activeModalWidget());
    }
    // Deletes the form while the application object and both temporary folders still exist.
    void cleanupTestCase() { delete m_form; }

    // The placeholder is replaced inside its word, once; without a file it leaves no word.
    void runArguments_data()
    {
        QTest::addColumn<QString>("parameters");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("arguments");
        // The dash belongs to the placeholder and goes with it. The path is not split at its
        // blank, so "/tmp/a b.php" stays one argument.
        QTest::newRow("any case, blanks kept")
            << "-$ACTIVEFILE -x"
            << "/tmp/a b.php" << QStringList({"/tmp/a b.php", "-x"});
        // The second placeholder is passed on literally, dash included.
        QTest::newRow("first only") << "-$activefile -$activefile"
                                    << "/a.php" << QStringList({"/a.php", "-$activefile"});
        // The word that held only the placeholder is dropped, not passed as an empty argument.
        QTest::newRow("no document") << "-$activefile -x"
                                     << "" << QStringList({"-x"});
        QTest::newRow("inside a word") << "--file=-$activefile"
                                       << "/a b" << QStringList("--file=/a b");
        // Quotes join words into one argument and are themselves removed.
        QTest::newRow("quoted words") << "\"two words\" -$activefile"
                                      << "/a" << QStringList({"two words", "/a"});
        QTest::newRow("nothing") << ""
                                 << "/a" << QStringList();
    }
    void runArguments()
    {
        QFETCH(QString, parameters);
        QFETCH(QString, file);
        QFETCH(QStringList, arguments);
        QCOMPARE(Tdlg_application::RunArguments(parameters, file), arguments);
    }

    // New, Edit and Remove rewrite "applications.xml" at once.
    void applicationList()
    {
        QTemporaryDir dir;
        // The dialog gets a folder of its own, so this list stays apart from the one
        // runWithActiveFile stores in the user data folder.
        Tdlg_application dialog(nullptr, dir.path());
        // Reads the file anew at each call, so the comparisons are made with what is on disk and
        // not with the rows of the dialog.
        auto stored = [&] {
            TItemList items;
            LoadApplicationsXml(&items, dir.path(), "applications.xml");
            return items;
        };
        {
            // The reply has to exist before the click, which does not return until the modal
            // dialog is answered. The block ends the reply before the next one is set up.
            TModalReply answer(editApplication("Meld", "/usr/bin/meld", "-$activefile"));
            dialog.btnAddClick();
        }
        QCOMPARE(stored(), TItemList({{"Meld", "/usr/bin/meld", "-$activefile"}}));
        // Adding an entry leaves OK disabled; it becomes available once a row is current.
        QVERIFY(!dialog.findChild<QPushButton *>("btnOk")->isEnabled());
        dialog.List()->setCurrentItem(dialog.List()->topLevelItem(0));
        QVERIFY(dialog.findChild<QPushButton *>("btnOk")->isEnabled());
        {
            TModalReply answer(editApplication("Diff", "/usr/bin/diff", "-u"));
            dialog.btnEditClick();
        }
        QCOMPARE(stored(), TItemList({{"Diff", "/usr/bin/diff", "-u"}}));
        {
            // Answering No must leave the one entry in the file.
            TModalReply answer(press(QMessageBox::No));
            dialog.btnRemoveClick();
        }
        QCOMPARE(stored().size(), 1);
        {
            TModalReply answer(press(QMessageBox::Yes));
            dialog.btnRemoveClick();
            QCOMPARE(answer.Text,
                     QStringLiteral("Are you sure you wish to remove selected application?"));
        }
        QCOMPARE(stored(), TItemList());
    }

    // Run from the Tools menu with the active document "a b.php": the program gets its path as
    // one argument.
    void runWithActiveFile()
    {
        QTemporaryDir dir;
        const QString out = dir.filePath("args.txt");
        const QString program = recorder(dir, out);
        // Stored before the dialog is opened, in the folder where the Application Manager started
        // from the menu looks for its list.
        QVERIFY(SaveApplicationsXml({{"Record", program, "-$ACTIVEFILE -x"}},
                                    TMainAssembly::UserDataFolder(), "applications.xml"));
        const QString php = m_files.filePath("a b.php");
        writeFile(php, "<?php\n");
        QVERIFY(m_form->OpenDocument(php));
        {
            TModalReply answer([](QWidget *modal) {
                auto *dialog = qobject_cast<Tdlg_application *>(modal);
                QVERIFY(dialog);
                dialog->List()->setCurrentItem(dialog->List()->topLevelItem(0));
                dialog->findChild<QPushButton *>("btnOk")->click();
            });
            m_form->findChild<QAction *>(cmd::btn_application_manager)->trigger();
            // The program runs as a process of its own, so its output is waited for, up to 10
            // seconds.
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(out), 10000);
            // Two arguments make two lines: the whole path with its blank, then "-x".
            QCOMPARE(readText(out), php + "\n-x\n");
        }

        // With no document the placeholder leaves nothing.
        TMainAssembly::ActiveDocument(*m_form)->close();
        QTRY_VERIFY(TMainAssembly::Documents(*m_form).isEmpty());
        // The output of the first run has to go, or the wait below would succeed at once on the
        // old file.
        QFile::remove(out);
        TModalReply again([](QWidget *modal) {
            auto *dialog = qobject_cast<Tdlg_application *>(modal);
            QVERIFY(dialog);
            QVERIFY(dialog->ActiveFile.isEmpty());
            dialog->List()->setCurrentItem(dialog->List()->topLevelItem(0));
            dialog->findChild<QPushButton *>("btnOk")->click();
        });
        TMainAssembly::ToolCommands(*m_form)->ExternalTools()->btn_application_managerClick();
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(out), 10000);
        // A single line: an empty argument for the placeholder would have shown as a blank line
        // before "-x".
        QCOMPARE(readText(out), QStringLiteral("-x\n"));
    }

    // Choosing an engine checks it and searches with it; the button then searches with it
    // again. The searched text is percent-encoded.
    void webSearch()
    {
        const QString php = m_files.filePath("search.php");
        writeFile(php, "<?php\nstrpos('a&b#c+d');\n");
        QVERIFY(m_form->OpenDocument(php));
        TMainChildForm *window = TMainAssembly::ActiveDocument(*m_form);
        TUrlCatcher browser;
        // A reference, so addresses caught later are seen through it.
        const QStringList &opened = browser.Urls;
        window->EditMemo()->setSelection(1, 8, 1, 13);
        TWebSearchCommands *search = TMainAssembly::ToolCommands(*m_form)->WebSearch();
        QCOMPARE(search->CheckedEngine(), 0);
        m_form->findChild<QAction *>(cmd::btn_websearch_wikipedia)->trigger();
        QCOMPARE(search->CheckedEngine(), 5);
        QVERIFY(m_form->findChild<QAction *>(cmd::btn_websearch_wikipedia)->isChecked());
        QVERIFY(!m_form->findChild<QAction *>(cmd::btn_websearch_php)->isChecked());
        search->btnWebSearchClick();
        const QString wiki = TMainAssembly::Host(*m_form).Workbench.Settings().Text(
            "edt_onlinesearch_wikipedia.Text");
        // The address is the engine's setting followed by the encoded text: "&" becomes %26 and
        // "#" becomes %23. It is there twice, once from choosing the engine and once from the
        // button.
        QCOMPARE(opened, QStringList({wiki + "a%26b%23c", wiki + "a%26b%23c"}));

        // "Configure Web Search..." opens the preferences on the Web Search page, from the
        // drop-down and from the document's menu.
        for (const char *item : {cmd::btn_websearch_configure, cmd::btn_popup_configure_search}) {
            // -1 means that no dialog came up and -2 that it was not the preferences, so a failed
            // comparison tells which.
            int page = -1;
            TModalReply answer([&page](QWidget *modal) {
                auto *dialog = qobject_cast<Tdlg_preferences *>(modal);
                page = dialog ? dialog->CurrentPage() : -2;
                static_cast<QDialog *>(modal)->reject();
            });
            QAction *action = m_form->findChild<QAction *>(item);
            // An action not found under the form is taken from the document's own context menu, so
            // the document has to stay open until the loop is done.
            if (!action)
                action = window->ContextMenu()->Item(item);
            QVERIFY2(action, item);
            action->trigger();
            QCOMPARE(page, 13);
        }
        window->close();
        QTRY_VERIFY(TMainAssembly::Documents(*m_form).isEmpty());
    }

    // The FTP client and php.ini: their messages when not configured; php.ini opens without
    // syntax colouring.
    void ftpClientAndPhpIni()
    {
        TExternalToolCommands *tools = TMainAssembly::ToolCommands(*m_form)->ExternalTools();
        // A path in the test folder where no file was created, so the client cannot be found.
        TMainAssembly::Host(*m_form).Workbench.Settings().SetValue(
            "edt_ftp.Text", m_files.filePath("no-such-client"));
        {
            int page = -1;
            // Two dialogs come one after the other, and the handlers answer them in this order:
            // the message first, then the preferences.
            TModalReply answer({press(QMessageBox::Ok), [&page](QWidget *modal) {
                                    auto *dialog = qobject_cast<Tdlg_preferences *>(modal);
                                    page = dialog ? dialog->CurrentPage() : -2;
                                    static_cast<QDialog *>(modal)->reject();
                                }});
            tools->btn_ftpClick();
            QCOMPARE(answer.Text, QStringLiteral("The external FTP-client coud not found!\r\n"
                                                 "In order to execute the external FTP-client "
                                                 "you must specify it under the preferences."));
            QCOMPARE(page, 11);
        }
        // A bare name is the program of that name on the search path, started without
        // parameters.
        {
            QTemporaryDir bin;
            const QString out = bin.filePath("started.txt");
            recorder(bin, out, "ftp-client");
            const QByteArray path = qgetenv("PATH");
            // Put in front of the old search path, not in its place, because the script itself
            // needs "mv" from there.
            qputenv("PATH", bin.path().toUtf8() + ':' + path);
            TMainAssembly::Host(*m_form).Workbench.Settings().SetValue("edt_ftp.Text",
                                                                       "ftp-client");
            tools->btn_ftpClick();
            qputenv("PATH", path);
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(out), 10000);
            // An existing but empty file shows that the script ran and got no arguments.
            QCOMPARE(readText(out), QString());
        }

        TMainAssembly::Host(*m_form).Workbench.Settings().SetValue("editDebugPathIni.Text",
                                                                   m_files.filePath("missing.ini"));
        {
            TModalReply answer(press(QMessageBox::Ok));
            m_form->findChild<QAction *>(cmd::btn_phpini)->trigger();
            QCOMPARE(answer.Text, QStringLiteral("The file php.ini could not found. Please "
                                                 "configure your preferences."));
        }
        const QString ini = m_files.filePath("php.ini");
        writeFile(ini, "[PHP]\nengine = On\n");
        TMainAssembly::Host(*m_form).Workbench.Settings().SetValue("editDebugPathIni.Text", ini);
        m_form->findChild<QAction *>(cmd::btn_phpini)->trigger();
        // This document is left open on purpose for toolsMenuCaptions.
        QVERIFY(TMainAssembly::ActiveDocument(*m_form));
        QCOMPARE(TMainAssembly::ActiveDocument(*m_form)->File().FFileName, ini);
        QCOMPARE(TMainAssembly::ActiveDocument(*m_form)->CheckedHighlighterItem(),
                 QString(cmd::SyntaxItemNone));
    }

    // The Tools menu names the FTP client and the diff tool from their settings.
    void toolsMenuCaptions()
    {
        QVERIFY(!TMainAssembly::Documents(*m_form).isEmpty());
        // With an empty name the caption falls back to "FTP client"; a name that is set, as
        // "WinMerge" below, is shown with "..." after it.
        TMainAssembly::Host(*m_form).Workbench.Settings().SetValue("edt_ftpname.Text", "");
        TMainAssembly::Host(*m_form).Workbench.Settings().SetValue("edt_textdiff_name.Text",
                                                                   "WinMerge");
        // Called directly in place of opening the menu. The captions are read after it because
        // this call brings them up to date.
        TMainAssembly::ToolCommands(*m_form)->ExternalTools()->Menu_ToolsPopup();
        QCOMPARE(m_form->findChild<QAction *>(cmd::btn_ftp)->text(),
                 QStringLiteral("FTP client..."));
        QCOMPARE(m_form->findChild<QAction *>(cmd::btn_textdiff)->text(),
                 QStringLiteral("WinMerge..."));
        QVERIFY(m_form->findChild<QAction *>(cmd::MenuItemEditDuplicateLine)->isEnabled());
        for (TMainChildForm *window : TMainAssembly::Documents(*m_form))
            window->close();
        QTRY_VERIFY(TMainAssembly::Documents(*m_form).isEmpty());
        // Called again because the menu's state has to be refreshed once the last document is
        // gone; duplicating a line is then disabled.
        TMainAssembly::ToolCommands(*m_form)->ExternalTools()->Menu_ToolsPopup();
        QVERIFY(!m_form->findChild<QAction *>(cmd::MenuItemEditDuplicateLine)->isEnabled());
    }
};

QTEST_MAIN(TestToolCommands)
#include "test_toolcommands.moc"
