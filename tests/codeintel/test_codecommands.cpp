// The declaration dialogs ("Jump to Declaration" and "Select File") and the main window's
// code-intelligence commands: go to declaration, the declaration lists, the class and function
// boxes, the phpDoc items and the images.
#include "../MenuClicks.h"
#include "../ModalReply.h"
#include "../shell/TestFiles.h"
#include "app/document/MainCld.h"
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "codeintel/CodeItem.h"
#include "codeintel/WebCodeManager.h"
#include "codeintel/WebJumpHistoryManager.h"
#include "codeintel/ui/uGlobalCodeFilterForm.h"
#include "codeintel/ui/uMainFormCodeCommands.h"
#include "codeintel/ui/uSearchListForm.h"
#include "codeintel/ui/uWebCodeExplorer.h"
#include "shell/ui/docking/uDockBaseForm.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/host/uCodeService.h"
#include "shell/ui/host/uCommandBinder.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/uCommandNames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

namespace {

const QByteArray kShop = "<?php\n"
                         "function foo() {}\n"
                         "function foobar() {}\n"
                         "$count = 1;\n"
                         "interface Shape {}\n"
                         "class Shop implements Shape {\n"
                         "    const LIMIT = 3;\n"
                         "    public $items;\n"
                         "    function foo() {}\n"
                         "}\n";

QStringList rowNames(const TGlobalCodeFilterForm *form)
{
    QStringList names;
    const TDeclarationListModel *rows = form->Rows();
    for (int r = 0; r < rows->rowCount(); ++r)
        names << rows->data(rows->index(r, 0), Qt::DisplayRole).toString();
    return names;
}

QStringList itemTexts(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

void key(QWidget *widget, Qt::Key k)
{
    QTest::keyClick(widget, k);
}

// Counts the paint events a widget receives.
class TPaintCounter : public QObject
{
public:
    explicit TPaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int Paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++Paints;
        return false;
    }
};

} // namespace

class TestCodeCommands : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_dir;

    QString file(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        writeAll(file("shop.php"), kShop);
        writeAll(file("other.php"), "<?php\nclass Other {}\nfunction bar() {}\n");
    }

    // The dialog over the search results: live filtering by name (members found by their class
    // name) and by file, the "shown/total" count, kind boxes of which one stays checked, the
    // keys of the filter box, and the name put at the top of the shared history.
    void filterDialog()
    {
        TWebCodeManager manager;
        manager.AddFile(file("shop.php"));
        manager.AddFile(file("other.php"));
        QTRY_VERIFY(manager.FileState(file("shop.php")) == cfsParsed &&
                    manager.FileState(file("other.php")) == cfsParsed);
        TCodeSearchRecArray results;
        // The parser thread may still be winding down after the last file.
        QTRY_VERIFY(!manager.SearchDeclarations(CodeDeclarationKinds, results));
        const QString total = QString::number(results.size());

        QStringList history{"Other", "bar"};
        TGlobalCodeFilterForm form(&history);
        QCOMPARE(itemTexts(form.Filter), history);
        QCOMPARE(itemTexts(form.FileFilter), QStringList()); // filled when prepared
        bool shown = false;
        TModalReply reply([&](QWidget *modal) {
            shown = true;
            QCOMPARE(modal, static_cast<QWidget *>(&form));
            QCOMPARE(itemTexts(form.FileFilter),
                     (QStringList{file("other.php"), file("shop.php")}));
            QCOMPARE(form.lblCount->text(), total + "/" + total);
            QVERIFY(!form.lblHint->isVisible());

            form.Filter->setEditText("FOO");
            QCOMPARE(rowNames(&form), (QStringList{"foo", "foobar", "Shop::foo"}));
            QCOMPARE(form.lblCount->text(), "3/" + total);
            QCOMPARE(form.FocusedEntry()->DisplayName, "foo");
            QVERIFY(form.lblFile->text().startsWith(file("shop.php") + " (Ln 2: Col "));
            key(form.Filter->lineEdit(), Qt::Key_End);
            QCOMPARE(form.FocusedEntry()->DisplayName, "Shop::foo");
            key(form.Filter->lineEdit(), Qt::Key_Down); // not beyond the last
            QCOMPARE(form.FocusedEntry()->DisplayName, "Shop::foo");
            key(form.Filter->lineEdit(), Qt::Key_Up);
            QCOMPARE(form.FocusedEntry()->DisplayName, "foobar");

            // A member is found by its class's name; the file box narrows by file.
            form.Filter->setEditText("shop::");
            QCOMPARE(rowNames(&form).size(), 3);
            QVERIFY(rowNames(&form).contains("Shop::LIMIT"));
            form.Filter->setEditText(QString());
            form.FileFilter->setEditText("OTHER");
            QCOMPARE(rowNames(&form), (QStringList{"bar", "Other"}));

            // Kinds: unchecking every box leaves the last one clicked checked.
            form.cbFunctions->click();
            QCOMPARE(rowNames(&form), QStringList{"Other"});
            QCOMPARE(form.HeaderPanel->text(),
                     "Jump to Class | Interface | Constant | Variable  Declarations ");
            for (QCheckBox *box : {form.cbConstants, form.cbVariables, form.cbClasses})
                box->click();
            QVERIFY(form.cbClasses->isChecked());
            QCOMPARE(rowNames(&form), QStringList{"Other"});
            QCOMPARE(form.HeaderPanel->text(), "Jump to Class | Interface  Declarations ");

            form.FileFilter->setEditText(QString());
            form.Filter->setEditText("sha");
            QCOMPARE(rowNames(&form), QStringList{"Shape"});
            key(form.Filter->lineEdit(), Qt::Key_Return);
        });
        TCodeSearchRec rec;
        QVERIFY(form.ChooseDeclaration(TGlobalCodeFilterForm::kfAll, QString(), rec, results));
        QVERIFY(shown);
        QCOMPARE(rec.Name, "Shape");
        QCOMPARE(rec.FileName, file("shop.php"));
        QCOMPARE(rec.Line, 5);
        QCOMPARE(history, (QStringList{"sha", "Other", "bar"}));
        QCOMPARE(form.Rows()->rowCount(), 0); // emptied at the end
    }

    // Go to declaration: a name found once is taken without the dialog, a name that is part of
    // others offers them all, a name found nowhere does nothing; the list for one file shows
    // that file's declarations of the kind, with the hint about an unfinished parse.
    void pickAndChoose()
    {
        TWebCodeManager manager;
        manager.AddFile(file("shop.php"));
        QTRY_VERIFY(manager.FileState(file("shop.php")) == cfsParsed);
        TCodeSearchRecArray results;
        manager.SearchDeclarations(CodeDeclarationKinds, results);
        QStringList history;
        TCodeSearchRec rec;
        {
            TModalReply none; // any dialog fails the test
            TGlobalCodeFilterForm form(&history);
            QVERIFY(form.PickDeclaration("foobar", results, rec));
            QCOMPARE(rec.Line, 3);
            QVERIFY(!form.PickDeclaration("nothing", results, rec));
            QCOMPARE(none.Seen, 0);
        }
        {
            QStringList offered;
            TModalReply reply([&](QWidget *modal) {
                auto *form = static_cast<TGlobalCodeFilterForm *>(modal);
                offered = rowNames(form);
                QVERIFY(!form->lblHint->isHidden());
                form->reject();
            });
            TGlobalCodeFilterForm form(&history);
            form.SetResultsComplete(false);
            QVERIFY(!form.PickDeclaration("foo", results, rec));
            QCOMPARE(offered, (QStringList{"foo", "foobar", "Shop::foo"}));
            QCOMPARE(history, QStringList{"foo"});
        }
        {
            TModalReply reply([&](QWidget *modal) {
                auto *form = static_cast<TGlobalCodeFilterForm *>(modal);
                QCOMPARE(rowNames(form), (QStringList{"foo", "foobar", "Shop::foo"}));
                QVERIFY(form->lblHint->isHidden()); // shown only once the file text changes
                QVERIFY(!form->cbClasses->isChecked());
                form->FileFilter->setEditText(file("shop"));
                QVERIFY(!form->lblHint->isHidden());
                // Sorting by name, descending on the second click.
                form->VST->header()->sectionClicked(0);
                QCOMPARE(rowNames(form), (QStringList{"Shop::foo", "foobar", "foo"}));
                form->btnOK->click();
            });
            TGlobalCodeFilterForm form(&history);
            form.SetResultsComplete(false);
            QVERIFY(form.ChooseDeclaration(TGlobalCodeFilterForm::kfFunctions, file("shop.php"),
                                           rec, results));
            // The focused row stays focused when the order changes.
            QCOMPARE(rec.Name, "foo");
            QCOMPARE(rec.Line, 2);
        }
        // Clear asks, then empties the history.
        {
            TModalReply reply({[](QWidget *modal) {
                                   auto *form = static_cast<TGlobalCodeFilterForm *>(modal);
                                   form->btnClear->click();
                                   QCOMPARE(form->Filter->count(), 0);
                                   form->reject();
                               },
                               press(QMessageBox::Yes)});
            TGlobalCodeFilterForm form(&history);
            form.ChooseDeclaration(TGlobalCodeFilterForm::kfAll, QString(), rec, results);
            QCOMPARE(reply.Text, "You are about to reset the search history for declarations, do "
                                 "you wish to continue?");
            QVERIFY(history.isEmpty());
        }
    }

    // In the main window: go to declaration of a single match jumps and adds one back entry;
    // a declaration whose file is gone moves nothing; several declarations of a reference are
    // offered sorted in "Select File" and the chosen entry leads to its own file.
    void mainWindowJumps()
    {
        TMainForm form(QStringList{});
        TMainFormCodeCommands *commands = TMainAssembly::CodeCommands(form);
        TWebJumpHistoryManager *history = commands->WebJumpHistoryManager();
        TMainAssembly::Host(form).Code->CodeManager()->AddFile(file("shop.php"));
        TMainAssembly::Host(form).Code->CodeManager()->AddFile(file("other.php"));
        QVERIFY(form.OpenDocument(file("other.php")));
        QTRY_VERIFY(TMainAssembly::Host(form).Code->CodeManager()->FileState(file("shop.php")) ==
                        cfsParsed &&
                    TMainAssembly::Host(form).Code->CodeManager()->FileState(file("other.php")) ==
                        cfsParsed);
        TCodeEditor *other = TMainAssembly::ActiveDocument(form)->EditMemo();
        other->SetCaret(3, 2);

        {
            TModalReply none;
            commands->GotoDeclaration("foobar");
            QCOMPARE(none.Seen, 0);
        }
        QCOMPARE(TMainAssembly::ActiveDocument(form)->File().FFileName, file("shop.php"));
        TCodeEditor *shop = TMainAssembly::ActiveDocument(form)->EditMemo();
        QCOMPARE(shop->CaretLine(), 3);
        QCOMPARE(shop->selectedText(), "foobar");
        const QList<TWebJumpHistoryManagerItem> back{{file("other.php"), {2, 3}}};
        QCOMPARE(history->BackList(), back);
        // Back brings the place before the jump up again, Forward the declaration.
        auto *backButton = form.findChild<QToolButton *>(wnd::tbiBack);
        auto *forwardButton = form.findChild<QToolButton *>(wnd::tbiForward);
        QVERIFY(backButton && forwardButton);
        QTest::mouseClick(backButton, Qt::LeftButton);
        QCOMPARE(TMainAssembly::ActiveDocument(form)->EditMemo(), other);
        QCOMPARE(other->CaretLine(), 3);
        QTest::mouseClick(forwardButton, Qt::LeftButton);
        QCOMPARE(TMainAssembly::ActiveDocument(form)->EditMemo(), shop);
        QCOMPARE(shop->CaretLine(), 3);

        // The file was deleted after parsing: nothing moves.
        TCodeSearchRec gone{file("gone.php"), 1, 5, "gone", nullptr};
        shop->SetCaret(2, 1);
        QVERIFY(!commands->GotoSearchRec(gone));
        QCOMPARE(TMainAssembly::ActiveDocument(form)->EditMemo(), shop);
        QCOMPARE(shop->CaretLine(), 2);
        QCOMPARE(other->CaretLine(), 3);

        // Select File: the entries sorted, each leading to its own record.
        const TCodeSearchRecArray twice{{file("z.php"), 7, 2, "Base", nullptr},
                                        {file("other.php"), 7, 2, "Other", nullptr}};
        QStringList entries;
        TModalReply reply({[&](QWidget *modal) {
                               auto *list = static_cast<TSearchListForm *>(modal);
                               QCOMPARE(list->windowTitle(), "Select File");
                               for (int i = 0; i < list->SrcList->count(); ++i)
                                   entries << list->SrcList->item(i)->text();
                               QCOMPARE(list->SrcList->currentRow(), 0);
                               list->reject();
                           },
                           [&](QWidget *modal) {
                               auto *list = static_cast<TSearchListForm *>(modal);
                               list->SrcList->setCurrentRow(0);
                               key(list->SrcList, Qt::Key_Return);
                           }});
        commands->CodeExplorerGotoFile(twice);
        QCOMPARE(entries, (QStringList{file("other.php") + " (7:2)", file("z.php") + " (7:2)"}));
        QCOMPARE(TMainAssembly::ActiveDocument(form)->EditMemo(), shop); // Cancel: nothing moved
        commands->CodeExplorerGotoFile(twice);
        QCOMPARE(TMainAssembly::ActiveDocument(form)->File().FFileName, file("other.php"));
        QCOMPARE(TMainAssembly::ActiveDocument(form)->EditMemo()->selectedText(), "Other");
    }

    // The class and function boxes follow the file the explorer shows; choosing an entry selects
    // its name without a history entry; a class that goes loses its selection.
    void classAndFunctionLists()
    {
        TMainForm form(QStringList{});
        TMainAssembly::CreateProgramForms(form);
        form.show();
        TMainFormCodeCommands *commands = TMainAssembly::CodeCommands(form);
        QVERIFY(form.OpenDocument(file("shop.php")));
        // The Declarations toolbar starts hidden; its boxes are made when it is first shown,
        // with the entries found until then.
        QTRY_COMPARE(commands->ClassResults().size(), 1);
        QVERIFY(!commands->ClassList());
        chooseMenuItem(&form, form.findChild<QAction *>(cmd::MenuItemOptionsToolbarNavigation));
        QComboBox *classes = commands->ClassList();
        QComboBox *functions = commands->FunctionList();
        QVERIFY(classes && functions);
        QCOMPARE(classes->objectName(), "ClassList");
        QCOMPARE(itemTexts(classes), QStringList{"Shop"});
        QCOMPARE(classes->currentIndex(), -1);
        QCOMPARE(itemTexts(functions), (QStringList{"foo", "foobar", "foo"}));

        TCodeEditor *editor = TMainAssembly::ActiveDocument(form)->EditMemo();
        classes->setCurrentIndex(0);
        commands->ClassListItemClick(0);
        QCOMPARE(editor->CaretLine(), 6);
        QCOMPARE(editor->selectedText(), "Shop");
        QVERIFY(commands->WebJumpHistoryManager()->BackList().isEmpty());

        // Renamed and parsed again: the box keeps no selection.
        editor->SetCaret(6, 7);
        editor->insert("X");
        TMainAssembly::Host(form).Code->CodeManager()->EditorChanged(editor);
        QTRY_COMPARE(itemTexts(classes), QStringList{"XShop"});
        QCOMPARE(classes->currentIndex(), -1);
    }

    // Each pause in typing has the document parsed again. A key typed inside a body changes no
    // declaration: the class and function boxes keep their entries (their records move with the
    // lines) and the code explorer is not drawn again; renaming a function changes both.
    void unchangedDeclarationsAreLeftAlone()
    {
        writeAll(file("cart.php"), "<?php\n"
                                   "function pay() {\n"
                                   "}\n"
                                   "class Cart {}\n"
                                   "function total() {\n"
                                   "}\n");
        TMainForm form(QStringList{});
        TMainAssembly::CreateProgramForms(form);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        FindDockForm("frmDockCodeExplorer")->show();
        TMainFormCodeCommands *commands = TMainAssembly::CodeCommands(form);
        TWebCodeExplorer *explorer = commands->CodeExplorer();
        QVERIFY(form.OpenDocument(file("cart.php")));
        chooseMenuItem(&form, form.findChild<QAction *>(cmd::MenuItemOptionsToolbarNavigation));
        QComboBox *functions = commands->FunctionList();
        QVERIFY(functions);
        QTRY_COMPARE(itemTexts(functions), (QStringList{"pay", "total"}));
        QTRY_VERIFY(explorer->viewport()->isVisible());
        functions->setCurrentIndex(1);

        int updates = 0;
        connect(explorer, &TWebCodeExplorer::OnUpdateTree, this, [&updates] { ++updates; });
        int resets = 0;
        for (QComboBox *box : {commands->ClassList(), functions})
            connect(box->model(), &QAbstractItemModel::modelReset, this, [&resets] { ++resets; });
        TPaintCounter paints(explorer->viewport());
        QTest::qWait(100); // anything still pending from the first parse is drawn first
        paints.Paints = 0;

        // A new line in the first function's body, typed as a user does.
        TCodeEditor *editor = TMainAssembly::ActiveDocument(form)->EditMemo();
        editor->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), editor);
        const int totalLine = commands->FunctionResults().value(1).Line;
        editor->SetCaret(2, 17);
        key(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(updates > 0);
        QTRY_COMPARE(commands->FunctionResults().value(1).Line, totalLine + 1);
        QTest::qWait(100);
        QCOMPARE(resets, 0);
        QCOMPARE(itemTexts(functions), (QStringList{"pay", "total"}));
        QCOMPARE(functions->currentIndex(), 1);
        QCOMPARE(paints.Paints, 0);

        // The function's name gets a letter more: the box and the tree show it.
        editor->SetCaret(6, 15);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("s"));
        QTRY_COMPARE(itemTexts(functions), (QStringList{"pay", "totals"}));
        QCOMPARE(functions->currentIndex(), -1);
        QTRY_VERIFY(paints.Paints > 0);
        const QModelIndex group = explorer->FileRoot().model()->index(
            2, 0, explorer->FileRoot()); // Functions, after the dependencies and classes
        QCOMPARE(group.data().toString(), QString("Functions"));
        QCOMPARE(group.model()->index(1, 0, group).data().toString(), QString("totals()"));
        editor->SetModified(false);
    }

    // The parse status does not flash for a parse shorter than its delay; a longer one shows
    // "Parsing..." until the parser stops.
    void parseStatus()
    {
        TMainForm form(QStringList{});
        TMainFormCodeCommands *commands = TMainAssembly::CodeCommands(form);
        QLabel *status = commands->ParseStatus();
        QVERIFY(status);
        commands->WebCodeManagerThreadStatus(true);
        QCOMPARE(status->text(), QString());
        commands->WebCodeManagerThreadStatus(false);
        QTest::qWait(TMainFormCodeCommands::ParseStatusDelayMs + 100);
        QCOMPARE(status->text(), QString());

        commands->WebCodeManagerThreadStatus(true);
        QTRY_COMPARE(status->text(), QString("Parsing..."));
        commands->WebCodeManagerThreadStatus(true);
        QCOMPARE(status->text(), QString("Parsing..."));
        commands->WebCodeManagerThreadStatus(false);
        QCOMPARE(status->text(), QString());
    }

    // Next declaration on a document whose parse is still under way does not hold the window:
    // a key typed meanwhile is handled after the command, not inside it. Closing the document
    // drops the waiting command, ends the parse and takes "Parsing..." away.
    void declarationWhileParsing()
    {
        QByteArray big = "<?php\n";
        for (int i = 0; big.size() < 25 * 1024 * 1024; ++i)
            big += "function f" + QByteArray::number(i) + "($a) { return $a + " +
                   QByteArray::number(i) + "; }\n";
        writeAll(file("big.php"), big);
        TMainForm form(QStringList{});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        TWebCodeManager *manager = TMainAssembly::Host(form).Code->CodeManager();
        QVERIFY(form.OpenDocument(file("big.php")));
        TMainChildForm *window = TMainAssembly::ActiveDocument(form);
        QTRY_COMPARE(QApplication::focusWidget(), window->EditMemo());
        QVERIFY(manager->FileState(file("big.php")) != cfsParsed);
        QTRY_COMPARE(TMainAssembly::CodeCommands(form)->ParseStatus()->text(),
                     QString("Parsing..."));

        QPointer<TMainChildForm> open(window);
        QTimer::singleShot(0, &form, [] {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::AltModifier);
        // The command waits for the parse without the window: Ctrl+W has not come yet.
        QVERIFY(TMainAssembly::Documents(form).contains(window));
        QCOMPARE(manager->WaitingCommands(), 1);
        QTRY_VERIFY(!open);
        QCOMPARE(manager->WaitingCommands(), 0);
        QTRY_COMPARE(TMainAssembly::CodeCommands(form)->ParseStatus()->text(), QString());
        QCOMPARE(manager->FileState(file("big.php")), -1);
    }

    // The phpDoc items for every open document need two documents; the ones for the active
    // document ask the navigator whether they would find something. The PHP toolbar's drop-down
    // holds the same items under its wizard and tags, and with no document only the wizard.
    void phpDocItems()
    {
        TMainForm form(QStringList{});
        TMainFormCodeCommands *commands = TMainAssembly::CodeCommands(form);
        QMenu *toolbarMenu =
            TMainAssembly::Binder(form)->Items(cmd::btn_toolbar_phpdoc).value(0)->menu();
        QVERIFY(toolbarMenu);
        QStringList names;
        for (QAction *item : toolbarMenu->actions())
            names << (item->isSeparator() ? QStringLiteral("-") : item->objectName());
        QCOMPARE(names.join(u' '),
                 "btn_phpdoc_toolbar - btn_phpdoc_tags_toolbar - btnPhpdoc_extract_class "
                 "btnPhpdoc_extract_function btnPhpdoc_extract_simplefunction - "
                 "btnPhpdoc_extract_all_class btnPhpdoc_extract_all_function "
                 "btnPhpdoc_extract_all_simple_function - btnPhpdoc_extract_all_class_allfiles "
                 "btnPhpdoc_extract_all_function_allfiles "
                 "btnPhpdoc_extract_all_simple_function_allfiles");
        QMetaObject::invokeMethod(toolbarMenu, "aboutToShow");
        for (QAction *item : toolbarMenu->actions())
            QCOMPARE(item->isEnabled(),
                     item->isSeparator() || item->objectName() == cmd::btn_phpdoc_toolbar);
        bool wizardRan = false;
        connect(TMainAssembly::Binder(form)->Items(cmd::btnPhpdoc).value(0), &QAction::triggered,
                this, [&wizardRan] { wizardRan = true; });
        {
            // Whatever the wizard opens (with no phpDocumentor set up: a message, then the
            // preferences) is closed again.
            const TModalReply::Handler close = [](QWidget *dialog) {
                if (auto *d = qobject_cast<QDialog *>(dialog))
                    d->reject();
            };
            TModalReply reply({close, close, close});
            toolbarMenu->actions().constFirst()->trigger();
            QVERIFY(wizardRan);
        }

        QVERIFY(form.OpenDocument(file("shop.php")));
        QTRY_VERIFY(TMainAssembly::Host(form).Code->CodeManager()->FileState(file("shop.php")) ==
                    cfsParsed);
        const auto enabled = [&form](const char *name) {
            return TMainAssembly::Binder(form)->Items(name).value(0)->isEnabled();
        };
        commands->btnDocumentationPopup();
        QVERIFY(enabled(cmd::btnPhpdoc_extract_all_function));
        QVERIFY(enabled(cmd::btnPhpdoc_extract_all_class));
        QVERIFY(!enabled(cmd::btnPhpdoc_extract_all_function_allfiles));
        QVERIFY(!enabled(cmd::btnPhpdoc_extract_all_class_allfiles));
        QVERIFY(form.OpenDocument(file("other.php")));
        QMetaObject::invokeMethod(toolbarMenu, "aboutToShow");
        QVERIFY(enabled(cmd::btn_phpdoc_tags_toolbar));
        QVERIFY(enabled(cmd::btnPhpdoc_extract_all_function_allfiles));
        QVERIFY(enabled(cmd::btnPhpdoc_extract_all_simple_function_allfiles));
        QVERIFY(enabled(cmd::btnPhpdoc_extract_all_class_allfiles));
    }

    // The image tables of the explorer's nodes and the completion entries.
    void images()
    {
        using C = TMainFormCodeCommands;
        QCOMPARE(C::CodeExplorerGetImageIndex(cnkIncludeFile, cikdRequireOnce, false), 12);
        QCOMPARE(C::CodeExplorerGetImageIndex(cnkIncludeFile, cikdInclude, false), 13);
        QCOMPARE(C::CodeExplorerGetImageIndex(cnkClassImplement, 0, false), 22);
        QCOMPARE(C::CodeExplorerGetImageIndex(cnkFunctions, 0, true), 3);
        QCOMPARE(C::CodeExplorerGetImageIndex(cnkInterfaceExtend, 0, false), 2);
        QCOMPARE(C::WebCodeManagerCompletionImageIndex(cciDefault), -1);
        QCOMPARE(C::WebCodeManagerCompletionImageIndex(cciCssPropertyValue), 18);
        QCOMPARE(C::WebCodeManagerCompletionImageIndex(cciSmartyVariable), 33);
    }
};

QTEST_MAIN(TestCodeCommands)
#include "test_codecommands.moc"
