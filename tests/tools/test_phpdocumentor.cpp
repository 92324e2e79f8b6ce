// The phpDocumentor Wizard: the messages for a missing interpreter or script with the
// preferences page each opens, the Generate button's rule, and Generate running the real php
// with a fixture script that prints its words, each word intact, one run after the other, with
// the output collected in the panel.
#include "../ModalReply.h"
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "shell/settings/uSettingsStore.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uWorkbench.h"
#include "shell/ui/uCommandNames.h"
#include "tools/uConsoleRedirector.h"
#include "tools/ui/dlgPhpdoc.h"
#include "tools/ui/preferences/dlgPreferences.h"
#include "tools/ui/uMainFormToolCommands.h"
#include "tools/ui/uPhpDocumentorCommands.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

void writeFile(const QString &name, const QByteArray &bytes)
{
    QFile f(name);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Fills the wizard and presses Generate.
TModalReply::Handler fillWizard(const QString &title, const QStringList &files,
                                const QString &folder, const QString &output)
{
    return [=](QWidget *modal) {
        auto *dialog = qobject_cast<Tdlg_phpdoc *>(modal);
        QVERIFY(dialog);
        dialog->edt_title->setText(title);
        if (files.isEmpty()) {
            dialog->rb_input_dir->setChecked(true);
            dialog->edt_input_dir->setText(folder);
        } else {
            dialog->lb_input_files->addItems(files);
        }
        dialog->edt_output_dir->setText(output);
        dialog->chk_open_output->setChecked(false);
        dialog->UpdateGenerateButton();
        QVERIFY(dialog->btnOk->isEnabled());
        dialog->btnOk->click();
    };
}

} // namespace

class TestPhpDocumentor : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_files;
    TMainForm *m_form = nullptr;

    TPhpDocumentorCommands *phpdoc() const
    {
        return TMainAssembly::ToolCommands(*m_form)->PhpDocumentor();
    }
    void set(const QString &name, const QString &value)
    {
        TMainAssembly::Host(*m_form).Workbench.Settings().SetValue(name, value);
    }
    QString path(const QString &name) const { return m_files.filePath(name); }

private slots:
    void initTestCase()
    {
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        QVERIFY2(!QStandardPaths::findExecutable("php").isEmpty(), "php is not installed");
        m_form = new TMainForm(QStringList());
        TMainAssembly::CreateProgramForms(*m_form);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
        QTRY_VERIFY(!QApplication::activeModalWidget());
        // The console's view is made when first needed.
        QVERIFY(!m_form->findChild<QPlainTextEdit *>(wnd::RichEdit1));
        // The package's script, and the name the preferences are given for it.
        writeFile(path("phpdoc"), "#!/usr/bin/env php\n<?php\n"
                                  "foreach (array_slice($argv, 1) as $a) {\n"
                                  "    echo \"[$a]\\n\";\n"
                                  "    usleep(20000);\n"
                                  "}\n");
        writeFile(path("phpdoc.bat"), "");
        QVERIFY(QDir().mkpath(path("out dir")));
        QVERIFY(QDir().mkpath(path("src dir")));
    }
    void cleanupTestCase() { delete m_form; }

    // A missing interpreter and then a missing script: each message, then the preferences on
    // the page where the path is set; the wizard does not open.
    void missingPrograms()
    {
        set("editDebugPathPHPInterpreter.Text", path("no/php"));
        set("edt_documentation.Text", path("phpdoc.bat"));
        QStringList seen;
        const TModalReply::Handler record = [&seen](QWidget *modal) {
            seen.append(modal->metaObject()->className());
            if (auto *dialog = qobject_cast<Tdlg_preferences *>(modal))
                seen.append(QString::number(dialog->CurrentPage()));
            closeModal(modal);
        };
        {
            TModalReply answer({record, record});
            m_form->findChild<QAction *>(cmd::btnPhpdoc)->trigger();
            QCOMPARE(answer.Text, TPhpDocumentorCommands::InterpreterMissingText());
            QVERIFY(answer.Text.startsWith("The phpDocumentor Wizard requires the PHP Interpreter "
                                           "from the \"PHP\" package available for free at "));
            QVERIFY(
                answer.Text.endsWith("\n\nIn the Preferences -> Debug & Preview, enter the path "
                                     "where the PHP Interpreter from the \"PHP\" package is "
                                     "located."));
        }
        // The Run page.
        QCOMPARE(seen, (QStringList{"QMessageBox", "Tdlg_preferences", "27"}));

        seen.clear();
        set("editDebugPathPHPInterpreter.Text", "php");
        set("edt_documentation.Text", path("missing/phpdoc.bat"));
        {
            TModalReply answer({record, record});
            m_form->findChild<QAction *>(cmd::btnPhpdoc)->trigger();
            QVERIFY(answer.Text.startsWith("The phpDocumentor Wizard requires the file "
                                           "\"phpdoc\" form the \"phpDocumentor\" package "
                                           "available for free at "));
            QVERIFY(answer.Text.contains(".\n\nYou must download and unzip this package in order "
                                         "to use the phpDocumentor Wizard.\n\nIn the Preferences "
                                         "-> Integrations, enter the path where the file "
                                         "\"phpdoc\" from the \"phpDocumentor\" package is "
                                         "located."));
        }
        // The Integrations page.
        QCOMPARE(seen, (QStringList{"QMessageBox", "Tdlg_preferences", "11"}));
    }

    // Generate is enabled with a style, a complete input and an existing output folder.
    void generateButton()
    {
        Tdlg_phpdoc dialog(TMainAssembly::Host(*m_form), phpdoc());
        QVERIFY(!dialog.btnOk->isEnabled());
        dialog.lb_input_files->addItem(path("a.php"));
        dialog.UpdateGenerateButton();
        QVERIFY(!dialog.btnOk->isEnabled());
        dialog.edt_output_dir->setText(path("nowhere/"));
        QVERIFY(!dialog.btnOk->isEnabled());
        dialog.edt_output_dir->setText(path("out dir/"));
        QVERIFY(dialog.btnOk->isEnabled());
        dialog.cb_style->setCurrentText(QString());
        QVERIFY(!dialog.btnOk->isEnabled());
        dialog.cb_style->setCurrentText("HTML:frames:default");
        QVERIFY(dialog.btnOk->isEnabled());
        // The folder input: the file list no longer counts.
        dialog.rb_input_dir->setChecked(true);
        QVERIFY(!dialog.btnOk->isEnabled());
        QVERIFY(!dialog.lb_input_files->isEnabled() && dialog.edt_input_dir->isEnabled());
        dialog.edt_input_dir->setText(path("src dir/"));
        QVERIFY(dialog.btnOk->isEnabled());
        dialog.lb_input_files->item(0)->setSelected(true);
        dialog.rb_input_files->setChecked(true);
        dialog.btn_input_files_deleteClick();
        QCOMPARE(dialog.lb_input_files->count(), 0);
        QVERIFY(!dialog.btnOk->isEnabled());
    }

    void scriptPath_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("script");
        QTest::newRow("bat") << "/opt/phpdoc/phpdoc.bat"
                             << "/opt/phpdoc/phpdoc";
        QTest::newRow("bat, upper case") << "/opt/PHPDOC.BAT"
                                         << "/opt/PHPDOC";
        QTest::newRow("script") << "/usr/bin/phpdoc"
                                << "/usr/bin/phpdoc";
        QTest::newRow("phar") << "/opt/phpDocumentor.phar"
                              << "/opt/phpDocumentor.phar";
        QTest::newRow("bat in a folder name") << "/opt/x.bat/phpdoc"
                                              << "/opt/x.bat/phpdoc";
    }
    void scriptPath()
    {
        QFETCH(QString, setting);
        QFETCH(QString, script);
        QCOMPARE(Tdlg_phpdoc::ScriptPath(setting), script);
    }

    // Two Generates: each word arrives intact (files joined by ",", a folder and a title with
    // blanks), the output shows in the panel, the second below the first.
    void generate()
    {
        set("editDebugPathPHPInterpreter.Text", "php");
        set("edt_documentation.Text", path("phpdoc.bat"));
        const QString output = path("out dir/");
        {
            TModalReply answer(
                fillWizard("My API docs", {path("a.php"), path("b c.php")}, QString(), output));
            m_form->findChild<QAction *>(cmd::btnPhpdoc)->trigger();
        }
        // The script is php's own first word; its words follow.
        const QString first =
            QStringList{"[-t]",  "[" + output + "]",
                        "[-o]",  "[HTML:Smarty:PHP]",
                        "[-f]",  "[" + path("a.php") + "," + path("b c.php") + "]",
                        "[-ti]", "[My API docs]"}
                .join('\n');
        QTRY_VERIFY_WITH_TIMEOUT(phpdoc()->ConsoleText.contains(first + "\n"), 30000);
        // The view, made when the run brought its window up, holds what was printed before.
        QPlainTextEdit *view = nullptr;
        QTRY_VERIFY(view = m_form->findChild<QPlainTextEdit *>(wnd::RichEdit1));
        QVERIFY(phpdoc()->ConsoleText.contains(" " + path("phpdoc") + " -t "));
        QVERIFY(view->isVisible());
        // Its monospace font, set when the console was first shown.
        QCOMPARE(view->font().family(),
                 QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
        QCOMPARE(view->font().pixelSize(), 13);
        {
            TModalReply answer(fillWizard(QString(), {}, path("src dir/"), output));
            m_form->findChild<QAction *>(cmd::btnPhpdoc)->trigger();
        }
        const QString second = QStringList{"[-d]", "[" + path("src dir/") + "]"}.join('\n');
        QTRY_VERIFY_WITH_TIMEOUT(phpdoc()->ConsoleText.endsWith(second + "\n"), 30000);
        QVERIFY(!phpdoc()->ConsoleText.contains("[-ti]\n[]"));
        QVERIFY(phpdoc()->ConsoleText.indexOf(first) < phpdoc()->ConsoleText.indexOf(second));
        QCOMPARE(view->toPlainText(), phpdoc()->ConsoleText);
    }

    // A Generate while one runs waits behind it: the outputs do not mix.
    void queued()
    {
        set("editDebugPathPHPInterpreter.Text", "php");
        phpdoc()->ConsoleText.clear();
        phpdoc()->Console()->clear();
        const QStringList one{path("phpdoc"), "1a", "1b", "1c", "1d"};
        const QStringList two{path("phpdoc"), "2a", "2b"};
        phpdoc()->Generate(one);
        phpdoc()->Generate(two);
        QVERIFY(phpdoc()->VirtualCommandLineRedirector1->Busy());
        QTRY_VERIFY_WITH_TIMEOUT(!phpdoc()->VirtualCommandLineRedirector1->Busy(), 30000);
        const QString text = phpdoc()->ConsoleText;
        const qsizetype secondCommand = text.indexOf("2a 2b\n");
        QVERIFY2(secondCommand > text.indexOf("[1d]\n"), qPrintable(text));
        QVERIFY2(text.endsWith("[2a]\n[2b]\n"), qPrintable(text));
    }

    // Right after a command the line breaks a chunk starts with are dropped (never its last
    // character); later chunks keep theirs.
    void leadingLineBreaks_data()
    {
        QTest::addColumn<bool>("afterCommand");
        QTest::addColumn<QString>("chunk");
        QTest::addColumn<QString>("appended");
        QTest::newRow("after a command") << true << "\n\r\nabc\n"
                                         << "abc\n";
        QTest::newRow("only breaks") << true << "\n\n"
                                     << "\n";
        QTest::newRow("later chunk") << false << "\n\nabc"
                                     << "\n\nabc";
    }
    void leadingLineBreaks()
    {
        QFETCH(bool, afterCommand);
        QFETCH(QString, chunk);
        QFETCH(QString, appended);
        const QString before = phpdoc()->ConsoleText;
        phpdoc()->SkipLeadingLineBreaks = afterCommand;
        phpdoc()->VirtualCommandLineRedirector1Input(chunk);
        QCOMPARE(phpdoc()->ConsoleText, before + appended);
        QVERIFY(!phpdoc()->SkipLeadingLineBreaks);
    }
};

QTEST_MAIN(TestPhpDocumentor)
#include "test_phpdocumentor.moc"
