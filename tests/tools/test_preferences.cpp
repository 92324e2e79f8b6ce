// The tool commands: program detection, the database panel, the external applications and the
// about box.
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "shell/settings/uSettingsStore.h"
#include "shell/uXmlLists.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uWorkbench.h"
#include "tools/ui/dlgAbout.h"
#include "tools/ui/preferences/dlgPreferences.h"
#include "tools/ui/uMainFormToolCommands.h"

#include "../ModalReply.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>

// Runs the tool commands against a real main form or a bare settings store and reads the result
// back from settings, widgets and dialogs. A command that opens a modal dialog does not return
// until that dialog closes, so a test first creates a TModalReply whose handler records what it
// needs and closes the window. What the handler saw is then checked after the command has
// returned.
class TestPreferences : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    // The web addresses the desktop was asked to open.
    QStringList m_opened;

public:
    // QDesktopServices finds its handler by method name through the meta-object system, so this
    // has to stay invokable, keep its name and take a single QUrl. aboutLists registers it under
    // the name "addressOpened".
    Q_INVOKABLE void addressOpened(const QUrl &url) { m_opened << url.toString(); }

private slots:
    // QtTest runs this before the other tests, so the configuration folder is redirected before
    // any form or settings file is touched. The temporary folder is deleted with the test object.
    void initTestCase() { qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8()); }

    // Empty program paths take the first of their Debian programs found on the search path,
    // the web root its folder when it exists, the manuals their files in the help folder; a
    // setting holding any text stays as it is. The manual language becomes "en" only when the
    // manual path was filled. ($BIN and $HELP stand for the test's folders.)
    void detectPrograms_data()
    {
        // The columns are fetched by name in detectPrograms, so a renamed column has to be renamed
        // there too.
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QStringList>("manuals");
        QTest::addColumn<QStringList>("preset"); // "setting=value"
        QTest::addColumn<bool>("webRoot");
        QTest::addColumn<QStringList>("filled");
        QTest::addColumn<QStringList>("expected"); // "setting=value" afterwards
        // These three settings hold program names in a fresh store, as the row "interpreters as
        // stored" shows. Detection leaves text alone, so rows that want them filled have to empty
        // them first.
        const QStringList emptied{
            "edtLiveSyntaxPHP.Text=", "editDebugPathPHPInterpreter.Text=", "edt_php_debug.Text="};
        QTest::newRow("none") << QStringList() << QStringList() << emptied << false << QStringList()
                              << QStringList{"edtLiveSyntaxPHP.Text="};
        // The filled list is compared with its order, so the names stand in the order detection
        // reports them. The viewer is checked only as filled, not by its path.
        QTest::newRow("ftp and viewer")
            << QStringList{"filezilla", "kcachegrind"} << QStringList() << QStringList() << true
            << QStringList{"edt_ftp.Text", "edt_localserverpath.Text", "edt_xdebug_viewer.Text"}
            << QStringList{"edt_ftp.Text=$BIN/filezilla", "edt_localserverpath.Text=$BIN/www/"};
        QTest::newRow("diff already set")
            << QStringList{"meld"} << QStringList()
            << QStringList{"edt_textdiff_path.Text=/opt/diff"} << false << QStringList()
            << QStringList{"edt_textdiff_path.Text=/opt/diff"};
        // Both diff programs are present and the first candidate wins: meld, not kdiff3. A file
        // that is no candidate changes nothing.
        QTest::newRow("diff empty")
            << QStringList{"meld", "kdiff3", "notaprogram"} << QStringList() << QStringList()
            << false << QStringList{"edt_textdiff_path.Text"}
            << QStringList{"edt_textdiff_path.Text=$BIN/meld"};
        QTest::newRow("diff without meld")
            << QStringList{"kdiff3"} << QStringList() << QStringList() << false
            << QStringList{"edt_textdiff_path.Text"}
            << QStringList{"edt_textdiff_path.Text=$BIN/kdiff3"};
        // With both programs present the live syntax check takes php, while the two debug settings
        // prefer php-cgi.
        QTest::newRow("interpreters emptied")
            << QStringList{"php", "php-cgi"} << QStringList() << emptied << false
            << QStringList{"edtLiveSyntaxPHP.Text", "editDebugPathPHPInterpreter.Text",
                           "edt_php_debug.Text"}
            << QStringList{"edtLiveSyntaxPHP.Text=$BIN/php",
                           "editDebugPathPHPInterpreter.Text=$BIN/php-cgi",
                           "edt_php_debug.Text=$BIN/php-cgi"};
        // Only editDebugPathPHPInterpreter accepts php in place of php-cgi; edt_php_debug stays
        // empty and is therefore missing from the filled list.
        QTest::newRow("debug interpreter falls back to php")
            << QStringList{"php"} << QStringList() << emptied << false
            << QStringList{"edtLiveSyntaxPHP.Text", "editDebugPathPHPInterpreter.Text"}
            << QStringList{"editDebugPathPHPInterpreter.Text=$BIN/php", "edt_php_debug.Text="};
        QTest::newRow("interpreters as stored")
            << QStringList{"php", "php-cgi"} << QStringList() << QStringList() << false
            << QStringList()
            << QStringList{"edtLiveSyntaxPHP.Text=php", "edt_php_debug.Text=php-cgi"};
        // The stored language "de" gives way to "en" because the manual path was empty and got
        // filled. No HTML manual lies in the folder, so edtHelpHTML stays empty.
        QTest::newRow("manuals") << QStringList()
                                 << QStringList{"php_manual_en.chm", "css21.chm", "javscript15.chm"}
                                 << QStringList{"selPHPLanguage.Text=de"} << false
                                 << QStringList{"edtHelpPHP.Text", "selPHPLanguage.Text",
                                                "edtHelpCSS.Text", "edtHelpJS.Text"}
                                 << QStringList{"edtHelpPHP.Text=$HELP/php_manual_en.chm",
                                                "selPHPLanguage.Text=en",
                                                "edtHelpCSS.Text=$HELP/css21.chm",
                                                "edtHelpHTML.Text="};
        // The counterpart of the row above: the manual path already has text, so neither it nor
        // the language "de" changes, although a manual file is there to be found. The other
        // manuals are still filled.
        QTest::newRow("manual already set")
            << QStringList() << QStringList{"php_manual_en.chm", "html40.chm", "pear_manual_en.chm"}
            << QStringList{"edtHelpPHP.Text=/x/manual.chm", "selPHPLanguage.Text=de"} << false
            << QStringList{"edtHelpHTML.Text", "edtHelpXML.Text"}
            << QStringList{"edtHelpPHP.Text=/x/manual.chm", "selPHPLanguage.Text=de",
                           "edtHelpXML.Text=$HELP/pear_manual_en.chm"};
    }
    void detectPrograms()
    {
        QFETCH(QStringList, installed);
        QFETCH(QStringList, manuals);
        QFETCH(QStringList, preset);
        QFETCH(bool, webRoot);
        QFETCH(QStringList, filled);
        QFETCH(QStringList, expected);
        QTemporaryDir bin;
        QTemporaryDir help;
        for (const QString &name : installed) {
            // Opening for writing creates an empty file. Its name and the execute permission set
            // below are all that make it pass for an installed program.
            QFile file(bin.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        }
        for (const QString &name : manuals) {
            QFile file(help.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // The root is passed to the detection in each row but created only when webRoot is set, so
        // the other rows show that a folder that does not exist is not filled in.
        const QString root = bin.filePath("www/");
        if (webRoot)
            QVERIFY(QDir().mkpath(root));
        // A fresh store starts with the default settings, so no row sees what an earlier one
        // changed.
        TSettingsStore settings;
        // Nothing of this machine's: browsers and tools absent from the test's folders.
        settings.SetValue("edt_browser_firefox.Text", QString());
        // The pair is cut at its first "=": the name comes before it and everything after it is
        // the value. "edtLiveSyntaxPHP.Text=" therefore stores an empty text.
        for (const QString &pair : preset)
            settings.SetValue(pair.section('=', 0, 0), pair.section('=', 1));
        // The test's folder is the only search path given, so programs installed on the machine
        // cannot change the outcome. The call returns the names of the settings it filled.
        QCOMPARE(
            TMainFormToolCommands::DetectPrograms(settings, {bin.path()}, root, help.path() + "/"),
            filled);
        // The loop works on a copy because the placeholders are replaced in place; the real
        // folders are known only once the temporary directories exist.
        for (QString pair : expected) {
            pair.replace("$BIN", bin.path()).replace("$HELP", help.path());
            QCOMPARE(settings.Text(pair.section('=', 0, 0)), pair.section('=', 1));
        }
        // It was emptied above and no browser lies in the test's folder, so a value here would
        // mean the detection had looked elsewhere.
        QVERIFY(settings.Text("edt_browser_firefox.Text").isEmpty());
    }

    // Without a database address the command says so and opens the preferences.
    void loadDatabaseWithoutAddress()
    {
        TMainForm form;
        TMainAssembly::Host(form).Workbench.Settings().SetValue("edt_database.Text", QString());
        QStringList seen;
        // Each dialog adds its class name, and the preferences add their page number as well, so
        // two dialogs leave three entries in the list.
        const TModalReply::Handler record = [&seen](QWidget *modal) {
            seen.append(modal->metaObject()->className());
            if (auto *dialog = qobject_cast<Tdlg_preferences *>(modal))
                seen.append(QString::number(dialog->CurrentPage()));
            // Without closing the dialog the command under test would wait forever.
            static_cast<QDialog *>(modal)->reject();
        };
        // Two handlers for the two dialogs expected, the message first and the preferences after
        // it.
        TModalReply answer(QList<TModalReply::Handler>{record, record});
        TMainAssembly::ToolCommands(form)->actLoadDBExecute();
        // The preferences open on the Integrations page.
        QCOMPARE(seen, (QStringList{"QMessageBox", "Tdlg_preferences", "11"}));
    }

    // The database connections of database.xml are listed while the settings are applied; the
    // password is kept but its column hidden.
    void databaseList()
    {
        // The file has to be in place before the panel is made, since the list is read from it.
        // The six values come back below in the same order as columns 0 to 5.
        QVERIFY(SaveDbConnectionsXml({{"local", "localhost", "root", "pw", "shop", "3306"}},
                                     TMainAssembly::UserDataFolder(), "database.xml"));
        TMainForm form;
        TMainAssembly::CreateProgramForms(form);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The list is made when its window is first seen, from the View menu.
        QVERIFY(!form.findChild<QTreeWidget *>("ListViewDB"));
        form.findChild<QAction *>("itemTabDB")->trigger();
        QTreeWidget *list = nullptr;
        // The macro evaluates its whole condition again until it holds or time runs out, so the
        // lookup is repeated as well. The null check comes first because the list may not exist
        // yet.
        QTRY_VERIFY((list = form.findChild<QTreeWidget *>("ListViewDB")) && list->isVisible());
        QCOMPARE(list->parentWidget()->objectName(), QString("PanelContainerDatabaseConnections"));
        QCOMPARE(list->topLevelItemCount(), 1);
        const QTreeWidgetItem *item = list->topLevelItem(0);
        QCOMPARE((QStringList{item->text(0), item->text(1), item->text(2), item->text(3),
                              item->text(4), item->text(5)}),
                 (QStringList{"local", "localhost", "root", "pw", "shop", "3306"}));
        // Column 3 is the one that held "pw" above: the text stays in the item and only its
        // display is suppressed.
        QVERIFY(list->isColumnHidden(3));
        QVERIFY(form.close());
        // The user data folder is shared by the tests of this run, so the connection must not be
        // left for a later one.
        QFile::remove(TMainAssembly::UserDataFolder() + "database.xml");
    }

    void about()
    {
        TMainForm form;
        QString title;
        // The title is copied while the dialog is open, since the test has no hold on the dialog
        // after trigger() returns. If no dialog appeared, the title would stay empty and the
        // comparison below would fail.
        TModalReply answer([&title](QWidget *modal) {
            QVERIFY(qobject_cast<Tdlg_about *>(modal));
            title = modal->windowTitle();
            static_cast<QDialog *>(modal)->accept();
        });
        form.findChild<QAction *>("MenuItemHelpAbout")->trigger();
        QCOMPARE(title, QString("About"));
    }

    // The libraries row by row; a double-click opens the one selected row's web site, and
    // nothing without a selection or with a translator row's "-".
    void aboutLists()
    {
        Tdlg_about dialog;
        QStringList &opened = m_opened;
        // Handlers are chosen by the address's scheme, so both are registered; otherwise a library
        // with the other scheme would open a real browser.
        QDesktopServices::setUrlHandler("http", this, "addressOpened");
        QDesktopServices::setUrlHandler("https", this, "addressOpened");
        // The guard also runs when a failed check leaves the test early. Without it the handlers
        // would go on pointing at this object.
        const auto unset = qScopeGuard([] {
            QDesktopServices::unsetUrlHandler("http");
            QDesktopServices::unsetUrlHandler("https");
        });
        QCOMPARE(dialog.pgContents->count(), 5);
        QCOMPARE(dialog.copyrights->topLevelItem(0)->text(0), QString("Qt 6"));
        QCOMPARE(dialog.copyrights->columnCount(), 4);
        // Nothing is selected yet, so this double-click must not open anything.
        dialog.copyrightsDblClick();
        QVERIFY(opened.isEmpty());
        dialog.copyrights->topLevelItem(2)->setSelected(true);
        dialog.copyrightsDblClick();
        // The address stands in the last of the four columns. Comparing with a list of one entry
        // also proves that it was opened only once.
        QCOMPARE(opened, QStringList(dialog.copyrights->topLevelItem(2)->text(3)));
        dialog.Contributors->addTopLevelItem(new QTreeWidgetItem({"Someone", "German", "-"}));
        dialog.Contributors->topLevelItem(0)->setSelected(true);
        dialog.ContributorsDblClick();
        // The count is still 1 from the library row, so the "-" was not passed on as an address.
        QCOMPARE(opened.size(), 1);
    }
};

// Supplies a main() that creates the application object and runs the slots. The moc include after
// it is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestPreferences)
#include "test_preferences.moc"
