// The Auto Corrections and Auto Completions pages: loading, the list commands, what is written
// when, and the sort state kept across showings.
#include "app/document/MainCld.h"
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "authoring/ui/dialogs/dlgAutoComplete.h"
#include "shell/settings/uRegistry.h"
#include "shell/settings/uUserDataFiles.h"
#include "shell/uXmlLists.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uWorkbench.h"
#include "tools/ui/preferences/dlgPreferences.h"
#include "tools/ui/preferences/uPreferenceAutoLists.h"
#include "tools/ui/preferences/uPreferencePages.h"

#include "../ModalReply.h"

#include <QDir>
#include <QInputDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

// Works the two list pages of the preferences dialog and then compares the list shown with what
// reached the disk. Modal boxes block the code that opens them, so each test sets up a TModalReply
// with the answers before it triggers a command. The tests share one user data folder and the sort
// state, which outlives a dialog; therefore each test first writes or removes the list file it
// starts from.
QByteArray readFile(const QString &name)
{
    QFile f(name);
    // A file that cannot be opened reads as empty, so a missing file shows up in the comparison
    // that follows.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &name, const QByteArray &bytes)
{
    // The folder is not created here and must exist already. Earlier contents are replaced, not
    // added to.
    QFile f(name);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void showNode(Tdlg_preferences &dialog, int node)
{
    // Walks the tree from the top, children right after their parent, counting from 0. Making the
    // item current is what brings up its page, which the lists need before they can be used.
    QTreeWidgetItemIterator it(dialog.Tree());
    for (int n = 0; *it && n < node; ++n)
        ++it;
    dialog.Tree()->setCurrentItem(*it);
}

// Answers an input box with a text (or cancels it), checking the text it was preset with.
TModalReply::Handler input(const QString &text, const QString &preset = QString(),
                           bool accept = true)
{
    // The values are captured by copy because the box opens long after input() has returned.
    return [text, preset, accept](QWidget *modal) {
        auto *box = qobject_cast<QInputDialog *>(modal);
        QVERIFY(box);
        // The preset is checked before the text is overwritten, even when the box is then
        // cancelled.
        QCOMPARE(box->textValue(), preset);
        box->setTextValue(text);
        accept ? box->accept() : box->reject();
    };
}

TModalReply::Handler completion(const QString &name, const QString &result,
                                QString *shown = nullptr)
{
    return [=](QWidget *modal) {
        auto *dialog = qobject_cast<Tdlg_autocomplete *>(modal);
        QVERIFY(dialog);
        // Hands back the result text as the dialog first showed it, before it is replaced. The
        // string pointed to must live until the box has been answered.
        if (shown)
            *shown = dialog->memo_result->text();
        dialog->edt_name->setText(name);
        dialog->memo_result->setText(result);
        dialog->accept();
    };
}

QStringList captions(QTreeWidget *list)
{
    // Reads the first column from top to bottom, so the answer also tells the order on screen.
    QStringList names;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        names << list->topLevelItem(i)->text(0);
    return names;
}

QString userFile(const char *name)
{
    // Nothing is put between folder and name, so the folder has to end with its separator.
    return TMainAssembly::UserDataFolder() + QLatin1String(name);
}

// Positions in the tree as showNode counts them; a page added further up shifts both.
const int kAutoCompleteNode = 12;
const int kAutoCorrectNode = 13;

} // namespace

class TestPreferenceLists : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;

private slots:
    // Runs before the other tests, so every form they make already sees the temporary
    // configuration folder.
    void initTestCase() { qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8()); }

    // The legacy list shows until the file replaces it; the file's lines split at their last TAB.
    void autoCorrectLoading()
    {
        // The old list in the settings is read only while this file is missing.
        QFile::remove(userFile("AutoCorrect.dat"));
        {
            std::unique_ptr<QSettings> registry = TRegistry::Open();
            const QString key = TPreferenceAutoLists::LegacyAutoCorrectKey();
            // The count is 3 but number 1 is left out on purpose: the gap is skipped and two
            // entries remain.
            registry->setValue(key + "/Count", 3);
            registry->setValue(key + "/Original0", "teh");
            registry->setValue(key + "/Correction0", "the");
            registry->setValue(key + "/Original2", "adn");
            registry->setValue(key + "/Correction2", "and");
        }
        TMainForm form;
        {
            Tdlg_preferences dialog(TMainAssembly::Host(form));
            showNode(dialog, kAutoCorrectNode);
            QCOMPARE(dialog.AutoLists()->AutoCorrectEntries(),
                     QStringList({"teh\tthe", "adn\tand"}));
        }
        // "a TAB b TAB c" means the original "a TAB b" and the correction "c". The old list had
        // two entries as well, so it is the preset checked in the edit below that proves the file
        // was used.
        writeFile(userFile("AutoCorrect.dat"), "a\tb\tc\nrecieve\treceive\n");
        Tdlg_preferences dialog(TMainAssembly::Host(form));
        showNode(dialog, kAutoCorrectNode);
        auto *list = qobject_cast<QListWidget *>(dialog.Pages()->Control("lbxItems"));
        QCOMPARE(list->count(), 2);
        // Edit stays disabled until a row is chosen.
        QVERIFY(!dialog.Pages()->Control("btnEdit")->isEnabled());
        list->setCurrentRow(0);
        QVERIFY(dialog.Pages()->Control("btnEdit")->isEnabled());
        // Edit shows the original up to the last TAB; Cancel on the correction keeps it.
        TModalReply answer({input("a\tb2", "a\tb"), input("x", "c", false)});
        dialog.Pages()->Button("btnEdit")->click();
        QCOMPARE(dialog.AutoLists()->AutoCorrectEntries().at(0), QStringLiteral("a\tb2\tc"));
        // The later tests remove the file and expect an empty list, so the old entries must not
        // stay behind to fill it.
        TRegistry::Open()->remove(TPreferenceAutoLists::LegacyAutoCorrectKey());
    }

    // New adds only when both texts are given; Edit and Delete need a selection.
    void autoCorrectCommands()
    {
        QFile::remove(userFile("AutoCorrect.dat"));
        TMainForm form;
        Tdlg_preferences dialog(TMainAssembly::Host(form));
        showNode(dialog, kAutoCorrectNode);
        TPreferenceAutoLists *lists = dialog.AutoLists();
        {
            // A correction left empty adds nothing; the next block does the same for an empty
            // original.
            TModalReply answer({input("only"), input("")});
            dialog.Pages()->Button("btnAdd")->click();
        }
        {
            TModalReply answer({input(""), input("only")});
            dialog.Pages()->Button("btnAdd")->click();
        }
        {
            TModalReply answer(input("x", QString(), false)); // Cancel on the first box
            dialog.Pages()->Button("btnAdd")->click();
        }
        // None of the three attempts may have left an entry.
        QVERIFY(lists->AutoCorrectEntries().isEmpty());
        {
            TModalReply answer({input("teh"), input("the")});
            dialog.Pages()->Button("btnAdd")->click();
        }
        QCOMPARE(lists->AutoCorrectEntries(), QStringList("teh\tthe"));
        {
            TModalReply answer(press(QMessageBox::Ok));
            // The handler is called directly, as a click on the disabled button would do nothing.
            // The message also shows that adding an entry does not select it.
            lists->btnEditClick();
            QCOMPARE(answer.Text,
                     QStringLiteral("Please select an item before executing this command!"));
        }
        {
            // Delete asks for confirmation first and only then notices that nothing is selected,
            // so the notice is the second box. value(1) gives an empty text if that box never
            // came, and the comparison fails without reading past the end.
            TModalReply answer({press(QMessageBox::Yes), press(QMessageBox::Ok)});
            lists->btnDeleteClick();
            QCOMPARE(answer.Texts.value(1),
                     QStringLiteral("Please select an item before executing this command!"));
        }
        auto *list = qobject_cast<QListWidget *>(dialog.Pages()->Control("lbxItems"));
        list->setCurrentRow(0);
        {
            TModalReply answer(press(QMessageBox::Yes));
            lists->btnDeleteClick();
            QCOMPARE(answer.Text, QStringLiteral("Are you sure you wish to delete this item?"));
        }
        QVERIFY(lists->AutoCorrectEntries().isEmpty());
    }

    // The file is written on OK only when the page was shown; Cancel writes nothing.
    void autoCorrectWrittenOnOk()
    {
        // Saving ends lines with CR LF, as the last check here shows. With a bare LF in the
        // original, even a rewrite with the same entries would be noticed.
        const QByteArray original = "keep\tme\n";
        writeFile(userFile("AutoCorrect.dat"), original);
        TMainForm form;
        {
            Tdlg_preferences dialog(TMainAssembly::Host(form));
            // The page was never shown, so OK has to leave out its save step.
            dialog.ButtonOKClick();
            QVERIFY(!dialog.StepsRun().contains("SaveAutoCorrect"));
        }
        QCOMPARE(readFile(userFile("AutoCorrect.dat")), original);
        {
            Tdlg_preferences dialog(TMainAssembly::Host(form));
            showNode(dialog, kAutoCorrectNode);
            TModalReply answer({input("teh"), input("the")});
            dialog.Pages()->Button("btnAdd")->click();
            // The added entry is in the dialog's list at this point and must vanish with it.
            dialog.reject();
        }
        QCOMPARE(readFile(userFile("AutoCorrect.dat")), original);
        {
            Tdlg_preferences dialog(TMainAssembly::Host(form));
            showNode(dialog, kAutoCorrectNode);
            TModalReply answer({input("teh"), input("the")});
            dialog.Pages()->Button("btnAdd")->click();
            dialog.ButtonOKClick();
        }
        // The old line is written again too and takes on the new line ending.
        QCOMPARE(readFile(userFile("AutoCorrect.dat")), QByteArray("keep\tme\r\nteh\tthe\r\n"));
    }

    // A correction added with OK works in a document opened afterwards, though a document opened
    // before had the list read already.
    void autoCorrectAddedThenTyped()
    {
        // The process number keeps two runs at the same time out of each other's folder.
        const QString folder =
            QDir::tempPath() +
            QStringLiteral("/autocorrect-%1").arg(QCoreApplication::applicationPid());
        QVERIFY(QDir().mkpath(folder));
        writeFile(userFile("AutoCorrect.dat"), "keep\tme\n");
        TMainForm form;
        TMainAssembly::Host(form).Workbench.Settings().SetValue(
            QStringLiteral("chkEditorAutoCorrectEnabled.Checked"), true);
        form.show();
        // Typed keys later go to the widget with the focus, which needs an active window.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        writeFile(folder + QStringLiteral("/before.txt"), "");
        // Opened for its effect alone: the list is read now, while it lacks "teh".
        QVERIFY(form.OpenDocument(folder + QStringLiteral("/before.txt")));
        {
            Tdlg_preferences dialog(TMainAssembly::Host(form));
            showNode(dialog, kAutoCorrectNode);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            TModalReply answer({input("teh"), input("the")});
            dialog.Pages()->Button("btnAdd")->click();
            auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("ButtonOK"));
            QVERIFY(ok);
            // A real click on the visible button takes the path a user takes; the other tests call
            // the handler.
            QTest::mouseClick(ok, Qt::LeftButton);
            QTRY_VERIFY(!dialog.isVisible());
        }
        writeFile(folder + QStringLiteral("/after.txt"), "");
        QVERIFY(form.OpenDocument(folder + QStringLiteral("/after.txt")));
        // The keys must not be sent before the new document's editor has the focus, or they would
        // land elsewhere.
        QTRY_VERIFY(QApplication::focusWidget() == TMainAssembly::ActiveDocument(form)->EditMemo());
        // The blank after the word sets off the correction and stays in the text, hence "the "
        // with its blank.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("teh "));
        QCOMPARE(TMainAssembly::ActiveDocument(form)->EditMemo()->text(), QStringLiteral("the "));
        for (TMainChildForm *window : TMainAssembly::Documents(form)) {
            // An unmodified document closes without asking to be saved; no answer is prepared for
            // such a question.
            window->EditMemo()->SetModified(false);
            window->close();
        }
        QDir(folder).removeRecursively();
    }

    // The completion items: every change is written at once; Delete asks once for all selected
    // items and writes the list whatever the answer; an edited result shows TABs as the indent.
    void autoCompleteCommands()
    {
        const QString folder = TMainAssembly::UserDataFolder();
        QVERIFY(SaveAutoCompleteXml({{"b", "beta"}, {"a", "al\tpha"}, {"c", "gamma"}}, folder,
                                    UserDataFile::AutoComplete));
        TMainForm form;
        // With two blanks as the indent, the stored "al TAB pha" is shown in the edit dialog as
        // "al  pha".
        TMainAssembly::Host(form).Workbench.SessionFiles().IndentText = "  ";
        Tdlg_preferences dialog(TMainAssembly::Host(form));
        showNode(dialog, kAutoCompleteNode);
        auto *list = qobject_cast<QTreeWidget *>(dialog.Pages()->Control("lvAutoComplete"));
        QCOMPARE(captions(list), QStringList({"b", "a", "c"}));
        TPreferenceAutoLists *lists = dialog.AutoLists();
        {
            TModalReply answer(completion("d", "delta"));
            lists->btn_autocomplete_newClick();
        }
        // Reads the file anew at each call, so the checks see what was written and not what the
        // list shows.
        auto stored = [&] {
            TItemList items;
            LoadAutoCompleteXml(&items, folder, UserDataFile::AutoComplete);
            return items;
        };
        QCOMPARE(stored().size(), 4);
        QCOMPARE(stored().at(3), QStringList({"d", "delta"}));
        {
            QString shown;
            list->setCurrentItem(list->topLevelItem(1));
            TModalReply answer(completion("a", "alpha\t2", &shown));
            lists->btn_autocomplete_editClick();
            QCOMPARE(shown, QStringLiteral("al  pha"));
        }
        // A TAB entered in the dialog is stored as a TAB, and the item keeps its place in the
        // list.
        QCOMPARE(stored().at(1), QStringList({"a", "alpha\t2"}));

        // Editing left "a" selected. From here the first three items are selected and "d" is not.
        list->clearSelection();
        for (int i : {0, 1, 2})
            list->topLevelItem(i)->setSelected(true);
        {
            TModalReply answer(press(QMessageBox::No));
            // With the file gone, finding four items afterwards proves that the list was written
            // although the answer was No.
            QFile::remove(folder + UserDataFile::AutoComplete);
            lists->btn_autocomplete_deleteClick();
        }
        QCOMPARE(stored().size(), 4); // rewritten unchanged
        {
            TModalReply answer(press(QMessageBox::Yes));
            lists->btn_autocomplete_deleteClick();
            // One question covers all three items, which were still selected after the No.
            QCOMPARE(answer.Seen, 1);
        }
        QCOMPARE(stored(), TItemList({{"d", "delta"}}));
    }

    // The first click on "Item" sorts ascending, the first on "Result" descending; the state
    // lives on into the next showing.
    void autoCompleteSorting()
    {
        const QString folder = TMainAssembly::UserDataFolder();
        // The mixed case is deliberate: a sort that minded case would put "C" before "a" and "Y"
        // before "x".
        QVERIFY(SaveAutoCompleteXml({{"b", "Y"}, {"a", "z"}, {"C", "x"}}, folder,
                                    UserDataFile::AutoComplete));
        TMainForm form;
        {
            Tdlg_preferences dialog(TMainAssembly::Host(form));
            showNode(dialog, kAutoCompleteNode);
            auto *list = qobject_cast<QTreeWidget *>(dialog.Pages()->Control("lvAutoComplete"));
            // Expects that no column was sorted earlier in this process, so a new test that sorts
            // has to come after this one.
            dialog.AutoLists()->lvAutoCompleteColumnClick(0);
            QCOMPARE(captions(list), QStringList({"a", "b", "C"}));
            // A second click on the same column turns the order round, and the flag is left at
            // descending.
            dialog.AutoLists()->lvAutoCompleteColumnClick(0);
            QCOMPARE(captions(list), QStringList({"C", "b", "a"}));
        }
        Tdlg_preferences dialog(TMainAssembly::Host(form));
        showNode(dialog, kAutoCompleteNode);
        auto *list = qobject_cast<QTreeWidget *>(dialog.Pages()->Control("lvAutoComplete"));
        // Column 1 is new: the flag (descending now) stays.
        dialog.AutoLists()->lvAutoCompleteColumnClick(1);
        // Descending by result without regard to case gives z, Y, x, which belong to a, b, C. The
        // captions look ascending only because of the chosen data.
        QCOMPARE(captions(list), QStringList({"a", "b", "C"}));
        QCOMPARE(TPreferenceAutoLists::LastSortedColumn, 1);
    }
};

// These tests show real windows and send mouse clicks and keys, so they need the full widget
// application.
QTEST_MAIN(TestPreferenceLists)
#include "test_preferencelists.moc"
