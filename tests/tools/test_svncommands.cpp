// The SVN menu and FileDiff with recording fixture programs: the words each SVN command passes,
// the folder of each place the preferences choose, the menu's state, and the messages for an
// unsaved document and missing programs.
#include "../ModalReply.h"
#include "app/document/MainCld.h"
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "shell/dlgConstants.h"
#include "shell/settings/uSettingsStore.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uWorkbench.h"
#include "shell/ui/uCommandNames.h"
#include "tools/ui/preferences/dlgPreferences.h"
#include "tools/ui/uMainFormToolCommands.h"
#include "tools/ui/uSvnCommands.h"
#include "workspace/projects/ui/uFileBrowserPanel.h"
#include "workspace/projects/ui/uFolderBrowser.h"
#include "workspace/projects/ui/uMainFormProjectCommands.h"
#include "workspace/projects/ui/uProjectPanel.h"
#include "workspace/ui/uMainFormWorkspaceCommands.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

namespace {

// An unreadable file and an empty one both give an empty array, so a test that expects no bytes
// must check separately that the file exists.
QByteArray readFile(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failing QVERIFY returns from this helper only: the test is marked as failed, but the caller
// goes on. The file is closed when f goes out of scope, so the bytes are on disk before the caller
// uses the name.
void writeFile(const QString &name, const QByteArray &bytes)
{
    QFile f(name);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The order matters: the radio column of commands_data is an index into this array, and
// unsavedAndMissing picks the file browser as kRadios[3].
const char *const kRadios[] = {"rbSvnFile.Checked", "rbSvnProjectRoot.Checked",
                               "rbSvnProjectBrowser.Checked", "rbSvnFileBrowser.Checked"};

} // namespace

// Qt Test runs the slots in the order they are declared, and all of them share one main form, its
// settings and its open documents. A test that changes the program path therefore has to put the
// recorder back for those after it.
class TestSvnCommands : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    // Holds the documents, the fixture scripts and what they record; path() turns a relative name
    // into one inside it.
    QTemporaryDir m_files;
    TMainForm *m_form = nullptr;

    QString path(const QString &name) const { return m_files.filePath(name); }
    // Writes straight into the form's settings store, so no preferences dialog is needed to change
    // a choice.
    void set(const QString &name, const QString &value)
    {
        TMainAssembly::Host(*m_form).Workbench.Settings().SetValue(name, value);
    }
    // Gives null when the form has no action of that name; the callers use the result unchecked,
    // so a renamed command crashes the test instead of failing a comparison.
    QAction *item(const char *name) const { return m_form->findChild<QAction *>(name); }

    // A program that writes its words, one a line, to `out` (the file appears whole).
    QString recorder(const QString &name, const QString &out)
    {
        // The words go to a .part file that is renamed at the end, so a test that waits for `out`
        // to exist never reads half a list. Started without words, the loop writes nothing but the
        // redirection still creates the file, which leaves `out` empty.
        const QString script = path(name);
        writeFile(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                              out.toUtf8() + ".part\"\nmv \"" + out.toUtf8() + ".part\" \"" +
                              out.toUtf8() + "\"\n");
        // A newly written file has no execute permission, and without it the script could not be
        // started by its path.
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return script;
    }

    // The words the recorder got from the item's command.
    QStringList run(const char *itemName)
    {
        // The record of an earlier run is removed first, otherwise the wait below would end at
        // once with old words. If nothing appears within 20 seconds the result is "(not run)",
        // which matches no expected list.
        const QString out = path("svn.txt");
        QFile::remove(out);
        item(itemName)->trigger();
        if (!QTest::qWaitFor([&] { return QFileInfo::exists(out); }, 20000))
            return {"(not run)"};
        // Each word ends in a newline, so the split leaves an empty part at the end, which is
        // skipped. A word that was itself empty would vanish here too.
        return QString::fromUtf8(readFile(out)).split('\n', Qt::SkipEmptyParts);
    }

private slots:
    void initTestCase()
    {
        // Set before the form is created, so that configuration looked up through this variable
        // lands in the temporary folder and not in the user's own.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        m_form = new TMainForm(QStringList());
        TMainAssembly::CreateProgramForms(*m_form);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
        QTRY_VERIFY(!QApplication::activeModalWidget());
        // The folder names hold blanks on purpose: a path passed without proper quoting would
        // arrive as several words.
        QVERIFY(QDir().mkpath(path("site dir/sub")));
        QVERIFY(QDir().mkpath(path("browsed project")));
        QVERIFY(QDir().mkpath(path("browsed files")));
        writeFile(path("site dir/sub/index.php"), "<?php\n");
        set("edtSvnPath.Text", recorder("svn.sh", path("svn.txt")));
    }
    void cleanupTestCase() { delete m_form; }

    void commands_data()
    {
        // The file rows go through all four radio values yet expect the same file, which shows
        // that the chosen place matters to the folder commands alone. Folder targets end in a
        // slash, as the command passes them.
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("radio"); // the place chosen for folders
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("target"); // relative to the test folder; "-" for none
        const QString file = "site dir/sub/index.php";
        QTest::newRow("add") << cmd::btn_svn_add << 0 << "add" << file;
        QTest::newRow("commit file") << cmd::btn_svn_commitfile << 1 << "commit" << file;
        QTest::newRow("update file") << cmd::btn_svn_updatefile << 2 << "update" << file;
        QTest::newRow("diff") << cmd::btn_svn_merge << 3 << "diff" << file;
        QTest::newRow("revert") << cmd::btn_svn_revert << 0 << "revert" << file;
        QTest::newRow("commit, document folder") << cmd::btn_svn_commit << 0 << "commit"
                                                 << "site dir/sub/";
        QTest::newRow("update, document folder") << cmd::btn_svn_update << 0 << "update"
                                                 << "site dir/sub/";
        // With the project root chosen and no project open there is no folder to name, so the
        // command still runs and passes a bare "/path:".
        QTest::newRow("commit, no project") << cmd::btn_svn_commit << 1 << "commit"
                                            << "-";
        QTest::newRow("update, project browser") << cmd::btn_svn_update << 2 << "update"
                                                 << "browsed project/";
        QTest::newRow("commit, file browser") << cmd::btn_svn_commit << 3 << "commit"
                                              << "browsed files/";
        QTest::newRow("update, file browser") << cmd::btn_svn_update << 3 << "update"
                                              << "browsed files/";
    }

    // Each command passes its words, the path in one word of its own (blanks and all).
    void commands()
    {
        QFETCH(QString, item);
        QFETCH(int, radio);
        QFETCH(QString, command);
        QFETCH(QString, target);
        QVERIFY(m_form->OpenDocument(path("site dir/sub/index.php")));
        // The two browsers get different folders, and neither is the document's, so a command that
        // takes the wrong place shows up in the path.
        TMainAssembly::ProjectCommands(*m_form)->Panel->FolderBrowser()->SetRootPath(
            path("browsed project"));
        TMainAssembly::WorkspaceCommands(*m_form)->FileBrowser->FolderBrowser()->SetRootPath(
            path("browsed files"));
        // Exactly one of the four settings becomes true: radio 2 gives false, false, true, false.
        // Writing all four clears the choice of the row before.
        for (int i = 0; i < 4; ++i)
            TMainAssembly::Host(*m_form).Workbench.Settings().SetValue(kRadios[i], i == radio);
        const QString where = target == "-" ? QString() : path(target);
        // The whole list is compared, so order and number of words count too. The "update, project
        // browser" row expects "/command:update", "/path:" with the full name of "browsed
        // project/", "/notempfile" and "/closeonend".
        QCOMPARE(
            run(item.toLatin1().constData()),
            (QStringList{"/command:" + command, "/path:" + where, "/notempfile", "/closeonend"}));
    }

    // Without documents the items are disabled; with one, enabled.
    void menuState()
    {
        QMenu *menu = item(cmd::btnSVN)->menu();
        QVERIFY(menu);
        QVERIFY(m_form->OpenDocument(path("site dir/sub/index.php")));
        // The items take their state when the menu is about to show; emitting the signal by hand
        // updates them without opening a popup.
        emit menu->aboutToShow();
        QVERIFY(item(cmd::btn_svn_revert)->isEnabled());
        for (TMainChildForm *w : TMainAssembly::Documents(*m_form))
            w->close();
        QTRY_VERIFY(TMainAssembly::Documents(*m_form).isEmpty());
        emit menu->aboutToShow();
        for (const char *name :
             {cmd::btn_svn_add, cmd::btn_svn_commit, cmd::btn_svn_commitfile, cmd::btn_svn_update,
              cmd::btn_svn_updatefile, cmd::btn_svn_merge, cmd::btn_svn_revert})
            QVERIFY2(!item(name)->isEnabled(), name);
        // A command run all the same does nothing.
        QFile::remove(path("svn.txt"));
        TModalReply none;
        // A disabled action ignores trigger(), so the handler is called directly to reach its own
        // check for a missing document.
        TMainAssembly::ToolCommands(*m_form)->Svn()->aSvnCommitExecute();
        // Absence can't be waited for, so a program started by mistake gets 200 ms to leave its
        // record before the check.
        QTest::qWait(200);
        QVERIFY(!QFileInfo::exists(path("svn.txt")));
    }

    // An unsaved document asks for saving, even for the folder commands; a missing program
    // says so. Nothing runs.
    void unsavedAndMissing()
    {
        QFile::remove(path("svn.txt"));
        // The file browser is the chosen place, and it has a folder of its own; the message must
        // come all the same, because the document is unsaved.
        for (const char *radio : kRadios)
            TMainAssembly::Host(*m_form).Workbench.Settings().SetValue(radio, radio == kRadios[3]);
        item(cmd::MenuItemFileNewPHP)->trigger();
        TMainChildForm *window = TMainAssembly::ActiveDocument(*m_form);
        QVERIFY(window && !QFileInfo(window->File().FFileName).isFile());
        // menuState left the items disabled, and a disabled item would ignore the trigger below.
        // Showing the menu again with a document open enables them.
        emit item(cmd::btnSVN)->menu()->aboutToShow();
        QStringList seen;
        {
            // Two dialogs are answered in turn: Ok for the message, then the handler notes the
            // class of the second and closes it, which leaves the document unsaved.
            TModalReply answer({press(QMessageBox::Ok), [&seen](QWidget *modal) {
                                    seen.append(modal->metaObject()->className());
                                    closeModal(modal);
                                }});
            item(cmd::btn_svn_update)->trigger();
            QCOMPARE(answer.Text, QString("The file must be saved in order to use the SVN "
                                          "features."));
        }
        QCOMPARE(seen, QStringList("QFileDialog"));
        window->EditMemo()->SetModified(false);
        window->close();
        QTRY_VERIFY(!TMainAssembly::Documents(*m_form).contains(window));

        QVERIFY(m_form->OpenDocument(path("site dir/sub/index.php")));
        set("edtSvnPath.Text", path("no/TortoiseProc"));
        {
            TModalReply answer(press(QMessageBox::Ok));
            item(cmd::btn_svn_add)->trigger();
            QCOMPARE(answer.Text, QString("TortoiseSVN not found!"));
        }
        QTest::qWait(200);
        QVERIFY(!QFileInfo::exists(path("svn.txt")));
        set("edtSvnPath.Text", recorder("svn.sh", path("svn.txt")));
    }

    // FileDiff starts the tool with no words; without one it says so and opens the
    // preferences on the Integrations page.
    void fileDiff()
    {
        const QString out = path("diff.txt");
        set("edt_textdiff_path.Text", recorder("diff.sh", out));
        item(cmd::btn_textdiff)->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(out), 20000);
        // The record exists but is empty, which means the tool was started and got no words.
        QCOMPARE(readFile(out), QByteArray());

        set("edt_textdiff_path.Text", path("no/meld"));
        QStringList seen;
        // The preferences dialog adds its page number after its class name, so two dialogs give
        // three entries in `seen`.
        const TModalReply::Handler record = [&seen](QWidget *modal) {
            seen.append(modal->metaObject()->className());
            if (auto *dialog = qobject_cast<Tdlg_preferences *>(modal))
                seen.append(QString::number(dialog->CurrentPage()));
            closeModal(modal);
        };
        TModalReply answer({record, record});
        item(cmd::btn_textdiff)->trigger();
        QCOMPARE(answer.Text, QString("No text file differencing and merging tool found!\n"
                                      "Please configure your preferences."));
        QCOMPARE(seen, (QStringList{"QMessageBox", "Tdlg_preferences", "11"}));
    }
};

QTEST_MAIN(TestSvnCommands)
#include "test_svncommands.moc"
