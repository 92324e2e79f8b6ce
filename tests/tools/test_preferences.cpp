// The tool commands: program detection, the database panel, the external applications and the
// about box.
#include "shell/uSettingsStore.h"
#include "shell/uXmlLists.h"
#include "shell/ui/mainform/Main.h"
#include "tools/ui/dlgAbout.h"
#include "tools/ui/dlgApplication.h"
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

    // The external-applications dialog reads applications.xml and writes it back on OK only.
    void applicationsDialog()
    {
        QTemporaryDir dir;
        QVERIFY(
            SaveApplicationsXml({{"Diff", "/usr/bin/meld", "%f"}}, dir.path(), "applications.xml"));
        {
            Tdlg_application dialog(nullptr, dir.path());
            QCOMPARE(dialog.List()->topLevelItemCount(), 1);
            QCOMPARE(dialog.List()->topLevelItem(0)->text(1), QString("/usr/bin/meld"));
            dialog.List()->addTopLevelItem(new QTreeWidgetItem(QStringList{"Gimp", "gimp", ""}));
            dialog.reject();
        }
        TItemList saved;
        LoadApplicationsXml(&saved, dir.path(), "applications.xml");
        QCOMPARE(saved.size(), 1);
        {
            Tdlg_application dialog(nullptr, dir.path());
            dialog.List()->addTopLevelItem(new QTreeWidgetItem(QStringList{"Gimp", "gimp", ""}));
            dialog.accept();
        }
        LoadApplicationsXml(&saved, dir.path(), "applications.xml");
        QCOMPARE(saved, (TItemList{{"Diff", "/usr/bin/meld", "%f"}, {"Gimp", "gimp", ""}}));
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
};

QTEST_MAIN(TestPreferences)
#include "test_preferences.moc"
