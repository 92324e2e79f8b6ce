// The preferences dialog: its pages and navigation, copying the settings in and out, the steps OK
// runs, Cancel, the defaults and the page handlers.
#include "app/document/MainCld.h"
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "codeintel/WebCodeManager.h"
#include "shell/document/uCodePages.h"
#include "shell/document/uFileIO.h"
#include "shell/settings/uSettingsStore.h"
#include "shell/settings/uUserData.h"
#include "shell/uPreviewPaths.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/host/uCodeService.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uWorkbench.h"
#include "syntax/WebEngine.h"
#include "syntax/WebOptions.h"
#include "syntax/ui/editor/uMainHighlighters.h"
#include "tools/ui/preferences/dlgPreferences.h"
#include "tools/ui/preferences/uPreferenceDefaults.h"
#include "tools/ui/preferences/uPreferenceHandlers.h"
#include "tools/ui/preferences/uPreferencePages.h"
#include "tools/ui/uMainFormToolCommands.h"

#include "../ModalReply.h"
#include "../shell/TestFiles.h"
#include "app/docking/uDockLayouts.h"
#include "app/mainform/uMainNewDocuments.h"
#include "app/mainform/uMainPreview.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using TMirror = TPreferencePages::TMirror;

namespace {

// A value the dialog can show for the setting, other than the one the store holds.
QVariant otherValue(const TSettingsStore &s, const TMirror &m, TPreferencePages *pages)
{
    // The value has to be one the control can really display. Otherwise the dialog would adjust it
    // on loading and OK would store something else, as badStoredValues shows.
    switch (m.Kind) {
    case TPreferencePages::pkChecked:
        // A radio button can only be switched on by choosing it, so its other value is true and
        // store() clears its mates. A check box is simply inverted.
        return pages->Radio(m.Name) ? QVariant(true) : QVariant(!s.Checked(m.Key));
    case TPreferencePages::pkText:
        return QStringLiteral("changed ") + m.Name;
    case TPreferencePages::pkItemIndex: {
        // The next entry is taken, wrapping at the end: with three entries, index 2 becomes 0. An
        // index of -1 also becomes 0. The list must not be empty, as the count is the divisor.
        const int count = pages->Combo(m.Name)->count();
        return (s.Int(m.Key) + 1) % count;
    }
    case TPreferencePages::pkComboText:
        return QStringLiteral("1500");
    case TPreferencePages::pkPosition:
        // One step up, or one down at the top of the range, keeps the value within the limits:
        // 2000 with a maximum of 2000 becomes 1999.
        return s.Int(m.Key) == pages->Spin(m.Name)->maximum() ? s.Int(m.Key) - 1 : s.Int(m.Key) + 1;
    }
    return {};
}

// Sets a setting as the main window's control would hold it: a checked radio button clears the
// others of its group.
void store(TSettingsStore &s, TPreferencePages *pages, const TMirror &m, const QVariant &value)
{
    // SetValue reports whether it took the value; a refusal fails the test with the key as its
    // message.
    QVERIFY2(s.SetValue(m.Key, value), qPrintable(m.Key));
    // The store keeps each button as a separate setting and does not link a group, so two could
    // otherwise be true at once. Mates are control names, hence the added ".Checked". A false
    // value says nothing about the others, so they are left alone.
    if (pages->Radio(m.Name) && value.toBool()) {
        for (const QString &mate : pages->RadioMates(m.Name))
            s.SetValue(mate + QStringLiteral(".Checked"), false);
    }
}

// The icon field is replaced when it names no file, so the tests give it one; the language is
// one of the list (a first start has none, which OK turns into "en").
void prepare(TMainForm &form)
{
    // A reference to the workbench's own store, so what is written here is what the dialog will
    // load.
    TSettingsStore &s = TMainAssembly::Host(form).Workbench.Settings();
    if (s.Text("selPHPLanguage.Text").isEmpty())
        s.SetValue("selPHPLanguage.Text", "en");
    // The test program's own path is used because that file is certain to exist.
    s.SetValue("edtAssIcon.Text", QCoreApplication::applicationFilePath());
    // OK writes the code page in use into this setting. Storing it beforehand keeps it out of the
    // differences the tests look for.
    s.SetValue("edtCodePages.Text", QString::number(AnsiCodePage()));
    // While this marker exists, OK clears the splash box. One left by an earlier test would show
    // up as a change nobody made.
    QFile::remove(TMainAssembly::UserDataFolder() + "nosplashscreen.dat");
    // Comes last, after the settings above have been written, so that the form works with them.
    form.actSetChanges();
}

// A click on a label, as the pages' labels take it.
void click(QWidget *label)
{
    // A check that fails in a helper leaves only the helper. It stops the null access below, but
    // the calling test runs on, already marked as failed.
    QVERIFY(label);
    // Both halves of the click are sent, so it does not matter which of them a label reacts to.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, QPointF(2, 2), label->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers directly and returns afterwards, so callers can check the field at
        // once and the dialog need not be shown.
        QCoreApplication::sendEvent(label, &event);
    }
}

QList<TMirror> mirrors()
{
    // The form and the dialog are built only to read the list. It is returned by value and so
    // outlives both.
    TMainForm form;
    Tdlg_preferences dialog(TMainAssembly::Host(form));
    return dialog.Pages()->Mirrors();
}

// Opens the dialog as a user would (modal), runs `act` on it, then presses OK or Cancel.
QStringList runDialog(TMainForm &form, const std::function<void(Tdlg_preferences *)> &act, bool ok,
                      const QString &page = QString())
{
    // Stays empty when no preferences dialog appeared, which makes a comparison with expected
    // steps fail.
    QStringList steps;
    TModalReply answer([&](QWidget *modal) {
        auto *dialog = qobject_cast<Tdlg_preferences *>(modal);
        // Any other window is dismissed, so that an unexpected message cannot leave the test
        // hanging.
        if (!dialog) {
            static_cast<QDialog *>(modal)->reject();
            return;
        }
        // Callers that only want to press a button pass an empty function, and calling that would
        // throw.
        if (act)
            act(dialog);
        // click() runs the button's handler before it returns, so the steps can be read on the
        // next line.
        dialog->findChild<QPushButton *>(ok ? "ButtonOK" : "ButtonCancel")->click();
        steps = dialog->StepsRun();
    });
    // Blocks until the dialog is closed; the reply above must therefore already exist. An empty
    // page name gives no particular page.
    TMainAssembly::ToolCommands(form)->ShowPreferences(page);
    return steps;
}

} // namespace

// Drives the dialog against real main forms. The pattern that recurs is to put the settings into a
// known state with prepare(), copy the store, run the dialog through runDialog(), and ask the
// store for its differences from the copy. Tests that need finer control build the dialog
// themselves and reach its controls through Pages(). The steps the dialog recorded show what OK or
// Cancel re-applied.
class TestPreferencesDialog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    // Shared by the rows of okUnchanged only, which creates it on first use; the other tests make
    // a form of their own.
    std::unique_ptr<TMainForm> m_form;

private slots:
    // Set before the first form is built, so settings and user data go to the temporary folder and
    // not to the user's own.
    void initTestCase() { qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8()); }
    // Destroys the shared form while the test run is still in progress. It does nothing if
    // okUnchanged was not among the tests run.
    void cleanupTestCase() { m_form.reset(); }

    // Thirty nodes in five groups, each showing its page; the Search page has none.
    void navigation()
    {
        TMainForm form;
        Tdlg_preferences dialog(TMainAssembly::Host(form));
        QTreeWidget *tree = dialog.Tree();
        QCOMPARE(tree->topLevelItemCount(), 5);
        // One page more than there are nodes: thirty are reachable from the tree, and page 14 is
        // the one left over.
        QCOMPARE(dialog.TabControl()->count(), 31);
        QSet<int> pages;
        int node = 0;
        // The iterator visits a parent before its children, from top to bottom. The counter is
        // thus the node's position in the tree, the number each node must carry in its user data.
        for (QTreeWidgetItemIterator it(tree); *it; ++it, ++node) {
            QCOMPARE((*it)->data(0, Qt::UserRole).toInt(), node);
            // Group nodes carry image 70 and the nodes below them 69; the number is kept in the
            // role after the one for the position.
            const int image = (*it)->parent() ? 69 : 70;
            QCOMPARE((*it)->data(0, Qt::UserRole + 1).toInt(), image);
            // The node's image is the program's own, not the style's folder or file icon.
            const QImage shown = (*it)->icon(0).pixmap(16, 16).toImage();
            QCOMPARE(shown, Tdlg_preferences::NavigationImage(image).pixmap(16, 16).toImage());
            for (QStyle::StandardPixmap icon : {QStyle::SP_DirIcon, QStyle::SP_FileIcon})
                QVERIFY(shown != dialog.style()->standardIcon(icon).pixmap(16, 16).toImage());
            // Selecting the node is what switches the page and makes its text bold, which the next
            // two checks rely on.
            tree->setCurrentItem(*it);
            QCOMPARE(dialog.CurrentPage(), Tdlg_preferences::PageOfNode(node));
            QVERIFY((*it)->font(0).bold());
            pages.insert(dialog.CurrentPage());
        }
        QCOMPARE(node, 30);
        // If both images looked alike, the check in the loop could not tell a group from a child.
        QVERIFY(Tdlg_preferences::NavigationImage(69).pixmap(16, 16).toImage() !=
                Tdlg_preferences::NavigationImage(70).pixmap(16, 16).toImage());
        // Thirty different pages for thirty nodes means that no two nodes lead to the same one.
        QCOMPARE(pages.size(), 30);
        QVERIFY(!pages.contains(14));
        // Collapsing is refused.
        tree->collapseItem(tree->topLevelItem(1));
        // The group had been expanded up to here, since the tree does not let it close.
        QVERIFY(tree->topLevelItem(1)->isExpanded());
        // The node left is no longer bold.
        QVERIFY(!tree->topLevelItem(0)->font(0).bold());
    }

    // Every page name the callers pass opens its page; without a known name the dialog shows
    // General.
    void openAtPage_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("shown");
        // An empty name makes the test use the menu command, which opens page 4. That differs from
        // an unknown name, which ends at page 0.
        QTest::newRow("Preferences command") << "" << 4;
        QTest::newRow("editor") << "editor" << 4;
        // This and the next row are two spellings of one page; callers use either, so both have to
        // keep working.
        QTest::newRow("php manual") << "php manual" << 12;
        QTest::newRow("phpmanual") << "phpmanual" << 12;
        QTest::newRow("other manuals") << "other manuals" << 16;
        QTest::newRow("syntax highlighters") << "syntax highlighters" << 5;
        QTest::newRow("browsers") << "browsers" << 10;
        QTest::newRow("debugger") << "debugger" << 9;
        QTest::newRow("run") << "run" << 27;
        QTest::newRow("print") << "print" << 6;
        QTest::newRow("integration") << "integration" << 11;
        QTest::newRow("on startup") << "on startup" << 1;
        QTest::newRow("web search") << "web search" << 13;
        QTest::newRow("search shows Web Search") << "search" << 13;
        QTest::newRow("code explorer") << "code explorer" << 17;
        QTest::newRow("unknown") << "nonsense" << 0;
    }
    void openAtPage()
    {
        QFETCH(QString, page);
        QFETCH(int, shown);
        TMainForm form;
        // -1 means no dialog came up and -2 that another one did. Neither is a page in the table,
        // so a failure message tells the cases apart.
        int seen = -1;
        TModalReply answer([&seen](QWidget *modal) {
            auto *dialog = qobject_cast<Tdlg_preferences *>(modal);
            seen = dialog ? dialog->CurrentPage() : -2;
            static_cast<QDialog *>(modal)->reject();
        });
        // A named page goes through the preview's call, the empty one through the menu, so both
        // ways in are covered.
        if (page.isEmpty())
            form.findChild<QAction *>("MenuItemOptionsPreferences")->trigger();
        else
            TMainAssembly::Preview(form)->ShowPreferencesPage(page);
        QCOMPARE(seen, shown);
        // The flags are static and outlive the dialog. If they were not cleared, the next dialog
        // would open at this page again.
        QCOMPARE(int(Tdlg_preferences::OpenAtFlags), 0);
    }

    // With two flags the later one in the dialog's order decides, wherever the first one
    // scrolled the tree.
    void twoFlags_data()
    {
        // The flags travel as a plain int and are turned back into their own type in twoFlags.
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("shown");
        using D = Tdlg_preferences;
        // The page number is not what decides: 4 with 10 gives 10, but 10 with 9 gives 9, and 13
        // with 5 gives 5.
        QTest::newRow("editor, browsers") << int(D::OpenAtEditor | D::OpenAtBrowsers) << 10;
        QTest::newRow("browsers, debugger") << int(D::OpenAtBrowsers | D::OpenAtDebugger) << 9;
        QTest::newRow("web search, highlighters")
            << int(D::OpenAtWebSearch | D::OpenAtSyntaxHighlighters) << 5;
        QTest::newRow("code explorer last") << int(D::OpenAtPrint | D::OpenAtCodeExplorer) << 17;
        // This flag selects no page, so the dialog stays at General, page 0.
        QTest::newRow("expand all only") << int(D::OpenAtExpandAll) << 0;
    }
    void twoFlags()
    {
        QFETCH(int, flags);
        QFETCH(int, shown);
        TMainForm form;
        // The flags are how a caller tells the dialog where to open, so they are set before it is
        // built and shown.
        Tdlg_preferences::OpenAtFlags = Tdlg_preferences::TOpenAtFlags(flags);
        Tdlg_preferences dialog(TMainAssembly::Host(form));
        // Shown without a modal loop, so the test can read the page directly and close the dialog
        // itself.
        dialog.show();
        QCOMPARE(dialog.CurrentPage(), shown);
        QCOMPARE(int(Tdlg_preferences::OpenAtFlags), 0);
        dialog.reject();
    }

    // Translated node texts stay at their positions and pages; a word that no longer matches
    // selects nothing.
    void translatedNodes()
    {
        TMainForm form;
        Tdlg_preferences dialog(TMainAssembly::Host(form));
        // The tree takes its node texts from these hidden-away captions by name; changing them and
        // running the action plays the part of a translation.
        dialog.findChild<QLabel *>("lblNavigationEditor")->setText("Redakteur");
        dialog.findChild<QLabel *>("lblNavigationWebSearch")->setText("Websuche");
        dialog.actTranslateNavigationExecute();
        QTreeWidget *tree = dialog.Tree();
        QCOMPARE(tree->topLevelItem(1)->text(0), QString("Redakteur"));
        QCOMPARE(tree->topLevelItem(3)->child(2)->text(0), QString("Websuche"));
        // Its caption was not changed, so the node keeps its text.
        QCOMPARE(tree->topLevelItem(0)->text(0), QString("General"));
        tree->setCurrentItem(tree->topLevelItem(3)->child(2));
        QCOMPARE(dialog.CurrentPage(), 13);
        // Leaves the dialog on page 4, so that a jump to page 13 would be noticed below.
        tree->setCurrentItem(tree->topLevelItem(1));
        QCOMPARE(dialog.CurrentPage(), 4);
        // The flag looks for its node by the original word, which the tree now shows as
        // "Websuche". Nothing matches, so the current page 4 stays and 13 is not opened.
        Tdlg_preferences::OpenAtFlags = Tdlg_preferences::OpenAtWebSearch;
        dialog.FormActivate();
        QCOMPARE(dialog.CurrentPage(), 4);
    }

    // OK without changes leaves every setting as it was, whatever value it holds.
    void okUnchanged_data()
    {
        // A position in the list of mirrored settings, or -1 for the row that covers what is kept
        // outside that list.
        QTest::addColumn<int>("index");
        const QList<TMirror> list = mirrors();
        // One row for each mirrored setting, named after its key, so a failure points straight at
        // the setting concerned.
        for (int i = 0; i < list.size(); ++i)
            QTest::newRow(qPrintable(list.at(i).Key)) << i;
        QTest::newRow("fonts, colours, template, language") << -1;
    }
    void okUnchanged()
    {
        QFETCH(int, index);
        // One main window for all rows, its settings back at their defaults each time.
        if (!m_form)
            m_form = std::make_unique<TMainForm>();
        TMainForm &form = *m_form;
        TSettingsStore &s = TMainAssembly::Host(form).Workbench.Settings();
        // s is a reference, so this overwrites the workbench's store with a fresh one and does not
        // rebind s. The PHP template lies outside the store and is reset separately.
        s = TSettingsStore();
        TMainAssembly::Host(form).Workbench.TemplatePHP() = DefaultPhpTemplate();
        // With trimming on, OK keeps the trim mode.
        s.SetValue("chk_trim_save.Checked", true);
        if (index >= 0) {
            // This dialog is only asked for the lists, ranges and radio groups of its controls. It
            // is gone at the end of the block, before the dialog under test is opened.
            Tdlg_preferences probe(TMainAssembly::Host(form));
            const TMirror m = probe.Pages()->Mirrors().at(index);
            store(s, probe.Pages(), m, otherValue(s, m, probe.Pages()));
            // With trimming off, a Left or Right mode keeps the mode.
            if (m.Name == "chk_trim_save")
                s.SetValue("rb_trim_left.Checked", true),
                    s.SetValue("rb_trim_normal.Checked", false);
        } else {
            // The height, colour, pitch and style are all set, so that a field lost on the way
            // through the dialog would show up.
            s.SetValue("FontDialog1.Font",
                       QVariant::fromValue(TFontSetting{
                           "DejaVu Sans Mono", 15, 0, 0x0000FF, "fpFixed", {"fsBold"}}));
            s.SetValue("FontDialog1.Options", QStringList{"fdEffects", "fdFixedPitchOnly"});
            s.SetValue("FontDialogGutter.Font",
                       QVariant::fromValue(
                           TFontSetting{"Liberation Mono", 9, 0, 0x808080, "fpDefault", {}}));
            // Raised before each use, so the ten keys get ten different colours, from 0x112131 to
            // 0x1A2A3A. Two colours swapped by the dialog would be noticed.
            qint32 color = 0x102030;
            for (const char *key :
                 {"colEditorActiveLineColor.SelectedColor", "colEditorEdgeColor.SelectedColor",
                  "colEditorGutter.SelectedColor", "colEditorBackground.SelectedColor",
                  "colEditorBookmarkPanel.Color", "colEditorMarkColorPanel.Color",
                  "colEditorIntelligentHighlighter.SelectedColor",
                  "colEditorBracketColor.SelectedColor",
                  "colEditorBracketColorUnmatchedPanel.Color",
                  "colEditorSyntaxErrorColorPanel.Color"})
                QVERIFY(s.SetValue(key, color += 0x010101));
            // This has to be a language the list knows; okExceptions shows that an unknown one
            // would be turned into "en".
            s.SetValue("selPHPLanguage.Text", "pt_BR");
            TMainAssembly::Host(form).Workbench.TemplatePHP() =
                "<?php\n// [$username]\n[$cursor]\n";
        }
        // prepare() writes settings itself, so it must run before the copy is taken or its own
        // changes would be reported.
        prepare(form);
        // A copy by value; s goes on referring to the live store, which OK then writes to.
        const TSettingsStore before = s;
        const QString templateBefore = TMainAssembly::Host(form).Workbench.TemplatePHP();
        runDialog(form, {}, true);
        // Gives the keys whose values differ, and the message lists them all when the check fails.
        const QStringList changed = s.Differences(before);
        QVERIFY2(changed.isEmpty(), qPrintable(changed.join(", ")));
        QCOMPARE(TMainAssembly::Host(form).Workbench.TemplatePHP(), templateBefore);
    }

    // The cases where OK changes a setting the user did not touch.
    void okExceptions()
    {
        TMainForm form;
        TSettingsStore &s = TMainAssembly::Host(form).Workbench.Settings();
        // Runs first because it sets up the very conditions that the lines below break one after
        // another.
        prepare(form);
        // Trim mode "Trim" with trimming off: no mode is left checked.
        s.SetValue("chk_trim_save.Checked", false);
        s.SetValue("rb_trim_normal.Checked", true);
        // An unknown manual language becomes "en".
        s.SetValue("selPHPLanguage.Text", "xx");
        // The code page setting records the code page in use.
        s.SetValue("edtCodePages.Text", "0");
        // The splash box is cleared while the marker exists.
        QVERIFY(WriteBinaryFile(TMainAssembly::UserDataFolder() + "nosplashscreen.dat", "1"));
        s.SetValue("chk_programstart_splash.Checked", true);
        // Taken after all four settings have been spoiled, so that only what OK does is counted.
        const TSettingsStore before = s;
        runDialog(form, {}, true);
        // The names come in the order Differences gives them, which is not the order in which they
        // were set above.
        QCOMPARE(s.Differences(before),
                 (QStringList{"selPHPLanguage.Text", "edtCodePages.Text", "rb_trim_normal.Checked",
                              "chk_programstart_splash.Checked"}));
        QVERIFY(!s.Checked("rb_trim_normal.Checked"));
        QCOMPARE(s.Text("selPHPLanguage.Text"), QString("en"));
        QCOMPARE(s.Text("edtCodePages.Text"), QString::number(AnsiCodePage()));
        QVERIFY(!s.Checked("chk_programstart_splash.Checked"));
        QVERIFY(QFile::exists(TMainAssembly::UserDataFolder() + "nosplashscreen.dat"));

        // Checking the box again removes the marker.
        runDialog(
            form,
            [](Tdlg_preferences *d) {
                // The previous run left the box cleared, so checking it is a real change that OK
                // has to act on.
                d->Pages()->Check("chk_programstart_splash")->setChecked(true);
            },
            true);
        QVERIFY(s.Checked("chk_programstart_splash.Checked"));
        // The marker and the setting have to agree: box checked and no file, or box cleared and
        // the file present.
        QVERIFY(!QFile::exists(TMainAssembly::UserDataFolder() + "nosplashscreen.dat"));
    }

    // Values the controls cannot show are shown as near as they allow; OK stores what is shown.
    void badStoredValues()
    {
        TMainForm form;
        TSettingsStore &s = TMainAssembly::Host(form).Workbench.Settings();
        prepare(form);
        // The store takes both values without regard to the controls' limits, so the adjustment
        // has to come from the dialog.
        QVERIFY(s.SetValue("cb_realtimesyntaxcheck_timer.ItemIndex", 500));
        QVERIFY(s.SetValue("intEditorMaxLeftCharUpDown.Position", 5000));
        runDialog(
            form,
            [](Tdlg_preferences *d) {
                // Index 500 lies beyond the end of the list, so the box shows no entry; the spin
                // box is held at its maximum of 2000.
                QCOMPARE(d->Pages()->Combo("cb_realtimesyntaxcheck_timer")->currentIndex(), -1);
                QCOMPARE(d->Pages()->Spin("intEditorMaxLeftCharUpDown")->value(), 2000);
            },
            true);
        // The value OK stores is the -1 on display, and the original 500 is lost.
        QCOMPARE(s.Int("cb_realtimesyntaxcheck_timer.ItemIndex"), -1);
        QCOMPARE(s.Int("intEditorMaxLeftCharUpDown.Position"), 2000);
    }

    // OK re-applies in a fixed order; the open documents only when there are any and the
    // dialog was not opened from the print preview.
    void okSteps()
    {
        TMainForm form;
        prepare(form);
        // The list is compared with its order, so a step that moves fails the test just as a
        // missing one does.
        const QStringList base{"SelectCodePage",
                               "actTabLayout",
                               "actLoadAutoComplete",
                               "actLoadFileExtension",
                               "actSetCodeManagerCompletionOptions",
                               "SplashMarker",
                               "UpdateCommandState"};
        // These two close the sequence in each case here, and they are also the only steps Cancel
        // runs.
        const QStringList closing{"actSetSyntax", "loadSyntax"};
        QCOMPARE(runDialog(form, {}, true), base + closing);
        // From here on a document is open, so the step that re-applies the settings to documents
        // appears before the closing ones.
        TMainAssembly::NewDocuments(form)->NewPHP();
        QCOMPARE(runDialog(form, {}, true), base + QStringList{"actSetChanges"} + closing);
        // The document is still open; only the flag, set before OK is pressed, suppresses the
        // extra step.
        QCOMPARE(runDialog(
                     form, [](Tdlg_preferences *d) { d->OpenedFromPrintPreview = true; }, true),
                 base + closing);
    }

    // The database panel reloads only for a new non-empty address while it is visible; the
    // manual returns to its index only when its path or language changed, its panel is visible
    // and it is shown embedded.
    void okReloads_data()
    {
        // The control to change, named without the ".Text" that its setting carries.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("embedded");
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("expected");
        QTest::newRow("new address") << "edt_database"
                                     << "about:blank" << true << true << "actLoadDB" << true;
        QTest::newRow("address, panel hidden")
            << "edt_database"
            << "about:blank" << false << true << "actLoadDB" << false;
        QTest::newRow("address emptied") << "edt_database"
                                         << "" << true << true << "actLoadDB" << false;
        // The value equals the address okReloads stores beforehand, so OK finds nothing new.
        QTest::newRow("address unchanged")
            << "edt_database"
            << "about:srcdoc" << true << true << "actLoadDB" << false;
        // The marker is replaced by a folder in the test's temporary directory, whose path is not
        // known when the table is built.
        QTest::newRow("manual path") << "edtHelpPHP"
                                     << "<dir>" << true << true << "OpenPhpManualPage" << true;
        QTest::newRow("manual language") << "selPHPLanguage"
                                         << "de" << true << true << "OpenPhpManualPage" << true;
        QTest::newRow("manual, external display")
            << "edtHelpPHP"
            << "<dir>" << true << false << "OpenPhpManualPage" << false;
        QTest::newRow("manual, panel hidden")
            << "edtHelpPHP"
            << "<dir>" << false << true << "OpenPhpManualPage" << false;
        // "en" is the language stored beforehand, so choosing it again is no change.
        QTest::newRow("manual unchanged") << "selPHPLanguage"
                                          << "en" << true << true << "OpenPhpManualPage" << false;
    }
    void okReloads()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(bool, visible);
        QFETCH(bool, embedded);
        QFETCH(QString, step);
        QFETCH(bool, expected);
        // Manuals that exist, as folders of pages.
        QTemporaryDir manual;
        // The stored path is the temporary folder and the new one a folder inside it, so both
        // exist and still differ.
        QVERIFY(QDir().mkpath(manual.filePath("new")));
        if (value == "<dir>")
            value = manual.filePath("new");
        TMainForm form;
        // The dock windows looked up below belong to these forms, so they have to be created
        // first.
        TMainAssembly::CreateProgramForms(form);
        TSettingsStore &s = TMainAssembly::Host(form).Workbench.Settings();
        s.SetValue("edt_database.Text", "about:srcdoc");
        s.SetValue("edtHelpPHP.Text", manual.path());
        s.SetValue("selPHPLanguage.Text", "en");
        // The store does not link the two radio settings, so both are written to keep exactly one
        // of them on.
        s.SetValue("rb_phpmanual_display_embed.Checked", embedded);
        s.SetValue("rb_phpmanual_display_external.Checked", !embedded);
        prepare(form);
        // A dock window does not count as visible while its main window is hidden, so the form has
        // to be on screen before the panel's state is set.
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Each row concerns one panel: the database panel for actLoadDB, the help panel for the
        // manual.
        QDockWidget *dock = TMainAssembly::Layouts(form)->DockableWindow(
            step == "actLoadDB" ? "frmDockDB_1" : "frmDockHelp_1");
        QVERIFY(dock);
        // Set after the form has been shown, so that showing it cannot change the state the row
        // asks for.
        dock->setVisible(visible);
        const QStringList steps = runDialog(
            form,
            [&](Tdlg_preferences *d) {
                // The language is picked by the code kept as item data, such as "de", and not by
                // the text on display. The other fields are plain line edits.
                if (field == "selPHPLanguage") {
                    QComboBox *box = d->Pages()->Combo(field);
                    box->setCurrentIndex(box->findData(value));
                } else {
                    d->Pages()->Edit(field)->setText(value);
                }
            },
            true);
        // Only the one step is looked for; the rest of the sequence is the business of okSteps.
        QCOMPARE(steps.contains(step), expected);
        form.hide();
    }

    // Cancel copies nothing back but re-applies the colour files; what the version list pushed
    // into the engines stays there.
    void cancel()
    {
        TMainForm form;
        prepare(form);
        TSettingsStore &s = TMainAssembly::Host(form).Workbench.Settings();
        const TSettingsStore before = s;
        const QStringList steps = runDialog(
            form,
            [](Tdlg_preferences *d) {
                // Two ordinary changes that Cancel has to drop, next to the version change below,
                // which takes effect at once.
                d->Pages()->Edit("edt_todo_php_prefix")->setText("FIXME:");
                d->Pages()->Check("chkEditorWantTabs")->setChecked(false);
                QComboBox *php = d->Pages()->Combo("cbVersionPHP");
                php->setCurrentIndex(0);
                // Qt sends this signal only when a user picks an entry, not when the index is set
                // from code, so it is sent by hand.
                emit php->activated(0);
            },
            false);
        // The changes made in the dialog add no steps of their own here.
        QCOMPARE(steps, (QStringList{"actSetSyntax", "loadSyntax"}));
        QCOMPARE(s.Differences(before), QStringList());
        // The stored index is still 1 although the list stood at 0, so setting and engines now
        // disagree. The next checks show both engines at the version the list pushed.
        QCOMPARE(s.Int("cbVersionPHP.ItemIndex"), 1);
        QCOMPARE(
            TMainAssembly::Host(form).Workbench.Highlighters()->WebEngine1->Options()->PhpVersion(),
            spvPhp4);
        QCOMPARE(TMainAssembly::Host(form).Code->CodeManager()->PhpVersion(), spvPhp4);
        // The next dialog shows the engine's version.
        runDialog(
            form,
            [](Tdlg_preferences *d) {
                // Index 0 comes from the engine; the stored setting alone would have given 1.
                QCOMPARE(d->Pages()->Combo("cbVersionPHP")->currentIndex(), 0);
            },
            false);
    }

    // Escape has to act like the Cancel button. The dialog is shown without a modal loop, so the
    // key can be sent from the test and the result read afterwards; the changed port must not
    // reach the settings.
    void escapeCancels()
    {
        TMainForm form;
        prepare(form);
        const TSettingsStore before = TMainAssembly::Host(form).Workbench.Settings();
        Tdlg_preferences dialog(TMainAssembly::Host(form));
        dialog.Pages()->Edit("edt_port")->setText("8080");
        dialog.show();
        // The window has to be on screen before a key press is sent to it.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(TMainAssembly::Host(form).Workbench.Settings().Differences(before), QStringList());
    }

    // No leaves everything; Yes then OK stores the defaults and keeps the settings the reset
    // leaves alone.
    void defaults()
    {
        TMainForm form;
        TSettingsStore &s = TMainAssembly::Host(form).Workbench.Settings();
        // Declared outside the block because it is needed again after the probing dialog has gone.
        QList<TMirror> list;
        {
            Tdlg_preferences probe(TMainAssembly::Host(form));
            list = probe.Pages()->Mirrors();
            // Moves the mirrored settings away from their present values, so that the reset has
            // something to undo. Radio buttons are switched on one after another, each clearing
            // its mates.
            for (const TMirror &m : list)
                store(s, probe.Pages(), m, otherValue(s, m, probe.Pages()));
        }
        s.SetValue("chk_trim_save.Checked", true);
        s.SetValue("colEditorEdgeColor.SelectedColor", 0x123456);
        s.SetValue(
            "FontDialogGutter.Font",
            QVariant::fromValue(TFontSetting{"Liberation Mono", 9, 0, 0x808080, "fpDefault", {}}));
        // A known language other than "en", so it survives OK when the reset is declined.
        s.SetValue("selPHPLanguage.Text", "de");
        TMainAssembly::Host(form).Workbench.TemplatePHP() = "<?php ?>";
        prepare(form);
        // Taken after all changes, so it serves both halves: nothing may differ after No, and the
        // settings left out of the reset must still equal it after Yes.
        const TSettingsStore before = s;

        {
            TModalReply no(press(QMessageBox::No));
            // Here the buttons' handlers are called directly, so the dialog needs neither to be
            // shown nor run modally.
            Tdlg_preferences first(TMainAssembly::Host(form));
            first.ButtonDefaultClick();
            QCOMPARE(no.Texts, QStringList{"You are about to reset the preferences, do you wish "
                                           "to continue?"});
            // OK is pressed all the same, to prove that declining left the controls as they were
            // and not just the store.
            first.ButtonOKClick();
            QCOMPARE(s.Differences(before), QStringList());
        }

        TModalReply yes(press(QMessageBox::Yes));
        Tdlg_preferences second(TMainAssembly::Host(form));
        // This changes the controls only; the settings follow with OK further down.
        second.ButtonDefaultClick();
        QCOMPARE(yes.Seen, 1);
        TPreferencePages *pages = second.Pages();
        // The reset sets the check boxes from code, and the controls depending on them must
        // follow. These belong to boxes that are on by default.
        for (const char *name :
             {"rb_encoding_ansi", "rb_encoding_utf8", "rb_encoding_utf16le", "rb_encoding_utf16be",
              "chk_utf_bom", "chkAutoCloseBracket1", "chkAutoCloseBracket6", "editDebugPathIni",
              "btnBrowsePHPIni", "intEditorTabWidthUpDownSmall", "chkEditorTabsToSpaces"})
            QVERIFY2(pages->Control(name)->isEnabled(), name);
        // These three go with the file association box, which the reset leaves off.
        for (const char *name : {"edtAssExt", "edtAssIcon", "btnFileAssBrowse"})
            QVERIFY2(!pages->Control(name)->isEnabled(), name);
        second.ButtonOKClick();

        // Where the reset differs from a first start.
        const QHash<QString, QVariant> reset{
            {"edtAssExt.Text", "php;php3;php4;php5"},
            {"cb_ce_general_hottrack.Checked", true},
            {"chkEditorAutoCorrectCorrectOnMouseDown.Checked", true},
            {"chk_realtimesyntaxcheck_silentmode.Checked", true},
            // OK stores the trim box's state as the trim mode.
            {"rb_trim_normal.Checked", false},
        };
        // Each setting has to fall into one of three groups: left alone by the reset, listed above
        // with a value of its own, or equal to a first start's default.
        for (const TMirror &m : list) {
            const QVariant now = s.Value(m.Key);
            // NotReset holds control names while the store uses keys, hence m.Name here and m.Key
            // in the comparison.
            if (TPreferenceDefaults::NotReset().contains(m.Name)) {
                QCOMPARE(now, before.Value(m.Key));
                continue;
            }
            // The second argument is used when the table above has no entry for the key, so only
            // the exceptions need listing.
            const QVariant expected =
                reset.value(m.Key, TSettingsStore::DefaultValue(TSettingsStore::IndexOf(m.Key)));
            QVERIFY2(now == expected, qPrintable(m.Key + ": " + now.toString()));
        }
        // The loop above compares with the store's own defaults and would follow if those changed.
        // The literal values from here on pin the defaults themselves.
        QCOMPARE(s.Text("editDebugPathPHPInterpreter.Text"), QString("php"));
        QCOMPARE(s.Text("edtUserPath.Text"), QDir::homePath() + "/");
        QCOMPARE(s.Color("colEditorEdgeColor.SelectedColor"), 0xFFFFFF);
        QCOMPARE(s.Color("colEditorMarkColorPanel.Color"), 0x00FFFF);
        // The literal does not fit a signed 32-bit number, so it is cast; as a qint32 it is
        // -16777192, the form in which the store returns it.
        QCOMPARE(s.Color("colEditorActiveLineColor.SelectedColor"), qint32(0xFF000018));
        const TFontSetting editor = s.Font("FontDialog1.Font");
        QCOMPARE(editor.Name, QString("Courier New"));
        QCOMPARE(editor.Height, 13);
        const TFontSetting gutter = s.Font("FontDialogGutter.Font");
        QCOMPARE(gutter.Name, QString("Courier New"));
        QCOMPARE(gutter.Height, 11);
        QCOMPARE(gutter.Color, 0);
        QCOMPARE(TMainAssembly::Host(form).Workbench.TemplatePHP(), DefaultPhpTemplate());
    }

    // Default..., confirmed, then OK: a new PHP document is saved as on a first start, UTF-8
    // without a byte-order mark.
    void defaultsKeepNewDocumentsWithoutMark()
    {
        TMainForm form;
        prepare(form);
        QTemporaryDir dir;
        const QString saved = dir.filePath("new.php");
        {
            // Two handlers for two nested windows: the preferences, and the question that
            // Default... opens from inside them.
            TModalReply answer({[](QWidget *modal) {
                                    auto *dialog = qobject_cast<Tdlg_preferences *>(modal);
                                    if (!dialog) {
                                        static_cast<QDialog *>(modal)->reject();
                                        return;
                                    }
                                    // This click returns only when the question has been answered,
                                    // so OK is pressed with the defaults already in the controls.
                                    dialog->findChild<QPushButton *>("ButtonDefault")->click();
                                    dialog->findChild<QPushButton *>("ButtonOK")->click();
                                },
                                press(QMessageBox::Yes)});
            TMainAssembly::ToolCommands(form)->ShowPreferences(QString());
            // Both windows have to have appeared; without the question the reset would not have
            // been confirmed.
            QCOMPARE(answer.Seen, 2);
        }
        form.findChild<QAction *>("MenuItemFileNewPHP")->trigger();
        TMainChildForm *window = TMainAssembly::ActiveDocument(form);
        QVERIFY(window);
        {
            TModalReply answer;
            QVERIFY(window->SaveDocumentAs(saved));
        }
        QFile file(saved);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Read without text mode, so the bytes are checked exactly as they were saved.
        const QByteArray bytes = file.readAll();
        // A UTF-8 mark would put the bytes EF BB BF in front of "<?php". When the check fails, the
        // first 16 bytes are printed in hex.
        QVERIFY2(bytes.startsWith("<?php"), bytes.left(16).toHex().constData());
    }

    // The controls that follow a check box, also when the box is set from code.
    void dependentControls()
    {
        TMainForm form;
        prepare(form);
        Tdlg_preferences dialog(TMainAssembly::Host(form));
        TPreferencePages *p = dialog.Pages();
        QCheckBox *master = p->Check("chkEditorAutoCloseBracket");
        // Cleared before its master is switched, to see further down whether it keeps its state.
        p->Check("chkAutoCloseBracket2")->setChecked(false);
        master->setChecked(false);
        for (int i = 1; i <= 6; ++i)
            QVERIFY(!p->Control(QString("chkAutoCloseBracket%1").arg(i))->isEnabled());
        master->setChecked(true);
        for (int i = 1; i <= 6; ++i)
            QVERIFY(p->Control(QString("chkAutoCloseBracket%1").arg(i))->isEnabled());
        // Switching the master off and on changes only whether the boxes can be used: box 2 is
        // still cleared and box 1 still checked.
        QVERIFY(!p->Check("chkAutoCloseBracket2")->isChecked());
        QVERIFY(p->Check("chkAutoCloseBracket1")->isChecked());

        p->Check("chkDebugUsePHP")->setChecked(false);
        QVERIFY(!p->Control("editDebugPathIni")->isEnabled());
        // Switching a box that has nothing to do with debugging must not turn the debug controls
        // on again.
        p->Check("chkEditorTooltip")->toggle();
        QVERIFY(!p->Control("btnBrowsePHPIni")->isEnabled());

        p->Check("chk_fileencoding")->setChecked(false);
        QVERIFY(!p->Control("rb_encoding_utf8")->isEnabled());
        QVERIFY(!p->Control("chk_utf_bom")->isEnabled());
        p->Check("chkEditorWantTabs")->setChecked(false);
        QVERIFY(!p->Control("intEditorTabWidthUpDownSmall")->isEnabled());
        // The other direction: this box starts off, and checking it has to make its fields usable.
        p->Check("chkAss")->setChecked(true);
        QVERIFY(p->Control("edtAssExt")->isEnabled());

        // "(none)" on the colour page turns its colour controls off again.
        p->Combo("cbxHighlighterSelect")->setCurrentIndex(0);
        // Enabled against the rule on purpose. The wait below lets events run until the dialog has
        // corrected it.
        p->Control("cbxAttrForegroundSel")->setEnabled(true);
        QTRY_VERIFY(!p->Control("cbxAttrForegroundSel")->isEnabled());
    }

    // A caption with a mnemonic names the control it focuses; any other "&" would show as it is.
    void captionsShowNoAmpersand()
    {
        TMainForm form;
        prepare(form);
        Tdlg_preferences dialog(TMainAssembly::Host(form));
        QStringList literal;
        for (QLabel *label : dialog.findChildren<QLabel *>()) {
            const QString text = label->text();
            // In rich text an ampersand begins an entity and has nothing to do with mnemonics, so
            // such labels are passed over, whether declared as rich or recognised from their text.
            if (label->textFormat() == Qt::RichText ||
                (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
                continue;
            // "&&" is the way to write a visible ampersand and is removed first, so "A && B"
            // passes. A single one is taken as a mnemonic only when the label has a buddy.
            if (QString(text).remove(QStringLiteral("&&")).contains(u'&') && !label->buddy())
                literal << label->objectName() + QStringLiteral(" \"") + text + u'"';
        }
        // The captions are collected first, so one failure names all of them at once.
        QCOMPARE(literal, QStringList());
    }

    // The font dialog starts on the face and size the editor draws with, also when the stored
    // face is not installed and the editor draws with the face that stands in for it.
    void fontDialogStartsOnFontInUse_data()
    {
        QTest::addColumn<QString>("face");
        QTest::addColumn<int>("height");
        // An empty face leaves the stored font as it is, and the height of 0 is then not used.
        QTest::newRow("default face") << QString() << 0;
        QTest::newRow("installed face")
            << QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family() << 16;
        // Not installed; its name alone resolves to a proportional face (see data/fonts.conf).
        QTest::newRow("missing face") << QString("Tarvelo Missing Mono") << 16;
    }

    void fontDialogStartsOnFontInUse()
    {
        QFETCH(QString, face);
        QFETCH(int, height);
        QTemporaryDir dir;
        const QString file = dir.filePath("a.php");
        writeAll(file, "<?php\n");
        TMainForm form;
        prepare(form);
        TSettingsStore &s = TMainAssembly::Host(form).Workbench.Settings();
        if (!face.isEmpty()) {
            TFontSetting setting = s.Font("FontDialog1.Font");
            setting.Name = face;
            setting.Height = height;
            s.SetValue("FontDialog1.Font", QVariant::fromValue(setting));
            // prepare() has already applied the settings once, so the new font has to be applied
            // again.
            form.actSetChanges();
        }
        // The document is opened after the font is stored, so its editor is built with the font
        // under test.
        QVERIFY(form.OpenDocument(file));
        TCodeEditor *editor = TMainAssembly::ActiveDocument(form)->EditMemo();
        // Scintilla copies the name into a buffer the caller provides, ending it with a zero byte.
        // Converting from constData() stops at that zero.
        QByteArray name(256, '\0');
        editor->SendScintilla(QsciScintillaBase::SCI_STYLEGETFONT, QsciScintillaBase::STYLE_DEFAULT,
                              name.data());
        // The name the editor holds may be of a face that is not installed; QFontInfo tells which
        // family is really drawn for it.
        const QString drawn = QFontInfo(QFont(QString::fromUtf8(name.constData()))).family();
        // Scintilla gives this size in hundredths of a point, so 975 would mean 9.75.
        const double size = editor->SendScintilla(QsciScintillaBase::SCI_STYLEGETSIZEFRACTIONAL,
                                                  QsciScintillaBase::STYLE_DEFAULT) /
                            100.0;
        QFont shown;
        {
            // The font dialog opens from inside the preferences, so the first handler is still at
            // its click() while the second one runs.
            TModalReply answer({[](QWidget *modal) {
                                    auto *dialog = qobject_cast<Tdlg_preferences *>(modal);
                                    QVERIFY(dialog);
                                    dialog->Pages()->Button("btnEditorFont")->click();
                                    dialog->findChild<QPushButton *>("ButtonCancel")->click();
                                },
                                [&shown](QWidget *modal) {
                                    auto *fonts = qobject_cast<QFontDialog *>(modal);
                                    QVERIFY(fonts);
                                    // Read before anything is chosen, so it is the font the dialog
                                    // started on.
                                    shown = fonts->currentFont();
                                    fonts->reject();
                                }});
            TMainAssembly::ToolCommands(form)->ShowPreferences(QString());
        }
        QCOMPARE(shown.family(), drawn);
        QVERIFY2(qAbs(shown.pointSizeF() - size) < 1.0,
                 qPrintable(QString("%1 against %2").arg(shown.pointSizeF()).arg(size)));
        // What the editor measures is what the dialog's face measures at the editor's size, and
        // a face that stands in for a missing one is fixed-pitch, as the stored one was.
        auto drawnWidth = [editor](const char *text) {
            // Measures the text in pixels in the editor's default style, the same style whose name
            // and size were read above.
            return int(editor->SendScintilla(QsciScintillaBase::SCI_TEXTWIDTH,
                                             QsciScintillaBase::STYLE_DEFAULT, text));
        };
        // Narrow and wide letters are mixed, so a proportional face would give a clearly different
        // width from a fixed-pitch one.
        const char *probe = "iiiiiiiiiiWWWWWWWWWWmmmmm";
        QFont atSize = shown;
        // The sizes may differ by up to a point, so the dialog's face is measured at exactly the
        // editor's size.
        atSize.setPointSizeF(size);
        // One pixel is allowed for rounding between the two ways of measuring.
        QVERIFY2(qAbs(QFontMetrics(atSize).horizontalAdvance(QLatin1String(probe)) -
                      drawnWidth(probe)) <= 1,
                 qPrintable(shown.family()));
        // Ten narrow and ten wide letters take equal room only in a fixed-pitch face.
        QCOMPARE(drawnWidth("iiiiiiiiii"), drawnWidth("WWWWWWWWWW"));
        TMainAssembly::ActiveDocument(form)->EditMemo()->SetModified(false);
    }

    // The macro and placeholder labels add their captions.
    void macroLabels()
    {
        TMainForm form;
        prepare(form);
        Tdlg_preferences dialog(TMainAssembly::Host(form));
        TPreferencePages *p = dialog.Pages();
        p->Edit("edtEditorPrintHeader")->clear();
        click(p->Label("lbl_print_header_2"));
        // The field was empty, so this is exactly what the label adds: its macro with a space in
        // front.
        QCOMPARE(p->Edit("edtEditorPrintHeader")->text(), QString(" $TIME$"));
        p->Edit("edtEditorPrintFooter")->setText("$DATE$");
        click(p->Label("lbl_print_footer_2"));
        QCOMPARE(p->Edit("edtEditorPrintFooter")->text(), QString("$DATE$ $TIME$"));
        click(p->Label("lbl_print_footer_1"));
        // The date label adds a space on both sides of its macro, which accounts for the one left
        // at the end.
        QCOMPARE(p->Edit("edtEditorPrintFooter")->text(), QString("$DATE$ $TIME$ $DATE$ "));

        QPlainTextEdit *editor = p->TemplateEditor();
        editor->setPlainText("<?php X ?>");
        QTextCursor cursor = editor->textCursor();
        // In "<?php X ?>" the X lies between positions 6 and 7, so these two calls select just
        // that letter.
        cursor.setPosition(6);
        cursor.setPosition(7, QTextCursor::KeepAnchor);
        // textCursor() returned a copy, so the selection takes effect only when it is set back.
        editor->setTextCursor(cursor);
        click(p->Label("lbl_template_parameter_year"));
        QCOMPARE(editor->toPlainText(), QString("<?php [$year] ?>"));
        // A single undo has to bring the X back, so removing the selection and inserting the
        // placeholder must form one step.
        editor->undo();
        QCOMPARE(editor->toPlainText(), QString("<?php X ?>"));
    }

    // The PHP manual picker warns for the extended manual's size only, and leaves the picker
    // offering all files.
    void manualPicker_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("warned");
        // One byte more or less gives no warning, so the size is compared for equality and is not
        // a limit.
        QTest::newRow("extended manual") << kUnusablePhpManualSize << true;
        QTest::newRow("one byte less") << kUnusablePhpManualSize - 1 << false;
        QTest::newRow("one byte more") << kUnusablePhpManualSize + 1 << false;
    }
    void manualPicker()
    {
        QFETCH(qint64, size);
        QFETCH(bool, warned);
        QTemporaryDir dir;
        const QString path = dir.filePath("php_manual_en.chm");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Gives the file its exact size without writing any content, as only the size matters to
        // the check.
        QVERIFY(file.resize(size));
        file.close();
        TMainForm form;
        prepare(form);
        Tdlg_preferences dialog(TMainAssembly::Host(form));
        auto pick = [path](QWidget *modal) {
            auto *picker = qobject_cast<QFileDialog *>(modal);
            QVERIFY(picker);
            // The picker offers manuals only while this button uses it; the last line of the test
            // shows that the filter is put back.
            QCOMPARE(picker->nameFilters(), QStringList{"Help (*.chm)"});
            typeIntoFileDialog(picker, path);
        };
        // The second handler is for the warning and stays unused in the rows without one, where
        // only a single window is counted.
        TModalReply answer({pick, press(QMessageBox::Cancel)});
        dialog.Handlers()->btnBrowsePHPClick();
        QCOMPARE(answer.Seen, warned ? 2 : 1);
        // The path is kept in both cases: the warning, though answered with Cancel, does not take
        // the choice back.
        QCOMPARE(dialog.Pages()->Edit("edtHelpPHP")->text(), path);
        // This picker serves other buttons too, and a filter left behind would hide their files.
        QCOMPARE(dialog.Handlers()->OpenDialog1()->nameFilters(), QStringList{"All Files (*)"});
    }

    // Browse buttons fill their fields; a folder gets one trailing "/".
    void browseButtons()
    {
        QTemporaryDir dir;
        TMainForm form;
        prepare(form);
        Tdlg_preferences dialog(TMainAssembly::Host(form));
        TPreferencePages *p = dialog.Pages();
        {
            // The temporary folder's path has no slash at its end, so the one expected below must
            // have been added by the button.
            TModalReply answer(choose(dir.path()));
            p->Button("btnBrowseLocalhost")->click();
            QCOMPARE(answer.Seen, 1);
        }
        QCOMPARE(p->Edit("edt_localserverpath")->text(), dir.path() + "/");
        // Any existing file will do; the test program's own path is at hand, and it fits the
        // second filter.
        const QString program = QCoreApplication::applicationFilePath();
        {
            TModalReply answer([&program](QWidget *modal) {
                auto *picker = qobject_cast<QFileDialog *>(modal);
                QVERIFY(picker);
                QCOMPARE(picker->nameFilters(),
                         (QStringList{"PHP Interpreter (php*)", "All Files (*)"}));
                typeIntoFileDialog(picker, program);
            });
            p->Button("btnBrowserPHPInterpreter")->click();
        }
        QCOMPARE(p->Edit("editDebugPathPHPInterpreter")->text(), program);
        {
            // Cancelled: nothing changes.
            TModalReply answer([](QWidget *modal) { static_cast<QDialog *>(modal)->reject(); });
            p->Button("btnBrowse2")->click();
            // Proves that the picker did open, so the unchanged field below is due to cancelling
            // and not to a dead button.
            QCOMPARE(answer.Seen, 1);
        }
        // The field was loaded from this setting, so equality with it means that cancelling left
        // the text alone.
        QCOMPARE(p->Edit("edt_browser_firefox")->text(),
                 TMainAssembly::Host(form).Workbench.Settings().Text("edt_browser_firefox.Text"));
    }
};

// Written out in place of QTEST_MAIN because the font configuration has to be in the environment
// before the application object exists.
int main(int argc, char **argv)
{
    // The system's fonts with one missing face added (read before the first font is made).
    qputenv("FONTCONFIG_FILE", TARVELO_TEST_DATA "/fonts.conf");
    // Must follow the environment change above and precede the test object, which creates widgets.
    QApplication app(argc, argv);
    TestPreferencesDialog test;
    // QTEST_MAIN would do this itself; it tells QtTest where the source lies, for finding test
    // data.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "test_preferencesdialog.moc"
