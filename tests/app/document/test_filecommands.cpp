// The File commands on a real main window, offscreen: saving in every encoding and line ending,
// failed writes, changes on disk, closing with unsaved changes, rename, recent files, new
// documents, and the documents kept between two runs.
#include "../../MenuClicks.h"
#include "../../ModalReply.h"
#include "../../shell/KilledSave.h"
#include "../../shell/ReadOnlyFile.h"
#include "../../shell/TestFiles.h"
#include "app/document/MainCld.h"
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "app/mainform/commands/uMainFileCommands.h"
#include "app/mainform/uDocumentTabMarks.h"
#include "app/mainform/uMainNewDocuments.h"
#include "app/mainform/uMainRecentFiles.h"
#include "app/mainform/uProgram.h"
#include "debugger/uXdebugBreakpoints.h"
#include "debugger/uXdebugServer.h"
#include "debugger/ui/uMainFormDebugCommands.h"
#include "shell/document/uCodePages.h"
#include "shell/document/uDocumentText.h"
#include "shell/document/uDocumentWriter.h"
#include "shell/document/uNewDocument.h"
#include "shell/document/uSaveFiles.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/host/uDeferredMenuItems.h"
#include "shell/ui/host/uDocuments.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uWorkbench.h"
#include "syntax/ui/editor/uMainHighlighters.h"
#include "workspace/projects/uProjects.h"
#include "workspace/projects/ui/uMainFormProjectCommands.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDomDocument>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QProcess>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStringEncoder>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Moves the file's stamp, as another program's write would.
void touch(const QString &path, int seconds)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(seconds),
                             QFileDevice::FileModificationTime));
}

QByteArray encodeAs(const QString &text, const char *codec)
{
    if (!qstrcmp(codec, "ansi"))
        return UnicodeToAnsi(text);
    QStringEncoder encoder(QStringEncoder::encodingForName(codec).value_or(QStringConverter::Utf8));
    return encoder.encode(text);
}

} // namespace

class TestFileCommands : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_files;
    TMainForm *m_form = nullptr;
    QStringList m_startupWarnings;
    QStringList m_startupOpened;

    QString path(const QString &name) const { return m_files.path() + QLatin1Char('/') + name; }

    QString file(const QString &name, const QByteArray &bytes = "hello\n")
    {
        writeAll(path(name), bytes);
        return path(name);
    }

    TMainChildForm *open(const QString &name, const QByteArray &bytes)
    {
        const QString p = file(name, bytes);
        return m_form->OpenDocument(p) ? TMainAssembly::ActiveDocument(*m_form) : nullptr;
    }

    QAction *item(const char *name) { return m_form->findChild<QAction *>(QLatin1String(name)); }

    // Types into the widget that has the focus, as the keyboard does.
    static void typeText(const QString &text)
    {
        for (const QChar c : text) {
            QWidget *focus = QApplication::focusWidget();
            QVERIFY(focus);
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(focus, &press);
            QApplication::sendEvent(focus, &release);
        }
    }

    QStringList documentNames()
    {
        QStringList names;
        for (TMainChildForm *window : TMainAssembly::Documents(*m_form))
            names.append(window->File().FFileName);
        return names;
    }

    void closeAll()
    {
        for (TMainChildForm *window : TMainAssembly::Documents(*m_form)) {
            window->EditMemo()->SetModified(false);
            window->close();
        }
        QTRY_VERIFY(TMainAssembly::Documents(*m_form).isEmpty());
    }

private slots:
    // The last run left three names: two files and one that is gone. The gone one is reported,
    // the others open in their order.
    void initTestCase()
    {
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        const QString userData = m_config.path() + "/Tarvelo 2008/";
        QVERIFY(QDir().mkpath(userData));
        const QString a = file("start-a.php", "a\n"), b = file("start-b.css", "b{}\n");
        writeAll(userData + "LastOpenedFiles.txt",
                 (a + "\r\n" + path("gone.php") + "\r\n" + b + "\r\n").toUtf8());

        TModalReply answer(press(QMessageBox::Ok));
        m_form = new TMainForm(QStringList());
        QSignalSpy startup(m_form, &TMainForm::startupDocumentsDone);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
        // Document windows become active only inside the active window.
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        // The signal may have come while the window was being shown: a spy's wait() would miss it.
        QTRY_VERIFY_WITH_TIMEOUT(!startup.isEmpty(), 60000);
        m_startupWarnings = answer.Texts;
        m_startupOpened = documentNames();
        closeAll();
    }

    void cleanupTestCase() { delete m_form; }

    // A message box closed leaves no window active offscreen; document windows become active
    // only inside the active window.
    void init()
    {
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form));
    }

    void cleanup()
    {
        TMainAssembly::Host(*m_form).Workbench.Settings().Reset();
        closeAll();
    }

    void startupDocuments()
    {
        QCOMPARE(m_startupWarnings,
                 QStringList("The following file(s) could not be opened:\n\n" + path("gone.php")));
        QCOMPARE(m_startupOpened, QStringList({path("start-a.php"), path("start-b.css")}));
    }

    // Files still waiting to open when the program closes stay in the next session's list, after
    // the open documents (remote names last, as always; names of no file dropped).
    void sessionKeepsWaitingFiles()
    {
        QVERIFY(m_form->OpenDocument(file("open.php")));
        TMainAssembly::Recent(*m_form)->RecordLastOpenedFiles(
            {file("waiting.css"), "ftp://[site]/r.php", path("gone.php")});
        QCOMPARE(TMainAssembly::Host(*m_form).Workbench.SessionFiles().LastOpenedFiles,
                 (QStringList{path("open.php"), path("waiting.css"), "ftp://[site]/r.php"}));
    }

    // Every encoding, with and without mark, with each line ending: opened and saved unchanged,
    // the file keeps its bytes.
    // Every byte comes back: a document opened and saved unchanged writes the bytes it was read
    // from; one edit near the start changes only that character. NUL, U+2028 and U+2029 are
    // characters (the last two only where the encoding holds them).
    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("edited"); // after "<" at the start became "["
        const QString sample = QStringLiteral("<?php\n// caf\u00e9 \u20ac\n$a = \"x") + QChar(0) +
                               QStringLiteral("y\u2028z\u2029\";\necho 1;\n");
        const struct
        {
            const char *name;
            const char *codec;
            QByteArray bom;
        } encodings[] = {
            {"utf8", "UTF-8", {}},       {"utf8-bom", "UTF-8", "\xEF\xBB\xBF"},
            {"utf16le", "UTF-16LE", {}}, {"utf16le-bom", "UTF-16LE", "\xFF\xFE"},
            {"utf16be", "UTF-16BE", {}}, {"utf16be-bom", "UTF-16BE", "\xFE\xFF"},
            {"ansi", "ansi", {}},
        };
        const std::pair<const char *, const char *> endings[] = {
            {"crlf", "\r\n"}, {"lf", "\n"}, {"cr", "\r"}};
        for (const auto &e : encodings) {
            for (const auto &[name, lineBreak] : endings) {
                QString text = sample;
                if (QByteArray(e.codec) == "ansi")
                    text.remove(QChar(0x2028)).remove(QChar(0x2029));
                text.replace(QLatin1Char('\n'), QLatin1String(lineBreak));
                for (const bool finalBreak : {true, false}) {
                    const QString t = finalBreak ? text : text.chopped(qstrlen(lineBreak));
                    const QString edited = QLatin1Char('[') + t.mid(1);
                    QTest::addRow("%s-%s%s", e.name, name, finalBreak ? "" : "-no-final-break")
                        << e.bom + encodeAs(t, e.codec) << e.bom + encodeAs(edited, e.codec);
                }
            }
        }
        // Not UTF-8 after all: read as ANSI, written back as it was.
        QTest::newRow("invalid-utf8") << QByteArray("<?php echo \"\xC3\x28 \xE9\xFF\";\n")
                                      << QByteArray("[?php echo \"\xC3\x28 \xE9\xFF\";\n");
        QTest::newRow("empty") << QByteArray() << QByteArray("[");
        QTest::newRow("ascii") << QByteArray("<?php echo 1;\r\n")
                               << QByteArray("[?php echo 1;\r\n");
        QTest::newRow("utf8-bom-twice") << QByteArray("\xEF\xBB\xBF<\xEF\xBB\xBF\xC3\xA9\n")
                                        << QByteArray("\xEF\xBB\xBF[\xEF\xBB\xBF\xC3\xA9\n");
    }

    void roundTrip()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, edited);
        TMainChildForm *window = open("round.php", bytes);
        QVERIFY(window);
        QVERIFY(!window->EditMemo()->Modified());
        QVERIFY(!window->EditMemo()->isUndoAvailable());
        const int lineEnding = DecodeDocument(bytes, true).LineEnding;
        if (lineEnding >= 0)
            QCOMPARE(window->EditMemo()->LineEnding(), lineEnding);
        {
            TModalReply answer; // no question
            QVERIFY(window->actSave());
        }
        QCOMPARE(readAll(path("round.php")), bytes);

        const int replaced = bytes.isEmpty() ? 0 : 1;
        window->EditMemo()->SendScintilla(QsciScintilla::SCI_SETTARGETSTART, 0L);
        window->EditMemo()->SendScintilla(QsciScintilla::SCI_SETTARGETEND, long(replaced));
        window->EditMemo()->SendScintilla(QsciScintilla::SCI_REPLACETARGET, 1L, "[");
        // The edit is the only step back, and undoing it comes back to the text as loaded.
        QVERIFY(window->EditMemo()->Modified());
        window->EditMemo()->undo();
        QVERIFY(!window->EditMemo()->Modified());
        QVERIFY(!window->EditMemo()->isUndoAvailable());
        window->EditMemo()->redo();
        {
            TModalReply answer;
            QVERIFY(window->actSave());
        }
        QCOMPARE(readAll(path("round.php")), edited);
    }

    // A U+FEFF right after the byte-order mark is the text's first character: a save keeps it,
    // with the document unchanged and after a letter typed at its end.
    void textStartingWithFeff_data()
    {
        QTest::addColumn<QByteArray>("bom");
        QTest::addColumn<QByteArray>("codec");
        QTest::newRow("utf8") << QByteArray("\xEF\xBB\xBF") << QByteArray("UTF-8");
        QTest::newRow("utf16le") << QByteArray("\xFF\xFE") << QByteArray("UTF-16LE");
        QTest::newRow("utf16be") << QByteArray("\xFE\xFF") << QByteArray("UTF-16BE");
    }
    void textStartingWithFeff()
    {
        QFETCH(QByteArray, bom);
        QFETCH(QByteArray, codec);
        const QString text = QChar(0xFEFF) + QStringLiteral("<p>\n");
        TMainChildForm *window = open("feff.html", bom + encodeAs(text, codec));
        QVERIFY(window);
        {
            TModalReply answer;
            QVERIFY(window->actSave());
        }
        QCOMPARE(readAll(path("feff.html")), bom + encodeAs(text, codec));
        window->EditMemo()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
        typeText("x");
        {
            TModalReply answer;
            QVERIFY(window->actSave());
        }
        QCOMPARE(readAll(path("feff.html")), bom + encodeAs(text + 'x', codec));
    }

    // A save in place stopped part-way (a file with a second name; the saving process killed
    // by a size limit) leaves the file torn and its earlier text in a kept copy. Opening the
    // file says that the file differs from the copy, and Enter does not delete it: Delete asks
    // again naming what is lost, and Cancel comes back to the question; Open beside shows the
    // copy as a document of its own. At the next open Enter restores the file's earlier bytes
    // (in every name of it) and the document shows them; nothing is asked after that. A copy
    // the file equals is deleted with Enter, without a second question.
    void keptCopyOfferedAtOpen()
    {
        const QByteArray old = "<?php old\n";
        const QString doc = file("kept.php", old);
        QCOMPARE(::link(QFile::encodeName(doc).constData(),
                        QFile::encodeName(path("kept-second.php")).constData()),
                 0);
        saveKilledPartWay(doc);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(readAll(doc) != old);
        const QList<TKeptCopy> copies = FindKeptCopies(doc);
        QCOMPARE(copies.size(), 1);
        // Answers with the keyboard's Enter: the default button.
        const auto enter = [](QWidget *modal) {
            QWidget *focus = QApplication::focusWidget();
            QTest::keyClick(focus && modal->isAncestorOf(focus) ? focus : modal, Qt::Key_Return);
        };
        {
            TModalReply answer({press(QMessageBox::Discard), enter, press(QMessageBox::Open)});
            QVERIFY(m_form->OpenDocument(doc));
            QCOMPARE(answer.Seen, 3);
            QVERIFY2(answer.Texts[0].contains(copies[0].Copy), qPrintable(answer.Texts[0]));
            QVERIFY2(answer.Texts[0].contains("The file differs from the copy: it is longer"),
                     qPrintable(answer.Texts[0]));
            QVERIFY2(answer.Texts[1].contains("loses that text"), qPrintable(answer.Texts[1]));
            QCOMPARE(answer.Texts[2], answer.Texts[0]);
        }
        QCOMPARE(documentNames(), (QStringList{doc, copies[0].Copy}));
        QCOMPARE(TMainAssembly::ActiveDocument(*m_form)->EditMemo()->text(), QString(old));
        QVERIFY(QFileInfo::exists(copies[0].Copy));
        closeAll();
        {
            TModalReply answer(enter);
            QVERIFY(m_form->OpenDocument(doc));
            QCOMPARE(answer.Seen, 1);
        }
        QCOMPARE(readAll(doc), old);
        QCOMPARE(readAll(path("kept-second.php")), old);
        QCOMPARE(TMainAssembly::ActiveDocument(*m_form)->EditMemo()->text(), QString(old));
        QVERIFY(!TMainAssembly::ActiveDocument(*m_form)->EditMemo()->Modified());
        QVERIFY(FindKeptCopies(doc).isEmpty());
        closeAll();
        {
            TModalReply answer; // nothing asked any more
            QVERIFY(m_form->OpenDocument(doc));
        }
        closeAll();

        saveKilledPartWay(doc);
        if (QTest::currentTestFailed())
            return;
        writeAll(doc, old);
        QCOMPARE(FindKeptCopies(doc).size(), 1);
        {
            TModalReply answer(enter);
            QVERIFY(m_form->OpenDocument(doc));
            QCOMPARE(answer.Seen, 1);
            QVERIFY2(answer.Text.contains("same bytes"), qPrintable(answer.Text));
        }
        QVERIFY(FindKeptCopies(doc).isEmpty());
        closeAll();

        // A copy whose note is damaged is offered as an unknown file's, without Restore: Enter
        // opens it beside.
        const QString unknown = path(".tarvelo-kept-1.kept.php");
        writeAll(unknown, "<?php someone's\n");
        writeAll(path(".tarvelo-note-1.kept.php"), "damaged");
        {
            bool restoreOffered = true;
            TModalReply answer([&](QWidget *modal) {
                restoreOffered = static_cast<QMessageBox *>(modal)->button(QMessageBox::Apply);
                enter(modal);
            });
            QVERIFY(m_form->OpenDocument(doc));
            QCOMPARE(answer.Seen, 1);
            QVERIFY2(answer.Text.contains("unknown file"), qPrintable(answer.Text));
            QVERIFY(!restoreOffered);
        }
        QCOMPARE(documentNames(), (QStringList{doc, unknown}));
        QCOMPARE(readAll(doc), old);
        for (const TKeptCopy &copy : FindKeptCopies(doc))
            QVERIFY(DiscardKeptCopy(copy));
    }

    // A save in place killed after its last byte and before its copy went (the file holds the
    // whole text it wrote, the copy the text before): opening the file keeps the saved text
    // with Enter on whatever is asked, and leaves no copy.
    void finishedSaveKeptAtOpen()
    {
        const QByteArray first = QByteArray(300 * 1024, 'a') + '\n';
        const QByteArray second = QByteArray(200 * 1024, 'b') + '\n';
        const QString doc = file("finished.php", first);
        const QByteArray name = QFile::encodeName(doc);
        QCOMPARE(::link(name.constData(), QFile::encodeName(path("finished-2.php")).constData()),
                 0);
        const auto discardAll = [&doc] {
            for (const TKeptCopy &copy : FindKeptCopies(doc))
                QVERIFY(DiscardKeptCopy(copy));
        };
        const bool reached = killUntil(
            [&] {
                discardAll();
                writeAll(doc, first);
            },
            [&doc, &first, &second] {
                for (QString error;;) {
                    WriteFileSafely(doc, second, &error);
                    WriteFileSafely(doc, first, &error);
                }
            },
            [&] {
                const QByteArray now = readAll(doc);
                if (now != first && now != second)
                    return false;
                for (const TKeptCopy &copy : FindKeptCopies(doc)) {
                    const QByteArray kept = readAll(copy.Copy);
                    if ((kept == first || kept == second) && kept != now)
                        return true;
                }
                return false;
            },
            40, 20000);
        QVERIFY2(reached, "no kill fell between a save's last byte and its copy's removal");
        const QByteArray saved = readAll(doc);
        {
            const TModalReply::Handler enter = [](QWidget *modal) {
                QWidget *focus = QApplication::focusWidget();
                QTest::keyClick(focus && modal->isAncestorOf(focus) ? focus : modal,
                                Qt::Key_Return);
            };
            TModalReply answer(QList<TModalReply::Handler>(8, enter));
            QVERIFY(m_form->OpenDocument(doc));
        }
        QCOMPARE(readAll(doc), saved);
        QCOMPARE(TMainAssembly::ActiveDocument(*m_form)->EditMemo()->text().toLatin1(), saved);
        QVERIFY(FindKeptCopies(doc).isEmpty());
        closeAll();
    }

    // A restore of a torn file killed after it wrote the text back, before the copy it kept of
    // the torn text went: Enter on every question leaves a whole text in the file, never the
    // torn one, and no copy of the torn text is offered without saying it is torn.
    void restoreKilledAfterItsWrite()
    {
        const QByteArray old = "<?php old\n";
        const QString doc = file("restored.php", old);
        QCOMPARE(::link(QFile::encodeName(doc).constData(),
                        QFile::encodeName(path("restored-2.php")).constData()),
                 0);
        QByteArray torn;
        const bool reached = killUntil(
            [&] {
                for (const TKeptCopy &copy : FindKeptCopies(doc))
                    QVERIFY(DiscardKeptCopy(copy));
                writeAll(doc, old);
                saveKilledPartWay(doc);
                torn = readAll(doc);
            },
            [&doc] {
                const QList<TKeptCopy> copies = FindKeptCopies(doc);
                QString error;
                if (copies.size() == 1)
                    RestoreKeptCopy(copies[0], &error);
            },
            [&] {
                if (readAll(doc) != old)
                    return false;
                for (const TKeptCopy &copy : FindKeptCopies(doc)) {
                    if (readAll(copy.Copy) == torn)
                        return true;
                }
                return false;
            },
            1000, 30000);
        QVERIFY2(reached, "no kill fell between a restore's write and its copy's removal");
        QVERIFY(torn != old);
        QStringList asked;
        {
            const TModalReply::Handler enter = [&asked](QWidget *modal) {
                if (auto *box = qobject_cast<QMessageBox *>(modal))
                    asked.append(box->text());
                QWidget *focus = QApplication::focusWidget();
                QTest::keyClick(focus && modal->isAncestorOf(focus) ? focus : modal,
                                Qt::Key_Return);
            };
            TModalReply answer(QList<TModalReply::Handler>(8, enter));
            QVERIFY(m_form->OpenDocument(doc));
        }
        QCOMPARE(readAll(doc), old);
        QCOMPARE(readAll(path("restored-2.php")), old);
        QVERIFY(FindKeptCopies(doc).isEmpty());
        closeAll();

        // A file torn again, and then a restore stopped part-way (a size limit) over the torn
        // file: the copy of the torn text is said to be torn, Restore takes the whole one, and
        // Enter on every question leaves the old text.
        saveKilledPartWay(doc);
        if (QTest::currentTestFailed())
            return;
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            rlimit small = {8192, 8192};
            ::setrlimit(RLIMIT_FSIZE, &small);
            std::signal(SIGXFSZ, SIG_DFL);
            QString error;
            WriteFileOverText(doc, QByteArray(64 * 1024, 'r'), &error, true);
            ::_exit(0);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status));
        QCOMPARE(FindKeptCopies(doc).size(), 2);
        asked.clear();
        {
            const TModalReply::Handler enter = [&asked](QWidget *modal) {
                if (auto *box = qobject_cast<QMessageBox *>(modal))
                    asked.append(box->text());
                QWidget *focus = QApplication::focusWidget();
                QTest::keyClick(focus && modal->isAncestorOf(focus) ? focus : modal,
                                Qt::Key_Return);
            };
            TModalReply answer(QList<TModalReply::Handler>(8, enter));
            QVERIFY(m_form->OpenDocument(doc));
        }
        QVERIFY(!asked.isEmpty());
        QVERIFY2(asked[0].contains("a torn text"), qPrintable(asked[0]));
        QVERIFY2(asked[0].contains("The file is torn"), qPrintable(asked[0]));
        QCOMPARE(readAll(doc), old);
        closeAll();
        for (const TKeptCopy &copy : FindKeptCopies(doc))
            QVERIFY(DiscardKeptCopy(copy));
    }

    // The File Format and File Encoding commands mark the document modified and the next save
    // writes what they say.
    void formatCommands()
    {
        TMainChildForm *window = open("format.txt", "one\r\ntwo\r\n\xE9");
        QVERIFY(window);
        QCOMPARE(window->File().FEncoding, int(seAnsi));
        QVERIFY(!item("btn_encoding_BOM")->isVisible());

        item("FileFormatUnix")->trigger();
        QVERIFY(window->EditMemo()->Modified());
        QCOMPARE(m_form->findChild<QLabel *>("EncodingFormat")->text(), QString(" Unix | Ansi"));
        item("btn_encoding_utf8")->trigger();
        QCOMPARE(window->File().FEncoding, int(seUTF8));
        QVERIFY(item("btn_encoding_BOM")->isVisible());
        item("btn_encoding_BOM")->trigger();
        QVERIFY(window->File().FWithBom);
        QCOMPARE(m_form->findChild<QLabel *>("EncodingFormat")->text(), QString(" Unix | UTF-8"));
        QVERIFY(window->actSave());
        QCOMPARE(readAll(path("format.txt")), QByteArray("\xEF\xBB\xBFone\ntwo\n\xC3\xA9"));
        QVERIFY(!window->EditMemo()->Modified());

        item("btn_encoding_utf16be")->trigger();
        item("FileFormatMac")->trigger();
        QVERIFY(window->actSave());
        QCOMPARE(readAll(path("format.txt")),
                 QByteArray("\xFE\xFF\0o\0n\0e\0\r\0t\0w\0o\0\r\0\xE9", 20));

        // Back to ANSI: the mark is neither offered nor written.
        item("btn_encoding_ansi")->trigger();
        QVERIFY(!item("btn_encoding_BOM")->isVisible());
        item("FileFormatWin")->trigger();
        QVERIFY(window->actSave());
        QCOMPARE(readAll(path("format.txt")), QByteArray("one\r\ntwo\r\n\xE9"));
    }

    // Writes that fail, for root too: the file's path taken by a folder, and the immutable
    // attribute. The old content stays, the document stays modified, the user is told.
    void saveFailures()
    {
        TMainChildForm *window = open("fail.php", "old\n");
        QVERIFY(window);
        window->EditMemo()->append("new\n");
        QVERIFY(QFile::remove(path("fail.php")));
        QVERIFY(QDir(m_files.path()).mkdir("fail.php"));
        {
            TModalReply answer(press(QMessageBox::Ok));
            QVERIFY(!window->actSave());
            QCOMPARE(answer.Seen, 1);
            QVERIFY2(answer.Texts.value(0).startsWith("The file " + path("fail.php") +
                                                      " could not be saved."),
                     qPrintable(answer.Texts.value(0)));
        }
        QVERIFY(QFileInfo(path("fail.php")).isDir());
        QVERIFY(window->EditMemo()->Modified());
        QCOMPARE(window->EditMemo()->text(), QString("old\nnew\n"));

        // A file this user may not write: Save says so and offers Save As (cancelled here).
        const QString locked = file("locked.php", "locked\n");
        QVERIFY(m_form->OpenDocument(locked));
        window = TMainAssembly::ActiveDocument(*m_form);
        window->EditMemo()->append("more");
        TReadOnlyFile readOnly(locked);
        if (!readOnly.Active())
            QSKIP("this file system cannot make a file read-only for root");
        {
            TModalReply answer({press(QMessageBox::Ok), press(QMessageBox::Cancel)});
            QVERIFY(!window->actSave());
            QCOMPARE(answer.Seen, 2);
            QVERIFY2(answer.Texts.value(0).endsWith("marked as read-only."),
                     qPrintable(answer.Texts.value(0)));
        }
        QCOMPARE(readAll(locked), QByteArray("locked\n"));
        QVERIFY(window->EditMemo()->Modified());
    }

    // Save As: to a missing folder, to a folder nobody may write into, onto a read-only file,
    // onto a document that is open: a clear message and nothing lost. A good name renames the
    // document and puts it at the top of the recent files.
    void saveAs()
    {
        TMainChildForm *other = open("other.php", "other\n");
        TMainChildForm *window = open("saveas.php", "text\n");
        QVERIFY(other && window);
        window->EditMemo()->append("more\n");

        // The path as the Save As dialog hands it over.
        auto attempt = [&](const QString &target) {
            TModalReply answer(press(QMessageBox::Ok));
            const bool saved = window->SaveDocumentAs(target);
            return std::pair{saved, answer.Texts.value(0)};
        };
        auto [saved, text] = attempt(path("missing/new.php"));
        QVERIFY(!saved);
        QVERIFY2(text.contains("does not exist"), qPrintable(text));
        QVERIFY(!QFileInfo::exists(path("missing")));

        std::tie(saved, text) = attempt(path("other.php"));
        QVERIFY(!saved);
        QVERIFY2(text.endsWith(path("other.php") + " is already in use."), qPrintable(text));
        QCOMPARE(readAll(path("other.php")), QByteArray("other\n"));

        QVERIFY(QDir(m_files.path()).mkdir("closed"));
        {
            TReadOnlyFile closed(path("closed"));
            if (closed.Active()) {
                std::tie(saved, text) = attempt(path("closed/new.php"));
                QVERIFY(!saved);
                QVERIFY2(text.contains("could not be saved."), qPrintable(text));
                QVERIFY(QDir(path("closed")).isEmpty());
            }
        }
        const QString target = file("target.php", "target\n");
        {
            TReadOnlyFile readOnly(target);
            if (readOnly.Active()) {
                std::tie(saved, text) = attempt(target);
                QVERIFY(!saved);
                QCOMPARE(text, QString("The target file is marked as read-only."));
            }
        }
        QCOMPARE(readAll(target), QByteArray("target\n"));
        QCOMPARE(window->File().FFileName, path("saveas.php"));
        QVERIFY(window->EditMemo()->Modified());

        QSignalSpy renamed(m_form, &TMainForm::documentRenamed);
        {
            TModalReply answer(choose(path("renamed.php")));
            QVERIFY(window->actSaveAs());
        }
        QCOMPARE(renamed.size(), 1);
        QCOMPARE(renamed.first(), QVariantList({path("saveas.php"), path("renamed.php")}));
        QCOMPARE(window->File().FFileName, path("renamed.php"));
        QCOMPARE(readAll(path("renamed.php")), QByteArray("text\nmore\n"));
        QCOMPARE(readAll(path("saveas.php")), QByteArray("text\n"));
        QCOMPARE(TMainAssembly::Host(*m_form).Workbench.SessionFiles().Mru.first(),
                 path("renamed.php"));
        QVERIFY(!window->EditMemo()->Modified());

        // A new document's Save As starts where the last file was saved, else at home.
        auto startFolder = [this] {
            QString folder;
            TModalReply answer([&folder](QWidget *dialog) {
                folder = static_cast<QFileDialog *>(dialog)->directory().absolutePath();
                static_cast<QDialog *>(dialog)->reject();
            });
            TMainAssembly::ActiveDocument(*m_form)->actSaveAs();
            return folder;
        };
        m_form->New();
        QCOMPARE(startFolder(), QDir(m_files.path()).absolutePath());
        TMainAssembly::Host(*m_form).Documents.SetSaveDialogState(QString(), QStringLiteral("php"));
        QCOMPARE(startFolder(), QDir::homePath());
    }

    // A file whose mode lets nobody write it (0444) is read-only for every user, root too, though
    // root could write it: Save refuses it and offers Save As (cancelled here), and Save As onto
    // it is refused. The file keeps its bytes and its mode.
    void modeWithoutWriteBitsIsReadOnly()
    {
        const QString locked = file("mode0444.php", "locked\n");
        const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
        QVERIFY(QFile::setPermissions(locked, readOnly));
        QVERIFY(m_form->OpenDocument(locked));
        TMainChildForm *window = TMainAssembly::ActiveDocument(*m_form);
        window->EditMemo()->append("more");
        {
            TModalReply answer({press(QMessageBox::Ok), press(QMessageBox::Cancel)});
            item("MenuItemFileSave")->trigger();
            QCOMPARE(answer.Seen, 2);
            QVERIFY2(answer.Texts.value(0).endsWith("marked as read-only."),
                     qPrintable(answer.Texts.value(0)));
        }
        QVERIFY(window->EditMemo()->Modified());
        closeAll();
        TMainChildForm *other = open("mode0444-other.php", "other\n");
        QVERIFY(other);
        {
            TModalReply answer(press(QMessageBox::Ok));
            QVERIFY(!other->SaveDocumentAs(locked));
            QCOMPARE(answer.Text, QString("The target file is marked as read-only."));
        }
        QCOMPARE(readAll(locked), QByteArray("locked\n"));
        QCOMPARE(QFile::permissions(locked) & 0x7077, readOnly & 0x7077);
        QCOMPARE(other->File().FFileName, path("mode0444-other.php"));
    }

    // A file changed by another program is offered for reload; No keeps the text and is not
    // asked again until the next change; Yes reloads.
    void externalChange()
    {
        TMainChildForm *window = open("changed.php", "mine\n");
        QVERIFY(window);
        {
            TModalReply answer(press(QMessageBox::No));
            TMainAssembly::Host(*m_form).Documents.CheckExternalChanges(false);
            QCOMPARE(answer.Seen, 0); // nothing changed yet
        }
        writeAll(path("changed.php"), "theirs\n");
        touch(path("changed.php"), 10);
        {
            TModalReply answer(press(QMessageBox::No));
            TMainAssembly::Host(*m_form).Documents.CheckExternalChanges(false);
            QCOMPARE(answer.Seen, 1);
            QCOMPARE(answer.Texts.value(0),
                     "The file " + path("changed.php") +
                         "\nhas been modified by another program, do you want to reload this "
                         "file? - You might lose your own changes... continue?");
        }
        QCOMPARE(window->EditMemo()->text(), QString("mine\n"));
        {
            TModalReply answer(press(QMessageBox::No));
            TMainAssembly::Host(*m_form).Documents.CheckExternalChanges(false);
            QCOMPARE(answer.Seen, 0);
        }
        touch(path("changed.php"), 20);
        {
            TModalReply answer(press(QMessageBox::Yes));
            TMainAssembly::Host(*m_form).Documents.CheckExternalChanges(false);
            QCOMPARE(answer.Seen, 1);
        }
        QCOMPARE(window->EditMemo()->text(), QString("theirs\n"));
        QVERIFY(!window->EditMemo()->Modified());

        // Changed behind the editor before Ctrl+S: asked first. Cancel writes nothing,
        // Overwrite writes the document, Reload takes the file and writes nothing.
        window->EditMemo()->setText("edited\n");
        for (const auto &[button, expectedFile, expectedText] :
             {std::tuple{QMessageBox::Cancel, "other\n", "edited\n"},
              std::tuple{QMessageBox::No, "edited\n", "edited\n"},
              std::tuple{QMessageBox::Yes, "other\n", "other\n"}}) {
            writeAll(path("changed.php"), "other\n"); // another size
            {
                TModalReply answer(press(button));
                QCOMPARE(window->actSave(), button == QMessageBox::No);
                QCOMPARE(answer.Seen, 1);
                QVERIFY2(answer.Text.contains("has been modified by another program"),
                         qPrintable(answer.Text));
            }
            QCOMPARE(readAll(path("changed.php")), QByteArray(expectedFile));
            QCOMPARE(window->EditMemo()->text(), QString(expectedText));
            if (button == QMessageBox::Cancel)
                QVERIFY(window->EditMemo()->Modified());
            else
                QVERIFY(!window->EditMemo()->Modified());
            window->EditMemo()->setText("edited\n");
        }
        // The same size, a new time: asked too.
        writeAll(path("changed.php"), "other!!\n");
        touch(path("changed.php"), 40);
        {
            TModalReply answer(press(QMessageBox::Cancel));
            QVERIFY(!window->actSave());
            QCOMPARE(answer.Seen, 1);
        }
        QCOMPARE(readAll(path("changed.php")), QByteArray("other!!\n"));

        // With the setting off only a forced check looks.
        TMainAssembly::Host(*m_form).Workbench.Settings().SetValue(
            "chk_automatic_detect_document_changes.Checked", false);
        touch(path("changed.php"), 30);
        {
            TModalReply answer(press(QMessageBox::No));
            TMainAssembly::Host(*m_form).Documents.CheckExternalChanges(false);
            QCOMPARE(answer.Seen, 0);
            TMainAssembly::Host(*m_form).Documents.CheckExternalChanges(true);
            QCOMPARE(answer.Seen, 1);
        }
    }

    // A document whose file, or whole folder, was deleted: Save asks for a name in the nearest
    // folder that is left, never at the top of the file system.
    void saveVanishedFile()
    {
        QVERIFY(QDir().mkpath(path("gone/deeper")));
        for (const char *removed : {"gone/deeper/doc.php", "gone/deeper"}) {
            TMainChildForm *window = open("gone/deeper/doc.php", "text\n");
            QVERIFY(window);
            window->EditMemo()->append("more\n");
            QVERIFY(QFile::remove(path("gone/deeper/doc.php")));
            if (QByteArray(removed) == "gone/deeper")
                QVERIFY(QDir(path("gone/deeper")).removeRecursively());
            QString folder;
            {
                TModalReply answer([&folder](QWidget *modal) {
                    if (auto *dialog = qobject_cast<QFileDialog *>(modal))
                        folder = dialog->directory().absolutePath();
                    static_cast<QDialog *>(modal)->reject();
                });
                QVERIFY(!window->actSave());
                QCOMPARE(answer.Seen, 1);
            }
            QCOMPARE(folder,
                     QByteArray(removed) == "gone/deeper" ? path("gone") : path("gone/deeper"));
            QVERIFY(window->EditMemo()->Modified());
            window->EditMemo()->SetModified(false);
            window->close();
            QDir().mkpath(path("gone/deeper"));
        }
    }

    // Close All closes from the last document; a Cancel stops it there. Close asks for a
    // modified document only.
    void closeAllStopsAtCancel()
    {
        QVERIFY(open("c1.php", "1"));
        TMainChildForm *second = open("c2.php", "2");
        QVERIFY(open("c3.php", "3"));
        second->EditMemo()->append("changed");
        {
            TModalReply answer(press(QMessageBox::Cancel));
            item("MenuItemFileCloseAll")->trigger();
            QCOMPARE(answer.Seen, 1);
            QVERIFY2(answer.Texts.value(0).startsWith(path("c2.php") + "\n\nThe file contains"),
                     qPrintable(answer.Texts.value(0)));
        }
        QTRY_COMPARE(documentNames(), QStringList({path("c1.php"), path("c2.php")}));
        QVERIFY(TMainAssembly::CloseCancelled(*m_form));
        QVERIFY(item("MenuItemFileClose")->isEnabled());

        // Close on the modified one: No closes without saving.
        m_form->ActivateDocument(second);
        {
            TModalReply answer(press(QMessageBox::No));
            item("MenuItemFileClose")->trigger();
            QCOMPARE(answer.Seen, 1);
        }
        QTRY_COMPARE(documentNames(), QStringList({path("c1.php")}));
        QCOMPARE(readAll(path("c2.php")), QByteArray("2"));

        // The last one closed: the start page with the recent files that still exist, the
        // document commands off.
        QFile::remove(path("c3.php"));
        item("MenuItemFileCloseAll")->trigger();
        QTRY_VERIFY(TMainAssembly::Documents(*m_form).isEmpty());
        auto *central = m_form->findChild<QStackedWidget *>("MainClient");
        QTRY_COMPARE(central->currentWidget()->objectName(), QString("OpstartPanel"));
        QVERIFY(!item("MenuItemFileSave")->isEnabled());
        QVERIFY(!item("MenuItemFileClose")->isEnabled());
        QCOMPARE(m_form->windowTitle(), QString("Tarvelo 2008"));
        QTreeWidget *recent = TMainAssembly::Recent(*m_form)->StartRecentList();
        QStringList shown;
        for (int i = 0; i < recent->topLevelItemCount(); ++i)
            shown.append(recent->topLevelItem(i)->text(0));
        QVERIFY(shown.contains(path("c1.php")));
        QVERIFY(!shown.contains(path("c3.php")));
        QVERIFY(TMainAssembly::Host(*m_form).Workbench.SessionFiles().Mru.contains(path("c3.php")));
    }

    // SIGHUP (log-out), SIGTERM and SIGINT close the window as the user would: a modified
    // document is asked about, and Cancel keeps the program and the edit.
    // A program started from the window inherits none of the signal handling's sockets.
    void terminationSignalsAsk()
    {
        const auto socketsOfAChild = [] {
            QProcess child;
            child.start("/bin/sh", {"-c", "for f in /proc/$$/fd/*; do readlink \"$f\"; done"});
            child.waitForFinished();
            return QString::fromUtf8(child.readAllStandardOutput()).count("socket:");
        };
        const int socketsBefore = socketsOfAChild();
        CloseOnTerminationSignals(m_form);
        QCOMPARE(socketsOfAChild(), socketsBefore);
        TMainChildForm *window = open("signal.php", "<?php\n");
        window->EditMemo()->append("// unsaved");
        for (const int signal : {SIGHUP, SIGTERM, SIGINT}) {
            TModalReply answer(press(QMessageBox::Cancel));
            QCOMPARE(::raise(signal), 0);
            QTRY_COMPARE(answer.Seen, 1);
            QVERIFY2(answer.Text.startsWith(path("signal.php") + "\n\nThe file contains"),
                     qPrintable(answer.Text));
            QVERIFY(m_form->isVisible());
            QVERIFY(!TMainAssembly::Host(*m_form).Workbench.IsClosing());
            QCOMPARE(documentNames(), QStringList{path("signal.php")});
            QVERIFY(window->EditMemo()->Modified());
            QCOMPARE(window->EditMemo()->text(), QString("<?php\n// unsaved"));
        }
        QCOMPARE(readAll(path("signal.php")), QByteArray("<?php\n"));
    }

    // Twenty-one files leave twenty entries; a vanished entry chosen from the menu is reported
    // and removed; mru.ini holds the keys at closing (see lastRun).
    void recentFiles()
    {
        for (int i = 1; i <= 21; ++i) {
            QVERIFY(open(QStringLiteral("r%1.php").arg(i), "x"));
            TMainAssembly::ActiveDocument(*m_form)->close();
        }
        QCOMPARE(TMainAssembly::Host(*m_form).Workbench.SessionFiles().Mru.size(), 20);
        QCOMPARE(TMainAssembly::Host(*m_form).Workbench.SessionFiles().Mru.first(),
                 path("r21.php"));
        QVERIFY(
            !TMainAssembly::Host(*m_form).Workbench.SessionFiles().Mru.contains(path("r1.php")));

        QFile::remove(path("r20.php"));
        {
            TModalReply answer(press(QMessageBox::Ok));
            TMainAssembly::Recent(*m_form)->MRU_ListClick(path("r20.php"));
            QCOMPARE(answer.Texts, QStringList(path("r20.php") + " does not exist!"));
        }
        QVERIFY(
            !TMainAssembly::Host(*m_form).Workbench.SessionFiles().Mru.contains(path("r20.php")));
        QCOMPARE(TMainAssembly::Host(*m_form).Workbench.SessionFiles().Mru.size(), 19);

        TMainAssembly::Recent(*m_form)->MRU_ListClick(path("r5.php"));
        QCOMPARE(TMainAssembly::ActiveDocument(*m_form)->File().FFileName, path("r5.php"));
        QCOMPARE(TMainAssembly::Host(*m_form).Workbench.SessionFiles().Mru.first(), path("r5.php"));

        // The Reopen menu shows them numbered.
        auto *reopen = m_form->findChild<QMenu *>("MenuItemFileReopen");
        QVERIFY(reopen);
        emit reopen->aboutToShow();
        QCOMPARE(reopen->actions().first()->text(), "&1 " + path("r5.php"));
    }

    // Untitled numbers never go back; New PHP fills the template and puts the caret at its
    // marker; New HTML writes the declaration of the markup version.
    void newDocuments()
    {
        const int base = TMainAssembly::NewDocuments(*m_form)->UntitledCount();
        auto untitled = [base](int n) { return QStringLiteral("Untitled %1").arg(base + n); };
        m_form->New();
        TMainChildForm *second = m_form->New();
        TMainAssembly::NewDocuments(*m_form)->NewKind("SyntaxItemCSS");
        QCOMPARE(documentNames(), QStringList({untitled(1), untitled(2), untitled(3)}));
        QCOMPARE(TMainAssembly::ActiveDocument(*m_form)->CheckedHighlighterItem(),
                 QString("SyntaxItemCSS"));
        second->close();
        QTRY_COMPARE(TMainAssembly::Documents(*m_form).size(), 2);
        QCOMPARE(m_form->New()->File().FFileName, untitled(4));

        TMainChildForm *php = TMainAssembly::NewDocuments(*m_form)->NewPHP();
        const QStringList lines = php->EditMemo()->text().split("\n");
        QCOMPARE(lines.size(), 10);
        QCOMPARE(lines[4], " * @copyright " + QString::number(QDate::currentDate().year()));
        QCOMPARE(lines[7], QString());
        QVERIFY(!php->EditMemo()->text().contains("[$"));
        QCOMPARE(php->EditMemo()->CaretLine(), 8);
        QCOMPARE(php->EditMemo()->CaretColumn(), 1);
        QVERIFY(!php->EditMemo()->Modified());

        TMainAssembly::Host(*m_form).Workbench.Settings().SetValue("cbVersionHTML.ItemIndex",
                                                                   int(nhXHtml10Transitional));
        TMainChildForm *xhtml = TMainAssembly::NewDocuments(*m_form)->NewHTML();
        QStringList html = xhtml->EditMemo()->text().split("\n");
        QCOMPARE(html.size(), 16);
        QCOMPARE(html[0], HtmlDoctype(nhXHtml10Transitional));
        QVERIFY(html[4].endsWith("\" />"));
        QCOMPARE(html[7], "\t<title>" + xhtml->File().FFileName + "</title>");
        QCOMPARE(xhtml->EditMemo()->CaretLine(), 13);
        QCOMPARE(xhtml->NewFileKind(), QString("html"));
        // Save As proposes the HTML filter and extension for it, though highlighted as PHP.
        QString filter, suffix, name;
        {
            TModalReply answer([&](QWidget *modal) {
                if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
                    filter = dialog->selectedNameFilter();
                    suffix = dialog->defaultSuffix();
                    if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                        name = edit->text();
                }
                static_cast<QDialog *>(modal)->reject();
            });
            QVERIFY(!xhtml->actSaveAs());
        }
        QVERIFY2(filter.startsWith("HTML ("), qPrintable(filter));
        QCOMPARE(suffix, QString("html"));
        QCOMPARE(name, xhtml->File().FFileName);
        TMainAssembly::Host(*m_form).Workbench.Settings().SetValue("cbVersionHTML.ItemIndex",
                                                                   int(nhHtml401Strict));
        html = TMainAssembly::NewDocuments(*m_form)->NewHTML()->EditMemo()->text().split("\n");
        QVERIFY(html[0].startsWith("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\""));
        QVERIFY(html[4].endsWith("\">"));

        // The configured default format: UTF-8 with a mark for CSS; the toolbar's Python keeps
        // the empty document's ANSI.
        TMainAssembly::Host(*m_form).Workbench.Settings().SetValue("rb_encoding_ansi.Checked",
                                                                   false);
        TMainAssembly::Host(*m_form).Workbench.Settings().SetValue("rb_encoding_utf8.Checked",
                                                                   true);
        TMainAssembly::Host(*m_form).Workbench.Settings().SetValue("chk_utf_bom.Checked", true);
        TMainChildForm *css = TMainAssembly::NewDocuments(*m_form)->NewKind("SyntaxItemCSS");
        QCOMPARE(css->File().FEncoding, int(seUTF8));
        QVERIFY(css->File().FWithBom);
        // The empty document is ASCII, which on a UTF-8 system is UTF-8 without a mark.
        item("btn_newfile_python")->trigger();
        QCOMPARE(TMainAssembly::ActiveDocument(*m_form)->File().FEncoding, int(seUTF8));
        QVERIFY(!TMainAssembly::ActiveDocument(*m_form)->File().FWithBom);
    }

    // A pure-ASCII file is UTF-8 on a UTF-8 system: what is typed into it is saved as UTF-8, and
    // the status bar says so. A file with a byte that is not UTF-8 stays ANSI, every byte kept.
    void typedIntoAsciiFile()
    {
        TMainChildForm *window = open("ascii.php", "<?php\necho 'Caf';\n");
        QVERIFY(window);
        QCOMPARE(m_form->findChild<QLabel *>("EncodingFormat")->text(), QString(" Unix | UTF-8"));
        window->EditMemo()->SetCaret(2, 10);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(window->EditMemo()));
        typeText(QStringLiteral("\u00e9"));
        item("MenuItemFileSave")->trigger();
        QCOMPARE(readAll(path("ascii.php")), QByteArray("<?php\necho 'Caf\xC3\xA9';\n"));

        window = open("latin.php", "<?php\necho 'Caf';\n// \xE9\n");
        QVERIFY(window);
        QCOMPARE(m_form->findChild<QLabel *>("EncodingFormat")->text(), QString(" Unix | Ansi"));
        window->EditMemo()->SetCaret(2, 10);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(window->EditMemo()));
        typeText(QStringLiteral("\u00fc"));
        item("MenuItemFileSave")->trigger();
        QCOMPARE(readAll(path("latin.php")), QByteArray("<?php\necho 'Caf\xFC';\n// \xE9\n"));
    }

    // File > New > HTML declares the encoding the document is saved in: UTF-8 by default, the
    // code page where the documents default to ANSI.
    void newHtmlDeclaresItsEncoding()
    {
        item("MenuItemFileNewHTML")->trigger();
        TMainChildForm *window = TMainAssembly::ActiveDocument(*m_form);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(window->EditMemo()));
        typeText(QStringLiteral("Gr\u00fc\u00dfe"));
        {
            TModalReply answer(choose(path("new.html")));
            item("MenuItemFileSave")->trigger();
        }
        const QByteArray bytes = readAll(path("new.html"));
        QVERIFY2(bytes.contains("charset=utf-8\""), bytes.constData());
        QVERIFY2(bytes.contains("Gr\xC3\xBC\xC3\x9F"
                                "e"),
                 bytes.constData());
        QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));

        TMainAssembly::Host(*m_form).Workbench.Settings().SetValue("rb_encoding_utf8.Checked",
                                                                   false);
        TMainAssembly::Host(*m_form).Workbench.Settings().SetValue("rb_encoding_ansi.Checked",
                                                                   true);
        item("MenuItemFileNewHTML")->trigger();
        QVERIFY(TMainAssembly::ActiveDocument(*m_form)->EditMemo()->text().contains(
            "charset=windows-1252\""));
    }

    // Each item of the File > New submenu and of the toolbar New button's drop-down makes its
    // kind; the menu's items apply the configured format, the toolbar's Python and Ruby not.
    void newItems_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("highlighter");
        QTest::addColumn<bool>("defaultFormat");
        const struct
        {
            const char *item;
            const char *highlighter;
            bool defaultFormat;
        } rows[] = {
            {"MenuItemFileNewPHP", "SyntaxItemPHP", true},
            {"btn_newfile_php", "SyntaxItemPHP", true},
            {"MenuItemFileNewHTML", "SyntaxItemHTML", true},
            {"btn_newfile_html", "SyntaxItemHTML", true},
            {"MenuItemFileNewMulti", "SyntaxItemMulti2", true},
            {"btn_newfile_multi", "SyntaxItemMulti2", true},
            {"MenuItemFileNewCSS", "SyntaxItemCSS", true},
            {"MenuItemFileNewXML", "SyntaxItemXML", true},
            {"MenuItemFileNewJS", "SyntaxItemJS", true},
            {"MenuItemFileNewVB", "SyntaxItemVB", true},
            {"MenuItemFileNewSQL", "SyntaxItemSQL", true},
            {"MenuItemFileNewPerl", "SyntaxItemPerl", true},
            {"MenuItemFileNewJava", "SyntaxItemJava", true},
            {"MenuItemFileNewCSharp", "SyntaxItemCSharp", true},
            {"btn_newfile_smarty", "SyntaxItemSmarty", true},
            {"MenuItemFileNewPython", "SyntaxItemPython", true},
            {"btn_newfile_python", "SyntaxItemPython", false},
            {"MenuItemFileNewRuby", "SyntaxItemRuby", true},
            {"btn_newfile_ruby", "SyntaxItemRuby", false},
            {"MenuItemFileNewEmpty", "SyntaxItemNone", true},
            {"btn_newfile_none", "SyntaxItemNone", true},
        };
        for (const auto &row : rows)
            QTest::newRow(row.item) << row.item << row.highlighter << row.defaultFormat;
    }

    void newItems()
    {
        QFETCH(QString, item);
        QFETCH(QString, highlighter);
        QFETCH(bool, defaultFormat);
        TMainAssembly::Host(*m_form).Workbench.Settings().SetValue(
            "cb_intelligent_highlighter.Checked", false);
        TMainAssembly::Host(*m_form).Workbench.Settings().SetValue("rb_encoding_ansi.Checked",
                                                                   false);
        TMainAssembly::Host(*m_form).Workbench.Settings().SetValue("rb_encoding_utf8.Checked",
                                                                   true);
        TMainAssembly::Host(*m_form).Workbench.Settings().SetValue("chk_utf_bom.Checked", true);
        QAction *action = m_form->findChild<QAction *>(item);
        QVERIFY(action);
        action->trigger();
        TMainChildForm *window = TMainAssembly::ActiveDocument(*m_form);
        QVERIFY(window);
        QVERIFY(window->File().FFileName.startsWith("Untitled "));
        QCOMPARE(window->CheckedHighlighterItem(), highlighter);
        // The empty document's format is that of ASCII on a UTF-8 system: UTF-8 without a mark.
        QCOMPARE(window->File().FEncoding, int(seUTF8));
        QCOMPARE(window->File().FWithBom, defaultFormat);
        QVERIFY(!window->EditMemo()->Modified());
    }

    // The File > New submenu holds the menu items in their order and captions; the toolbar's
    // items sit in the New button's drop-down, with the window holding their keys.
    void newMenus()
    {
        auto *menu = m_form->findChild<QMenu *>("MenuItemFileNew");
        QVERIFY(menu);
        // As the menus hold them once opened.
        TDeferredMenuItems::Place(menu);
        QStringList names, captions;
        for (QAction *action : menu->actions()) {
            if (!action->isSeparator()) {
                names.append(action->objectName());
                captions.append(action->text().section('\t', 0, 0));
            }
        }
        QCOMPARE(
            names,
            QStringList({"btn_new_file", "MenuItemFileNewPHP", "MenuItemFileNewHTML",
                         "MenuItemFileNewMulti", "MenuItemFileNewCSS", "MenuItemFileNewXML",
                         "MenuItemFileNewJS", "MenuItemFileNewVB", "MenuItemFileNewSQL",
                         "MenuItemFileNewPerl", "MenuItemFileNewJava", "MenuItemFileNewCSharp",
                         "MenuItemFileNewPython", "MenuItemFileNewRuby", "MenuItemFileNewEmpty"}));
        QCOMPARE(captions.mid(1, 3), QStringList({"PHP", "HTML", "Multi - PHP/HTML/CSS/XML"}));
        QCOMPARE(captions.last(), QString("&Blank"));

        // The toolbar's New: one click makes a PHP document from the template; its arrow
        // offers every kind.
        auto *toolbar = m_form->findChild<QToolBar *>("ToolbarStandard");
        QAction *toolbarNew = m_form->findChild<QAction *>("ItemNew");
        QVERIFY(toolbarNew && toolbar->actions().value(0) == toolbarNew);
        auto *button = qobject_cast<QToolButton *>(toolbar->widgetForAction(toolbarNew));
        QVERIFY(button && button->menu() && button->isVisible());
        QCOMPARE(button->text(), QString("New"));
        QStringList dropDown;
        TDeferredMenuItems::Place(button->menu());
        for (QAction *action : button->menu()->actions())
            dropDown.append(action->objectName());
        QCOMPARE(dropDown.size(), 15);
        QVERIFY(dropDown.contains("btn_newfile_smarty"));
        QVERIFY(m_form->actions().contains(m_form->findChild<QAction *>("btn_newfile_php")));
        QCOMPARE(m_form->findChild<QAction *>("btn_newfile_html")->text(), QString("HTML/XHTML"));
        const int before = int(TMainAssembly::Documents(*m_form).size());
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
        QTRY_COMPARE(int(TMainAssembly::Documents(*m_form).size()), before + 1);
        TMainChildForm *clicked = TMainAssembly::ActiveDocument(*m_form);
        const QString text = clicked->EditMemo()->text();
        QVERIFY2(text.startsWith("<?php") && !text.contains("[$"), qPrintable(text));
        QCOMPARE(clicked->CheckedHighlighterItem(),
                 TMainAssembly::NewDocuments(*m_form)->NewPHP()->CheckedHighlighterItem());
    }

    // The start page's New File tree: its popup item names the selected kind or is off, and
    // running a kind makes its document; the SQL group makes none, a dialect sets the shared
    // SQL highlighter's dialect.
    void startPageNewDocuments()
    {
        QTreeWidget *tree = TMainAssembly::NewDocuments(*m_form)->NewDocumentTree();
        QVERIFY(tree);
        auto node = [tree](const QString &text) {
            const QList<QTreeWidgetItem *> found =
                tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
            return found.value(0);
        };
        auto select = [tree](QTreeWidgetItem *item) {
            tree->clearSelection();
            tree->setCurrentItem(item);
            item->setSelected(true);
        };
        QAction *create = m_form->findChild<QAction *>("btn_newdocument");
        QVERIFY(create);

        select(node("CSS"));
        TMainAssembly::NewDocuments(*m_form)->PopupNewDocumentPopup();
        QCOMPARE(create->text(), QString("Create a New CSS File"));
        QVERIFY(create->isEnabled());
        QVERIFY(tree->currentItem()->font(0).bold());

        select(node("SQL"));
        TMainAssembly::NewDocuments(*m_form)->PopupNewDocumentPopup();
        QCOMPARE(create->text(), QString("Create a New File"));
        QVERIFY(!create->isEnabled());
        QVERIFY(!node("CSS")->font(0).bold());
        QVERIFY(!TMainAssembly::NewDocuments(*m_form)->actNewDocumentTreeRunExecute());
        QVERIFY(TMainAssembly::Documents(*m_form).isEmpty());

        // Nothing selected: the item stays as it was.
        tree->clearSelection();
        TMainAssembly::NewDocuments(*m_form)->PopupNewDocumentPopup();
        QCOMPARE(create->text(), QString("Create a New File"));

        select(node("MySQL"));
        TMainAssembly::NewDocuments(*m_form)->PopupNewDocumentPopup();
        QVERIFY(create->isEnabled());
        create->trigger();
        QCOMPARE(TMainAssembly::Documents(*m_form).size(), 1);
        QCOMPARE(TMainAssembly::ActiveDocument(*m_form)->CheckedHighlighterItem(),
                 QString("SyntaxItemSQL"));
        QCOMPARE(TMainAssembly::Host(*m_form).Workbench.Highlighters()->SqlDialect(), sqlMySQL);
        TMainAssembly::Host(*m_form).Workbench.Highlighters()->SetSqlDialect(sqlStandard);

        TMainAssembly::Host(*m_form).Workbench.Settings().SetValue(
            "cb_intelligent_highlighter.Checked", false);
        select(node("HTML"));
        TMainChildForm *html = TMainAssembly::NewDocuments(*m_form)->actNewDocumentTreeRunExecute();
        QVERIFY(html);
        QCOMPARE(html->CheckedHighlighterItem(), QString("SyntaxItemHTML"));
        QCOMPARE(html->NewFileKind(), QString("html"));
        QCOMPARE(html->EditMemo()->CaretLine(), 13);
        select(node("PHP"));
        TMainChildForm *php = TMainAssembly::NewDocuments(*m_form)->actNewDocumentTreeRunExecute();
        QVERIFY(php && php->EditMemo()->text().startsWith("<?php"));
        select(node("No syntax"));
        QCOMPARE(TMainAssembly::NewDocuments(*m_form)
                     ->actNewDocumentTreeRunExecute()
                     ->CheckedHighlighterItem(),
                 QString("SyntaxItemNone"));
    }

    // The recent files become what the start page shows: vanished local files leave, remote
    // names stay, the order is kept.
    void resetRecentFiles()
    {
        const QString a = file("mru-a.php"), b = file("mru-b.php");
        const QString remote = "ftp://[account]/www/index.php";
        TMainAssembly::Host(*m_form).Workbench.SessionFiles().Mru = {a, path("mru-gone.php"),
                                                                     remote, b};
        TMainAssembly::Recent(*m_form)->aResetMRUExecute();
        QCOMPARE(TMainAssembly::Host(*m_form).Workbench.SessionFiles().Mru,
                 QStringList({a, remote, b}));
    }

    // The start-up choices other than reopening the last open files: the first recent file,
    // all recent files (vanished ones reported and dropped), a new document of a kind, nothing.
    void startupChoices_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QStringList>("recent");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<QString>("highlighter");
        QTest::addColumn<QStringList>("warned");
        QTest::addColumn<QStringList>("recentAfter");
        const QStringList recent{"su-a.php", "su-gone.php", "su-b.css"};
        QTest::newRow("last file") << "rd_programstart_lastfile" << recent
                                   << QStringList{"su-a.php"} << "" << QStringList{} << recent;
        QTest::newRow("last file gone")
            << "rd_programstart_lastfile" << QStringList{"su-gone.php", "su-a.php"} << QStringList{}
            << "" << QStringList{} << QStringList{"su-gone.php", "su-a.php"};
        // Each opened file goes to the top of the list as it opens.
        QTest::newRow("all recent files")
            << "rd_programstart_allfiles" << recent << QStringList{"su-a.php", "su-b.css"} << ""
            << QStringList{"su-gone.php"} << QStringList{"su-b.css", "su-a.php"};
        const std::pair<const char *, const char *> kinds[] = {
            {"rd_programstart_php", "SyntaxItemPHP"},
            {"rd_programstart_multi", "SyntaxItemPHP"},
            {"rd_programstart_html", "SyntaxItemHTML"},
            {"rd_programstart_css", "SyntaxItemCSS"},
            {"rd_programstart_xml", "SyntaxItemXML"},
            {"rd_programstart_js", "SyntaxItemJS"},
            {"rd_programstart_vb", "SyntaxItemVB"},
            {"rd_programstart_sql", "SyntaxItemSQL"},
            {"rd_programstart_perl", "SyntaxItemPerl"},
            {"rd_programstart_java", "SyntaxItemJava"},
            {"rd_programstart_csharp", "SyntaxItemCSharp"},
            {"rd_programstart_python", "SyntaxItemPython"},
            {"rd_programstart_ruby", "SyntaxItemRuby"},
            {"rd_programstart_none", "SyntaxItemNone"}};
        for (const auto &[choice, highlighter] : kinds)
            QTest::newRow(choice) << choice << recent << QStringList{"Untitled"} << highlighter
                                  << QStringList{} << recent;
        QTest::newRow("start page") << "rd_programstart_startpage" << recent << QStringList{} << ""
                                    << QStringList{} << recent;
        QTest::newRow("nothing checked")
            << "" << recent << QStringList{} << "" << QStringList{} << recent;
    }

    void startupChoices()
    {
        QFETCH(QString, choice);
        QFETCH(QStringList, recent);
        QFETCH(QStringList, opened);
        QFETCH(QString, highlighter);
        QFETCH(QStringList, warned);
        QFETCH(QStringList, recentAfter);
        const QStringList choices = {"openedfiles", "lastfile", "allfiles", "php",    "multi",
                                     "html",        "css",      "xml",      "js",     "vb",
                                     "sql",         "perl",     "java",     "csharp", "python",
                                     "ruby",        "none",     "startpage"};
        for (const QString &name : choices) {
            const QString setting = "rd_programstart_" + name;
            TMainAssembly::Host(*m_form).Workbench.Settings().SetValue(setting + ".Checked",
                                                                       setting == choice);
        }
        TMainAssembly::Host(*m_form).Workbench.Settings().SetValue(
            "cb_intelligent_highlighter.Checked", false);
        auto paths = [this](const QStringList &names) {
            QStringList result;
            for (const QString &name : names)
                result.append(path(name));
            return result;
        };
        file("su-a.php");
        file("su-b.css");
        TMainAssembly::Host(*m_form).Workbench.SessionFiles().Mru = paths(recent);

        TModalReply answer(press(QMessageBox::Ok));
        TMainAssembly::actSetUpstartExecute(*m_form);
        QStringList expectedWarnings;
        if (!warned.isEmpty())
            expectedWarnings.append("The following file(s) could not be opened:\n\n" +
                                    paths(warned).join('\n'));
        QCOMPARE(answer.Texts, expectedWarnings);
        if (highlighter.isEmpty()) {
            // The open queue opens files in slices from the event loop: on a busy machine the
            // later ones come after the call returns.
            QTRY_COMPARE(documentNames(), paths(opened));
        } else {
            QCOMPARE(TMainAssembly::Documents(*m_form).size(), 1);
            QVERIFY(
                TMainAssembly::ActiveDocument(*m_form)->File().FFileName.startsWith("Untitled "));
            QCOMPARE(TMainAssembly::ActiveDocument(*m_form)->CheckedHighlighterItem(), highlighter);
        }
        auto *central = m_form->findChild<QStackedWidget *>("MainClient");
        QTRY_COMPARE(
            central->currentWidget()->objectName(),
            QString(TMainAssembly::Documents(*m_form).isEmpty() ? "OpstartPanel" : "TabMDI"));
        QTRY_COMPARE(TMainAssembly::Host(*m_form).Workbench.SessionFiles().Mru, paths(recentAfter));
    }

    // The last project is loaded before the start-up documents when the setting asks for it and
    // its index lies inside the projects document.
    void startupProject_data()
    {
        QTest::addColumn<bool>("setting");
        QTest::addColumn<int>("index");
        QTest::addColumn<QList<int>>("loaded");
        QTest::newRow("first") << true << 0 << QList<int>{0};
        QTest::newRow("second") << true << 1 << QList<int>{1};
        QTest::newRow("setting off") << false << 1 << QList<int>{};
        QTest::newRow("no project") << true << -1 << QList<int>{};
        QTest::newRow("past the last") << true << 2 << QList<int>{};
    }

    void startupProject()
    {
        QFETCH(bool, setting);
        QFETCH(int, index);
        QFETCH(QList<int>, loaded);
        IXMLProjectsType *projects = TMainAssembly::ProjectCommands(*m_form)->Projects();
        QVERIFY(projects);
        QDomDocument &document = projects->Document();
        QList<QDomElement> added;
        for (const char *title : {"First", "Second"}) {
            QDomElement project = document.createElement("project");
            project.appendChild(document.createElement("title"))
                .appendChild(document.createTextNode(title));
            projects->Root().appendChild(project);
            added.append(project);
        }
        QCOMPARE(projects->Count(), 2);
        for (const char *choice : {"rd_programstart_openedfiles", "rd_programstart_startpage"})
            TMainAssembly::Host(*m_form).Workbench.Settings().SetValue(
                QLatin1String(choice) + ".Checked",
                qstrcmp(choice, "rd_programstart_startpage") == 0);
        TMainAssembly::Host(*m_form).Workbench.Settings().SetValue(
            "chk_programstart_loadproject.Checked", setting);
        TMainAssembly::ProjectCommands(*m_form)->SetProjectIndex(index);

        TMainAssembly::actSetUpstartExecute(*m_form);
        const bool projectLoaded = TMainAssembly::ProjectCommands(*m_form)->HasProject();
        const QList<int> seen =
            projectLoaded ? QList<int>{TMainAssembly::ProjectCommands(*m_form)->ProjectIndex()}
                          : QList<int>{};
        TMainAssembly::ProjectCommands(*m_form)->UnloadProject(false);
        for (QDomElement &project : added)
            projects->Root().removeChild(project);
        TMainAssembly::ProjectCommands(*m_form)->SetProjectIndex(-1);
        QCOMPARE(seen, loaded);
        QCOMPARE(projectLoaded, !loaded.isEmpty());
        QVERIFY(TMainAssembly::Documents(*m_form).isEmpty());
    }

    // With "Select Tab before Close" a tab's close mark first selects its tab and closes it
    // only once selected; without it the mark closes at once. Without "Close Button" a click
    // there is a click on the tab.
    void selectTabBeforeClose()
    {
        TMainChildForm *first = open("tab-1.php", "1");
        QVERIFY(first);
        QVERIFY(open("tab-2.php", "2"));
        auto *bar = TMainAssembly::MDIArea(*m_form)->findChild<QTabBar *>();
        QVERIFY(bar);
        auto *marks = bar->findChild<TDocumentTabMarks *>();
        QVERIFY(marks);
        QTRY_VERIFY(bar->isVisible());
        auto clickMark = [bar, marks](int index) {
            const QRect mark = marks->MarkRect(index);
            QVERIFY2(!mark.isEmpty(), "no close mark");
            QVERIFY(bar->tabRect(index).contains(mark));
            QCOMPARE(marks->MarkAt(mark.center()), index);
            QTest::mouseClick(bar, Qt::LeftButton, {}, mark.center());
        };
        QCOMPARE(bar->currentIndex(), 1);
        // The mark stands beside the title, not on it.
        QStyleOptionTab tab;
        tab.initFrom(bar);
        tab.rect = bar->tabRect(0);
        QVERIFY(!marks->MarkRect(0).intersects(
            bar->style()->subElementRect(QStyle::SE_TabBarTabText, &tab, bar)));

        TMainAssembly::Host(*m_form).Workbench.Settings().SetValue(
            "chk_tab_selectbeforeclose.Checked", true);
        m_form->actTabLayout();
        clickMark(0);
        QCOMPARE(TMainAssembly::Documents(*m_form).size(), 2);
        QCOMPARE(bar->currentIndex(), 0);
        QTRY_COMPARE(TMainAssembly::ActiveDocument(*m_form), first);
        clickMark(0);
        QTRY_COMPARE(documentNames(), QStringList(path("tab-2.php")));

        QVERIFY(open("tab-3.php", "3"));
        QTRY_COMPARE(bar->currentIndex(), 1);
        TMainAssembly::Host(*m_form).Workbench.Settings().SetValue(
            "chk_tab_selectbeforeclose.Checked", false);
        m_form->actTabLayout();
        clickMark(0);
        QTRY_COMPARE(documentNames(), QStringList(path("tab-3.php")));

        QVERIFY(open("tab-4.php", "4"));
        TMainAssembly::Host(*m_form).Workbench.Settings().SetValue("chk_tab_closebutton.Checked",
                                                                   false);
        m_form->actTabLayout();
        QVERIFY(marks->MarkRect(0).isEmpty());
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
        QTRY_COMPARE(bar->currentIndex(), 0);
        QCOMPARE(TMainAssembly::Documents(*m_form).size(), 2);
        TMainAssembly::Host(*m_form).Workbench.Settings().SetValue("chk_tab_closebutton.Checked",
                                                                   true);
        m_form->actTabLayout();
    }

    // Save All writes the modified saved files, leaves the others, and asks a name for a new
    // document.
    void saveAll()
    {
        TMainChildForm *a = open("all-a.php", "a");
        QVERIFY(open("all-b.php", "b"));
        a->EditMemo()->append("1");
        TMainChildForm *fresh = m_form->New();
        fresh->EditMemo()->append("new");
        touch(path("all-b.php"), -100);
        const QDateTime bAge = QFileInfo(path("all-b.php")).lastModified();
        {
            TModalReply answer(choose(path("all-new.php")));
            item("MenuItemFileSaveAll")->trigger();
            QCOMPARE(answer.Seen, 1);
        }
        QCOMPARE(readAll(path("all-a.php")), QByteArray("a1"));
        QCOMPARE(QFileInfo(path("all-b.php")).lastModified(), bAge);
        QCOMPARE(readAll(path("all-new.php")), QByteArray("new"));
        QCOMPARE(fresh->File().FFileName, path("all-new.php"));
    }

    // Rename onto an existing file changes neither file; a plain rename keeps one window under
    // the new name.
    void rename()
    {
        QVERIFY(open("ren-a.php", "a"));
        file("ren-b.php", "b");
        {
            TModalReply answer({type("ren-b.php"), press(QMessageBox::Ok)});
            TMainAssembly::FileCommands(*m_form)->MenuItemFileRenameClick();
            QCOMPARE(answer.Texts,
                     QStringList("Cannot proceed renaming file since target file already exists!"));
        }
        QCOMPARE(readAll(path("ren-a.php")), QByteArray("a"));
        QCOMPARE(readAll(path("ren-b.php")), QByteArray("b"));
        QCOMPARE(documentNames(), QStringList(path("ren-a.php")));

        {
            TModalReply answer({type("../escape.php"), press(QMessageBox::Ok)});
            TMainAssembly::FileCommands(*m_form)->MenuItemFileRenameClick();
            QCOMPARE(answer.Seen, 2);
        }
        QVERIFY(QFileInfo::exists(path("ren-a.php")));

        {
            TModalReply answer(type("ren-c.php"));
            TMainAssembly::FileCommands(*m_form)->MenuItemFileRenameClick();
        }
        QTRY_COMPARE(documentNames(), QStringList(path("ren-c.php")));
        QVERIFY(!QFileInfo::exists(path("ren-a.php")));
        QCOMPARE(readAll(path("ren-c.php")), QByteArray("a"));
        QCOMPARE(TMainAssembly::Host(*m_form).Workbench.SessionFiles().Mru.first(),
                 path("ren-c.php"));

        // A document without a file cannot be renamed.
        m_form->New();
        TModalReply answer(press(QMessageBox::Ok));
        TMainAssembly::FileCommands(*m_form)->MenuItemFileRenameClick();
        QCOMPARE(answer.Texts, QStringList("The file could not be renamed. File not saved!"));
    }

    // Breakpoints kept by file name follow a document saved under another name and a renamed
    // file.
    void breakpointsFollowNewName()
    {
        TXdebugBreakpointList *breakpoints =
            TMainAssembly::DebugCommands(*m_form)->WebXdebugServer()->GetSessions()->Breakpoints();
        TMainChildForm *window = open("bp.php", "<?php\necho 1;\n");
        QVERIFY(window);
        breakpoints->ToggleBreakpoint(path("bp.php"), 2);
        {
            TModalReply answer(choose(path("bp-saved.php")));
            QVERIFY(window->actSaveAs());
        }
        QCOMPARE(breakpoints->Count(), 1);
        QCOMPARE(breakpoints->Items(0)->Filename(), path("bp-saved.php"));
        QCOMPARE(breakpoints->Items(0)->Lineno(), 2);

        {
            TModalReply answer(type("bp-renamed.php"));
            TMainAssembly::FileCommands(*m_form)->MenuItemFileRenameClick();
        }
        QTRY_COMPARE(documentNames(), QStringList(path("bp-renamed.php")));
        QCOMPARE(breakpoints->Count(), 1);
        QCOMPARE(breakpoints->Items(0)->Filename(), path("bp-renamed.php"));
        breakpoints->Clear();
    }

    // Revert rereads the file; Duplicate makes a new document of the active one's text.
    void revertAndDuplicate()
    {
        TMainChildForm *window = open("rev.php", "disk\n");
        QVERIFY(window);
        window->EditMemo()->append("edited");
        {
            TModalReply answer(press(QMessageBox::No));
            TMainAssembly::FileCommands(*m_form)->MenuItemFileRevertClick();
            QCOMPARE(answer.Texts,
                     QStringList("Do you wish to revert file: \"" + path("rev.php") + "\""));
        }
        QCOMPARE(window->EditMemo()->text(), QString("disk\nedited"));
        {
            TModalReply answer(press(QMessageBox::Yes));
            TMainAssembly::FileCommands(*m_form)->MenuItemFileRevertClick();
        }
        QCOMPARE(window->EditMemo()->text(), QString("disk\n"));
        QVERIFY(!window->EditMemo()->Modified());
        QCOMPARE(readAll(path("rev.php")), QByteArray("disk\n"));

        window->EditMemo()->setCursorPosition(1, 0);
        TMainChildForm *copy = TMainAssembly::NewDocuments(*m_form)->actCloneFile();
        QVERIFY(copy && copy != window);
        QVERIFY(copy->File().FFileName.startsWith("Untitled "));
        QCOMPARE(copy->EditMemo()->text(), QString("disk\n"));
        QCOMPARE(copy->EditMemo()->CaretLine(), 2);
        QVERIFY(copy->EditMemo()->Modified());

        // Revert only reads: a file of mixed line ends and a NUL keeps its bytes and its time.
        const QByteArray mixed("<?php\r\n$a = \"x\\0y\";\n$b = \"\0\";\rend", 33);
        TMainChildForm *other = open("mixed.php", mixed);
        QVERIFY(other);
        touch(path("mixed.php"), -3600);
        const QDateTime time = QFileInfo(path("mixed.php")).lastModified();
        other->EditMemo()->append("edited");
        {
            TModalReply answer(press(QMessageBox::Yes));
            TMainAssembly::FileCommands(*m_form)->MenuItemFileRevertClick();
        }
        QVERIFY(!other->EditMemo()->Modified());
        QCOMPARE(readAll(path("mixed.php")), mixed);
        QCOMPARE(QFileInfo(path("mixed.php")).lastModified(), time);
        // Nothing changed on disk since the revert: Save asks nothing.
        {
            TModalReply answer;
            QVERIFY(other->actSave());
        }
    }

    // "Update Timestamp on Save" in the Timestamp submenu shows the setting and switches it.
    void timestampOnSaveItem()
    {
        TMainAssembly::Host(*m_form).Workbench.Settings().SetValue("btnTimestampOn.Checked", false);
        TMainChildForm *window = open("stampitem.html", "<!-- Tarvelo :: Timestamp [old] -->\n");
        QVERIFY(window);
        QAction *stampOnSave = item("btnTimestampOn");
        QVERIFY(stampOnSave && stampOnSave->isCheckable());
        auto *submenu = m_form->findChild<QMenu *>("btnTimestamp");
        QVERIFY(submenu);
        TDeferredMenuItems::Place(submenu);
        QVERIFY(submenu->actions().contains(stampOnSave));
        QCOMPARE(stampOnSave->text(), QString("Update Timestamp on Save"));
        QVERIFY(!stampOnSave->isChecked());
        QVERIFY(window->actSave());
        QCOMPARE(window->EditMemo()->text(), QString("<!-- Tarvelo :: Timestamp [old] -->\n"));

        chooseMenuItem(m_form, stampOnSave);
        QVERIFY(stampOnSave->isChecked());
        QVERIFY(
            TMainAssembly::Host(*m_form).Workbench.Settings().Checked("btnTimestampOn.Checked"));
        window->EditMemo()->append("x");
        QVERIFY(window->actSave());
        QVERIFY2(!window->EditMemo()->text().contains("[old]"),
                 qPrintable(window->EditMemo()->text()));

        chooseMenuItem(m_form, stampOnSave);
        QVERIFY(!stampOnSave->isChecked());
        QVERIFY(
            !TMainAssembly::Host(*m_form).Workbench.Settings().Checked("btnTimestampOn.Checked"));
    }

    // Timestamps and trimming on save show in the editor too.
    void timestampAndTrimOnSave()
    {
        TMainAssembly::Host(*m_form).Workbench.Settings().SetValue("btnTimestampOn.Checked", true);
        TMainAssembly::Host(*m_form).Workbench.Settings().SetValue("chk_trim_save.Checked", true);
        TMainAssembly::Host(*m_form).Workbench.Settings().SetValue("rb_trim_normal.Checked", false);
        TMainAssembly::Host(*m_form).Workbench.Settings().SetValue("rb_trim_right.Checked", true);
        TMainChildForm *window =
            open("stamp.html", "<!-- Tarvelo :: Timestamp -->old<!-- /Timestamp -->\n   \nx  \n");
        QVERIFY(window);
        QVERIFY(window->actSave());
        const QStringList lines = window->EditMemo()->text().split('\n');
        QVERIFY2(!lines[0].contains(">old<"), qPrintable(lines[0]));
        QVERIFY(lines[0].startsWith("<!-- Tarvelo :: Timestamp -->"));
        QCOMPARE(lines[1], QString());
        QCOMPARE(lines[2], QString("x"));
        QCOMPARE(QString::fromLatin1(readAll(path("stamp.html"))), window->EditMemo()->text());
        QVERIFY(!window->EditMemo()->Modified());
    }

    // Close Other keeps the active document; the Files list marks modified documents and
    // activates the one chosen; Previous and Next need two documents.
    void tabCommands()
    {
        QVERIFY(open("t1.php", "1"));
        QVERIFY(!item("MenuItemWindowNext")->isEnabled());
        TMainChildForm *second = open("t2.php", "2");
        QVERIFY(open("t3.php", "3"));
        QVERIFY(item("MenuItemWindowNext")->isEnabled());
        second->EditMemo()->append("x");

        auto *files = m_form->findChild<QMenu *>("btnWindows");
        QVERIFY(files);
        emit files->aboutToShow();
        QStringList captions;
        for (QAction *entry : files->actions())
            captions.append(entry->text());
        QCOMPARE(captions, QStringList({path("t1.php"), path("t2.php") + " *", path("t3.php")}));
        QVERIFY(files->actions().last()->isChecked());
        files->actions()[1]->trigger();
        QCOMPARE(TMainAssembly::ActiveDocument(*m_form), second);

        {
            TModalReply answer(press(QMessageBox::Cancel)); // none: t2 is the active one
            TMainAssembly::FileCommands(*m_form)->ItemTabCloseOtherClick();
            QCOMPARE(answer.Seen, 0);
        }
        QTRY_COMPARE(documentNames(), QStringList(path("t2.php")));
        QVERIFY(!item("MenuItemWindowNext")->isEnabled());
    }

    // Names in tabs and menus: "&" reads as itself (the bar and the menus show "&&" as "&"), a
    // long name is shortened in its middle with the whole path as tooltip; closing the active
    // tab activates the one to its right, or to its left when it was the last.
    void tabNames()
    {
        TMainChildForm *amp = open("a & b.php", "1");
        QVERIFY(amp);
        QTabBar *bar = TMainAssembly::MDIArea(*m_form)->findChild<QTabBar *>();
        QVERIFY(bar);
        QCOMPARE(bar->tabText(0), QString("a && b.php"));
        TMainChildForm *only = open("&", "2");
        QVERIFY(only);
        QCOMPARE(bar->tabText(1), QString("&&"));

        // A name of 300 characters, and a path of 4,000 as a recent file.
        TMainChildForm *longName = open("c.php", "3");
        const QString name = m_files.path() + "/" + QString(296, 'x') + "tail.php";
        longName->SetDocumentFileName(name);
        const QString tab = bar->tabText(2);
        QVERIFY2(tab.size() <= 40 && tab.startsWith("xxx") && tab.endsWith("tail.php") &&
                     tab.contains(QChar(0x2026)),
                 qPrintable(tab));
        QCOMPARE(bar->tabToolTip(2), name);
        auto *files = m_form->findChild<QMenu *>("btnWindows");
        emit files->aboutToShow();
        QCOMPARE(files->actions().at(0)->text(), path("a && b.php"));
        QVERIFY(files->actions().at(2)->text().size() <= 80);
        QCOMPARE(files->actions().at(2)->toolTip(), name);
        files->actions().at(0)->trigger();
        QCOMPARE(TMainAssembly::ActiveDocument(*m_form), amp);
        const QString deep = "/" + QStringList(400, "folder1234").join('/') + "/x.php";
        TMainAssembly::Host(*m_form).Documents.AddRecentFile(deep);
        auto *reopen = m_form->findChild<QMenu *>("MenuItemFileReopen");
        QVERIFY(reopen);
        emit reopen->aboutToShow();
        QAction *entry = nullptr;
        for (QAction *a : reopen->actions())
            if (a->data().toString() == deep)
                entry = a;
        QVERIFY(entry);
        QVERIFY(entry->text().size() <= 90);
        QCOMPARE(entry->toolTip(), deep);

        // Closing: the right neighbour, else the left one.
        m_form->ActivateDocument(only);
        only->close();
        QTRY_COMPARE(TMainAssembly::Documents(*m_form).size(), 2);
        QCOMPARE(TMainAssembly::ActiveDocument(*m_form), longName);
        longName->SetDocumentFileName(path("c.php"));
        longName->close();
        QTRY_COMPARE(TMainAssembly::Documents(*m_form).size(), 1);
        QCOMPARE(TMainAssembly::ActiveDocument(*m_form), amp);
    }

    // The document commands by the number of open documents, on the menus and the toolbars
    // alike: the toolbar's Save All, Previous and Next need two documents; Save, Undo and Redo
    // follow the active document.
    void commandState_data()
    {
        QTest::addColumn<int>("documents");
        QTest::newRow("none") << 0;
        QTest::newRow("one") << 1;
        QTest::newRow("two") << 2;
    }
    void commandState()
    {
        QFETCH(int, documents);
        for (int i = 0; i < documents; ++i)
            QVERIFY(open(QStringLiteral("state%1.php").arg(i), "<?php\n"));
        const struct
        {
            const char *item;
            bool enabled[3]; // with 0, 1 and 2 documents
        } table[] = {
            {"MenuItemFileSaveAll", {false, true, true}},
            {"btn_save_all", {false, false, true}},
            {"MenuItemWindowPrevious", {false, false, true}},
            {"MenuItemWindowNext", {false, false, true}},
            {"MenuItemFileSaveAs", {false, true, true}},
            {"MenuItemFilePrint", {false, true, true}},
            {"MenuItemFileSave", {false, false, false}},
            {"MenuItemEditUndo", {false, false, false}},
            {"MenuItemEditRedo", {false, false, false}},
        };
        const QList<QToolBar *> toolbars = m_form->findChildren<QToolBar *>();
        for (const auto &row : table) {
            QAction *action = item(row.item);
            QVERIFY2(action, row.item);
            const bool expected = row.enabled[documents];
            QVERIFY2(action->isEnabled() == expected, row.item);
            for (QToolBar *toolbar : toolbars)
                if (QWidget *button = toolbar->widgetForAction(action))
                    QVERIFY2(button->isEnabled() == expected, row.item);
        }
        QVERIFY(toolbars.contains(
            qobject_cast<QToolBar *>(item("btn_save_all")->associatedObjects().value(0))));
        if (documents == 0)
            return;
        // Undo and Redo follow the editor's undo stack.
        QsciScintilla *editor = TMainAssembly::ActiveDocument(*m_form)->EditMemo();
        editor->setFocus();
        QTest::keyClicks(editor, "x");
        QVERIFY(item("MenuItemEditUndo")->isEnabled());
        QVERIFY(!item("MenuItemEditRedo")->isEnabled());
        item("MenuItemEditUndo")->trigger();
        QVERIFY(!item("MenuItemEditUndo")->isEnabled());
        QVERIFY(item("MenuItemEditRedo")->isEnabled());
        closeAll();
        // A new document has nothing to undo.
        m_form->New();
        QVERIFY(!item("MenuItemEditUndo")->isEnabled());
        QVERIFY(!item("MenuItemEditRedo")->isEnabled());
    }

    // The start page opens the selected entries in turn; a vanished one is reported once and
    // leaves the list and the page. Clearing asks, and No keeps the list.
    void startPage()
    {
        const QString a = file("sp-a.php", "a"), b = file("sp-b.php", "b"),
                      c = file("sp-c.php", "c");
        for (const QString &p : {a, b, c}) {
            QVERIFY(m_form->OpenDocument(p));
            TMainAssembly::ActiveDocument(*m_form)->close();
        }
        QTRY_VERIFY(TMainAssembly::Documents(*m_form).isEmpty());
        QTreeWidget *recent = TMainAssembly::Recent(*m_form)->StartRecentList();
        QCOMPARE(recent->topLevelItem(0)->text(0), c);
        QFile::remove(b);
        for (int i = 0; i < 3; ++i)
            recent->topLevelItem(i)->setSelected(true);
        {
            TModalReply answer(press(QMessageBox::Ok));
            TMainAssembly::Recent(*m_form)->actOpenRecent();
            QCOMPARE(answer.Texts, QStringList(b + " does not exist!"));
        }
        QCOMPARE(documentNames(), QStringList({c, a}));
        QVERIFY(!TMainAssembly::Host(*m_form).Workbench.SessionFiles().Mru.contains(b));
        for (int i = 0; i < recent->topLevelItemCount(); ++i)
            QVERIFY(recent->topLevelItem(i)->text(0) != b);

        // No keeps the list (brought up to date: the opened entries came first), and asked
        // again, with the entry the user clicked since still selected.
        const int count = int(TMainAssembly::Host(*m_form).Workbench.SessionFiles().Mru.size());
        auto *clear = recent->findChild<QAction *>("btnClearRecentFiles");
        QVERIFY(clear);
        for (int round = 0; round < 2; ++round) {
            if (round == 1) {
                QTest::mouseClick(recent->viewport(), Qt::LeftButton, {},
                                  recent->visualItemRect(recent->topLevelItem(1)).center());
                QCOMPARE(recent->selectedItems(), QList{recent->topLevelItem(1)});
            }
            TModalReply answer(press(QMessageBox::No));
            clear->trigger();
            QCOMPARE(answer.Texts, QStringList("Clear recent Files?"));
        }
        QCOMPARE(TMainAssembly::Host(*m_form).Workbench.SessionFiles().Mru.size(), count);
        QCOMPARE(recent->topLevelItem(0)->text(0), a);
        QCOMPARE(recent->selectedItems(), QList{recent->topLevelItem(1)});
        QCOMPARE(recent->currentItem(), recent->topLevelItem(1));
        {
            TModalReply answer(press(QMessageBox::Yes));
            TMainAssembly::Recent(*m_form)->ClearRecentFiles();
        }
        QVERIFY(TMainAssembly::Host(*m_form).Workbench.SessionFiles().Mru.isEmpty());
        QCOMPARE(recent->topLevelItemCount(), 0);
    }

    // Closing keeps the open documents, least recently active first, for the next run, and the
    // recent files in mru.ini. Runs last: the window is closed afterwards.
    void zLastRun()
    {
        TMainChildForm *a = open("last-a.php", "a");
        QVERIFY(open("last-b.php", "b"));
        m_form->New(); // never saved: not kept
        // A recent file that is gone is dropped at closing.
        TMainAssembly::Host(*m_form).Documents.AddRecentFile(path("last-gone.php"));
        m_form->ActivateDocument(a);
        QVERIFY(m_form->close());
        const QString userData = m_config.path() + "/Tarvelo 2008/";
        QCOMPARE(QString::fromUtf8(readAll(userData + "LastOpenedFiles.txt")),
                 path("last-b.php") + "\r\n" + path("last-a.php") + "\r\n");
        const QString mru = QString::fromUtf8(readAll(userData + "mru.ini"));
        QVERIFY2(mru.contains("MRU1=" + path("last-b.php") + "\r\nMRU2=" + path("last-a.php")),
                 qPrintable(mru));
        QVERIFY2(!mru.contains("last-gone.php"), qPrintable(mru));
    }
};

QTEST_MAIN(TestFileCommands)
#include "test_filecommands.moc"
