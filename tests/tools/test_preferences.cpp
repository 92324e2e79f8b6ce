// The preferences dialog as the main window's commands open it (on the page a caller asks for,
// the edited settings given back on OK only) and the about box.
#include "shell/ui/Main.h"
#include "tools/ui/dlgAbout.h"
#include "tools/ui/dlgPreferences.h"
#include "tools/ui/uMainFormToolCommands.h"

#include "../ModalReply.h"

#include <QAction>
#include <QTemporaryDir>
#include <QTest>

class TestPreferences : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;

private slots:
    void initTestCase() { qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8()); }

    void openAtPage_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no flag") << ""
                                 << "editor";
        QTest::newRow("on startup") << "on startup"
                                    << "on startup";
        QTest::newRow("php manual") << "php manual"
                                    << "php manual";
        QTest::newRow("phpmanual") << "phpmanual"
                                   << "php manual";
        QTest::newRow("debugger") << "debugger"
                                  << "debugger";
        QTest::newRow("browsers") << "browsers"
                                  << "browsers";
        QTest::newRow("syntax highlighters") << "syntax highlighters"
                                             << "syntax highlighters";
        QTest::newRow("web search") << "web search"
                                    << "web search";
        QTest::newRow("unknown") << "nonsense"
                                 << "editor";
    }
    void openAtPage()
    {
        QFETCH(QString, page);
        QFETCH(QString, shown);
        TMainForm form;
        QString seen;
        TModalReply answer([&seen](QWidget *modal) {
            auto *dialog = qobject_cast<Tdlg_preferences *>(modal);
            seen = dialog ? dialog->CurrentPage() : QStringLiteral("?");
            static_cast<QDialog *>(modal)->reject();
        });
        form.ToolCommands->ShowPreferences(page);
        QCOMPARE(seen, shown);
        // The flag is used up by that dialog.
        QCOMPARE(int(Tdlg_preferences::OpenAtFlags), 0);
    }

    void okWritesBack()
    {
        TMainForm form;
        const QString key = QStringLiteral("edt_todo_php_prefix.Text");
        QAction *preferences = form.findChild<QAction *>("MenuItemOptionsPreferences");
        QVERIFY(preferences);
        for (const bool ok : {false, true}) {
            TModalReply answer([ok, &key](QWidget *modal) {
                auto *dialog = qobject_cast<Tdlg_preferences *>(modal);
                dialog->EditedSettings().SetValue(key, QStringLiteral("FIXME:"));
                ok ? dialog->accept() : dialog->reject();
            });
            preferences->trigger();
            QVERIFY(answer.Seen > 0);
            QCOMPARE(form.Settings().Text(key), ok ? QString("FIXME:") : QString("TODO:"));
        }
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
