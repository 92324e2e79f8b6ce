// Search and replace in the main window: the editor commands on a real document window with
// their questions and marks, the Find and Replace window, the results panel, the search toolbar,
// a replace all over files that an open document follows, and the preview's text highlighting.
#include "../BrowserPages.h"
#include "../ModalReply.h"
#include "../WebEngineTestMain.h"
#include "../shell/NoReadOverride.h"
#include "../shell/TestFiles.h"
#include "app/document/MainCld.h"
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "shell/document/uOpenDocument.h"
#include "shell/ui/browser/uBrowserView.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uWorkbench.h"
#include "shell/ui/uCommandNames.h"
#include "workspace/projects/uProjects.h"
#include "workspace/projects/ui/uMainFormProjectCommands.h"
#include "workspace/search/uSearchResultsModel.h"
#include "workspace/search/ui/frmSearchReplace.h"
#include "workspace/search/ui/uEditorReplaceProgress.h"
#include "workspace/search/ui/uMainFormSearchCommands.h"
#include "workspace/search/ui/uSearchResultsForm.h"
#include "workspace/search/ui/uSearchWaitDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeView>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

#include <sys/stat.h>

namespace {

// Answers the replace question with one of its buttons.
TModalReply::Handler confirm(const QString &button)
{
    return [button](QWidget *modal) {
        if (auto *b = modal->findChild<QPushButton *>(button))
            b->click();
        else
            static_cast<QDialog *>(modal)->reject();
    };
}

// A search's wait as the dialog sees it: it ends when told to, or as soon as the dialog asks to
// hear of its end (a search over while the dialog was being made).
class TFakeWait : public TSearchWait
{
public:
    bool EndOnAsking = false;
    std::atomic<bool> Ended{false};
    bool Finished() const override { return Ended; }
    void Cancel() override {}
    void SetOnFinished(std::function<void()> notify) override
    {
        std::lock_guard lock(FLock);
        FNotify = std::move(notify);
        Asked = Asked || bool(FNotify);
        if (FNotify && EndOnAsking)
            Ended = true;
    }
    // As the search's thread does when it ends.
    void End()
    {
        std::lock_guard lock(FLock);
        Ended = true;
        if (FNotify)
            FNotify();
    }
    bool Listening()
    {
        std::lock_guard lock(FLock);
        return bool(FNotify);
    }
    bool Asked = false;

private:
    std::mutex FLock;
    std::function<void()> FNotify;
};

// Counts the wait dialogs shown.
class TWaitDialogShows : public QObject
{
public:
    TWaitDialogShows() { qApp->installEventFilter(this); }
    int Shows = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->inherits("TSearchWaitDialog"))
            ++Shows;
        return false;
    }
};

} // namespace

class TestSearchCommands : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_dir;
    TMainForm *m_form = nullptr;
    TMainFormSearchCommands *m_search = nullptr;

    QString path(const QString &name) const { return m_dir.filePath(name); }
    TMainChildForm *open(const QString &name, const QByteArray &text)
    {
        QDir().mkpath(QFileInfo(path(name)).absolutePath());
        writeAll(path(name), text);
        if (!m_form->OpenDocument(path(name)))
            return nullptr;
        return TMainAssembly::ActiveDocument(*m_form);
    }
    TXMLSearchEngineType &settings() { return m_search->SearchEngine.Settings(); }
    // Find all of `text` in the files of `folder` (the search scope of a folder), into the panel.
    TfrmSearchResults *findAllInFolder(const QString &folder, const QString &text)
    {
        settings().SearchText = text;
        settings().SearchScope = 5;
        settings().DirectoryPath = folder;
        m_search->RunSearch(2);
        return TMainAssembly::SearchCommands(*m_form)->frmSearchResults();
    }
    void setSetting(const char *name, const QVariant &value)
    {
        QVERIFY(
            TMainAssembly::Host(*m_form).Workbench.Settings().SetValue(QLatin1String(name), value));
    }
    // The styles of the text from `from` to `to` (bytes), styled first when `style` says so.
    static QByteArray styles(TCodeEditor *editor, long from = 0, long to = -1, bool style = true)
    {
        using SB = QsciScintillaBase;
        if (to < 0)
            to = editor->SendScintilla(SB::SCI_GETLENGTH);
        if (style)
            editor->SendScintilla(SB::SCI_COLOURISE, from, to);
        QByteArray out;
        for (long pos = from; pos < to; ++pos)
            out += char(editor->SendScintilla(SB::SCI_GETSTYLEAT, pos));
        return out;
    }
    // The styles of `text` as a document of its own shows them, styled from its start.
    QByteArray freshStyles(const QString &name, const QByteArray &text)
    {
        TMainChildForm *reference = open(QStringLiteral("fresh/") + name, text);
        if (!reference)
            return QByteArray();
        const QByteArray out = styles(reference->EditMemo());
        reference->close();
        return out;
    }
    static QString selection(TMainChildForm *w)
    {
        int l1, c1, l2, c2;
        w->EditMemo()->getSelection(&l1, &c1, &l2, &c2);
        return QStringLiteral("%1:%2-%3:%4").arg(l1).arg(c1).arg(l2).arg(c2);
    }
    void closeAll()
    {
        for (TMainChildForm *window : TMainAssembly::Documents(*m_form)) {
            window->EditMemo()->SetModified(false);
            window->close();
        }
        QTRY_VERIFY(TMainAssembly::Documents(*m_form).isEmpty());
    }

    // Find and Replace from its menu item, over the active document, holding the keyboard.
    void showSearchWindow(TfrmSearchReplace **shown)
    {
        settings().SearchScope = 3;
        QAction *find = m_form->findChild<QAction *>("acSearchReplace");
        QTRY_VERIFY(find->isEnabled());
        find->trigger();
        TfrmSearchReplace *f = m_search->SearchWindow();
        QVERIFY(f && f->isVisible());
        f->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), f);
        *shown = f;
    }

private slots:
    void initTestCase()
    {
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        m_form = new TMainForm(QStringList());
        TMainAssembly::CreateProgramForms(*m_form);
        m_search = TMainAssembly::SearchCommands(*m_form);
        QVERIFY(m_search);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form));
    }

    void cleanupTestCase() { delete m_form; }

    void init()
    {
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form));
    }

    void cleanup()
    {
        if (m_search->SearchWindow())
            m_search->SearchWindow()->close();
        TMainAssembly::Host(*m_form).Workbench.Settings().Reset();
        settings() = TXMLSearchEngineType();
        closeAll();
    }

    // Find in the whole document, find next from the caret, the not-found message and the
    // start-over question, and "Silent".
    void findAndFindNext()
    {
        TMainChildForm *w = open("find.php", "alpha beta\nbeta gamma\nbeta\n");
        QVERIFY(w);
        settings().SearchText = "beta";
        w->EditMemo()->setCursorPosition(2, 2);
        m_search->RunSearch(1); // the whole document: the first one
        QCOMPARE(selection(w), QString("0:6-0:10"));
        w->EditMemo()->setCursorPosition(1, 5);
        m_form->findChild<QAction *>("acSearchNext")->trigger();
        QCOMPARE(selection(w), QString("2:0-2:4"));
        {
            TModalReply answer({press(QMessageBox::Ok), press(QMessageBox::Yes)});
            m_search->acSearchNextExecute();
            QCOMPARE(answer.Texts,
                     QStringList({"No matches were found for \"beta\"",
                                  "Finished searching the document. Would you like to start "
                                  "over again?"}));
        }
        QCOMPARE(selection(w), QString("0:6-0:10")); // over again from the top
        // Find previous from the top goes back to the end only after the question.
        {
            TModalReply answer({press(QMessageBox::Ok), press(QMessageBox::No)});
            m_search->acSearchPrevExecute();
            QCOMPARE(answer.Seen, 2);
        }
        setSetting("btn_search_options_silent.Checked", true);
        w->EditMemo()->setCursorPosition(3, 0);
        {
            TModalReply answer;
            m_search->acSearchNextExecute();
            QCOMPARE(answer.Seen, 0);
        }
        // Find next acts only for the two document scopes.
        settings().SearchScope = 3;
        w->EditMemo()->setCursorPosition(0, 0);
        m_search->acSearchNextExecute();
        QCOMPARE(w->EditMemo()->hasSelectedText(), false);
    }

    void replaceAnswers_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("result");
        QTest::newRow("yes, no, yes to all")
            << QStringList{"btnReplace", "btnSkip", "btnReplaceAll"} << "y x y y\n";
        QTest::newRow("cancel") << QStringList{"btnReplace", "btnCancel"} << "y x x x\n";
    }
    void replaceAnswers()
    {
        QFETCH(QStringList, answers);
        QFETCH(QString, result);
        TMainChildForm *w = open("replace.php", "x x x x\n");
        settings().SearchText = "x";
        settings().ReplaceText = "y";
        QList<TModalReply::Handler> handlers;
        for (const QString &a : answers)
            handlers << confirm(a);
        {
            TModalReply answer(handlers);
            m_search->RunSearch(3);
            QCOMPARE(w->EditMemo()->text(), result);
            QCOMPARE(answer.Seen, answers.size());
        }
        w->EditMemo()->undo(); // one step takes every replacement back
        QCOMPARE(w->EditMemo()->text(), QString("x x x x\n"));
    }

    void marksPlacedAndCleared()
    {
        TMainChildForm *w = open("marks.php", "a\nneedle\nb\nneedle needle\n");
        TMainChildForm *other = open("marks2.php", "needle\n");
        settings().SearchText = "needle";
        settings().SearchScope = 3;
        settings().MarkResults = true;
        m_search->RunSearch(2);
        auto marked = [](TMainChildForm *window) {
            QList<int> lines;
            for (int l = 0; l < window->EditMemo()->lines(); ++l)
                if (window->EditMemo()->markersAtLine(l) & (1u << 17))
                    lines << l;
            return lines;
        };
        QCOMPARE(marked(w), (QList<int>{1, 3}));
        QCOMPARE(marked(other), (QList<int>{0}));
        {
            TModalReply answer(press(QMessageBox::Yes));
            m_search->btn_search_mark_clearClick();
            QCOMPARE(answer.Text,
                     QString("Do you want to clear all search marks in current document?"));
        }
        QCOMPARE(marked(other), QList<int>());
        QCOMPARE(marked(w), (QList<int>{1, 3}));
        {
            TModalReply answer(press(QMessageBox::Yes));
            m_search->btn_search_mark_clear_allClick();
            QCOMPARE(answer.Seen, 1);
        }
        QCOMPARE(marked(w), QList<int>());
    }

    // The panel's lines with markup characters in the search text, the match and the file name;
    // Enter jumps to the line, on a file line to its first result.
    void resultsPanel()
    {
        const QString folder = path("panel");
        QDir().mkpath(folder);
        writeAll(folder + "/a&<b>.php", "x\n<b>&amp; <b>&amp;\n");
        writeAll(folder + "/z.php", "\n\n\n<b>&amp;\n");
        TfrmSearchResults *panel = findAllInFolder(folder, "<b>&amp;");
        QTRY_VERIFY(panel->isVisible());
        const TSearchResultsModel *model = panel->Model();
        const QModelIndex root = model->RootIndex();
        QCOMPARE(model->MarkupText(root),
                 QString("<b>\"&lt;b&gt;&amp;amp;\"</b>  <font color=\"#FF0000\">(3)</font>"));
        QCOMPARE(model->rowCount(root), 2);
        const QModelIndex first = model->index(0, 0, root);
        QCOMPARE(model->MarkupText(first),
                 folder.toHtmlEscaped() +
                     "/a&amp;&lt;b&gt;.php <font color=\"#FF0000\">(2)</font>");
        QCOMPARE(model->MarkupText(model->index(0, 0, first)),
                 QString("Line 2 <font color=\"#FF0000\">(2)</font>: <b>&lt;b&gt;&amp;amp;</b> "
                         "<b>&lt;b&gt;&amp;amp;</b>"));
        panel->vt()->setCurrentIndex(model->index(1, 0, root));
        QTest::keyClick(panel->vt(), Qt::Key_Return);
        QTRY_VERIFY(TMainAssembly::ActiveDocument(*m_form) &&
                    TMainAssembly::ActiveDocument(*m_form)->File().FFileName == folder + "/z.php");
        QCOMPARE(TMainAssembly::ActiveDocument(*m_form)->EditMemo()->CaretLine(), 4);
        // A replace all shows both texts.
        settings().ReplaceText = "<i>";
        {
            TModalReply answer(press(QMessageBox::Yes)); // the open document reloads
            m_search->RunSearch(4);
        }
        QCOMPARE(model->MarkupText(model->RootIndex()),
                 QString("<b>\"&lt;b&gt;&amp;amp;\"</b> -&gt; <b>\"&lt;i&gt;\"</b> "
                         "<font color=\"#FF0000\">(3)</font>"));
        QCOMPARE(readAll(folder + "/a&<b>.php"), QByteArray("x\n<i> <i>\n"));
        QCOMPARE(TMainAssembly::ActiveDocument(*m_form)->EditMemo()->text(),
                 QString("\n\n\n<i>\n"));
    }

    // A word on every line of a large file: every line is in the panel as soon as the search
    // ends, its file open; a new search replaces them.
    void resultsPanelShowsLargeResult()
    {
        const QString folder = path("large");
        QDir().mkpath(folder);
        QByteArray bytes;
        for (int i = 0; i < 30000; ++i)
            bytes += "  $f = function () {};\n";
        writeAll(folder + "/large.php", bytes);
        writeAll(folder + "/small.php", "function small\n");
        TfrmSearchResults *panel = findAllInFolder(folder, "function");
        const TSearchResultsModel *model = panel->Model();
        QModelIndex root = model->RootIndex();
        QCOMPARE(model->rowCount(root), 2);
        const QModelIndex large = model->index(0, 0, root);
        QCOMPARE(model->rowCount(large), 30000);
        QCOMPARE(model->rowCount(model->index(1, 0, root)), 1);
        QVERIFY(panel->vt()->isExpanded(root));
        QVERIFY(panel->vt()->isExpanded(large));
        QCOMPARE(model->MarkupText(model->index(29999, 0, large)),
                 QString("Line 30000 <font color=\"#FF0000\">(1)</font>: $f = <b>function</b> () "
                         "{};"));
        settings().SearchText = "small";
        m_search->RunSearch(2);
        root = model->RootIndex();
        QCOMPARE(model->rowCount(root), 1);
        QCOMPARE(model->rowCount(model->index(0, 0, root)), 1);
        QCOMPARE(model->MarkupText(root), QString("<b>\"small\"</b>  <font color=\"#FF0000\">"
                                                  "(1)</font>"));
    }

    // The panel with the mouse: a double click on a result line jumps to it; the popup's
    // "Collapse all" closes every file and "Expand all" opens them; the root never closes.
    void resultsPanelMouseAndPopup()
    {
        const QString folder = path("tree");
        QDir().mkpath(folder);
        writeAll(folder + "/a.php", "x\nneedle\n");
        writeAll(folder + "/b.php", "needle\n\nneedle\n");
        TfrmSearchResults *panel = findAllInFolder(folder, "needle");
        QTRY_VERIFY(panel->isVisible());
        QTreeView *tree = panel->vt();
        const TSearchResultsModel *model = panel->Model();
        const QModelIndex root = model->RootIndex();
        const QModelIndex a = model->index(0, 0, root);
        const QModelIndex b = model->index(1, 0, root);
        const QModelIndex line = model->index(1, 0, b);
        tree->scrollTo(line);
        const QPoint at = tree->visualRect(line).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, at);
        QTRY_VERIFY(TMainAssembly::ActiveDocument(*m_form) &&
                    TMainAssembly::ActiveDocument(*m_form)->File().FFileName == folder + "/b.php");
        QCOMPARE(TMainAssembly::ActiveDocument(*m_form)->EditMemo()->CaretLine(), 3);

        const auto choose = [&](const char *name) {
            const QPoint at = tree->visualRect(root).center();
            QContextMenuEvent menu(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
            QApplication::sendEvent(tree->viewport(), &menu);
            QTRY_VERIFY(panel->pop->isVisible());
            QAction *item = panel->pop->findChild<QAction *>(name);
            QVERIFY(item);
            QTest::mouseClick(panel->pop, Qt::LeftButton, {},
                              panel->pop->actionGeometry(item).center());
            QTRY_VERIFY(!panel->pop->isVisible());
        };
        choose("btnCollapse");
        QVERIFY(tree->isExpanded(root));
        QVERIFY(!tree->isExpanded(a));
        QVERIFY(!tree->isExpanded(b));
        choose("btnExpand");
        QVERIFY(tree->isExpanded(a));
        QVERIFY(tree->isExpanded(b));
        tree->setFocus();
        tree->setCurrentIndex(root);
        QTest::keyClick(tree, Qt::Key_Left);
        QVERIFY(tree->isExpanded(root));
    }

    // Replace all over a folder: the open document of a rewritten file offers to reload, files
    // that cannot be written back are named. The rewrite keeps the file's size, and here its
    // time too, as a write within the clock tick of the document's read does.
    void replaceAllInFiles()
    {
        const QString folder = path("files");
        QDir().mkpath(folder);
        writeAll(folder + "/binary.php", QByteArray("old\0", 4));
        TMainChildForm *w = open("files/open.php", "<?php old();\n");
        const QDateTime read = QFileInfo(folder + "/open.php").lastModified();
        settings().SearchText = "old";
        settings().ReplaceText = "new";
        settings().SearchScope = 5;
        settings().DirectoryPath = folder;
        auto sameTick = [folder, read](QWidget *box) {
            QFile file(folder + "/open.php");
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(read, QFileDevice::FileModificationTime));
            file.close();
            press(QMessageBox::Ok)(box);
        };
        {
            TModalReply answer({sameTick, press(QMessageBox::Yes)});
            m_search->RunSearch(4);
            QCOMPARE(answer.Seen, 2);
            QVERIFY(answer.Texts[0].startsWith("These files could not be written"));
            QVERIFY(answer.Texts[1].contains(folder + "/open.php"));
        }
        QCOMPARE(w->EditMemo()->text(), QString("<?php new();\n"));
        QCOMPARE(readAll(folder + "/binary.php"), QByteArray("old\0", 4));
    }

    // Files a search over a folder passes over are named with the reason: one larger than a
    // document may be (a sparse file here), a pipe, a file and a folder the user may not read
    // (so that Replace all does not pass for having replaced everything). The others are
    // searched.
    void filesPassedOverAreNamed()
    {
        const QString folder = path("passed");
        QDir().mkpath(folder + "/closed");
        writeAll(folder + "/small.php", "needle\n");
        writeAll(folder + "/big.php", "needle\n");
        writeAll(folder + "/locked.php", "needle\n");
        writeAll(folder + "/closed/inner.php", "needle\n");
        QVERIFY(QFile::resize(folder + "/big.php", kMaxDocumentBytes + 1));
        QCOMPARE(::mkfifo(QFile::encodeName(folder + "/pipe.php").constData(), 0600), 0);
        QVERIFY(QFile::setPermissions(folder + "/locked.php", {}));
        QVERIFY(QFile::setPermissions(folder + "/closed", {}));
        const auto reopen = qScopeGuard([folder] {
            QFile::setPermissions(folder + "/closed",
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QFile::setPermissions(folder + "/locked.php", QFile::ReadOwner | QFile::WriteOwner);
        });
        const TNoReadOverride plainUser;
        QVERIFY2(plainUser.Active(), "root could not give up reading past a file's mode");
        const QString denied = QString::fromLocal8Bit(std::strerror(EACCES));
        settings().SearchText = "needle";
        settings().ReplaceText = "pin";
        settings().SearchScope = 5;
        settings().DirectoryPath = folder;
        for (const int operation : {TWebSearchEngine::soFindAll, TWebSearchEngine::soReplaceAll}) {
            QString details;
            TModalReply answer([&details](QWidget *box) {
                if (auto *message = qobject_cast<QMessageBox *>(box))
                    details = message->informativeText();
                press(QMessageBox::Ok)(box);
            });
            m_search->RunSearch(operation);
            QCOMPARE(answer.Seen, 1);
            QCOMPARE(answer.Text, QString("These files and folders were not searched:"));
            const QStringList lines = details.split('\n');
            QCOMPARE(lines.size(), 4);
            QVERIFY2(lines.filter(folder + "/big.php: ").size() == 1 &&
                         lines.filter(folder + "/pipe.php: ").size() == 1 &&
                         lines.contains(folder + "/locked.php: " + denied) &&
                         lines.contains(folder + "/closed: " + denied),
                     qPrintable(details));
            QCOMPARE(m_search->SearchEngine.Results()->Count(), 1);
        }
        QCOMPARE(readAll(folder + "/small.php"), QByteArray("pin\n"));
        QCOMPARE(QFileInfo(folder + "/big.php").size(), kMaxDocumentBytes + 1);
    }

    // A search in the project's files searches the files the project holds when it starts: a
    // file another program made after the project was opened, and one saved from the program,
    // are searched; a folder that can no longer be read is named.
    void projectSearchSeesTodaysFiles()
    {
        const QString root = path("today");
        QDir().mkpath(root + "/sub");
        writeAll(root + "/old.php", "<?php // needle\n");
        auto projects = NewProjects();
        const IXMLProjectType project = projects->Add();
        project.SetTitle("Today");
        project.SetRootFolder(root);
        TMainFormProjectCommands *pc = TMainAssembly::ProjectCommands(*m_form);
        pc->LoadProject(project);
        QVERIFY(pc->HasProject());
        const auto unload = qScopeGuard([pc] { pc->UnloadProject(true); });
        writeAll(root + "/Extra.php", "<?php // needle\n");
        // A copy Run left beside a document is the program's, not the project's.
        writeAll(root + "/Tarvelo_output_tmp.php", "<?php // needle\n");
        m_form->findChild<QAction *>(cmd::MenuItemFileNewPHP)->trigger();
        TMainChildForm *w = TMainAssembly::ActiveDocument(*m_form);
        QVERIFY(w);
        w->EditMemo()->setText("<?php // needle\n");
        QVERIFY(w->SaveDocumentAs(root + "/sub/saved.php"));
        settings().SearchText = "needle";
        settings().SearchScope = 4;
        const auto searched = [this] {
            QStringList files;
            const auto results = m_search->SearchEngine.Results();
            for (int i = 0; i < results->Count(); ++i)
                files << results->Items(i)->FileName();
            files.sort();
            return files;
        };
        m_search->RunSearch(TWebSearchEngine::soFindAll);
        QCOMPARE(searched(),
                 (QStringList{root + "/Extra.php", root + "/old.php", root + "/sub/saved.php"}));

        QVERIFY(QFile::setPermissions(root + "/sub", {}));
        const auto reopen = qScopeGuard([root] {
            QFile::setPermissions(root + "/sub",
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        });
        const TNoReadOverride plainUser;
        QVERIFY2(plainUser.Active(), "root could not give up reading past a file's mode");
        TModalReply answer(press(QMessageBox::Ok));
        m_search->RunSearch(TWebSearchEngine::soFindAll);
        QCOMPARE(answer.Text, QString("These files and folders were not searched:"));
        QCOMPARE(searched(), (QStringList{root + "/Extra.php", root + "/old.php"}));
    }

    // A key of the Find and Replace window chooses its own control, never a main-window
    // command of the same key: Alt+G chooses "Current document (global)", not Jump to
    // Declaration; Alt+W goes to the replacement text.
    void windowKeysStayInTheWindow()
    {
        open("keys.php", "<?php\nfunction one() {}\n");
        TfrmSearchReplace *f = nullptr;
        showSearchWindow(&f);
        QVERIFY(f);
        QTRY_COMPARE(QApplication::focusWidget()->window(), f);
        QVERIFY(!f->rbCurrentGlobal->isChecked());
        {
            TModalReply none;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::AltModifier);
            QCOMPARE(none.Seen, 0);
        }
        QVERIFY(f->rbCurrentGlobal->isChecked());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::AltModifier);
        QVERIFY(f->cbReplace->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == f->cbReplace);
        QVERIFY(TMainAssembly::Documents(*m_form).size() == 1);
    }

    // An Alt letter of Find and Replace whose control is off ("Project files" without a
    // project), and one that only a main-window menu title underlines, do nothing: no menu of
    // the main window opens, the window keeps the keyboard, and no key has two owners.
    void offLettersOpenNoMenu()
    {
        QTest::failOnWarning(QRegularExpression("Ambiguous shortcut"));
        open("off.php", "<?php\n");
        TfrmSearchReplace *f = nullptr;
        showSearchWindow(&f);
        QVERIFY(f);
        QVERIFY(!f->rbProjectFiles->isEnabled());
        QTRY_COMPARE(QApplication::focusWidget()->window(), f);
        for (const Qt::Key key : {Qt::Key_S, Qt::Key_H, Qt::Key_J, Qt::Key_V, Qt::Key_G}) {
            QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
            QTest::qWait(20);
            QWidget *popup = QApplication::activePopupWidget();
            QVERIFY2(!popup, qPrintable(QKeySequence(key | Qt::AltModifier).toString() +
                                        " opened " + (popup ? popup->objectName() : QString())));
            QCOMPARE(QApplication::focusWidget()->window(), f);
        }
        QVERIFY(!f->rbProjectFiles->isChecked());
        f->close();
    }

    // The message that nothing was found belongs to the window that searched: it stands in front
    // of Find and Replace (which it blocks), not behind it with the main window; and it comes once.
    void notFoundBoxFacesTheSearchWindow()
    {
        open("absent.php", "<?php\necho 1;\n");
        open("absent2.php", "<?php\necho 2;\n");
        TfrmSearchReplace *f = nullptr;
        showSearchWindow(&f);
        QVERIFY(f);
        // In all opened documents: nothing found is said once, not once for each.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::AltModifier);
        QVERIFY(f->rbAllOpened->isChecked());
        f->cbSearch->setFocus();
        QTest::keyClicks(QApplication::focusWidget(), "zzz");
        f->cbReplace->setFocus();
        QTest::keyClicks(QApplication::focusWidget(), "y");
        QList<QWidget *> owners;
        {
            TModalReply answer({[&owners](QWidget *modal) {
                                    owners << modal->parentWidget();
                                    press(QMessageBox::Yes)(modal);
                                },
                                [&owners](QWidget *modal) {
                                    owners << modal->parentWidget();
                                    press(QMessageBox::Ok)(modal);
                                }});
            QTest::mouseClick(f->btnReplaceAll, Qt::LeftButton);
            QTRY_COMPARE(answer.Seen, 2);
            QCOMPARE(answer.Texts.value(1), QString("No matches were found for \"zzz\""));
        }
        QCOMPARE(owners, (QList<QWidget *>{f, f}));
    }

    void findAndReplaceWindow()
    {
        settings().SearchTextHistory.SetItems({"newest", "older"});
        settings().SearchScope = 1;
        // Without a document or a project the scope falls back to the custom folder.
        m_search->acSearchReplaceExecute(); // the menu item waits for a document
        TfrmSearchReplace *f = m_search->SearchWindow();
        QVERIFY(f && f->isVisible());
        QVERIFY(f->rbSelectedDirectory->isChecked());
        QVERIFY(!f->rbCurrentGlobal->isEnabled());
        QCOMPARE(f->cbSearch->currentText(), QString("newest")); // nothing selected
        QVERIFY(!f->btnFindAll->isEnabled());                    // no folder
        f->cbDirectory->setEditText(m_dir.path());
        QVERIFY(f->btnFindAll->isEnabled());
        QVERIFY(!f->btnFind->isEnabled());
        QCOMPARE(f->cbMasks->itemText(0), QString(TfrmSearchReplace::kDefaultMasks));
        f->close();
        QTRY_VERIFY(!m_search->SearchWindow());

        // With a selection the window opens with it; closing without a run restores the text.
        TMainChildForm *w = open("dialog.php", "one two\n");
        settings().SearchText = "before";
        w->EditMemo()->setSelection(0, 4, 0, 7);
        QAction *find = m_form->findChild<QAction *>("acSearchReplace");
        QTRY_VERIFY(find->isEnabled());
        find->trigger();
        f = m_search->SearchWindow();
        QCOMPARE(f->cbSearch->currentText(), QString("two"));
        QVERIFY(f->rbCurrentGlobal->isChecked());
        f->close();
        QCOMPARE(settings().SearchText, QString("before"));

        // Histories: newest first, twenty at most, an entry differing in case moves up.
        setSetting("btn_search_options_silent.Checked", true);
        find->trigger();
        f = m_search->SearchWindow();
        for (int i = 1; i <= 21; ++i) {
            f->cbSearch->setEditText(QStringLiteral("t%1").arg(i));
            f->ExecuteOperation(1);
        }
        QCOMPARE(f->cbSearch->count(), 20);
        QCOMPARE(f->cbSearch->itemText(0), QString("t21"));
        QCOMPARE(f->cbSearch->itemText(19), QString("t2"));
        f->cbSearch->setEditText("T5");
        f->cbMasks->setEditText("*.php; *.inc");
        f->ExecuteOperation(1);
        QCOMPARE(f->cbSearch->itemText(0), QString("t5"));
        QCOMPARE(f->cbSearch->currentText(), QString("T5"));
        QCOMPARE(settings().SearchText, QString("T5"));
        QCOMPARE(settings().DirectoryMasks, QString("*.php;*.inc"));
        QCOMPARE(settings().SearchTextHistory.Item(0), QString("t5"));
        // The replace-all question shows the texts as they are.
        f->cbSearch->setEditText("a&b");
        f->cbReplace->setEditText("c");
        {
            TModalReply answer(press(QMessageBox::No));
            f->btnReplaceAll->click();
            QCOMPARE(answer.Text, QString("You are about to replace \"a&b\" with \"c\" Continue?"));
        }
        QCOMPARE(settings().SearchText, QString("T5")); // nothing saved
        // "Close dialog" closes after an operation and is remembered.
        f->cbCloseDialog->setChecked(true);
        f->cbSearch->setEditText("one");
        f->btnFind->click();
        QTRY_VERIFY(!m_search->SearchWindow());
        QCOMPARE(selection(w), QString("0:0-0:3"));
        QVERIFY(TMainAssembly::Host(*m_form).Workbench.Settings().Checked("cbCloseDialog.Checked"));
    }

    // Replace all from the Find and Replace window over all opened documents: it ends with every
    // match replaced, the caret after the last replacement and in view, the lines' styles
    // following the new text (those shown at once, the rest when styled), and one Ctrl+Z in the
    // editor takes it all back, unmodified, styled as the text was (so do Ctrl+Y and the
    // editor's own Alt+Backspace, forth and back). On a line of 200,000 characters holding 1,000
    // matches, and on 3,000 lines holding none, one or two matches each, some with characters of
    // several UTF-8 bytes before them.
    void replaceAll_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("original");
        QByteArray line;
        for (int i = 0; i < 1000; ++i)
            line += QByteArray(199, 'a') + 'x';
        QTest::newRow("one long line") << "long.js" << QByteArray(line + "\nx y\n");
        QByteArray lines = "<?php\n";
        for (int i = 0; i < 3000; ++i) {
            switch (i % 4) {
            case 0:
                lines += "$a = 'x';\n";
                break;
            case 1:
                lines += "// \xC3\xA9t\xC3\xA9 x + x\n";
                break;
            case 2:
                lines += "echo 1;\n";
                break;
            default:
                lines += "$\xE2\x82\xAC = \"x\" . 'x' . x;\n";
                break;
            }
        }
        QTest::newRow("many lines") << "lines.php" << QByteArray(lines + "x");
    }
    void replaceAll()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, original);
        TMainChildForm *w = open(name, original);
        QVERIFY(w);
        w->EditMemo()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), w->EditMemo());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
        TfrmSearchReplace *f = nullptr;
        QTRY_VERIFY((f = m_search->SearchWindow()) && f->isVisible());
        for (QComboBox *box : {f->cbSearch, f->cbReplace}) {
            box->lineEdit()->selectAll();
            QTest::keyClicks(box->lineEdit(), box == f->cbSearch ? "x" : "<span");
        }
        QTest::mouseClick(f->rbAllOpened, Qt::LeftButton, {},
                          QPoint(4, f->rbAllOpened->height() / 2));
        QVERIFY(f->rbAllOpened->isChecked());
        {
            TModalReply answer(press(QMessageBox::Yes));
            QTest::mouseClick(f->btnReplaceAll, Qt::LeftButton);
            QTRY_COMPARE(answer.Seen, 1);
        }
        QByteArray expected = original;
        expected.replace('x', "<span");
        QTRY_COMPARE(w->EditMemo()->text().toUtf8(), expected);
        QVERIFY(!m_search->SearchEngine.Aborted());
        TCodeEditor *editor = w->EditMemo();
        using SB = QsciScintillaBase;
        const long caret = long(expected.lastIndexOf("<span")) + 5;
        QCOMPARE(editor->SendScintilla(SB::SCI_GETCURRENTPOS), caret);
        QCOMPARE(editor->SendScintilla(SB::SCI_GETANCHOR), caret);
        const long top = editor->SendScintilla(SB::SCI_GETFIRSTVISIBLELINE);
        const long shown = editor->SendScintilla(SB::SCI_LINESONSCREEN);
        const long caretLine = editor->SendScintilla(
            SB::SCI_VISIBLEFROMDOCLINE, editor->SendScintilla(SB::SCI_LINEFROMPOSITION, caret));
        QVERIFY2(caretLine >= top && caretLine < top + shown,
                 qPrintable(QStringLiteral("caret line %1, lines %2 to %3 shown")
                                .arg(caretLine)
                                .arg(top)
                                .arg(top + shown - 1)));
        // The lines shown are styled as the new text is, as soon as they are painted.
        editor->repaint();
        const long shownFrom = editor->SendScintilla(
            SB::SCI_POSITIONFROMLINE, editor->SendScintilla(SB::SCI_DOCLINEFROMVISIBLE, top));
        const long shownTo = editor->SendScintilla(
            SB::SCI_GETLINEENDPOSITION,
            editor->SendScintilla(SB::SCI_DOCLINEFROMVISIBLE, top + shown - 1));
        const QByteArray replacedStyles = freshStyles(name, expected);
        const QByteArray originalStyles = freshStyles(name, original);
        QCOMPARE(styles(editor, shownFrom, shownTo, false),
                 replacedStyles.mid(shownFrom, shownTo - shownFrom));
        // In PHP code the last match was styled before and is styled again with its new text:
        // "<span" there is an operator and a name, no longer a name alone.
        if (original.startsWith("<?php")) {
            const long last = long(expected.lastIndexOf("<span"));
            editor->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, -1L);
            QVERIFY(editor->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, last) !=
                    editor->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, last + 1));
        }

        if (f->isVisible())
            f->close();
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        editor->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), editor);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(editor->text().toUtf8(), original);
        QVERIFY(!editor->isUndoAvailable());
        QVERIFY(!editor->Modified());
        QVERIFY(styles(editor) == originalStyles);
        // Redone with Ctrl+Y, undone again with the editor's own Alt+Backspace.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(editor->text().toUtf8(), expected);
        QVERIFY(editor->Modified());
        QVERIFY(styles(editor) == replacedStyles);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace, Qt::AltModifier);
        QCOMPARE(editor->text().toUtf8(), original);
        QVERIFY(!editor->isUndoAvailable());
        QVERIFY(!editor->Modified());
        QVERIFY(styles(editor) == originalStyles);
        w->EditMemo()->SetModified(false);
    }

    // The wait dialog of a search over files closes when the search's thread says it has ended,
    // and is not shown at all for a search that ended while it was being made.
    void searchWaitDialog()
    {
        {
            TFakeWait wait;
            TWaitDialogShows shows;
            std::thread search([&wait] {
                while (!wait.Listening())
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                wait.End();
            });
            TSearchWaitDialog::Run(wait, m_form);
            search.join();
            QVERIFY(wait.Finished());
            QCOMPARE(shows.Shows, 1);
            QVERIFY(!wait.Listening());
        }
        TFakeWait over;
        over.EndOnAsking = true;
        TWaitDialogShows shows;
        TSearchWaitDialog::Run(over, m_form);
        QVERIFY(over.Asked);
        QCOMPARE(shows.Shows, 0);
        QVERIFY(!over.Listening());
    }

    // A replace in an editor that lasts shows its progress after a moment; its Cancel stops the
    // run, and the next run starts afresh.
    void replaceProgressCancels()
    {
        TEditorReplaceProgress progress(m_form);
        QVERIFY(progress.Step(0, 10));
        QTest::qWait(TEditorReplaceProgress::ShowAfterMs + 100);
        QVERIFY(progress.Step(2, 10));
        QVERIFY(progress.Dialog() && progress.Dialog()->isVisible());
        auto *cancel = progress.Dialog()->findChild<QPushButton *>();
        QVERIFY(cancel);
        QTest::mouseClick(cancel, Qt::LeftButton);
        QTest::qWait(100);
        QVERIFY(!progress.Step(3, 10));
        QVERIFY(!progress.Dialog());
        QVERIFY(!progress.Step(10, 10));
        QVERIFY(progress.Step(0, 10));
        QVERIFY(progress.Step(10, 10));
    }

    void windowPosition_data()
    {
        QTest::addColumn<QString>("top");
        QTest::addColumn<QString>("left");
        QTest::addColumn<bool>("centred");
        QTest::newRow("stored") << "40"
                                << "50" << false;
        QTest::newRow("empty") << ""
                               << "" << true;
        QTest::newRow("not numbers") << "abc"
                                     << "50" << true;
        QTest::newRow("off every screen") << "-5000"
                                          << "99999" << true;
    }
    void windowPosition()
    {
        QFETCH(QString, top);
        QFETCH(QString, left);
        QFETCH(bool, centred);
        setSetting("edt_search_pos_top.Text", top);
        setSetting("edt_search_pos_left.Text", left);
        m_search->acSearchReplaceExecute();
        TfrmSearchReplace *f = m_search->SearchWindow();
        const QPoint centre =
            m_form->frameGeometry().center() - QPoint(f->width() / 2, f->height() / 2);
        QCOMPARE(f->pos(), centred ? centre : QPoint(50, 40));
        f->move(f->pos() + QPoint(7, 9));
        const QPoint moved = f->pos();
        f->close();
        QCOMPARE(TMainAssembly::Host(*m_form).Workbench.Settings().Text("edt_search_pos_top.Text"),
                 QString::number(moved.y()));
        // The reset command forgets the place.
        m_search->btnResetFindDialogClick();
        QCOMPARE(TMainAssembly::Host(*m_form).Workbench.Settings().Text("edt_search_pos_top.Text"),
                 QString());
        QVERIFY(m_search->SearchWindow() && !m_search->SearchWindow()->isVisible());
    }

    // The toolbar box: a text typed into it and Enter search from the caret (forward) and keep the
    // text at the top of the history; the box keeps the focus.
    void toolbarSearch_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("caretLine");
        QTest::addColumn<int>("caretColumn");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("found");
        QTest::newRow("past the first one")
            << "gamma" << 0 << 3 << int(Qt::Key_Return) << "1:6-1:11";
        QTest::newRow("at the caret") << "gamma" << 0 << 0 << int(Qt::Key_Return) << "0:0-0:5";
        QTest::newRow("keypad Enter") << "alpha" << 0 << 2 << int(Qt::Key_Enter) << "1:0-1:5";
    }

    void toolbarSearch()
    {
        QFETCH(QString, typed);
        QFETCH(int, caretLine);
        QFETCH(int, caretColumn);
        QFETCH(int, key);
        QFETCH(QString, found);
        TMainChildForm *w = open("toolbar.php", "gamma\nalpha gamma\n");
        w->EditMemo()->setCursorPosition(caretLine, caretColumn);
        QComboBox *box = m_search->SearchList;
        QVERIFY(box && box->isEnabled() && box->isVisible());
        box->clearEditText();
        QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
        QTRY_VERIFY(box->hasFocus());
        QTest::keyClicks(QApplication::focusWidget(), typed);
        {
            TModalReply answer;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
            QCOMPARE(answer.Texts, QStringList());
        }
        QCOMPARE(selection(w), found);
        QCOMPARE(settings().SearchScope, 2);
        QCOMPARE(settings().SearchTextHistory.Items(), QStringList{typed});
        QCOMPARE(box->itemText(0), typed);
        QCOMPARE(box->currentText(), typed);
        {
            TModalReply answer(press(QMessageBox::Yes));
            m_search->btn_search_clear_historyClick();
        }
        QCOMPARE(box->count(), 0);
        QCOMPARE(settings().SearchText, QString());
    }

    // The preview's "Find All": every occurrence of a text with quotes and "</script>" is marked.
    void highlightInBrowser()
    {
        std::unique_ptr<QWidget> view(BrowserEngine()->NewView(nullptr));
        view->resize(400, 300);
        view->show();
        QSignalSpy loaded(qobject_cast<TBrowserView *>(view.get()), &TBrowserView::loadFinished);
        BrowserEngine()->SetHtml(
            view.get(), "<html><body><p>say \"hi\" &lt;/script&gt; and SAY \"HI\" &lt;/script&gt;"
                        "</p><p>say 'hi'</p><script>var s = 1;</script></body></html>");
        QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), 30000);
        m_form->HighlightInBrowser(view.get(), "say \"hi\" </script>");
        QTRY_COMPARE_WITH_TIMEOUT(
            evalJs(view.get(), "document.querySelectorAll('span[style*=yellow]').length").toInt(),
            2, 20000);
        QCOMPARE(
            evalJs(view.get(), "document.body.innerText.replace(/\\s+/g, ' ').trim()").toString(),
            QString("say \"hi\" </script> and SAY \"HI\" </script> say 'hi'"));
    }
};

TARVELO_WEBENGINE_TEST_MAIN(TestSearchCommands)

#include "test_searchcommands.moc"
