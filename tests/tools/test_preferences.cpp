// The tool commands: program detection, the database panel, the external applications and the
// about box.
#include "shell/uSettingsStore.h"
#include "shell/uXmlLists.h"
#include "shell/ui/mainform/Main.h"
#include "tools/ui/dlgAbout.h"
#include "tools/ui/dlgPreferences.h"
#include "tools/ui/uMainFormToolCommands.h"

#include "../ModalReply.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

class TestPreferences : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;

private slots:
    void initTestCase() { qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8()); }

    // Empty program paths take the Debian programs found on the search path; paths already
    // set stay; the web root is taken only when the folder exists.
    void detectPrograms_data()
    {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("presetDiff");
        QTest::addColumn<bool>("webRoot");
        QTest::addColumn<QStringList>("filled");
        QTest::newRow("none") << QStringList() << QString() << false << QStringList();
        QTest::newRow("ftp and viewer")
            << QStringList{"filezilla", "kcachegrind"} << QString() << true
            << QStringList{"edt_ftp.Text", "edt_xdebug_viewer.Text", "edt_localserverpath.Text"};
        QTest::newRow("diff already set")
            << QStringList{"meld"} << QString("/opt/diff") << false << QStringList();
        QTest::newRow("diff empty") << QStringList{"meld", "notaprogram"} << QString() << false
                                    << QStringList{"edt_textdiff_path.Text"};
    }
    void detectPrograms()
    {
        QFETCH(QStringList, installed);
        QFETCH(QString, presetDiff);
        QFETCH(bool, webRoot);
        QFETCH(QStringList, filled);
        QTemporaryDir bin;
        for (const QString &name : installed) {
            QFile file(bin.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        }
        const QString root = bin.filePath("www/");
        if (webRoot)
            QVERIFY(QDir().mkpath(root));
        TSettingsStore settings;
        settings.SetValue("edt_browser_firefox.Text", QString());
        settings.SetValue("edt_textdiff_path.Text", presetDiff);
        QCOMPARE(TMainFormToolCommands::DetectPrograms(settings, {bin.path()}, root), filled);
        for (const QString &name : filled) {
            const QString value = settings.Text(name);
            QVERIFY2(value.startsWith(bin.path()), qPrintable(value));
        }
        if (!presetDiff.isEmpty())
            QCOMPARE(settings.Text("edt_textdiff_path.Text"), presetDiff);
        QVERIFY(settings.Text("edt_browser_firefox.Text").isEmpty());
    }

    // Without a database address the command says so and opens the preferences.
    void loadDatabaseWithoutAddress()
    {
        TMainForm form;
        form.Settings().SetValue("edt_database.Text", QString());
        QStringList seen;
        const TModalReply::Handler record = [&seen](QWidget *modal) {
            seen.append(modal->metaObject()->className());
            if (auto *dialog = qobject_cast<Tdlg_preferences *>(modal))
                seen.append(QString::number(dialog->CurrentPage()));
            static_cast<QDialog *>(modal)->reject();
        };
        TModalReply answer(QList<TModalReply::Handler>{record, record});
        form.ToolCommands->actLoadDBExecute();
        // The preferences open on the Integrations page.
        QCOMPARE(seen, (QStringList{"QMessageBox", "Tdlg_preferences", "11"}));
    }

    // The database connections of database.xml are listed while the settings are applied; the
    // password is kept but its column hidden.
    void databaseList()
    {
        QVERIFY(SaveDbConnectionsXml({{"local", "localhost", "root", "pw", "shop", "3306"}},
                                     TMainForm::UserDataFolder(), "database.xml"));
        TMainForm form;
        form.CreateProgramForms();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto *list = form.findChild<QTreeWidget *>("ListViewDB");
        QVERIFY(list);
        QCOMPARE(list->parentWidget()->objectName(), QString("PanelContainerDatabaseConnections"));
        QCOMPARE(list->topLevelItemCount(), 1);
        const QTreeWidgetItem *item = list->topLevelItem(0);
        QCOMPARE((QStringList{item->text(0), item->text(1), item->text(2), item->text(3),
                              item->text(4), item->text(5)}),
                 (QStringList{"local", "localhost", "root", "pw", "shop", "3306"}));
        QVERIFY(list->isColumnHidden(3));
        QVERIFY(form.close());
        QFile::remove(TMainForm::UserDataFolder() + "database.xml");
    }

    void about()
    {
        TMainForm form;
        QString title;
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
        QStringList opened;
        dialog.OpenAddress = [&opened](const QString &address) { opened << address; };
        QCOMPARE(dialog.pgContents->count(), 5);
        QCOMPARE(dialog.copyrights->topLevelItem(0)->text(0), QString("Qt 6"));
        QCOMPARE(dialog.copyrights->columnCount(), 4);
        dialog.copyrightsDblClick();
        QVERIFY(opened.isEmpty());
        dialog.copyrights->topLevelItem(2)->setSelected(true);
        dialog.copyrightsDblClick();
        QCOMPARE(opened, QStringList(dialog.copyrights->topLevelItem(2)->text(3)));
        dialog.Contributors->addTopLevelItem(new QTreeWidgetItem({"Someone", "German", "-"}));
        dialog.Contributors->topLevelItem(0)->setSelected(true);
        dialog.ContributorsDblClick();
        QCOMPARE(opened.size(), 1);
    }
};

QTEST_MAIN(TestPreferences)
#include "test_preferences.moc"
