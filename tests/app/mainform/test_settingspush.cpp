// Settings the main window pushes into the code manager, the debugger and its own parts; the
// update check; the attribute list of the active document; document window services the
// find window, the replace question and the window's toolbar use.

#include "../../ModalReply.h"
#include "../../shell/TestFiles.h"
#include "app/document/MainCld.h"
#include "app/document/uDocumentToolbar.h"
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "app/mainform/commands/uMainEditCommands.h"
#include "app/mainform/commands/uMainHelpCommands.h"
#include "app/mainform/commands/uWebUpdate.h"
#include "codeintel/WebCodeManager.h"
#include "debugger/uXdebugBreakpoints.h"
#include "debugger/uXdebugServer.h"
#include "debugger/ui/uMainFormDebugCommands.h"
#include "shell/settings/uRegistry.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/host/uCodeService.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uWorkbench.h"
#include "workspace/search/ui/frmSearchReplace.h"
#include "workspace/search/ui/uConfirmReplaceDialog.h"
#include "workspace/search/ui/uMainFormSearchCommands.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QToolBar>
#include <QtTest>

namespace {

// A web site on a free loopback port: every request gets its one page, or "Not Found" while it
// is missing; the address of each request is recorded.
class TLocalSite : public QObject
{
public:
    // The class inherits QObject only to serve as the context of the connections below. They use
    // lambdas and no signals or slots of its own, so Q_OBJECT is not needed.
    TLocalSite()
    {
        connect(&FServer, &QTcpServer::newConnection, this, [this] {
            // Takes every waiting connection, not just one per signal, and ends at the null
            // pointer that nextPendingConnection returns when the queue is empty.
            while (QTcpSocket *socket = FServer.nextPendingConnection()) {
                // readyRead may fire several times for one request, because TCP can deliver the
                // headers in pieces. serve copes with being called too early.
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
                // A socket otherwise belongs to the server and would stay until the server goes.
                // deleteLater rather than delete, because the socket itself is emitting the signal
                // at that moment.
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    // No port is given, so the system picks a free one and parallel test runs do not collide. Must
    // succeed before Address is used, since the port is unknown until then.
    bool Listen() { return FServer.listen(QHostAddress::LocalHost); }
    QString Address(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1/").arg(FServer.serverPort()) + path;
    }

    // Read when a request is answered, so a test can change Page and Found between two checks
    // without restarting the site.
    QByteArray Page;
    bool Found = true;
    // Full addresses in order of arrival, one for each answered request. Tests use it to prove
    // both where a request went and how many were made.
    QStringList Urls;

private:
    // Answers one complete request and closes the connection. A request counts as complete at the
    // blank line ending its headers; a body is not waited for, which is enough for fetching a
    // page.
    void serve(QTcpSocket *socket)
    {
        // Peeking leaves the bytes in the socket. If the headers are not complete yet, the next
        // readyRead sees the request again from its start.
        const QByteArray request = socket->peek(socket->bytesAvailable());
        if (!request.contains("\r\n\r\n"))
            return;
        // Now the bytes are taken out, so that a later readyRead does not find the same request
        // and answer it twice.
        socket->readAll();
        const QList<QByteArray> lines = request.split('\n');
        // The second word of the request line: "GET /version.html HTTP/1.1" gives "/version.html".
        // value() yields an empty array instead of failing when a part is absent.
        const QByteArray path = lines.value(0).split(' ').value(1);
        QByteArray host;
        // Header names are matched in any case. mid(5) drops "host:", and trimmed also removes the
        // carriage return that splitting at the line feed leaves behind.
        for (const QByteArray &line : lines)
            if (line.toLower().startsWith("host:"))
                host = line.mid(5).trimmed();
        // The Host header carries the port too, so the result can be compared directly with the
        // address the program was told to ask.
        Urls << QString::fromLatin1("http://" + host + path);
        const QByteArray body = Found ? Page : QByteArray("missing");
        // The explicit QByteArray makes the plus signs join byte arrays; two plain literals could
        // not be added. Content-Length is taken from the body actually sent, so it also fits the
        // "missing" text.
        socket->write((Found ? "HTTP/1.1 200 OK" : "HTTP/1.1 404 Not Found") +
                      QByteArray("\r\nContent-Type: text/html\r\nContent-Length: ") +
                      QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        // Closes only after the pending answer has been written, unlike abort, which would throw
        // it away.
        socket->disconnectFromHost();
    }

    QTcpServer FServer;
};

} // namespace

// All cases share one main form. Most follow the same path: write a setting into the store, have
// the form push it, then read the result back from the object it was pushed to. Since cleanup
// restores the settings after each case and data row, a case can count on the shipped values at
// its start.
class TestSettingsPush : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    // Holds the documents that open writes. Data rows may reuse a name, as keepFunctionPair does
    // with k.php; the file is simply written again.
    QTemporaryDir m_files;
    // Created in initTestCase, after the environment is prepared, and deleted in cleanupTestCase
    // while the temporary folders still exist.
    TMainForm *m_form = nullptr;

    // Writes the file, opens it in the form and returns the active document, taking that to be the
    // one just opened. Returns null when the form refuses the file, so callers check the result
    // before using it.
    TMainChildForm *open(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_files.filePath(name);
        writeAll(path, bytes);
        if (!m_form->OpenDocument(path))
            return nullptr;
        return TMainAssembly::ActiveDocument(*m_form);
    }
    // Reads what the debug server's breakpoints hold, not the settings, so a comparison proves
    // that the push arrived.
    TXdebugBreakExceptions breakKinds() const
    {
        return TMainAssembly::DebugCommands(*m_form)
            ->WebXdebugServer()
            ->GetSessions()
            ->Breakpoints()
            ->BreakOnExceptions();
    }

private slots:
    void initTestCase()
    {
        // Must come before the form is created, so that a configuration folder looked up from then
        // on is the temporary one and not the user's own.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        QCoreApplication::setApplicationVersion("2.0.1");
        m_form = new TMainForm(QStringList());
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
    }

    void cleanupTestCase() { delete m_form; }

    // Runs after every test function and every data row, also when one has failed halfway, so a
    // failing case does not leave its windows or settings to the next.
    void cleanup()
    {
        for (TMainChildForm *window : TMainAssembly::Documents(*m_form)) {
            // With the modified mark cleared, closing has no unsaved text to ask about; a question
            // here would hold up the run.
            window->EditMemo()->SetModified(false);
            window->close();
        }
        // A closed window may leave the list only once events are handled, so this keeps the event
        // loop going until the list is empty.
        QTRY_VERIFY(TMainAssembly::Documents(*m_form).isEmpty());
        // Resetting the store alone would leave the values pushed earlier in the code manager and
        // the other parts. The push that follows brings them back in line, so the order matters.
        TMainAssembly::Host(*m_form).Workbench.Settings().Reset();
        m_form->actSetChanges();
    }

    // Each completion box sets its own member and nothing else.
    void completionOptions_data()
    {
        // The option travels as an int, which test data can hold without registering the enum
        // type; completionOptions casts it back.
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("option");
        const struct
        {
            const char *setting;
            TCodeCompletionOption option;
        } rows[] = {
            {"chk_codemanager_completion_buildin", ccoPhpUseBuildinConstants},
            {"chk_codemanager_completion_space", ccoSpaceCancel},
            {"chk_codemanager_completion_fullmatch", ccoSelectFullMatch},
            {"chk_codemanager_completion_autotrigger", ccoAutoTrigger},
            {"chk_codemanager_completion_trigger_html_open", ccoHtmlTriggerTagOpen},
            {"chk_codemanager_completion_trigger_html_close", ccoHtmlTriggerTagClose},
            {"chk_codemanager_completion_trigger_entity", ccoHtmlTriggerSpecialEntity},
            {"chk_codemanager_completion_trigger_php_classes", ccoPhpTriggerClassMethod},
            {"chk_codemanager_completion_trigger_php_objects", ccoPhpTriggerObjectMethod},
            {"chk_codemanager_completion_trigger_php_variables", ccoPhpTriggerVariable},
            {"chk_codemanager_completion_remove_duplicate_variables",
             ccoPhpRemoveDuplicatedVariables},
            {"chk_codemanager_completion_show_php_functions_parameters",
             ccoPhpShowFunctionParameters},
            {"chk_codemanager_completion_keywords", ccoPhpUseKeywords},
            {"chk_codemanager_completion_accepttab", ccoAcceptByTab},
            {"chk_codemanager_completion_accept_enter", ccoAcceptOnlyByEnter},
            {"chk_codemanager_completion_closeifempty", ccoCloseIfEmpty},
            {"chkEditorTooltipExtendedInformation", ccoPhpShowDescInParamHint},
            {"chk_codemanager_completion_sort", ccoPhpSortItems},
            {"chk_codemanager_completion_nomatch", ccoSelectFirstIfNoMatch},
        };
        // The setting's name also names the row, so a failure shows directly which box is
        // concerned.
        for (const auto &r : rows)
            QTest::newRow(r.setting) << QString::fromLatin1(r.setting) << int(r.option);
    }

    void completionOptions()
    {
        QFETCH(QString, setting);
        QFETCH(int, option);
        TWebCodeManager *manager = TMainAssembly::Host(*m_form).Code->CodeManager();
        // Both states are tried, so at least one step is a real change whatever value the box is
        // shipped with.
        for (const bool on : {true, false}) {
            TMainAssembly::Host(*m_form).Workbench.Settings().SetValue(setting + ".Checked", on);
            m_form->actSetChanges();
            const TCodeCompletionOptions options = manager->CompletionOptions();
            QCOMPARE(options.testFlag(TCodeCompletionOption(option)), on);
            // The keep-function pair is untouched by the others.
            QVERIFY(options.testFlag(ccoReplaceKeyword));
            // With the keep-function box as shipped, the keyword is replaced and no brace is
            // added, which is the result the "off" rows of keepFunctionPair expect.
            QVERIFY(!options.testFlag(ccoPhpAddClosingBraceAtEnd));
        }
    }

    // The four rows are the full truth table of two boxes. The keyword is replaced exactly when
    // keep is off, and the brace is added only when both are on. In "off, brace on" the brace box
    // therefore has no effect.
    void keepFunctionPair_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::addColumn<bool>("closeBrace");
        QTest::addColumn<bool>("replaceKeyword");
        QTest::addColumn<bool>("addBrace");
        QTest::newRow("off, brace off") << false << false << true << false;
        QTest::newRow("off, brace on") << false << true << true << false;
        QTest::newRow("on, brace off") << true << false << false << false;
        QTest::newRow("on, brace on") << true << true << false << true;
    }

    void keepFunctionPair()
    {
        QFETCH(bool, keep);
        QFETCH(bool, closeBrace);
        QFETCH(bool, replaceKeyword);
        QFETCH(bool, addBrace);
        TSettingsStore &s = TMainAssembly::Host(*m_form).Workbench.Settings();
        s.SetValue("chk_codemanager_completion_keep_function.Checked", keep);
        s.SetValue("chk_codemanager_completion_keepfunction_closebrace.Checked", closeBrace);
        // Pushed as the preferences push them; a new document window keeps them.
        m_form->actSetCodeManagerCompletionOptionsExecute();
        // Opened between the push and the reading on purpose: if a new document window pushed
        // other options, the comparisons below would catch it.
        QVERIFY(open("k.php", "<?php\n"));
        const TCodeCompletionOptions options =
            TMainAssembly::Host(*m_form).Code->CodeManager()->CompletionOptions();
        QCOMPARE(options.testFlag(ccoReplaceKeyword), replaceKeyword);
        QCOMPARE(options.testFlag(ccoPhpAddClosingBraceAtEnd), addBrace);
    }

    void explorerAndTimers()
    {
        TSettingsStore &s = TMainAssembly::Host(*m_form).Workbench.Settings();
        TWebCodeManager *manager = TMainAssembly::Host(*m_form).Code->CodeManager();
        // Shipped: functions, variables and classes expanded; parameters shown; no hot track.
        m_form->actSetCodeManagerCompletionOptionsExecute();
        // Compared as a whole set, so an extra node kind fails just as a missing one does.
        QCOMPARE(manager->ExplorerOptions().AutoExpandNode,
                 TCodeNodeTypes(cntFunctions | cntVariables | cntClasses));
        QVERIFY(manager->ExplorerOptions().ShowFunctionParams);
        QVERIFY(!manager->ExplorerOptions().HotTrack);
        QCOMPARE(manager->CompletionAutoTimer(), 1000);

        // The boxes that are off when shipped go on here and those that are on go off below, so
        // each value checked afterwards has really changed.
        for (const char *name : {"cb_ce_autoexpand_dependencies", "cb_ce_autoexpand_consts",
                                 "cb_ce_autoexpand_interfaces", "cb_ce_autoexpand_classimplements",
                                 "cb_ce_autoexpand_interfaceextends", "cb_ce_general_hottrack"})
            s.SetValue(QLatin1String(name) + ".Checked", true);
        for (const char *name : {"cb_ce_autoexpand_functions", "cb_ce_autoexpand_variables",
                                 "cb_ce_autoexpand_classes", "cb_ce_showfunctionparameters"})
            s.SetValue(QLatin1String(name) + ".Checked", false);
        s.SetValue("cb_codemanager_completion_autotimer.ItemIndex", 0);
        m_form->actSetCodeManagerCompletionOptionsExecute();
        QCOMPARE(manager->ExplorerOptions().AutoExpandNode,
                 TCodeNodeTypes(cntIncludedFiles | cntConsts | cntInterfaces | cntClassImplements |
                                cntInterfaceExtends));
        QVERIFY(!manager->ExplorerOptions().ShowFunctionParams);
        QVERIFY(manager->ExplorerOptions().HotTrack);
        // The first entry of the list stands for 250, against the 1000 seen before the push.
        QCOMPARE(manager->CompletionAutoTimer(), 250);
        // An index outside the list leaves the delay.
        s.SetValue("cb_codemanager_completion_autotimer.ItemIndex", -1);
        m_form->actSetCodeManagerCompletionOptionsExecute();
        // Still 250 and not 1000: an index of -1 keeps the last delay instead of falling back to
        // the shipped one.
        QCOMPARE(manager->CompletionAutoTimer(), 250);
    }

    void debuggerBreaks()
    {
        const TXdebugBreakExceptions all = xbeWarning | xbeNotice | xbeStrictStandards |
                                           xbeParseError | xbeFatalError | xbeCatchableFatalError |
                                           xbeUnknownError;
        m_form->actSetCodeManagerCompletionOptionsExecute();
        QCOMPARE(breakKinds(), all); // every box is checked when shipped
        const struct
        {
            const char *setting;
            TXdebugBreakException kind;
        } rows[] = {{"chkxDebugBreakWarning", xbeWarning},
                    {"chkxDebugBreakNotice", xbeNotice},
                    {"chkxDebugBreakScrict", xbeStrictStandards},
                    {"chkxDebugBreakParseError", xbeParseError},
                    {"chkxDebugBreakFatalError", xbeFatalError},
                    {"chkxDebugBreakCatchableError", xbeCatchableFatalError},
                    {"chkxDebugBreakUnknownError", xbeUnknownError}};
        // One box is off at a time. Expecting all kinds but that one shows both that the box works
        // and that it touches no other kind.
        for (const auto &r : rows) {
            TMainAssembly::Host(*m_form).Workbench.Settings().SetValue(
                QLatin1String(r.setting) + ".Checked", false);
            m_form->actSetCodeManagerCompletionOptionsExecute();
            QCOMPARE(breakKinds(), all & ~TXdebugBreakExceptions(r.kind));
            // Only the store is put back here. The push in the next round carries it over, or the
            // one in cleanup after the last round.
            TMainAssembly::Host(*m_form).Workbench.Settings().SetValue(
                QLatin1String(r.setting) + ".Checked", true);
        }
    }

    void panelHideDelay()
    {
        // Blanks around a number are ignored, and text that is no number, empty text or a negative
        // number gives 1000. As "fast" comes after the row that set 40, the result is a fixed
        // fallback and not the previous delay.
        const struct
        {
            const char *text;
            int delay;
        } rows[] = {{"250", 250}, {" 40 ", 40}, {"fast", 1000}, {"", 1000}, {"-5", 1000}};
        for (const auto &r : rows) {
            TMainAssembly::Host(*m_form).Workbench.Settings().SetValue("cbPanelAnimation.Text",
                                                                       QString::fromLatin1(r.text));
            m_form->actSetCodeManagerCompletionOptionsExecute();
            QCOMPARE(TMainAssembly::PanelHideDelay(*m_form), r.delay);
        }
    }

    void versionPage_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QString>("version");
        QTest::newRow("plain") << QByteArray("<html><head><meta name=\"Version\" "
                                             "content=\"2.1.0\"></head></html>")
                               << "2.1.0";
        // Attribute order, letter case, single quotes and a self-closing tag must all make no
        // difference.
        QTest::newRow("content first, any case")
            << QByteArray("<META CONTENT='3.0' NAME='version' />") << "3.0";
        QTest::newRow("unquoted") << QByteArray("<meta name=version content=1.5>") << "1.5";
        // The name must match in full: "Versions" only begins like it, so its 9 is not taken, and
        // the search goes on past the author tag to 1.2.
        QTest::newRow("other meta tags")
            << QByteArray("<meta name=\"Versions\" content=\"9\"><meta name=\"author\" "
                          "content=\"x\"><meta name=\"version\" content=\"1.2\">")
            << "1.2";
        // The word in a title does not count, only a meta tag does. No version is reported as an
        // empty string, here and for a tag without content.
        QTest::newRow("none") << QByteArray("<html><title>Version 5</title></html>") << "";
        QTest::newRow("no content") << QByteArray("<meta name=\"version\">") << "";
    }

    void versionPage()
    {
        QFETCH(QByteArray, page);
        QFETCH(QString, version);
        QCOMPARE(TWebUpdate::VersionFromPage(page), version);
    }

    void compareVersions()
    {
        // Parts are compared as numbers, so 1.10 is above 1.9 because 10 is more than 9. A missing
        // part counts as 0, which makes 2.0 equal to 2.0.0, and so does a part that is no number,
        // as in x.1 against 0.1.
        const struct
        {
            const char *a, *b;
            int sign;
        } rows[] = {{"1.10", "1.9", 1}, {"2.0", "2.0.0", 0},  {"1.9.1", "1.10", -1},
                    {"3", "2.99", 1},   {"1.0", "1.0", 0},    {"x.1", "0.1", 0},
                    {"", "0", 0},       {"10.0.1", "10.0", 1}};
        for (const auto &r : rows) {
            const int c = TWebUpdate::CompareVersions(QLatin1String(r.a), QLatin1String(r.b));
            // Reduces the result to 1, 0 or -1, since only its sign is tested and not its size.
            QVERIFY2((c > 0) - (c < 0) == r.sign, r.a);
        }
    }

    // The check asks about a newer version, tells about none only when the user asked, and
    // says nothing when the page is missing or holds no version. The page comes from a site on
    // the loopback interface the program is pointed at.
    void updateCheck()
    {
        TLocalSite site;
        QVERIFY(site.Listen());
        qputenv("TARVELO_VERSION_PAGE", site.Address("version.html").toUtf8());
        // Removes the variable on every way out, including the early return of a failed check, so
        // later cases do not ask a site that is gone.
        auto unset = qScopeGuard([] { qunsetenv("TARVELO_VERSION_PAGE"); });
        TWebUpdate *update = TMainAssembly::HelpCommands(*m_form)->WebUpdate();
        const QString own = update->OwnVersion();
        QVERIFY(!own.isEmpty());
        // References into the site: assigning to page or ok changes what the next request is
        // answered with.
        QByteArray &page = site.Page;
        bool &ok = site.Found;
        const QStringList &urls = site.Urls;
        auto versionPage = [](const QString &version) {
            return QStringLiteral("<meta name=\"Version\" content=\"%1\">").arg(version).toUtf8();
        };

        page = versionPage(own + ".1");
        {
            // Must exist before the check starts, to be ready when the question appears. It
            // answers No, so the case goes no further than the question.
            TModalReply reply([](QWidget *modal) {
                static_cast<QMessageBox *>(modal)->button(QMessageBox::No)->click();
            });
            TMainAssembly::HelpCommands(*m_form)->CheckForUpdate(true);
            // The page arrives through the event loop, so the question comes some time after the
            // call has returned.
            QTRY_COMPARE(reply.Seen, 1);
            QCOMPARE(reply.Texts.value(0), "You are using version " + own + ", but version " + own +
                                               ".1 is available! \n\n"
                                               "Do you wish to download this new version?");
        }
        // Exactly one request so far, and to the address the program itself names.
        QCOMPARE(urls, QStringList{TWebUpdate::VersionPageUrl()});

        page = versionPage(own);
        {
            TModalReply reply(closeModal);
            TMainAssembly::HelpCommands(*m_form)->CheckForUpdate(true); // quiet: nothing to tell
            // The silence is judged only once the check has ended; testing Seen straight away
            // would pass before the answer had even arrived.
            QTRY_VERIFY(!update->Checking());
            QCOMPARE(reply.Seen, 0);
            // The menu item is the way a user asks, so the same page that was passed over quietly
            // now brings a message.
            m_form->findChild<QAction *>("MenuItemHelpNewVersion")->trigger();
            QTRY_COMPARE(reply.Seen, 1);
            QCOMPARE(reply.Texts.value(0),
                     "This version of Tarvelo 2008, version " + own + " is the current version!");
        }
        {
            // Spans both failing checks below, so a box from either would be counted. They pass
            // false, as when the user asked, and must still say nothing.
            TModalReply reply;
            ok = false;
            TMainAssembly::HelpCommands(*m_form)->CheckForUpdate(false);
            QTRY_VERIFY(!update->Checking());
            ok = true;
            page = "<html></html>";
            TMainAssembly::HelpCommands(*m_form)->CheckForUpdate(false);
            QTRY_VERIFY(!update->Checking());
            QCOMPARE(reply.Seen, 0);
        }
        // One request each for the newer version, the quiet check, the menu item, the missing page
        // and the page without a version. None was repeated or skipped.
        QCOMPARE(urls.size(), 5);
    }

    // The hidden attribute list holds the active document's highlighter attributes and the
    // attribute panel shows only what it holds.
    void attributeList()
    {
        TMainChildForm *w = open("a.html", "<div class=\"x\">text</div>\n");
        QVERIFY(w);
        auto *edit = m_form->findChild<TMainEditCommands *>();
        QVERIFY(edit);
        QComboBox *list = edit->AttrSelect();
        QVERIFY(!list->isVisible());
        edit->actGetCurrentAttrExecute();
        QVERIFY(list->count() > 10);
        QCOMPARE(list->currentIndex(), 0);
        QVERIFY(edit->AttributeLabel()->text().isEmpty());
        QVERIFY(list->findText("ML: Tag name") >= 0);
        // The caret goes into the attribute's value first and then to column 3, inside the name
        // "div", so the panel has to follow a move between two kinds of text.
        w->EditMemo()->SetCaret(1, 12);
        w->EditMemo()->SetCaret(1, 3);
        // The panel follows the caret with some delay, hence the waiting. It writes "XHTML:" where
        // the list entry has "ML:", so the two texts are not interchangeable.
        QTRY_COMPARE(edit->AttributeLabel()->text(), QString("XHTML: Tag name"));
        QCOMPARE(list->currentText(), QString("ML: Tag name"));

        // Another highlighter: the list follows it, the panel is emptied.
        w->SelectHighlighterItem("SyntaxItemNone");
        QCOMPARE(list->findText("ML: Tag name"), -1);
        QVERIFY(edit->AttributeLabel()->text().isEmpty());
        w->SelectHighlighterItem("SyntaxItemPython");
        QVERIFY(list->findText("Comment") >= 0);
        QCOMPARE(list->currentIndex(), 0);
    }

    void replaceQuestion()
    {
        TMainChildForm *w = open("r.php", "<?php\n");
        QVERIFY(w);
        // The same text: skipped without a question.
        {
            TModalReply reply;
            QCOMPARE(w->EditMemoReplaceText("a", "a", 1, 1), TMainChildForm::raSkip);
            QCOMPARE(reply.Seen, 0);
        }
        const struct
        {
            const char *button;
            TMainChildForm::TReplaceAction action;
        } rows[] = {{"btnReplace", TMainChildForm::raReplace},
                    {"btnSkip", TMainChildForm::raSkip},
                    {"btnReplaceAll", TMainChildForm::raReplaceAll},
                    {"btnCancel", TMainChildForm::raCancel},
                    {nullptr, TMainChildForm::raCancel}}; // closed by Escape
        for (const auto &r : rows) {
            QString question;
            // The handler runs while EditMemoReplaceText waits for its dialog. It copies the
            // question out, because the dialog may be gone when the text is compared.
            TModalReply reply([&r, &question](QWidget *modal) {
                auto *dialog = qobject_cast<TConfirmReplaceDialog *>(modal);
                QVERIFY(dialog);
                question = dialog->Question();
                if (r.button)
                    dialog->findChild<QPushButton *>(QLatin1String(r.button))->click();
                else
                    dialog->reject();
            });
            QCOMPARE(w->EditMemoReplaceText("foo", "bar", 3, 7), r.action);
            QCOMPARE(question, QString("Replace this occurence of \"foo\"?"));
        }
    }

    // With a find window, its command runs when a document window first shows and when one
    // closes; without one, never.
    void findWindowFollows()
    {
        QAction *find = m_form->findChild<QAction *>("acSearchReplace");
        QVERIFY(find);
        // Triggering a disabled action emits nothing, and the spy would then stay at 0 for the
        // wrong reason.
        find->setEnabled(true); // as the find window's commands have it
        QSignalSpy runs(find, &QAction::triggered);
        TMainChildForm *a = open("f1.php", "<?php\n");
        QVERIFY(a);
        QCOMPARE(runs.size(), 0);
        TMainAssembly::SearchCommands(*m_form)
            ->acSearchReplaceExecute(); // the window, not through the item
        QCOMPARE(runs.size(), 0);
        TMainChildForm *b = open("f2.php", "<?php\n");
        QVERIFY(b);
        // The first showing of the second document is the one counted run; opening the find window
        // directly added none.
        QCOMPARE(runs.size(), 1);
        // Showing again (activation) does not run it again.
        a->showNormal();
        b->showNormal();
        QCOMPARE(runs.size(), 1);
        b->close();
        QTRY_COMPARE(TMainAssembly::Documents(*m_form).size(), 1);
        // Closing a document while the find window is open is the second run.
        QCOMPARE(runs.size(), 2);
        // The find window goes first, so closing the last document must leave the count at 2.
        TMainAssembly::SearchCommands(*m_form)->SearchWindow()->close();
        a->close();
        QTRY_VERIFY(TMainAssembly::Documents(*m_form).isEmpty());
        QCOMPARE(runs.size(), 2);
    }

    // Docking the window's toolbar elsewhere saves the toolbar positions.
    void toolbarDockSaves()
    {
        TMainChildForm *w = open("t.php", "<?php\n");
        QVERIFY(w && w->Toolbar());
        QToolBar *first = TMainAssembly::UserToolbars(*m_form).first();
        const QString key = "Toolbars/Items";
        // Opens the store anew on each call, so it returns what has been saved by then and not a
        // copy read earlier.
        auto storedItems = [&key] {
            auto store = TRegistry::Open();
            return TRegistry::ReadList(*store, key).join('\n');
        };
        // Makes the toolbar's state differ from the stored one. Without this, a save could write
        // the same text again and the comparison below would show nothing.
        first->hide(); // not saved yet
        const QString before = storedItems();
        w->Toolbar()->SetDock(false);
        QVERIFY(!w->Toolbar()->DockedAtTop());
        const QString after = storedItems();
        QVERIFY(after != before);
        QVERIFY2(after.contains("Toolbar." + first->objectName() + "="), qPrintable(after));
        // Docking where it already is saves nothing new.
        first->show();
        // The toolbar was just shown again, so a save at this point would change the stored text;
        // its staying the same proves that none took place.
        w->Toolbar()->SetDock(false);
        QCOMPARE(storedItems(), after);
        w->Toolbar()->SetDock(true);
        QVERIFY(storedItems() != after);
    }
};

// Creates the QApplication that the widgets need and runs the cases in the order they are
// declared. The generated include below is required because a class with Q_OBJECT is defined in a
// source file.
QTEST_MAIN(TestSettingsPush)
#include "test_settingspush.moc"
