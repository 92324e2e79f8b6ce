// The main window's beautifier commands, offscreen: formatting one and all documents (the PHP ones
// only), the failure message per failing document, one undo step, line breaks kept, the profile
// dialog's outcome, the progress window and the profiles file from start to exit.
#include "../ModalReply.h"
#include "app/document/MainCld.h"
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "codeintel/ui/uMainFormCodeCommands.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/uCommandNames.h"
#include "tools/ui/uMainFormToolCommands.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

// Drives one real main window through the beautifier commands and checks editor texts, message
// boxes and the profiles file. Qt Test runs the private slots in the order written, and the order
// matters: the window made in initTestCase lives through the tests, configureThenFormat changes
// the profile in use, and savedAtExit destroys the window to look at what it wrote. Tests that
// expect four spaces and the brace on the header's line therefore have to come before
// configureThenFormat. Modal dialogs are answered by a TModalReply that is set up before the
// command that opens them.
class TestBeautifyCommands : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_files;
    TMainForm *m_form = nullptr;
    // Copied out of initTestCase, because the start-up message appears once, before the test that
    // checks it runs.
    QStringList m_startupTexts;

    // Names the file twice in the run: initTestCase plants an old one here before the window
    // exists, and savedAtExit reads what the window left in its place.
    QString profilesFile() const { return m_config.path() + "/Tarvelo 2008/phpCodeBeautifer.xml"; }

    // Writes the bytes unchanged, so a test decides the line breaks itself, and opens the file
    // through the main window. It returns null if the file can't be written or opened, so callers
    // check the result before using it.
    TMainChildForm *open(const QString &name, const QByteArray &content)
    {
        const QString path = m_files.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return nullptr;
        f.write(content);
        f.close();
        if (!m_form->OpenDocument(path))
            return nullptr;
        return TMainAssembly::ActiveDocument(*m_form);
    }

    // Closes a document without saving what the test changed.
    static void discard(TMainChildForm *window)
    {
        // Must exist before close(), which can ask about saving and would then wait for an answer.
        // No leaves the file as open() wrote it.
        TModalReply reply(press(QMessageBox::No));
        window->close();
        QTRY_VERIFY(!QApplication::activeModalWidget());
    }

private slots:
    void initTestCase()
    {
        // Has to be set before the main window is made, so that settings and profiles are read
        // from and written to the temporary folder and not the user's own.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        QVERIFY(QDir().mkpath(m_config.path() + "/Tarvelo 2008"));
        // A profiles file of the older layout: kept as ".bak", and the user is told.
        QFile old(profilesFile());
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("<codeFormat lastProfile=\"A\"><profile name=\"A\"/></codeFormat>");
        old.close();
        // Set up before the constructor, since the message about the old profiles can come at any
        // moment from here on.
        TModalReply answer(press(QMessageBox::Ok));
        m_form = new TMainForm(QStringList());
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
        QTRY_COMPARE(answer.Seen, 1);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        m_startupTexts = answer.Texts;
    }

    void cleanupTestCase() { delete m_form; }

    void init()
    {
        // Runs before every test function and every data row, because a test before it may have
        // left another window active.
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form));
    }

    void unreadableProfilesTold()
    {
        QCOMPARE(m_startupTexts.size(), 1);
        QVERIFY(m_startupTexts.first().contains("phpCodeBeautifer.xml.bak"));
        QVERIFY(QFile::exists(profilesFile() + ".bak"));
        // The old file's profile "A" is not added to the list: one profile is there, and
        // savedAtExit later finds its name to be "Default".
        QCOMPARE(TMainAssembly::CodeCommands(*m_form)->CodeFormat()->CodeFormatProfiles().Count(),
                 1);
        // Until the dialog has been closed once the brace stays on its header's line.
        QVERIFY(!TMainAssembly::CodeCommands(*m_form)
                     ->WebCodeFormat()
                     ->Options()
                     .AddNewLineBeforeBrace());
    }

    void formatAndUndo_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("output");
        // The three rows hold the same code and differ only in the line break. The one-line "if"
        // becomes three lines, and the new breaks must be of the kind the document already has.
        QTest::newRow("LF") << QByteArray("<?php\nif($a){f();}\n")
                            << QByteArray("<?php\nif ($a) {\n    f();\n}\n");
        QTest::newRow("CRLF") << QByteArray("<?php\r\nif($a){f();}\r\n")
                              << QByteArray("<?php\r\nif ($a) {\r\n    f();\r\n}\r\n");
        QTest::newRow("CR") << QByteArray("<?php\rif($a){f();}\r")
                            << QByteArray("<?php\rif ($a) {\r    f();\r}\r");
    }
    void formatAndUndo()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, output);
        // The row's tag goes into the name, as in "undo-CRLF.php", so each row opens a file of its
        // own.
        TMainChildForm *window = open(QString("undo-%1.php").arg(QTest::currentDataTag()), input);
        QVERIFY(window);
        TCodeEditor *editor = window->EditMemo();
        editor->SetCaret(2, 8); // on "f"
        // Has no handlers and only counts: Seen staying 0 shows that a successful format opens no
        // dialog.
        TModalReply none;
        TMainAssembly::ToolCommands(*m_form)->btn_cb_currentClick();
        QCOMPARE(none.Seen, 0);
        QCOMPARE(editor->text().toUtf8(), output);
        QCOMPARE(editor->CaretLine(), 3);
        QCOMPARE(editor->CaretColumn(), 5);
        // A single undo has to bring back the whole input, which shows that the formatting went in
        // as one step.
        editor->undo();
        QCOMPARE(editor->text().toUtf8(), input);
        discard(window);
    }

    void failuresOncePerDocument()
    {
        // The brace is never closed, which is what makes the formatter fail. The good document is
        // opened between the two bad ones, so a failure must not stop the run.
        const QByteArray bad = "<p>x</p>\n<?php\nif ($a) {\n";
        TMainChildForm *one = open("bad-one.php", bad);
        TMainChildForm *good = open("good.php", "<?php\nf( );\n");
        TMainChildForm *two = open("bad-two.php", bad);
        QVERIFY(one && good && two);
        QList<TMainChildForm *> inFront;
        QStringList texts;
        {
            // Notes which document is active at the moment the message shows, before OK is
            // pressed, since that can't be learned afterwards. The list must come out as one, two:
            // each failing document is in front for its own message, and the good one brings none.
            const auto failed = [&](QWidget *modal) {
                inFront << TMainAssembly::ActiveDocument(*m_form);
                press(QMessageBox::Ok)(modal);
            };
            TModalReply replies({failed, failed});
            // The PHP toolbar's "All Files" formats every document, as the menu item does.
            QAction *all = m_form->findChild<QAction *>("TBXItem172");
            QVERIFY(all);
            all->trigger();
            QTRY_VERIFY(!QApplication::activeModalWidget());
            // Taken before the block ends, because the reply object goes with it.
            texts = replies.Texts;
        }
        QCOMPARE(texts, (QStringList{"Formatting failed!", "Formatting failed!"}));
        QCOMPARE(inFront, (QList<TMainChildForm *>{one, two}));
        // A document that fails keeps its text to the byte, with no half-formatted result.
        QCOMPARE(one->EditMemo()->text().toUtf8(), bad);
        QCOMPARE(good->EditMemo()->text(), QString("<?php\nf();\n"));
        for (TMainChildForm *w : {one, good, two})
            discard(w);
    }

    // "All Files" formats the documents read as PHP only: a document of another language stays
    // as it is, even where its text holds what PHP would read as code.
    void allFilesFormatsPhpOnly()
    {
        const QByteArray php = "<?php\nif($a){f();}\n";
        const QByteArray formatted = "<?php\nif ($a) {\n    f();\n}\n";
        TMainChildForm *mixed = open("all-mixed.php", php);
        TMainChildForm *phpOnly = open("all-only.php", php);
        QVERIFY(mixed && phpOnly);
        // Puts this document on the PHP-only highlighter while the other keeps the one its file
        // name gave it, so both kinds of PHP document are covered.
        phpOnly->SelectHighlighterItem(cmd::SyntaxItemPHP);
        const struct
        {
            const char *name;
            QByteArray content;
            const char *highlighter;
        } others[] = {
            {"all.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a><b>x</b></a>\n",
             cmd::SyntaxItemXML},
            {"all.js", "var s = \"<?php if($a){f();} ?>\";\n", cmd::SyntaxItemJS},
            {"all.md", "Example:\n\n    <?php if($a){f();}\n", cmd::SyntaxItemNone},
        };
        QList<TMainChildForm *> windows;
        for (const auto &other : others) {
            TMainChildForm *window = open(other.name, other.content);
            QVERIFY(window);
            // Checks the starting point: if a file were opened under another highlighter, staying
            // unchanged would prove nothing about its language.
            QCOMPARE(window->CheckedHighlighterItem(), QString(other.highlighter));
            windows << window;
        }
        QAction *all = m_form->findChild<QAction *>(cmd::btn_cb_all);
        QVERIFY(all);
        {
            TModalReply none;
            all->trigger();
            QCOMPARE(none.Seen, 0);
        }
        QCOMPARE(mixed->EditMemo()->text().toUtf8(), formatted);
        QCOMPARE(phpOnly->EditMemo()->text().toUtf8(), formatted);
        for (qsizetype i = 0; i < windows.size(); ++i) {
            // Bytes and flag are both checked, because rewriting a document with the same text
            // would leave the bytes equal and still mark it as modified.
            QCOMPARE(windows[i]->WriteDocumentToStream(), others[i].content);
            QVERIFY2(!windows[i]->EditMemo()->Modified(), others[i].name);
        }
        for (TMainChildForm *w : windows + QList<TMainChildForm *>{mixed, phpOnly})
            discard(w);
    }

    void progressWindow()
    {
        // Long enough that the clock moves while it is formatted, with progress due at once.
        TMainChildForm *window =
            open("long.php", "<?php\n" + QByteArray("$a = 1;\n").repeated(20000));
        QVERIFY(window);
        TWebCodeFormat *format = TMainAssembly::CodeCommands(*m_form)->WebCodeFormat();
        // The formatter object is shared by all tests, so the old interval is kept and put back
        // below.
        const unsigned updateTime = format->ProgressUpdateTime;
        format->ProgressUpdateTime = 0;
        QList<TCodeFormatCallbackType> events;
        int windows = 0;
        // After the main window's own handler, which shows the progress window.
        const QMetaObject::Connection seen = connect(
            format, &TWebCodeFormat::OnProgress, [&](TCodeFormatCallbackType type, int, int) {
                // Qt calls slots in the order they were connected, so at cfctShow the main
                // window's handler has already run and the progress form can be looked for here.
                events << type;
                if (type == cfctShow &&
                    TMainAssembly::ToolCommands(*m_form)->BeautifierProgressForm())
                    ++windows;
            });
        TMainAssembly::ToolCommands(*m_form)->btn_cb_currentClick();
        // The lambda refers to local variables of this test, while the formatter lives on, so the
        // connection must end before the function returns.
        disconnect(seen);
        // Restored before the checks, as a failing QCOMPARE leaves the function at once.
        format->ProgressUpdateTime = updateTime;
        // Shown and hidden once for the whole run, however many progress events come between.
        QCOMPARE(events.count(cfctShow), 1);
        QCOMPARE(events.count(cfctHide), 1);
        QCOMPARE(windows, 1);
        QVERIFY(!TMainAssembly::ToolCommands(*m_form)->BeautifierProgressForm());
        discard(window);
    }

    void configureThenFormat()
    {
        // Without a document the command does nothing.
        for (TMainChildForm *w : TMainAssembly::Documents(*m_form))
            discard(w);
        // The documents must be gone before the next step, or the command would open its dialog
        // with nobody to answer it.
        QTRY_VERIFY(!TMainAssembly::ActiveDocument(*m_form));
        {
            TModalReply none;
            TMainAssembly::ToolCommands(*m_form)->btn_cb_configureClick();
            QCOMPARE(none.Seen, 0);
        }
        TMainChildForm *window = open("configure.php", "<?php\nif($a){f();}\n");
        QVERIFY(window);
        {
            // The dialog is modal, so the command returns only after this handler has clicked OK;
            // the checks can follow directly.
            TModalReply reply([](QWidget *modal) {
                modal->findChild<QSpinBox *>("cb_edt_IndentLen")->setValue(2);
                modal->findChild<QPushButton *>("btn_ok")->click();
            });
            TMainAssembly::ToolCommands(*m_form)->btn_cb_configureClick();
            QCOMPARE(reply.Seen, 1);
        }
        // The profile shown ("Default", now with 2) is in use: its brace goes on its own line.
        QCOMPARE(window->EditMemo()->text(), QString("<?php\nif ($a)\n{\n  f();\n}\n"));
        // The text was formatted without a call to a format command: confirming the dialog did it.
        discard(window);
    }

    // Last: at exit the profiles are written, the shown profile as the last one.
    void savedAtExit()
    {
        // Deleting the window stands in for leaving the program. The pointer is then cleared, so
        // the delete in cleanupTestCase does nothing.
        delete m_form;
        m_form = nullptr;
        QFile f(profilesFile());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString saved = QString::fromUtf8(f.readAll());
        QVERIFY(saved.contains("<lastProfileName>Default</lastProfileName>"));
        // The 2 was entered in configureThenFormat, so this test depends on that one having run.
        QVERIFY(saved.contains("<indentLen>2</indentLen>"));
    }
};

QTEST_MAIN(TestBeautifyCommands)
#include "test_beautifycommands.moc"
