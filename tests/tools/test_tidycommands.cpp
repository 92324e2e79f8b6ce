// The HTML menu's HTML Tidy commands with the real tidy: the result replaces the document as one
// undo step with the caret kept, the configuration each command writes, the script tags put back,
// the message list and its jump, and the messages for an unsaved document and a missing tidy.
#include "../ModalReply.h"
#include "app/docking/uDockLayouts.h"
#include "app/document/MainCld.h"
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "shell/dlgConstants.h"
#include "shell/uGeneral.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/uCommandNames.h"
#include "tools/ui/uMainFormToolCommands.h"
#include "tools/ui/uTidyCommands.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

const QByteArray kFixture = "<html><head><title>t</title>\n"
                            "<script language=\"javascript\" type=\"text/javascript\">var a = "
                            "1;</script>\n"
                            "</head>\n"
                            "<body><p>one <b>two\n"
                            "<font color=red>three</font></body></html>\n";

// The two tags differ only in the order of their attributes. The fixture uses the plain one, so a
// test can tell whether the editor's form was put back.
const QString kEditorScript = R"(<script type="text/javascript" language="javascript">)";
const QString kPlainScript = R"(<script language="javascript" type="text/javascript">)";

// The lines every configuration holds; the conversions add theirs after "wrap: 0".
QStringList configuration(const QStringList &added)
{
    // The configuration file is compared line by line with this list, so order, spacing and the
    // repeated "indent: auto" all count.
    QStringList lines{"quiet: yes",
                      "error-file: tidy_messages.txt",
                      "uppercase-attributes: no",
                      "uppercase-tags: no",
                      "clean: yes",
                      "wrap: 0"};
    lines += added;
    lines += QStringList{"break-before-br: yes",  "tidy-mark: no",    "doctype:auto",
                         "fix-bad-comments: yes", "fix-uri: no",      "indent-cdata:yes",
                         "quote-ampersand: yes",  "indent: auto",     "markup: yes",
                         "tab-size: 4",           "indent-spaces: 4", "indent: auto",
                         "indent-attributes: no", "write-back: yes",  "fix-backslash: yes"};
    return lines;
}

QByteArray readFile(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &name, const QByteArray &bytes)
{
    QFile f(name);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

// The slots run in the order they are declared and share one main form, so its message list, once
// made, stays for the later tests.
class TestTidyCommands : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_files;
    TMainForm *m_form = nullptr;

    TTidyCommands *tidy() const { return TMainAssembly::ToolCommands(*m_form)->Tidy(); }
    QAction *item(const char *name) const { return m_form->findChild<QAction *>(name); }

    // Writes the file, overwriting one of the same name, and opens it through the main form. Gives
    // null when the document can't be opened, so callers check the result before using it.
    TMainChildForm *open(const QString &name, const QByteArray &content)
    {
        const QString path = m_files.filePath(name);
        writeFile(path, content);
        if (!m_form->OpenDocument(path))
            return nullptr;
        return TMainAssembly::ActiveDocument(*m_form);
    }

    // Collects the first column of the top-level rows, in list order.
    static QStringList listed(const QTreeWidget *list)
    {
        QStringList texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            texts.append(list->topLevelItem(i)->text(0));
        return texts;
    }

    // What tidy itself makes of the fixture with these configuration lines.
    QString tidyResult(const QStringList &config)
    {
        // The expected text comes from the installed tidy and not from a stored copy, so the
        // comparison holds whichever version of tidy is present. A folder of its own keeps this
        // run apart from the files of the command under test.
        QTemporaryDir dir;
        writeFile(dir.filePath("c.txt"), config.join('\n').toUtf8() + '\n');
        writeFile(dir.filePath("in.htm"), kFixture);
        QProcess p;
        p.setWorkingDirectory(dir.path());
        // With -m tidy rewrites in.htm in place, so the result is read from the input file; -f
        // sends the messages to m.txt. The relative names rely on the working directory set above.
        p.start("tidy", {"-f", "m.txt", "-config", "c.txt", "-m", "in.htm"});
        p.waitForFinished(60000);
        return QString::fromUtf8(readFile(dir.filePath("in.htm")));
    }

private slots:
    void initTestCase()
    {
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        // A failure in initTestCase makes Qt Test skip the remaining tests, so a missing tidy
        // gives one clear message and not a series of failed comparisons.
        QVERIFY2(!QStandardPaths::findExecutable("tidy").isEmpty(), "tidy is not installed");
        m_form = new TMainForm(QStringList());
        TMainAssembly::CreateProgramForms(*m_form);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
        QTRY_VERIFY(!QApplication::activeModalWidget());
    }
    void cleanupTestCase() { delete m_form; }

    // The message list is made when its window is first seen: there is none before the first
    // run, and the run's messages are in it once the run brings the window up.
    void listMadeWhenSeen()
    {
        // This holds only while no earlier test has brought the window up, so this slot has to
        // stay the first one that runs tidy.
        QVERIFY(!m_form->findChild<QTreeWidget *>(wnd::lv_tidy_msg));
        TMainChildForm *window = open("first.htm", "<p>a<foo>b</foo></p>\n");
        QVERIFY(window);
        item(cmd::btnTidyStandard)->trigger();
        // Tidy runs while the event loop goes on, so trigger() may return before the result is in.
        // The wait keeps events flowing until the run has ended.
        QTRY_VERIFY(!tidy()->Running());
        QDockWidget *dock = TMainAssembly::Layouts(*m_form)->DockableWindow("frmDockDebugTidy");
        QVERIFY(dock && dock->isVisible());
        QTRY_VERIFY(dock->findChild<QTreeWidget *>(wnd::lv_tidy_msg));
        // "<p>a" takes four characters, so the unknown tag begins at column 5.
        QVERIFY(listed(dock->findChild<QTreeWidget *>(wnd::lv_tidy_msg))
                    .contains("line 1 column 5 - Error: <foo> is not recognized!"));
        window->EditMemo()->SetModified(false);
        window->close();
        QTRY_VERIFY(!TMainAssembly::Documents(*m_form).contains(window));
    }

    void commands_data()
    {
        // The config column is the complete file a command must write. The marker is text that
        // shows the conversion took effect, so a row can't pass merely because both runs of tidy
        // ignored the added options.
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("config");
        QTest::addColumn<QString>("marker"); // a sign of the conversion
        QTest::newRow("W3 Standard")
            << cmd::btnTidyStandard << configuration({}) << "<!DOCTYPE html>";
        QTest::newRow("Upgrade to CSS2")
            << cmd::btnTidyUpgradeToCSS2 << configuration({"join-classes: yes", "join-styles: yes"})
            << "class=\"c1\"";
        QTest::newRow("Upgrade to XHTML")
            << cmd::btnTidyUpgradeToXHTML << configuration({"output-xhtml: yes"})
            << "xmlns=\"http://www.w3.org/1999/xhtml\"";
        QTest::newRow("Upgrade to XML")
            << cmd::btnTidyUpgradeToXML
            << configuration({"output-xml: yes", "add-xml-space: no", "add-xml-decl: yes"})
            << "<?xml version=\"1.0\"?>";
    }

    // Each command writes its configuration, puts tidy's result into the editor with the script
    // tag in the editor's form, keeps the caret, lists the messages, and one undo gives the old
    // text back. The text tidied is the editor's, unsaved changes included.
    void commands()
    {
        QFETCH(QString, item);
        QFETCH(QStringList, config);
        QFETCH(QString, marker);
        // The file on disk differs from the text put into the editor next; if the command tidied
        // the saved file, the comparison with the fixture's result would fail.
        TMainChildForm *window = open("page.htm", "<p>saved text</p>\n");
        QVERIFY(window);
        TCodeEditor *editor = window->EditMemo();
        editor->selectAll();
        editor->replaceSelectedText(QString::fromUtf8(kFixture));
        // Taken after the replacement, because the undo below must lead back to the unsaved
        // fixture text and not to what was loaded from disk.
        const QString before = editor->text();
        editor->SetCaret(4, 8);

        // The local variable fetched from the row hides the method of the same name, hence the
        // explicit this.
        this->item(item.toLatin1().constData())->trigger();
        QTRY_VERIFY(!tidy()->Running());

        // The file ends with a newline, so splitting it yields one empty string at the end; the
        // added "" stands for it.
        QCOMPARE(QString::fromUtf8(readFile(TTidyCommands::ConfigFile())).split('\n'),
                 config + QStringList{""});
        QString expected = tidyResult(config);
        // Makes sure there is a plain tag to replace. Without it the replacement below would do
        // nothing and the comparison would say nothing about script tags.
        QVERIFY(expected.contains(kPlainScript));
        expected.replace(kPlainScript, kEditorScript);
        QCOMPARE(editor->text(), expected);
        QVERIFY2(expected.contains(marker), qPrintable(expected));
        QCOMPARE(editor->CaretLine(), 4);
        QCOMPARE(editor->CaretColumn(), 8);

        const QStringList messages = listed(tidy()->MessageList());
        QVERIFY(messages.contains("line 4 column 14 - Warning: missing </b> before </body>"));
        // Each message has a matching entry naming its document, so three messages would need the
        // same file name three times.
        QCOMPARE(tidy()->MessageFiles(), QStringList(messages.size(), window->File().FFileName));
        // The document must list both the output file and the messages file among its temporary
        // files.
        QVERIFY(window->TempFiles().contains(TTidyCommands::OutputFile()));
        QVERIFY(window->TempFiles().contains(TTidyCommands::MessagesFile()));

        // A single undo has to restore everything; if the tidied text and the corrected script
        // tags were separate steps, the text would stop halfway.
        editor->undo();
        QCOMPARE(editor->text(), before);
        window->EditMemo()->SetModified(false);
        window->close();
        QTRY_VERIFY(!TMainAssembly::Documents(*m_form).contains(window));
    }

    // Markup tidy refuses to repair: the text stays as it was (one undo step all the same) and
    // the messages say why.
    void unrepairableMarkup()
    {
        const QByteArray text = "<p>a<foo>b</foo></p>\n";
        TMainChildForm *window = open("bad.htm", text);
        QVERIFY(window);
        item(cmd::btnTidyStandard)->trigger();
        QTRY_VERIFY(!tidy()->Running());
        QCOMPARE(window->EditMemo()->text(), QString::fromUtf8(text));
        QVERIFY(listed(tidy()->MessageList())
                    .contains("line 1 column 5 - Error: <foo> is not recognized!"));
        // The unchanged text still counts as one undo step. Undoing it must leave the document's
        // content alone and not reach back to something earlier.
        window->EditMemo()->undo();
        QCOMPARE(window->EditMemo()->text(), QString::fromUtf8(text));
        window->EditMemo()->SetModified(false);
        window->close();
        QTRY_VERIFY(!TMainAssembly::Documents(*m_form).contains(window));
    }

    // A double click on a message brings its document up with the caret at the start of the
    // line named; a summary line only brings the document up.
    void jumpToMessage()
    {
        TMainChildForm *tidied = open("jump.htm", kFixture);
        QVERIFY(tidied);
        item(cmd::btnTidyStandard)->trigger();
        QTRY_VERIFY(!tidy()->Running());
        // Opening a second document takes the first one out of the foreground; otherwise the
        // double click could do nothing and the test would still pass.
        TMainChildForm *other = open("other.htm", "<p>x</p>\n");
        QVERIFY(other && TMainAssembly::ActiveDocument(*m_form) == other);

        QTreeWidget *list = tidy()->MessageList();
        QTreeWidgetItem *message = nullptr;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            if (list->topLevelItem(i)->text(0).startsWith("line 4 column 14"))
                message = list->topLevelItem(i);
        }
        QVERIFY(message);
        // The click below needs real coordinates: visualItemRect() is relative to the viewport and
        // is of use only for a row that is shown, so the list must be visible and scrolled to the
        // message first.
        QTRY_VERIFY(list->isVisible());
        list->scrollToItem(message);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                           list->visualItemRect(message).center());
        QTRY_COMPARE(TMainAssembly::ActiveDocument(*m_form), tidied);
        QCOMPARE(tidied->EditMemo()->CaretLine(), 4);
        // The message names column 14, but the jump uses just the line and puts the caret at
        // column 1.
        QCOMPARE(tidied->EditMemo()->CaretColumn(), 1);
        for (TMainChildForm *w : {tidied, other}) {
            w->EditMemo()->SetModified(false);
            w->close();
        }
    }

    void messageLine_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("line");
        // The number after "line" is the result, here 12 and not the column's 5. The other rows
        // expect 0, which means that the message names no line.
        QTest::newRow("warning") << "line 12 column 5 - Warning: missing </b>" << 12;
        QTest::newRow("summary") << "This document has errors that must be fixed before" << 0;
        QTest::newRow("info") << "Info: Document content looks like HTML 4.01" << 0;
        // The word "column" alone must not be taken for a position.
        QTest::newRow("column, no line") << "a column of text" << 0;
    }
    void messageLine()
    {
        QFETCH(QString, message);
        QFETCH(int, line);
        QCOMPARE(TTidyCommands::MessageLine(message), line);
    }

    // Both script tag forms tidy leaves end in the editor's form; the xml:space form only after
    // the XML conversion.
    void scriptTags()
    {
        const QString xml =
            R"(<script language="javascript" type="text/javascript" xml:space="preserve">)";
        // One text holds both forms, so each conversion shows at once which tags it replaces and
        // which it leaves.
        const QString text = kPlainScript + "a</script>" + xml + "b</script>";
        QCOMPARE(TTidyCommands::ReplaceScriptTags(text, TTidyCommands::tkXML),
                 kEditorScript + "a</script>" + kEditorScript + "b</script>");
        // For these three kinds the first tag changes while the one with xml:space stays exactly
        // as it is.
        for (auto kind : {TTidyCommands::tkNormal, TTidyCommands::tkCSS2, TTidyCommands::tkXHTML})
            QCOMPARE(TTidyCommands::ReplaceScriptTags(text, kind),
                     kEditorScript + "a</script>" + xml + "b</script>");
    }

    // A document never saved asks for saving (and is not tidied); without tidy on the PATH the
    // command says so. Neither writes or runs anything.
    void unsavedAndMissingTidy()
    {
        // Earlier runs may have left an output file. With it removed, the checks for its absence
        // further down prove that neither case produced one.
        QFile::remove(TTidyCommands::OutputFile());
        item(cmd::MenuItemFileNewPHP)->trigger();
        TMainChildForm *window = TMainAssembly::ActiveDocument(*m_form);
        QVERIFY(window && !QFileInfo(window->File().FFileName).isFile());
        window->EditMemo()->setText("<p>new</p>\n");
        QStringList seen;
        {
            // Ok answers the message and the handler then rejects the file dialog, so the document
            // still has no file and must not be tidied.
            TModalReply answer({press(QMessageBox::Ok), [&seen](QWidget *modal) {
                                    seen.append(modal->metaObject()->className());
                                    static_cast<QDialog *>(modal)->reject();
                                }});
            item(cmd::btnTidyStandard)->trigger();
            QTRY_VERIFY(!tidy()->Running());
            QCOMPARE(answer.Text, TfrmConstants::Text(TMsg::lblFileNotSavedTidy));
            QCOMPARE(answer.Text, QString("The file must be saved in order to tidy it."));
        }
        QCOMPARE(seen, QStringList("QFileDialog"));
        QVERIFY(!QFileInfo::exists(TTidyCommands::OutputFile()));
        QCOMPARE(window->EditMemo()->text(), QString("<p>new</p>\n"));
        window->EditMemo()->SetModified(false);
        window->close();
        QTRY_VERIFY(!TMainAssembly::Documents(*m_form).contains(window));

        // This document is on disk, so the command gets past the check for an unsaved one and the
        // missing program is the only obstacle.
        TMainChildForm *saved = open("saved.htm", "<p>x</p>\n");
        QVERIFY(saved);
        QTemporaryDir emptyBin;
        const QByteArray path = qgetenv("PATH");
        // PATH now names an empty folder for the whole test process, so no tidy can be found
        // through it. The old value is kept to be put back afterwards, as other lookups in this
        // process depend on it.
        qputenv("PATH", emptyBin.path().toUtf8());
        {
            TModalReply answer(press(QMessageBox::Ok));
            item(cmd::btnTidyStandard)->trigger();
            QTRY_VERIFY(!tidy()->Running());
            QCOMPARE(answer.Text, QString("HTML Tidy (tidy.exe) could not be found!"));
        }
        qputenv("PATH", path);
        QVERIFY(!QFileInfo::exists(TTidyCommands::OutputFile()));
        QCOMPARE(saved->EditMemo()->text(), QString("<p>x</p>\n"));
        saved->close();
    }
};

QTEST_MAIN(TestTidyCommands)
#include "test_tidycommands.moc"
