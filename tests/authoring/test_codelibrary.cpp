// The code library panel of the main window: the default library loaded when the panel shows
// with an empty tree, the warning when no library is installed, the library selector, and the
// colour dialog the authoring commands use.
#include "app/document/MainCld.h"
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "authoring/ui/controls/uColorDialog.h"
#include "authoring/ui/controls/uHexColorPicker.h"
#include "authoring/ui/dialogs/dlgColors.h"
#include "authoring/ui/panels/uCodeLibraryPanel.h"
#include "authoring/ui/uMainFormAuthoringCommands.h"
#include "authoring/ui/uSynAutoComplete.h"
#include "shell/settings/uRegistry.h"
#include "shell/settings/uSettingsStore.h"
#include "shell/settings/uUserData.h"
#include "shell/uXmlLists.h"
#include "shell/ui/docking/uDockBaseForm.h"
#include "shell/ui/editor/uCodeEditor.h"

#include "../ModalReply.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

void writeLibrary(const QString &path, const char *topCaption)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("<?xml version=\"1.0\"?>\n<codelib><node value=\"") + topCaption +
               "\" imageindex=\"0\" stateindex=\"-1\" selectedindex=\"1\">"
               "<node value=\"strlen\" imageindex=\"2\" stateindex=\"-1\" selectedindex=\"3\"/>"
               "</node></codelib>\n");
}

} // namespace

class TestCodeLibrary : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;

private slots:
    void initTestCase() { qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8()); }

    void showHandlerLoadsOrWarns()
    {
        QTemporaryDir libraries;
        TMainForm form;
        TMainAssembly::CreateProgramForms(form);
        TCodeLibraryPanel *panel = TMainAssembly::AuthoringCommands(form)->CodeLibrary;
        panel->LibraryFolder = libraries.path() + "/";
        QStringList warnings;
        const TCodeLibraryControls &controls = panel->Controls();
        QTreeWidget *tree = controls.CodeLib;
        QVERIFY(tree);
        QCOMPARE(form.findChild<QTreeWidget *>("CodeLib"), tree);
        QCOMPARE(controls.cb_lib_selector->count(), 13);
        QCOMPARE(controls.cb_lib_selector->currentText(), QString("PHP"));

        TfrmDockBase *dock = FindDockForm("frmDockCodeLibraries");
        QVERIFY(dock);
        QVERIFY(dock->AdoptedPanel && dock->AdoptedPanel->isAncestorOf(tree));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        dock->hide();
        form.hide();
        form.show();
        // Hidden panel: no load and no warning.
        warnings << closeShownMessages(&form);
        QVERIFY(warnings.isEmpty());

        // Shown with no library installed: the warning.
        dock->show();
        form.hide();
        form.show();
        warnings << closeShownMessages(&form);
        QCOMPARE(warnings, QStringList({"The code library was not initiated!"}));
        QCOMPARE(tree->topLevelItemCount(), 0);

        // With the library installed the next showing loads it and expands its top node.
        writeLibrary(libraries.filePath("codelib_php.xml"), "PHP");
        form.hide();
        form.show();
        warnings << closeShownMessages(&form);
        QCOMPARE(warnings.size(), 1);
        QCOMPARE(tree->topLevelItemCount(), 1);
        QCOMPARE(tree->topLevelItem(0)->text(0), QString("PHP"));
        QVERIFY(tree->topLevelItem(0)->isExpanded());

        // A tree that holds nodes is left as it is.
        writeLibrary(libraries.filePath("codelib_php.xml"), "Changed");
        form.hide();
        form.show();
        QCOMPARE(tree->topLevelItem(0)->text(0), QString("PHP"));

        // The selector loads the library of its index; a missing one warns and keeps the tree.
        writeLibrary(libraries.filePath("codelib_js.xml"), "JavaScript");
        controls.cb_lib_selector->setCurrentIndex(5);
        panel->cb_lib_selectorChange();
        QCOMPARE(tree->topLevelItem(0)->text(0), QString("JavaScript"));
        controls.cb_lib_selector->setCurrentIndex(12);
        panel->cb_lib_selectorChange();
        warnings << closeShownMessages(&form);
        QCOMPARE(warnings.size(), 2);
        QCOMPARE(tree->topLevelItem(0)->text(0), QString("JavaScript"));
        QVERIFY(tree->isEnabled());

        // Closing frees the tree.
        TMainAssembly::AuthoringCommands(form)->FreeCodeLibrary();
        QCOMPARE(tree->topLevelItemCount(), 0);

        // The View menu item loads the default library when it shows the panel.
        QFile::remove(libraries.filePath("codelib_php.xml"));
        QAction *item = form.findChild<QAction *>("itemTabCodeLib");
        QVERIFY(item);
        dock->hide();
        item->setChecked(false);
        item->trigger();
        QVERIFY(dock->isVisible());
        warnings << closeShownMessages(&form);
        QCOMPARE(warnings.size(), 3);
        form.close();
    }

    // The window is there from the start with its caption, but its controls are made only when
    // it is first seen: not while it is hidden, nor as a tab behind another window. Brought to
    // the front by the View menu item, it shows the PHP library at once.
    void controlsMadeWhenFirstSeen()
    {
        QTemporaryDir libraries;
        writeLibrary(libraries.filePath("codelib_php.xml"), "PHP");
        // Fresh settings: the first start's arrangement, where the window is hidden.
        QFile::remove(TRegistry::FileName());
        QFile::remove(TSettingsStore::DefaultFileName());
        TMainForm form;
        TMainAssembly::CreateProgramForms(form);
        TCodeLibraryPanel *panel = TMainAssembly::AuthoringCommands(form)->CodeLibrary;
        panel->LibraryFolder = libraries.path() + "/";
        TfrmDockBase *dock = FindDockForm("frmDockCodeLibraries");
        QVERIFY(dock);
        QCOMPARE(dock->windowTitle(), QString("Code Libraries"));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(!form.findChild<QTreeWidget *>("CodeLib"));

        TfrmDockBase *snippets = FindDockForm("frmDockCodeSnippets");
        form.addDockWidget(Qt::LeftDockWidgetArea, snippets);
        form.tabifyDockWidget(snippets, dock);
        snippets->show();
        dock->show();
        snippets->raise();
        QTRY_VERIFY(snippets->ContentCreated());
        QCoreApplication::processEvents();
        QVERIFY(dock->isVisible());
        QVERIFY(!form.findChild<QTreeWidget *>("CodeLib"));

        QAction *item = form.findChild<QAction *>("itemTabCodeLib");
        QVERIFY(item);
        item->trigger();
        QTRY_VERIFY(dock->ContentCreated());
        QTreeWidget *tree = form.findChild<QTreeWidget *>("CodeLib");
        QVERIFY(tree);
        QCOMPARE(panel->Controls().CodeLib, tree);
        QTRY_VERIFY(tree->isVisible());
        QCOMPARE(tree->topLevelItemCount(), 1);
        QCOMPARE(tree->topLevelItem(0)->text(0), QString("PHP"));
        QVERIFY(tree->topLevelItem(0)->isExpanded());
        QCOMPARE(closeShownMessages(&form), QStringList());
        form.close();
    }

    // "More Colors" opens on the caller's colour and gives it back on OK; Cancel leaves it.
    void colorDialog()
    {
        QColor color(255, 128, 0);
        {
            TModalReply answer([](QWidget *modal) {
                auto *dialog = qobject_cast<Tdlg_colors *>(modal);
                QVERIFY2(dialog, qPrintable(TModalReply::Describe(modal)));
                QCOMPARE(dialog->edtValue->text(), QString("#FF8000"));
                QCOMPARE(dialog->SampleColor(), QColor(255, 128, 0));
                dialog->btnOk->click();
            });
            QVERIFY(ExecuteColorDialog(color));
        }
        QCOMPARE(color, QColor(255, 128, 0));
        {
            TModalReply answer([](QWidget *modal) {
                auto *dialog = qobject_cast<Tdlg_colors *>(modal);
                QVERIFY2(dialog, qPrintable(TModalReply::Describe(modal)));
                dialog->ColorPicker->SetSelectedColor(Qt::green);
                emit dialog->ColorPicker->ColorChanged(Qt::green);
                QCOMPARE(dialog->edtValue->text(), QString("#00FF00"));
                QTest::keyClick(dialog->edtValue, Qt::Key_Escape);
            });
            QVERIFY(!ExecuteColorDialog(color));
        }
        QCOMPARE(color, QColor(255, 128, 0));
    }

    void autoCompleteText_data()
    {
        QTest::addColumn<TItemList>("entries");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << TItemList() << QString();
        QTest::newRow("one") << TItemList{{"arr", "array()"}} << QString("[arr | ]\narray()\n");
        QTest::newRow("two, lines") << TItemList{{"if", "if (|) {\r\n}"}, {"e", ""}}
                                    << QString("[if | ]\nif (|) {\n}\n\n[e | ]\n");
    }
    void autoCompleteText()
    {
        QFETCH(TItemList, entries);
        QFETCH(QString, text);
        QCOMPARE(AutoCompleteDefinitionText(entries), text);
    }

    // Each document window's auto-completion serves its editor with the main window's text,
    // and takes the text again when the list is read again.
    void autoCompleteInDocumentWindows()
    {
        const QString folder = TMainAssembly::UserDataFolder();
        QVERIFY(SaveAutoCompleteXml({{"a", "alpha"}}, folder, UserDataFile::AutoComplete));
        TMainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        TMainFormAuthoringCommands *commands = TMainAssembly::AuthoringCommands(form);
        QCOMPARE(commands->AutoCompleteLoad, QString("[a | ]\nalpha\n"));
        TMainChildForm *window = form.New();
        TSynAutoComplete *completion = TMainFormAuthoringCommands::AutoCompleteOf(window);
        QVERIFY(completion);
        QCOMPARE(completion->Editor(), window->EditMemo());
        QCOMPARE(completion->ServedEditors(), QList<TCodeEditor *>{window->EditMemo()});
        QCOMPARE(completion->Names(), QStringList{"a"});
        QCOMPARE(completion->Bodies(), QStringList{"alpha"});

        QVERIFY(SaveAutoCompleteXml({{"b", "beta"}}, folder, UserDataFile::AutoComplete));
        commands->actLoadAutoCompleteExecute();
        QCOMPARE(completion->Names(), QStringList{"b"});
        QCOMPARE(completion->Bodies(), QStringList{"beta"});
        window->EditMemo()->SetModified(false);
        QVERIFY(form.close());
    }
};

QTEST_MAIN(TestCodeLibrary)
#include "test_codelibrary.moc"
