// The Syntax Highlighters page: its entries and attribute slices, editing the shared engine,
// reset to the built-in defaults, export and import, and the colour files on OK.
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "shell/settings/uUserDataFiles.h"
#include "shell/uColorScheme.h"
#include "shell/uColorSchemeDefaults.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uWorkbench.h"
#include "syntax/WebAttribute.h"
#include "syntax/WebEngine.h"
#include "syntax/WebHighlighter.h"
#include "syntax/ui/editor/uMainHighlighters.h"
#include "tools/ui/preferences/dlgPreferences.h"
#include "tools/ui/preferences/uPreferenceColorPage.h"
#include "tools/ui/preferences/uPreferencePages.h"

#include "../ModalReply.h"

#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

QByteArray readFile(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &name, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(name).absolutePath());
    QFile f(name);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The sections of a scheme file, in file order.
QStringList sections(const QByteArray &file)
{
    QStringList names;
    for (const QByteArray &line : file.split('\n')) {
        const QByteArray t = line.trimmed();
        if (t.startsWith('[') && t.endsWith(']'))
            names.append(QString::fromUtf8(t.mid(1, t.size() - 2)));
    }
    return names;
}

QList<TColorSchemeEntry> schemeOf(const QString &file, QList<TColorSchemeEntry> names)
{
    for (TColorSchemeEntry &e : names)
        e = {e.Name, -1, -1, -1};
    ReadColorScheme(file, names);
    return names;
}

// Shows the colour page of a dialog and chooses an entry.
void choose(Tdlg_preferences &dialog, const QString &entry)
{
    QTreeWidget *tree = dialog.Tree();
    QTreeWidgetItemIterator it(tree);
    for (int node = 0; *it && node < 6; ++node)
        ++it;
    tree->setCurrentItem(*it);
    QVERIFY(dialog.ColourPageOpened);
    QComboBox *select = dialog.Pages()->Combo("cbxHighlighterSelect");
    const int index = select->findText(entry);
    QVERIFY2(index >= 0 || entry.isEmpty(), qPrintable(entry));
    select->setCurrentIndex(std::max(index, 0));
}

QString syntaxFile(const char *name)
{
    return TMainAssembly::UserDataFolder() + UserDataFile::SyntaxFolder + QLatin1Char('/') + name;
}

} // namespace

class TestPreferenceColors : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;

private slots:
    void initTestCase() { qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8()); }

    // The entries sorted by name after "(none)"; with "(none)" nothing can be edited and Reset
    // asks nothing.
    void entriesAndNone()
    {
        TMainForm form;
        Tdlg_preferences dialog(TMainAssembly::Host(form));
        choose(dialog, QString());
        QComboBox *select = dialog.Pages()->Combo("cbxHighlighterSelect");
        QStringList entries;
        for (int i = 0; i < select->count(); ++i)
            entries << select->itemText(i);
        QCOMPARE(entries,
                 QStringList({"(none)", "C#", "CSS", "HTML/XHTML/XML", "Java", "JavaScript",
                              "MS VBScript", "Perl", "PHP", "Python", "Ruby", "SQL", "URI"}));
        for (const char *name :
             {"cbxAttrSelect", "cbStyleBold", "cbStyleStrikeOut", "btnResetCurrentHighlighter",
              "btnResetExportHighlighter", "cbxAttrForegroundPanel", "SynEditor"})
            QVERIFY2(!dialog.Pages()->Control(name)->isEnabled(), name);
        QVERIFY(dialog.Pages()->Control("btnResetFolderHighlighter")->isEnabled());
        TModalReply none; // any question would fail the test
        dialog.ColorPage()->btnResetCurrentHighlighterClick();
        QCOMPARE(none.Seen, 0);

        // Choosing an entry enables editing and shows its sample.
        select->setCurrentIndex(select->findText("Ruby"));
        QVERIFY(dialog.Pages()->Control("cbStyleBold")->isEnabled());
        QVERIFY(
            !static_cast<QsciScintilla *>(dialog.Pages()->Control("SynEditor"))->text().isEmpty());
    }

    // The web entries list their slice of the engine's attributes; an edit reaches the engine's
    // attribute at the list position plus the slice offset, the one the documents use.
    void webSlices_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("position");
        QTest::newRow("PHP Variable") << "PHP" << 16 << "Comment" << 14 << 52;
        QTest::newRow("markup") << "HTML/XHTML/XML" << 13 << "Comment" << 6 << 31;
        QTest::newRow("CSS") << "CSS" << 16 << "Class selector" << 0 << 0;
        QTest::newRow("JavaScript keeps its prefix")
            << "JavaScript" << 8 << "Es: Comment" << 3 << 19;
    }
    void webSlices()
    {
        QFETCH(QString, entry);
        QFETCH(int, count);
        QFETCH(QString, first);
        QFETCH(int, row);
        QFETCH(int, position);
        TMainForm form;
        Tdlg_preferences dialog(TMainAssembly::Host(form));
        choose(dialog, entry);
        QComboBox *attributes = dialog.Pages()->Combo("cbxAttrSelect");
        QCOMPARE(attributes->count(), count);
        QCOMPARE(attributes->itemText(0), first);
        attributes->setCurrentIndex(row);
        TWebAttribute *target =
            TMainAssembly::Host(form).Workbench.Highlighters()->WebEngine1->AttributeAt(position);
        QVERIFY(target->Name().endsWith(attributes->currentText()));
        if (entry == "PHP")
            QCOMPARE(target->Name(), QStringLiteral("PHP: Variable"));
        const int before = target->Style();
        dialog.Pages()->Check("cbStyleBold")->click();
        QCOMPARE(int(target->Style()), before ^ 1);
        // A colour chosen in the picker.
        TModalReply answer([](QWidget *modal) {
            auto *picker = qobject_cast<QColorDialog *>(modal);
            QVERIFY(picker);
            picker->setCurrentColor(QColor(0x12, 0x34, 0x56));
            picker->accept();
        });
        dialog.ColorPage()->cbxAttrForegroundSelClick();
        QCOMPARE(target->Foreground(), TWebColor::fromRgb(0x123456));
    }

    // Reset of a web entry: its own slice from the defaults, the inactive section from the
    // intelligent-highlighting colour, every other section as the file had it.
    void resetWebEntry()
    {
        TMainForm form;
        Tdlg_preferences dialog(TMainAssembly::Host(form));
        dialog.SetHolderColor("colEditorIntelligentHighlighter", 0x00C0C0C0);
        choose(dialog, "PHP");
        const QString file = syntaxFile("syntax_php2.dat");
        // Someone's own colours in the file, in and out of the PHP slice.
        QList<TColorSchemeEntry> own = TMainHighlighters::WebScheme(
            *TMainAssembly::Host(form).Workbench.Highlighters()->WebPHP);
        own[1].Background = 4242; // "Css: Comment"
        QVERIFY(WriteColorScheme(file, own));
        TMainAssembly::Host(form).Workbench.Highlighters()->WebEngine1->AttributeAt(52)->Assign(
            TWebAttribute("PHP: Variable", TWebColor::fromRgb(0x010203), TWebColor::none(), 3));

        for (int round = 0; round < 2; ++round) {
            TModalReply answer(press(QMessageBox::Yes));
            dialog.Pages()->Button("btnResetCurrentHighlighter")->click();
            QCOMPARE(answer.Seen, 1);
            const QByteArray written = readFile(file);
            QCOMPARE(sections(written).size(), 54);
            QVERIFY(written.contains("[Global: Inactive]\r\nBackground=16777215\r\n"
                                     "Foreground=12632256\r\nStyle=0\r\n"));
            QVERIFY(written.contains("[Css: Comment]\r\nBackground=4242\r\n"));
            const QList<TColorSchemeEntry> defaults = DefaultColorScheme(TSchemeDefaults::Web);
            const QList<TColorSchemeEntry> now = schemeOf(file, defaults);
            for (int i = 38; i < 54; ++i)
                QCOMPARE(now.at(i), defaults.at(i));
        }
        // The engine took the defaults at once: "PHP: Variable" is 13395456 (0x00CC6600).
        QCOMPARE(TMainAssembly::Host(form)
                     .Workbench.Highlighters()
                     ->WebEngine1->AttributeAt(52)
                     ->Foreground(),
                 TWebColor::fromRgb(0x0066CC));
        // Answering No changes nothing.
        const QByteArray before = readFile(file);
        TModalReply no(press(QMessageBox::No));
        dialog.Pages()->Button("btnResetCurrentHighlighter")->click();
        QCOMPARE(readFile(file), before);
    }

    // Reset of a stock entry writes its default sections and loads them.
    void resetStockEntry()
    {
        TMainForm form;
        Tdlg_preferences dialog(TMainAssembly::Host(form));
        choose(dialog, "MS VBScript");
        const QString file = syntaxFile("syntax_vb.dat");
        writeFile(file, "[Comment]\nForeground=255\nStyle=1\n[Stray]\nStyle=1\n");
        dialog.ColorPage()->LoadSyntaxFromReg();
        TModalReply answer(press(QMessageBox::Yes));
        dialog.Pages()->Button("btnResetCurrentHighlighter")->click();
        const QByteArray written = readFile(file);
        QCOMPARE(sections(written), QStringList({"Comment", "Identifier", "Number", "Reserved Word",
                                                 "Space", "String", "Symbol"}));
        QVERIFY(written.startsWith("[Comment]\r\nBackground=536870911\r\nForeground=536870911\r\n"
                                   "Style=2\r\n"));
        QCOMPARE(dialog.ColorPage()->PageHighlighters()->StockScheme(stVb),
                 DefaultColorScheme(TSchemeDefaults::VBScript));
        QVERIFY(dialog.Pages()->Check("cbStyleItalic")->isChecked()); // Comment, shown again
    }

    // Export writes the whole engine set for a web entry; import applies only the valid keys and
    // writes the entry's file (not for the markup entry, whose colours wait for the next write).
    void exportAndImport()
    {
        QTemporaryDir tmp;
        TMainForm form;
        Tdlg_preferences dialog(TMainAssembly::Host(form));
        choose(dialog, "HTML/XHTML/XML");
        const QString exported = tmp.filePath("mine.dat");
        {
            TModalReply answer(::choose(exported));
            dialog.Pages()->Button("btnResetExportHighlighter")->click();
        }
        QCOMPARE(sections(readFile(exported)).size(), 54);

        const QString import = tmp.filePath("import.dat");
        writeFile(import, "[ML: Tag]\nForeground=$000000FF\nStyle=oops\n"
                          "[ML: Comment]\nForeground=green\nBackground=clWhite\n");
        const QByteArray htmlFile = readFile(syntaxFile("syntax_html2.dat"));
        TWebEngine *engine = TMainAssembly::Host(form).Workbench.Highlighters()->WebEngine1;
        const quint8 tagStyle = engine->AttributeAt(31)->Style();
        const TWebColor commentFg = engine->AttributeAt(25)->Foreground();
        {
            TModalReply answer(::choose(import));
            dialog.Pages()->Button("btnResetImportHighlighter")->click();
        }
        QCOMPARE(engine->AttributeAt(31)->Foreground(), TWebColor::fromRgb(0xFF0000));
        QCOMPARE(engine->AttributeAt(31)->Style(), tagStyle);
        QCOMPARE(engine->AttributeAt(25)->Foreground(), commentFg);
        QCOMPARE(engine->AttributeAt(25)->Background(), TWebColor::fromRgb(0xFFFFFF));
        QCOMPARE(readFile(syntaxFile("syntax_html2.dat")), htmlFile);

        // A stock entry's import is written to its file at once.
        QComboBox *select = dialog.Pages()->Combo("cbxHighlighterSelect");
        select->setCurrentIndex(select->findText("SQL"));
        writeFile(import, "[Number]\nForeground=255\n");
        {
            TModalReply answer(::choose(import));
            dialog.Pages()->Button("btnResetImportHighlighter")->click();
        }
        QVERIFY(readFile(syntaxFile("syntax_sql.dat"))
                    .contains("[Number]\r\nBackground=536870911"
                              "\r\nForeground=255\r\n"));
    }

    // A click on a token of the sample selects its attribute; one of another language does not.
    void sampleClick()
    {
        TMainForm form;
        Tdlg_preferences dialog(TMainAssembly::Host(form));
        choose(dialog, "PHP");
        auto *sample = static_cast<QsciScintilla *>(dialog.Pages()->Control("SynEditor"));
        QComboBox *attributes = dialog.Pages()->Combo("cbxAttrSelect");
        const QString text = sample->text();
        const int variable = int(text.indexOf("$number"));
        QVERIFY(variable >= 0);
        attributes->setCurrentIndex(0);
        dialog.ColorPage()->SynEditorMouseDown(int(text.left(variable + 1).toUtf8().size()));
        QCOMPARE(attributes->currentText(), QStringLiteral("Variable"));
    }

    // OK after the page was shown writes all twelve files; a missing Syntax file is made.
    void okWritesEveryFile()
    {
        TMainForm form;
        auto *dialog = new Tdlg_preferences(TMainAssembly::Host(form));
        choose(*dialog, "Python");
        QFile::remove(syntaxFile("syntax_uri.dat"));
        dialog->ButtonOKClick();
        QVERIFY(dialog->StepsRun().contains("SaveSyntaxToReg"));
        QVERIFY(QFileInfo::exists(syntaxFile("syntax_uri.dat")));
        QCOMPARE(sections(readFile(syntaxFile("syntax_uri.dat"))),
                 QStringList({"URI", "Visited URI"}));
        delete dialog;
    }
};

QTEST_MAIN(TestPreferenceColors)
#include "test_preferencecolors.moc"
