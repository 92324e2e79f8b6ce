// The first start under a fresh user folder, with the program's Data folder beside the program
// as the build puts it: the default auto-complete list is copied to the user folder, the shipped
// indent and libraries are found, and Ctrl+J expands a typed name in a PHP document.
#include "app/document/MainCld.h"
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "authoring/ui/panels/uCodeLibraryPanel.h"
#include "authoring/ui/uInsertionChannel.h"
#include "authoring/ui/uMainFormAuthoringCommands.h"
#include "shell/document/uFileIO.h"
#include "shell/settings/uUserData.h"
#include "shell/uXmlLists.h"
#include "shell/ui/docking/uDockBaseForm.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "tools/ui/preferences/dlgPreferences.h"

#include "EditorMarks.h"
#include "app/mainform/uMainNewDocuments.h"

#include "../ModalReply.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace EditorMarks;

namespace {

const QString kShipped = QStringLiteral(TARVELO_DATA "/Libraries/autocomplete_org.xml");

// The start and end tags of an HTML text balance (void elements need no end tag).
QString unbalancedTag(const QString &html)
{
    static const QStringList voids = {"meta", "img", "input", "link", "br", "hr"};
    static const QRegularExpression tag(QStringLiteral("<(/?)([a-zA-Z0-9]+)[^>]*>"));
    QStringList open;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString name = m.captured(2).toLower();
        if (voids.contains(name))
            continue;
        if (m.captured(1).isEmpty())
            open << name;
        else if (open.isEmpty() || open.takeLast() != name)
            return name;
    }
    return open.value(0);
}

} // namespace

class TestFirstStart : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;

private slots:
    void initTestCase()
    {
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        // The build copied the program's data beside this program, as beside the IDE.
        QVERIFY2(QFileInfo(TMainForm::ProgramFolder() + "Data/Libraries").isDir(),
                 qPrintable(TMainForm::ProgramFolder()));
    }

    void freshUserFolder()
    {
        const QString userFolder = TMainAssembly::UserDataFolder();
        QVERIFY(userFolder.startsWith(m_config.path()));
        QVERIFY(!QFile::exists(userFolder + "autocomplete.xml"));
        TMainForm form;
        TMainAssembly::CreateProgramForms(form);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        // The shipped list became the user's own, entry for entry, once the window was painted.
        QTRY_VERIFY(QFile::exists(userFolder + "autocomplete.xml"));
        TItemList shipped, copied;
        QCOMPARE(LoadAutoCompleteXml(&shipped, QFileInfo(kShipped).path(), "autocomplete_org.xml"),
                 TListLoadResult::Loaded);
        QCOMPARE(LoadAutoCompleteXml(&copied, userFolder, "autocomplete.xml"),
                 TListLoadResult::Loaded);
        QCOMPARE(copied, shipped);
        QCOMPARE(TMainAssembly::AuthoringCommands(form)->AutoCompleteItems, shipped);
        // The shipped indent is one tab.
        QCOMPARE(TMainAssembly::AuthoringCommands(form)->Channel->IndentText(), QString("\t"));

        // Typing "fore" and Ctrl+J in a PHP document gives the loop, the caret inside.
        TMainChildForm *window = TMainAssembly::NewDocuments(form)->NewKind("SyntaxItemPHP");
        TCodeEditor *editor = window->EditMemo();
        editor->SetLineEnding(1);
        editor->setEolMode(QsciScintilla::EolUnix);
        editor->setFocus();
        set(editor, "<?php\n‸");
        QTest::keyClicks(editor, "fore");
        QTest::keyClick(editor, Qt::Key_J, Qt::ControlModifier);
        QCOMPARE(get(editor), QString("<?php\nforeach ($items as $item) {\n    ‸\n}"));
        editor->undo();
        QCOMPARE(editor->text(), QString("<?php\nfore"));

        // The code library panel finds the shipped PHP library.
        TCodeLibraryPanel *panel = TMainAssembly::AuthoringCommands(form)->CodeLibrary;
        FindDockForm("frmDockCodeLibraries")->show();
        TMainAssembly::AuthoringCommands(form)->LoadDefaultCodeLibrary();
        QTRY_COMPARE(panel->Controls().CodeLib->topLevelItemCount(), 1);
        QCOMPARE(panel->Controls().CodeLib->topLevelItem(0)->text(0), QString("PHP"));
        QCOMPARE(closeShownMessages(&form), QStringList());

        // Nothing is written beside the program.
        QVERIFY(!QFile::exists(TMainForm::ProgramFolder() + "Data/autocomplete.xml"));
        editor->SetModified(false);
        form.close();
    }

    // The default list is copied in once the window is painted; the preferences opened sooner
    // still list it as the user's own, and so a change there keeps the other items.
    void completionPageBeforeFirstPaint()
    {
        const QString userFolder = TMainAssembly::UserDataFolder();
        QFile::remove(userFolder + "autocomplete.xml");
        TItemList shipped;
        QCOMPARE(LoadAutoCompleteXml(&shipped, QFileInfo(kShipped).path(), "autocomplete_org.xml"),
                 TListLoadResult::Loaded);
        TMainForm form;
        TMainAssembly::CreateProgramForms(form);
        form.show(); // the settings are applied; nothing has been painted yet
        QVERIFY(!QFile::exists(userFolder + "autocomplete.xml"));
        Tdlg_preferences dialog(TMainAssembly::Host(form));
        QTreeWidgetItemIterator node(dialog.Tree());
        while (*node && (*node)->text(0) != "Auto Completions")
            ++node;
        QVERIFY(*node);
        dialog.Tree()->setCurrentItem(*node);
        auto *list = dialog.findChild<QTreeWidget *>("lvAutoComplete");
        QVERIFY(list);
        QCOMPARE(list->topLevelItemCount(), shipped.size());
        QCOMPARE(list->topLevelItem(0)->text(0), shipped.first().value(0));
        TItemList copied;
        QCOMPARE(LoadAutoCompleteXml(&copied, userFolder, "autocomplete.xml"),
                 TListLoadResult::Loaded);
        QCOMPARE(copied, shipped);
        form.close();
    }

    // Every default item has its caret marker, and what it expands to is PHP that PHP 8.2
    // accepts, or HTML whose tags balance.
    void shippedListIsValid()
    {
        TItemList items;
        QCOMPARE(LoadAutoCompleteXml(&items, QFileInfo(kShipped).path(), "autocomplete_org.xml"),
                 TListLoadResult::Loaded);
        QVERIFY(items.size() >= 30);
        QStringList names;
        for (const QStringList &item : std::as_const(items)) {
            const QString name = item.value(0);
            QString result = item.value(1);
            QVERIFY2(!names.contains(name), qPrintable(name));
            names << name;
            QVERIFY2(result.contains('|'), qPrintable(name));
            result.remove(result.indexOf('|'), 1);
            if (result.startsWith('<') && !result.startsWith("<?")) {
                const QString bad = unbalancedTag(result);
                QVERIFY2(bad.isEmpty(), qPrintable(name + ": " + bad));
                continue;
            }
            QTemporaryDir dir;
            const QString file = dir.filePath("item.php");
            QVERIFY(WriteBinaryFile(
                file, (result.startsWith("<?") ? result : "<?php\n" + result).toUtf8()));
            QProcess php;
            php.start("php", {"-n", "-dxdebug.mode=off", "-l", file});
            QVERIFY(php.waitForFinished(30000));
            QVERIFY2(php.exitCode() == 0,
                     qPrintable(name + ": " + result + "\n" + php.readAllStandardOutput()));
        }
        for (const char *name : {"fore", "fn", "cls", "tryc", "html5", "table", "ul"})
            QVERIFY2(names.contains(name), name);
    }
};

QTEST_MAIN(TestFirstStart)
#include "test_firststart.moc"
