// The debugger windows and the hover window, filled with parsed engine replies and editing the
// real breakpoint and watch lists.
#include "../ModalReply.h"
#include "app/document/MainCld.h"
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "codeintel/WebJumpHistoryManager.h"
#include "codeintel/ui/uMainFormCodeCommands.h"
#include "debugger/XdebugPacketReader.h"
#include "debugger/dbgp/xmlXdebug_eval.h"
#include "debugger/uXdebugServer.h"
#include "debugger/uXdebugSessions.h"
#include "debugger/uXdebugTypes.h"
#include "debugger/ui/frmXdebugBreakpoints.h"
#include "debugger/ui/frmXdebugCallStack.h"
#include "debugger/ui/frmXdebugContextVariables.h"
#include "debugger/ui/frmXdebugEvaluate.h"
#include "debugger/ui/frmXdebugEvaluateTip.h"
#include "debugger/ui/frmXdebugEventLog.h"
#include "debugger/ui/frmXdebugWatches.h"
#include "debugger/ui/uMainFormDebugCommands.h"
#include "debugger/ui/uPropertyTreeModel.h"
#include "debugger/ui/uXdebugEventLogModel.h"
#include "debugger/ui/uXdebugSynEditManager.h"
#include "shell/ui/editor/uCodeEditor.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyle>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

namespace {

// Wraps the given elements in one complete DBGp response, so a test writes only the part it is
// about. Both markers are filled by a single arg() call, which doesn't scan inserted text again:
// the "%20" of a file URI in the inner XML survives, where chained arg() calls could take it for a
// marker. The attributes land in the response start tag, as "context=\"0\"" does for a context
// reply.
TXdebugDocument parse(const QString &inner, const QString &attributes = {})
{
    const QString body =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n"
                       "<response xmlns=\"urn:debugger_protocol_v1\" "
                       "xmlns:xdebug=\"https://xdebug.org/dbgp/xdebug\" transaction_id=\"7\" "
                       "%1>%2</response>")
            .arg(attributes, inner);
    QString error;
    TXdebugDocument document = XdebugPacketReader::ParsePacket(body.toUtf8(), &error);
    // A fixture that doesn't parse aborts the whole run with the reader's message, so callers use
    // the result without checking it for null.
    if (!document)
        qFatal("fixture does not parse: %s", qPrintable(error));
    return document;
}

// A property element: name, type, then plain value or nested properties.
QString prop(const QString &fullname, const QString &type, const QString &inner,
             bool children = false)
{
    // The name goes in unescaped, so it may hold ">" and single quotes but no "&", "<" or double
    // quote. The children flag is not derived from the inner text: a caller that nests properties
    // has to pass true itself.
    return QStringLiteral("<property name=\"%1\" fullname=\"%1\" type=\"%2\" children=\"%3\">"
                          "%4</property>")
        .arg(fullname, type, children ? "1" : "0", inner);
}

QString value(const QString &text)
{
    // CDATA lets the text hold markup characters unescaped. No encoding attribute is written by
    // prop(), so the text stands for itself even when it looks like base64.
    return QStringLiteral("<![CDATA[%1]]>").arg(text);
}

// The result property of an eval reply.
IXMLPropertyType evalResult(const QString &inner)
{
    // The parsed document is a temporary here, while callers keep the property and show it several
    // times later, so the property must hold on to its data itself.
    return GetEvalResponse(parse(inner)).Property();
}

// The rows of a tree, depth-first: indent, then the visible cells joined by "|".
QStringList rows(const QAbstractItemModel *model, const QModelIndex &parent = {}, int depth = 0)
{
    // Children are looked up under column 0 of each row and come out two spaces deeper per level.
    // A watch without a value gives "$total||", and a child of the array $cart gives "
    // $cart[0]|int|4". Because empty cells keep their "|", a comparison also checks the number of
    // columns.
    QStringList out;
    for (int row = 0; row < model->rowCount(parent); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(parent); ++column)
            cells << model->index(row, column, parent).data().toString();
        out << QString(depth * 2, QLatin1Char(' ')) + cells.join(QLatin1Char('|'));
        out += rows(model, model->index(row, 0, parent), depth + 1);
    }
    return out;
}

// Reads the first column of the top level only, for checks that should not depend on values or on
// child rows.
QStringList topRows(const QAbstractItemModel *model)
{
    QStringList out;
    for (int row = 0; row < model->rowCount(); ++row)
        out << model->index(row, 0).data().toString();
    return out;
}

// Emits the view's signal directly instead of sending mouse events, so neither layout nor
// scrolling matters. The cell is made current first, so a handler sees the same cell whether it
// uses the argument or the focused cell.
void doubleClickRow(QTreeView *tree, const QModelIndex &index)
{
    tree->setCurrentIndex(index);
    emit tree->doubleClicked(index);
}

// The old selection is dropped once, then each row is added to it; the Rows flag widens every
// index to its full row, so code that asks for selected rows finds them. The numbers are row
// positions at the time of the call.
void selectRows(QTreeView *tree, const QList<int> &list)
{
    tree->clearSelection();
    for (int row : list)
        tree->selectionModel()->select(tree->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Line numbers in list order, so a comparison shows both which breakpoints are left and their
// order.
QList<int> lines(const TXdebugBreakpointList *list)
{
    QList<int> out;
    for (int i = 0; i < list->Count(); ++i)
        out << list->Items(i)->Lineno();
    return out;
}

// The registry with its breakpoint and watch lists, without sessions: nothing is evaluated.
struct Debugger
{
    // The callback the registry is built with takes a string and does nothing with it.
    TXdebugSessions sessions{[](const QString &) {}};
};

// ShowResult() takes a pointer, and the address of a temporary cannot be taken directly. Binding
// it to the reference parameter gives it a name and keeps it alive until the call returns.
template <typename Window> void showResult(Window &window, const IXMLPropertyType &property)
{
    window.ShowResult(&property);
}

// The breakpoints window on a registry's list, refreshed on every change of it as the main window
// does.
struct BreakpointsWindow
{
    // The member order matters: the list pointer is initialised from the registry above it, and
    // the window, declared last, is destroyed first, while the registry and list it points to
    // still exist.
    Debugger debugger;
    TXdebugBreakpointList *list = debugger.sessions.Breakpoints();
    TfrmXdebugBreakpoints window;
    BreakpointsWindow()
    {
        // The window is the context object, so the connection ends with it. Without this refresh
        // the tests would change the list and compare against stale rows.
        QObject::connect(&debugger.sessions, &TXdebugSessions::OnBreakpoints, &window,
                         [this] { window.RefreshBreakpoints(); });
        window.SetSessions(&debugger.sessions);
        window.show();
    }
};

// Listening on port 0 makes the system pick an unused port. The number has to be read before the
// return, because the probe's destructor closes the socket and so leaves the port to the real
// server.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// The 1-based number of the fixture's line marked "// BREAK".
int breakLine(const QString &path)
{
    QFile file(path);
    // 0 is no valid 1-based line, so it serves as the failure result both for an unreadable file
    // and for a file without the marker. The caller checks for a number above 0.
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> lines = file.readAll().split('\n');
    // The first marked line wins. The index counts from 0, so a marker in the third line is found
    // at i = 2 and returned as 3.
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].contains("// BREAK"))
            return i + 1;
    return 0;
}

} // namespace

// Qt Test runs each private slot as a test of its own, except that a slot ending in _data supplies
// the rows for the test of the same name. Each test builds its own windows and lists, so the tests
// don't depend on their order; the clipboard and the mouse position are shared by the process and
// are set right before they are checked.
class TestXdebugWindows : public QObject
{
    Q_OBJECT

private slots:
    void callStack()
    {
        TfrmXdebugCallStack window;
        window.show();
        const auto stack = GetStackResponse(parse(
            "<stack where=\"Cart-&gt;total\" level=\"0\" type=\"file\" "
            "filename=\"file:///srv/my%20shop/cart.php\" lineno=\"12\"/>"
            "<stack where=\"{main}\" level=\"1\" type=\"file\" filename=\"file:///srv/index.php\" "
            "lineno=\"3\"/>"));
        window.ShowCallStack(&stack);
        QCOMPARE(rows(window.CallStackTree()->model()),
                 (QStringList{"Cart->total|12|/srv/my shop/cart.php", "{main}|3|/srv/index.php"}));

        // The spy has to exist before the double-click, since it records only signals emitted
        // after its creation.
        QSignalSpy jumps(&window, &TfrmXdebugCallStack::GotoFilePositionRequested);
        // The click lands on the Line column of the second row, yet the request must carry the
        // file as well: the whole row counts, not the clicked cell.
        doubleClickRow(window.CallStackTree(), window.CallStackTree()->model()->index(1, 1));
        QCOMPARE(jumps.size(), 1);
        QCOMPARE(jumps.first(), (QVariantList{"/srv/index.php", 3}));

        // Copy takes the focused cell.
        window.CallStackTree()->setCurrentIndex(window.CallStackTree()->model()->index(0, 2));
        window.actCopy->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QString("/srv/my shop/cart.php"));

        // A null reply stands for "no stack" and must empty both the visible rows and the stored
        // items.
        window.ShowCallStack(nullptr);
        QCOMPARE(window.CallStackTree()->model()->rowCount(), 0);
        QVERIFY(window.Items().isEmpty());
    }

    void breakpointsEdits()
    {
        BreakpointsWindow fixture;
        TXdebugBreakpointList *list = fixture.list;
        TfrmXdebugBreakpoints &window = fixture.window;
        window.show();
        for (int line : {10, 20, 30, 40, 50})
            list->ToggleBreakpoint("/w/a.php", line);
        // The model pointer is fetched once and used through all later refreshes, so the window
        // must refill this model and not replace it.
        QAbstractItemModel *model = window.BreakpointsTree()->model();
        // Rows follow the list, so row i is list item i. The rest of the test relies on that when
        // it edits by row and checks by item.
        QCOMPARE(rows(model), (QStringList{"10|/w/a.php", "20|/w/a.php", "30|/w/a.php",
                                           "40|/w/a.php", "50|/w/a.php"}));
        QCOMPARE(model->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));

        // The check box disables and enables.
        QVERIFY(model->setData(model->index(1, 0), Qt::Unchecked, Qt::CheckStateRole));
        QCOMPARE(list->Items(1)->State(), xbsDisabled);
        QVERIFY(model->setData(model->index(1, 0), Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(list->Items(1)->State(), xbsEnabled);

        // The Line cell takes integers only; the File name cell any text.
        QVERIFY(model->setData(model->index(2, 0), "abc"));
        // setData() returned true for "abc" too, so its result says nothing about whether the text
        // was accepted; only the unchanged 30 in the list and in the cell does.
        QCOMPARE(list->Items(2)->Lineno(), 30);
        QCOMPARE(model->index(2, 0).data().toString(), QString("30"));
        QVERIFY(model->setData(model->index(2, 0), "33"));
        QCOMPARE(list->Items(2)->Lineno(), 33);
        QVERIFY(model->setData(model->index(2, 1), "/w/b.php"));
        QCOMPARE(list->Items(2)->Filename(), QString("/w/b.php"));

        // Disable, then enable, the selected ones; all at once.
        selectRows(window.BreakpointsTree(), {0, 3});
        // Rows 0 and 3 are disabled and row 1 is checked as untouched, which proves that the
        // action follows the selection rather than the whole list.
        window.actDisable->trigger();
        QCOMPARE(model->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QCOMPARE(list->Items(3)->State(), xbsDisabled);
        QCOMPARE(list->Items(1)->State(), xbsEnabled);
        // Only row 0 and row 3 are off at this point, and "all" must reach every item whatever is
        // selected.
        window.actEnableAll->trigger();
        for (int i = 0; i < list->Count(); ++i)
            QCOMPARE(list->Items(i)->State(), xbsEnabled);
        window.actDisableAll->trigger();
        for (int i = 0; i < list->Count(); ++i)
            QCOMPARE(list->Items(i)->State(), xbsDisabled);
        // Everything is disabled now, so enabling row 4 alone shows up as the single difference
        // from row 0.
        selectRows(window.BreakpointsTree(), {4});
        window.actEnable->trigger();
        QCOMPARE(list->Items(4)->State(), xbsEnabled);
        QCOMPARE(list->Items(0)->State(), xbsDisabled);

        // Three selected out of five: exactly those go.
        selectRows(window.BreakpointsTree(), {0, 2, 4});
        window.actDelete->trigger();
        QCOMPARE(lines(list), (QList<int>{20, 40}));
        QCOMPARE(rows(model), (QStringList{"20|/w/a.php", "40|/w/a.php"}));

        QSignalSpy jumps(&window, &TfrmXdebugBreakpoints::GotoFilePositionRequested);
        doubleClickRow(window.BreakpointsTree(), model->index(1, 1));
        QCOMPARE(jumps.size(), 1);
        QCOMPARE(jumps.first(), (QVariantList{"/w/a.php", 40}));

        window.actDeleteAll->trigger();
        QCOMPARE(list->Count(), 0);
        QCOMPARE(model->rowCount(), 0);
    }

    void breakpointsInPlaceEdit()
    {
        BreakpointsWindow fixture;
        TXdebugBreakpointList *list = fixture.list;
        TfrmXdebugBreakpoints &window = fixture.window;
        window.show();
        list->ToggleBreakpoint("/w/a.php", 5);
        // "Edit" opens the focused cell's editor; Enter hands the text to the list.
        window.BreakpointsTree()->setCurrentIndex(window.BreakpointsTree()->model()->index(0, 0));
        window.actEdit->trigger();
        // The cell editor is created inside the tree, so a recursive search for a line edit finds
        // it. A null result means that the action opened no editor.
        auto *editor = window.BreakpointsTree()->findChild<QLineEdit *>();
        QVERIFY(editor);
        editor->setText("8");
        QTest::keyClick(editor, Qt::Key_Return);
        // The item delegate commits an Enter through the event loop, not inside the key event, so
        // the check has to wait for the new value.
        QTRY_COMPARE(list->Items(0)->Lineno(), 8);
        QCOMPARE(window.BreakpointsTree()->model()->index(0, 0).data().toString(), QString("8"));
    }

    void breakpointsAdd_data()
    {
        // Each row gives the answers for the dialogs in the order they open, how many dialogs must
        // open, and the breakpoint expected as "path:line". An empty last column means that
        // nothing may be added.
        QTest::addColumn<QList<TModalReply::Handler>>("answers");
        QTest::addColumn<int>("dialogs");
        QTest::addColumn<QString>("added");
        QTest::newRow("path and line")
            << QList<TModalReply::Handler>{type("/w/c.php"), type("7")} << 2 << "/w/c.php:7";
        // "7x" starts with a digit, so the row catches a conversion that accepts a leading number
        // and ignores the rest.
        QTest::newRow("line no integer")
            << QList<TModalReply::Handler>{type("/w/c.php"), type("7x")} << 2 << "";
        // An empty path is not refused at once: the line is still asked for, hence two dialogs,
        // and only then is nothing added.
        QTest::newRow("empty path") << QList<TModalReply::Handler>{type(""), type("7")} << 2 << "";
        QTest::newRow("second cancelled")
            << QList<TModalReply::Handler>{type("/w/c.php"), closeModal} << 2 << "";
        // Cancelling the path must stop the dialogue there, so one dialog is expected and not two.
        QTest::newRow("first cancelled") << QList<TModalReply::Handler>{closeModal} << 1 << "";
    }

    void breakpointsAdd()
    {
        QFETCH(QList<TModalReply::Handler>, answers);
        QFETCH(int, dialogs);
        QFETCH(QString, added);
        BreakpointsWindow fixture;
        TXdebugBreakpointList *list = fixture.list;
        TfrmXdebugBreakpoints &window = fixture.window;
        {
            // The replies have to be in place before the action is triggered, because the modal
            // dialogs run inside trigger() and it returns only after they are closed.
            TModalReply reply(answers);
            window.actAdd->trigger();
            QCOMPARE(reply.Seen, dialogs);
        }
        // For the refused inputs an unchanged, empty list is the whole result; the checks below
        // read item 0 and would have none.
        if (added.isEmpty()) {
            QCOMPARE(list->Count(), 0);
            return;
        }
        QCOMPARE(list->Count(), 1);
        QCOMPARE(QString("%1:%2").arg(list->Items(0)->Filename()).arg(list->Items(0)->Lineno()),
                 added);
        QCOMPARE(list->Items(0)->BreakpointType(), xbtLine);
        QVERIFY(list->Items(0)->Enabled());
        QCOMPARE(window.BreakpointsTree()->model()->rowCount(), 1);
    }

    void watches()
    {
        Debugger debugger;
        TXdebugWatchesList *list = debugger.sessions.Watches();
        TfrmXdebugWatches window;
        // A null property means that the list of watches itself changed and all rows are to be
        // rebuilt; otherwise the signal carries the value for one expression.
        QObject::connect(&debugger.sessions, &TXdebugSessions::OnWatches, &window,
                         [&](const IXMLPropertyType *property, const QString &expression) {
                             if (property)
                                 window.ShowWatchValue(*property, expression);
                             else
                                 window.ResetWatches();
                         });
        window.SetSessions(&debugger.sessions);
        window.show();
        // No session exists, so adding an expression brings no value: the rows appear through the
        // reset, with empty type and value cells.
        list->AddExpression("$total");
        list->AddExpression("$cart");
        list->AddExpression("$none");
        TPropertyTreeModel *model = window.Model();
        QCOMPARE(rows(model), (QStringList{"$total||", "$cart||", "$none||"}));
        QVERIFY(!window.HasValues());

        // A value replaces the row of its watch, in its place, with its children.
        const auto cart = evalResult(prop(
            "$cart", "array",
            prop("$cart[0]", "int", value("4")) + prop("$cart[1]", "string", value("pen")), true));
        // Called without an expression, the window finds the watch by the property's own name.
        // $cart is shown before $total on purpose: the rows must keep the order of the list, not
        // that of the replies.
        window.ShowWatchValue(cart);
        window.ShowWatchValue(evalResult(prop("$total", "int", value("12"))));
        // A property for no watch (case differs) changes nothing.
        window.ShowWatchValue(evalResult(prop("$NONE", "int", value("1"))));
        QVERIFY(window.HasValues());
        QCOMPARE(rows(model), (QStringList{"$total|int|12", "$cart|array|", "  $cart[0]|int|4",
                                           "  $cart[1]|string|pen", "$none||"}));

        // The expanded value is expanded again after the next break's reset.
        window.WatchesTree()->expand(model->index(1, 0));
        // The reset drops the child rows, so the expanded state can't survive in the view. The
        // window has to remember it and apply it when a value for $cart arrives again.
        window.ResetWatches();
        QCOMPARE(rows(model), (QStringList{"$total||", "$cart||", "$none||"}));
        window.ShowWatchValue(cart);
        QVERIFY(window.WatchesTree()->isExpanded(model->index(1, 0)));

        // Editing a name changes the watch; the list resets the window.
        window.WatchesTree()->setCurrentIndex(model->index(2, 0));
        window.actEdit->trigger();
        auto *editor = window.WatchesTree()->findChild<QLineEdit *>();
        QVERIFY(editor);
        editor->setText("$count");
        QTest::keyClick(editor, Qt::Key_Return);
        // The edit arrives through the event loop, as with the breakpoints. The list's change then
        // resets the window, which is why the values are gone and $cart is shown again for the
        // checks on child rows.
        QTRY_COMPARE(list->Items(2)->Expression(), QString("$count"));
        QCOMPARE(topRows(model), (QStringList{"$total", "$cart", "$count"}));
        // Values and types are no watches: they cannot be edited, nor can child rows.
        window.ShowWatchValue(cart);
        QVERIFY(!(model->flags(model->index(0, 2)) & Qt::ItemIsEditable));
        QVERIFY(!(model->flags(model->index(0, 0, model->index(1, 0))) & Qt::ItemIsEditable));

        // Go to declaration without the "$".
        QSignalSpy declarations(&window, &TfrmXdebugWatches::GotoDeclarationRequested);
        // The click is on the type column, but the name of the row is what gets requested:
        // "$total" becomes "total".
        doubleClickRow(window.WatchesTree(), model->index(0, 1));
        QCOMPARE(declarations.size(), 1);
        QCOMPARE(declarations.first().first().toString(), QString("total"));

        {
            TModalReply reply(type("$tax"));
            window.actAdd->trigger();
        }
        QCOMPARE(list->SaveToProject(), (QStringList{"$total", "$cart", "$count", "$tax"}));
        {
            // A cancelled dialog must leave the four watches as they are, without an empty fifth
            // one.
            TModalReply reply(closeModal);
            window.actAdd->trigger();
        }
        QCOMPARE(list->Count(), 4);

        // Rows 0 and 2 are $total and $count. As with the breakpoints, removing the first shifts
        // the second, so $cart and $tax must be exactly what is left.
        selectRows(window.WatchesTree(), {0, 2});
        window.actDelete->trigger();
        QCOMPARE(list->SaveToProject(), (QStringList{"$cart", "$tax"}));
        window.actDeleteAll->trigger();
        QCOMPARE(list->Count(), 0);
        QCOMPARE(model->rowCount(), 0);
    }

    void evaluate()
    {
        Debugger debugger;
        TfrmXdebugEvaluate window;
        window.SetSessions(&debugger.sessions);
        window.show();
        TPropertyTreeModel *model = window.Model();
        QComboBox *box = window.cbEval();
        // Reads the drop-down from top to bottom, so a comparison covers both the order and the
        // absence of duplicates.
        const auto history = [box] {
            QStringList items;
            for (int i = 0; i < box->count(); ++i)
                items << box->itemText(i);
            return items;
        };

        // Enter and the button evaluate; each text once in the history, the latest on top.
        box->setEditText("$a");
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        box->setEditText("$b + 1");
        window.btnEvaluate()->click();
        box->setEditText("$a");
        window.EvaluateExpression();
        // The history runs from "$a" to "$b + 1", "$a", and the repeated "$a" moves to the top
        // instead of being added a third time.
        QCOMPARE(history(), (QStringList{"$a", "$b + 1"}));
        QCOMPARE(box->currentText(), QString("$a"));
        // Without a session nothing waits for a reply.
        QCOMPARE(window.PendingTransactionId(), -1);

        // The result row shows the expression as typed, expanded.
        showResult(window, evalResult(prop("$GLOBALS['a']", "array",
                                           prop("$a[0]", "int", value("1")), true)));
        QCOMPARE(rows(model), (QStringList{"$a|array|", "  $a[0]|int|1"}));
        QVERIFY(window.EvaluateTree()->isExpanded(model->index(0, 0)));

        // A reply holding only an error reads as an empty property.
        const auto error = GetEvalResponse(
            parse("<error code=\"206\"><message><![CDATA[error evaluating code]]></message>"
                  "</error>"));
        QCOMPARE(error.Error().Code(), 206);
        const IXMLPropertyType missing = error.Property();
        window.ShowResult(&missing);
        // The two failures look different: an empty property keeps the typed expression as its
        // row, while a null pointer gives the fixed message.
        QCOMPARE(rows(model), QStringList{"$a||"});
        window.ShowResult(nullptr);
        QCOMPARE(rows(model), QStringList{"<cannot evaluate expression>||"});

        // An empty box only clears the result.
        box->setEditText("");
        window.EvaluateExpression();
        // The message from the null result was on show, so the empty box must remove it, and it
        // must not enter the history as an empty entry.
        QCOMPARE(model->rowCount(), 0);
        QCOMPARE(history(), (QStringList{"$a", "$b + 1"}));

        window.ShowResult(nullptr);
        // Clearing is about the result only; the two entries of the history stay for the next
        // evaluation.
        window.ClearResult();
        QCOMPARE(model->rowCount(), 0);
        QCOMPARE(history().size(), 2);
    }

    void contextVariables()
    {
        Debugger debugger;
        TfrmXdebugContextVariables window;
        window.SetSessions(&debugger.sessions);
        window.show();
        const auto names = GetContextNamesResponse(
            parse("<context name=\"Locals\" id=\"0\"/><context name=\"Superglobals\" id=\"1\"/>"));
        // The names come first because a context reply carries just a number: the window uses this
        // table to turn "context=\"1\"" into the row "Superglobals".
        window.SetContextNames(&names);
        QCOMPARE(window.ContextNames().size(), 2);
        // The same text as in the encoded property below, but without an encoding attribute, so it
        // must be shown as it is and not decoded because of its looks.
        const auto locals = GetContextResponse(
            parse(prop("$a", "int", value("1")) +
                      prop("$o", "object", prop("$o->n", "string", value("bmFtZQ==")), true),
                  "context=\"0\""));
        // base64 values are shown decoded.
        const QString coded = "<property name=\"$o-&gt;n\" fullname=\"$o-&gt;n\" type=\"string\" "
                              "encoding=\"base64\"><![CDATA[bmFtZQ==]]></property>";
        // With a class name the type cell reads "class Shop"; the object in the locals has none
        // and reads "object".
        const auto globals = GetContextResponse(
            parse("<property name=\"$o\" fullname=\"$o\" type=\"object\" classname=\"Shop\" "
                  "children=\"1\">" +
                      coded + "</property>",
                  "context=\"1\""));
        // Context 5 is not among the names, so its reply must add no row.
        const auto unknown =
            GetContextResponse(parse(prop("$x", "int", value("1")), "context=\"5\""));
        // The replies come in another order than the names. The rows follow the replies, which
        // puts Superglobals above Locals.
        window.AddContext(globals);
        window.AddContext(unknown);
        window.AddContext(locals);
        TPropertyTreeModel *model = window.Model();
        QCOMPARE(rows(model), (QStringList{"Superglobals||", "  $o|class Shop|",
                                           "    $o->n|string|name", "Locals||", "  $a|int|1",
                                           "  $o|object|", "    $o->n|string|bmFtZQ=="}));
        QVERIFY(window.VariablesTree()->isExpanded(model->index(0, 0)));
        // A second reply for a context adds a second row.
        window.AddContext(locals);
        QCOMPARE(topRows(model), (QStringList{"Superglobals", "Locals", "Locals"}));

        // Add watch: a variable at any depth, not a context row.
        window.VariablesTree()->setCurrentIndex(model->index(0, 0));
        window.actAddWatch->trigger();
        QCOMPARE(debugger.sessions.Watches()->Count(), 0);
        // Three levels down: the context row, then $o, then its member. The watch gets the full
        // name "$o->n", which can be evaluated without its parents, and not a bare "n".
        const QModelIndex member = model->index(0, 0, model->index(0, 0, model->index(0, 0)));
        window.VariablesTree()->setCurrentIndex(member);
        window.actAddWatch->trigger();
        QCOMPARE(debugger.sessions.Watches()->SaveToProject(), QStringList{"$o->n"});
        window.actCopy->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QString("$o->n"));

        // Null names mean that there is no session to show. They clear the rows and the table, so
        // a context reply arriving afterwards matches no name and is dropped.
        window.SetContextNames(nullptr);
        QCOMPARE(model->rowCount(), 0);
        QVERIFY(window.ContextNames().isEmpty());
        window.AddContext(locals);
        QCOMPARE(model->rowCount(), 0);
    }

    void eventLog()
    {
        TfrmXdebugEventLog window;
        window.AddLine("Xdebug server started");
        window.AddLine("Session \"1\" started: /w/a.php");
        const QStringList lines = window.Lines();
        QCOMPARE(lines.size(), 2);
        // The newest line comes first, so the line added second is at index 0. The start of the
        // line is a timestamp, hence the comparison of the end only.
        QVERIFY2(lines[0].endsWith(": Session \"1\" started: /w/a.php"), qPrintable(lines[0]));
        QVERIFY(lines[1].endsWith(": Xdebug server started"));
        // The line begins with today's date.
        const QString today =
            QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
        QVERIFY2(lines[1].startsWith(today + ' '), qPrintable(lines[1]));
        // Row 1 is the older line; the copy must follow the focused row and not take the newest
        // one.
        window.EventLogList()->setCurrentIndex(window.EventLogList()->model()->index(1, 0));
        window.actCopy->trigger();
        QCOMPARE(QApplication::clipboard()->text(), lines[1]);
        window.actClear->trigger();
        QVERIFY(window.Lines().isEmpty());

        // A message of several lines reads whole on its row.
        window.AddLine("Invalid init packet response!\r\nInvalid response stream!");
        QVERIFY(window.Lines().first().endsWith(
            ": Invalid init packet response! Invalid response stream!"));

        // The newest lines are kept, the older ones counted on the last row.
        const int max = TXdebugEventLogModel::MaxLines;
        for (int i = 0; i < max + 4; ++i)
            window.AddLine(QString::number(i));
        // This local variable hides the rows() helper for the rest of the test.
        const QAbstractItemModel *rows = window.EventLogList()->model();
        // The message above and max + 4 numbers make max + 5 lines, so 5 are dropped and max are
        // kept, plus one row for the count. Row 0 holds the last number, max + 3, and row max - 1
        // holds max + 3 - (max - 1) = 4. Lines() leaves the counting row out, so its size is max.
        QCOMPARE(rows->rowCount(), max + 1);
        QVERIFY(rows->index(0, 0).data().toString().endsWith(": " + QString::number(max + 3)));
        QVERIFY(rows->index(max - 1, 0).data().toString().endsWith(": 4"));
        QCOMPARE(rows->index(max, 0).data().toString(), QString("(5 older lines dropped)"));
        QCOMPARE(window.Lines().size(), max);
    }

    void hoverWindow()
    {
        Debugger debugger;
        TfrmXdebugEvaluateTip tip;
        tip.SetSessions(&debugger.sessions);
        TPropertyTreeModel *model = tip.Model();
        const QRect work = QGuiApplication::primaryScreen()->availableGeometry();

        // Asking only stores the expression and the place. The window stays hidden until a result
        // arrives, so nothing empty pops up under the mouse.
        tip.EvaluateAt("$total", work.topLeft() + QPoint(10, 20));
        QVERIFY(tip.isHidden());
        QCOMPARE(tip.Expression(), QString("$total"));
        // The row shows the expression the window asked for.
        showResult(tip, evalResult(prop("total", "int", value("12"))));
        QVERIFY(tip.isVisible());
        QCOMPARE(rows(model), QStringList{"$total|int|12"});
        QCOMPARE(tip.pos(), work.topLeft() + QPoint(10, 20));
        // The mouse over the tree keeps it open, so its rows can be expanded.
        QCursor::setPos(tip.geometry().center());
        tip.HideIfMouseOutside();
        QVERIFY(tip.isVisible());
        QCOMPARE(tip.Expression(), QString("$total"));
        // Fonts and styles differ between machines, so the heights below are checked against the
        // height of a real row instead of fixed pixel numbers.
        const int rowHeight =
            static_cast<QAbstractItemView *>(tip.VariablesTree)->sizeHintForRow(0);
        const int oneRow = tip.height();
        // The frame adds a few pixels to the row, so the height is bounded: at least one row, less
        // than two.
        QVERIFY2(oneRow >= rowHeight && oneRow < 2 * rowHeight,
                 qPrintable(QString("%1 %2").arg(oneRow).arg(rowHeight)));
        QCOMPARE(tip.VariablesTree->palette().color(QPalette::Base),
                 tip.palette().color(QPalette::ToolTipBase));

        // Twenty children: eight rows are shown; collapsing shrinks it to one.
        QString children;
        for (int i = 0; i < 20; ++i)
            children += prop(QString("$list[%1]").arg(i), "int", value(QString::number(i)));
        // A new question must hide the window and drop the old rows at once, or $total would stand
        // there as the answer for $list.
        tip.EvaluateAt("$list", work.topLeft() + QPoint(10, 20));
        QVERIFY(tip.isHidden());
        QCOMPARE(model->rowCount(), 0);
        showResult(tip, evalResult(prop("$list", "array", children, true)));
        QCOMPARE(model->rowCount(model->index(0, 0)), 20);
        // The expanded root and its 20 children are 21 rows, of which the window may be only eight
        // high, frame included; the others are reached by scrolling.
        const int eightRows = tip.height();
        QVERIFY2(eightRows >= 8 * rowHeight && eightRows < 9 * rowHeight,
                 qPrintable(QString::number(eightRows)));
        tip.VariablesTree->collapse(model->index(0, 0));
        QCOMPARE(tip.height(), oneRow);

        // A long name shows 50 characters and "..."; Copy and Add watch take it as shown.
        const QString longName = "$" + QString(59, 'n');
        tip.EvaluateAt(longName, work.topLeft());
        showResult(tip, evalResult(prop("x", "int", value("1"))));
        // The name is "$" and 59 letters, 60 characters in all. The row shows the "$", 49 letters
        // and the three dots.
        const QString shown = longName.left(50) + "...";
        QCOMPARE(model->index(0, 0).data().toString(), shown);
        tip.VariablesTree->setCurrentIndex(model->index(0, 0));
        tip.actCopy->trigger();
        QCOMPARE(QApplication::clipboard()->text(), shown);
        tip.actAddWatch->trigger();
        QCOMPARE(debugger.sessions.Watches()->SaveToProject(), QStringList{shown});

        // Past the right edge of the work area: cut there, one scroll bar taller.
        tip.EvaluateAt("$wide", QPoint(work.right() - 40, work.top() + 30));
        // Only about 40 pixels are left to the right of this point, far too few for 80 letters.
        // The window must end at the edge of the work area, and the horizontal scroll bar gets
        // height of its own so that it doesn't cover the only row.
        showResult(tip, evalResult(prop("wide", "string", value(QString(80, 'w')))));
        QCOMPARE(tip.geometry().right(), work.right());
        QCOMPARE(tip.height(), oneRow + tip.style()->pixelMetric(QStyle::PM_ScrollBarExtent));

        // Nothing to show.
        tip.EvaluateAt("$gone", work.topLeft());
        // Called directly, since the helper takes a reference and can't pass null.
        tip.ShowResult(nullptr);
        QCOMPARE(rows(model), QStringList{"<cannot evaluate expression>||"});

        // Hiding forgets what was shown and awaited.
        tip.hide();
        QCOMPARE(model->rowCount(), 0);
        QVERIFY(tip.Expression().isEmpty());
        QCOMPARE(tip.PendingTransactionId(), -1);
    }

    // A real session fills the windows through the registry's events, passed on as the main
    // window does; the hover and evaluate windows show only the reply they wait for.
    void realSession()
    {
        const QString script = QStringLiteral(TARVELO_TEST_DATA "/session.php");
        const int line = breakLine(script);
        QVERIFY(line > 0);
        TWebXdebugServer server;
        TXdebugSessions *sessions = server.GetSessions();
        // An empty list of exceptions leaves the marked line as the one stop this test sets up.
        sessions->Breakpoints()->SetBreakOnExceptions({});
        // Breakpoint and watch are entered before the server starts, so they are in the lists when
        // the script connects.
        sessions->Breakpoints()->ToggleBreakpoint(script, line);
        sessions->Watches()->AddExpression("$greeting");

        TfrmXdebugCallStack stack;
        TfrmXdebugContextVariables context;
        TfrmXdebugWatches watches;
        TfrmXdebugEvaluate evaluate;
        TfrmXdebugEvaluateTip tip;
        context.SetSessions(sessions);
        watches.SetSessions(sessions);
        evaluate.SetSessions(sessions);
        tip.SetSessions(sessions);
        // Counts the evaluation replies that neither window is waiting for.
        int ignored = 0;
        using S = TXdebugSessions;
        // A change of the sessions makes everything on show outdated, so all five windows are
        // emptied together; the events that follow fill them again.
        QObject::connect(sessions, &S::OnSessions, &stack, [&] {
            stack.ShowCallStack(nullptr);
            context.SetContextNames(nullptr);
            evaluate.ClearResult();
            watches.ResetWatches();
            tip.HideTip();
        });
        QObject::connect(sessions, &S::OnCallStack, &stack,
                         [&](const IXMLResponseStackType &reply) { stack.ShowCallStack(&reply); });
        QObject::connect(
            sessions, &S::OnContextNames, &context,
            [&](const IXMLResponseContextNamesType &reply) { context.SetContextNames(&reply); });
        QObject::connect(sessions, &S::OnContext, &context,
                         [&](const IXMLResponseContextType &reply) { context.AddContext(reply); });
        QObject::connect(sessions, &S::OnWatches, &watches,
                         [&](const IXMLPropertyType *property, const QString &expression) {
                             if (property)
                                 watches.ShowWatchValue(*property, expression);
                             else
                                 watches.ResetWatches();
                         });
        // Both windows evaluate through the same registry and share this signal. The transaction
        // id alone tells whose reply it is; without the comparison, a hover would overwrite the
        // result in the evaluate window.
        QObject::connect(sessions, &S::OnEvaluate, &evaluate,
                         [&](int id, const IXMLPropertyType &property) {
                             if (id == evaluate.PendingTransactionId())
                                 evaluate.ShowResult(&property);
                             else if (id == tip.PendingTransactionId())
                                 tip.ShowResult(&property);
                             else
                                 ++ignored;
                         });

        server.SetListenPort(freePort());
        QVERIFY(server.Start());
        // Start() returning true doesn't mean that the port is open yet. PHP connects as soon as
        // it starts, so it may be launched only once the server listens.
        QVERIFY(QTest::qWaitFor([&] { return server.Listening(); }, 20000));
        QProcess php;
        // The settings are passed on the command line, so the script connects back to this server
        // whatever the local PHP configuration says about mode, host and port.
        php.start("php", {"-dxdebug.mode=debug", "-dxdebug.start_with_request=yes",
                          "-dxdebug.client_host=127.0.0.1",
                          QString("-dxdebug.client_port=%1").arg(server.ListenPort()), script});
        // A failed check returns from the test at once, so the clean-up sits in a guard. Stopping
        // the sessions lets the halted script run out; if it has not ended after 10 seconds it is
        // killed.
        const auto finish = qScopeGuard([&] {
            sessions->StopAll();
            if (!php.waitForFinished(10000))
                php.kill();
        });
        QTRY_VERIFY_WITH_TIMEOUT(context.Model()->rowCount() > 0, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(watches.HasValues(), 20000);
        // There is no separate wait for the stack: it has to be filled by the time the variables
        // and watches are. The first row is the innermost frame, the function holding the marked
        // line.
        QCOMPARE(rows(stack.CallStackTree()->model()).first(),
                 QString("show|%1|%2").arg(line).arg(script));
        // The accented letter checks that the text keeps its encoding all the way from PHP to the
        // cell.
        QCOMPARE(rows(watches.Model()), QStringList{"$greeting|string|héllo"});
        const QStringList locals = rows(context.Model());
        QCOMPARE(locals.first(), QString("Locals||"));
        QVERIFY2(locals.contains("  $greeting|string|héllo"), qPrintable(locals.join('\n')));
        // Four spaces are two levels: a member of $obj, which itself is a row under Locals.
        QVERIFY(locals.contains("    $obj->x|int|1"));

        // Two hovers in a row: the reply for the first is no longer awaited.
        const QPoint at(20, 20);
        tip.EvaluateAt("$greeting", at);
        const int first = tip.PendingTransactionId();
        QVERIFY(first > 0);
        tip.EvaluateAt("$obj->x", at);
        // Ids grow with each command, so the second question has a higher one. From here on the
        // window compares against this id, and the first reply no longer matches.
        QVERIFY(tip.PendingTransactionId() > first);
        QTRY_VERIFY_WITH_TIMEOUT(tip.isVisible(), 20000);
        QCOMPARE(rows(tip.Model()), QStringList{"$obj->x|int|1"});
        // The first reply does arrive, but it must go to neither window, so exactly one is
        // counted.
        QTRY_COMPARE_WITH_TIMEOUT(ignored, 1, 20000);

        evaluate.cbEval()->setEditText("$obj->x + 1");
        evaluate.EvaluateExpression();
        QVERIFY(evaluate.PendingTransactionId() > 0);
        // $obj->x is 1, as seen in the locals, so the expression gives 2.
        QTRY_COMPARE_WITH_TIMEOUT(rows(evaluate.Model()), QStringList{"$obj->x + 1|int|2"}, 20000);
        // The evaluate window's reply carries another id and must leave the hover window alone.
        QVERIFY(tip.isVisible());
    }

    // In the main window: the windows reach the registry's lists, the marks and the navigation.
    void mainWindow()
    {
        QTemporaryDir dir;
        const QString a = dir.filePath("a.php");
        const QString b = dir.filePath("b.php");
        for (const QString &path : {a, b}) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("<?php\n$a = 1;\n$b = 2;\n$c = 3;\n");
        }
        TMainForm form;
        TMainAssembly::CreateProgramForms(form);
        TXdebugSessions *sessions =
            TMainAssembly::DebugCommands(form)->WebXdebugServer()->GetSessions();
        TXdebugSynEditManager *marks = TMainAssembly::DebugCommands(form)->SynEditManager();
        QVERIFY(form.OpenDocument(b));
        // The document opened last is the active one, so a.php is what ActiveDocument() returns
        // next and b.php waits in the background.
        QVERIFY(form.OpenDocument(a));
        QsciScintilla *editorA = TMainAssembly::ActiveDocument(form)->EditMemo();
        sessions->Breakpoints()->ToggleBreakpoint(a, 3);
        TMainAssembly::DebugCommands(form)->frmXdebugBreakpoints()->RefreshBreakpoints();
        // The single mark shows that a breakpoint in the list reaches the editor of its file.
        QCOMPARE(marks->Marks(editorA).size(), 1);
        QVERIFY(!marks->Marks(editorA).first().Disabled);

        // The check box reaches the list and the mark.
        QAbstractItemModel *model =
            TMainAssembly::DebugCommands(form)->frmXdebugBreakpoints()->BreakpointsTree()->model();
        QVERIFY(model->setData(model->index(0, 0), Qt::Unchecked, Qt::CheckStateRole));
        QVERIFY(!sessions->Breakpoints()->Items(0)->Enabled());
        QVERIFY(marks->Marks(editorA).first().Disabled);

        // A double-click in the call stack goes there and is recorded in the history.
        TMainAssembly::ActiveDocument(form)->EditMemo()->setCursorPosition(1, 0);
        // The frame points to b.php, which is not the active document, so the jump has to switch
        // documents as well as move the caret.
        const auto stack = GetStackResponse(
            parse(QString("<stack where=\"{main}\" level=\"0\" type=\"file\" filename=\"%1\" "
                          "lineno=\"4\"/>")
                      .arg(PathToFileUri(b))));
        TMainAssembly::DebugCommands(form)->frmXdebugCallStack()->ShowCallStack(&stack);
        TMainAssembly::DebugCommands(form)->frmXdebugCallStack()->show();
        QTreeView *tree = TMainAssembly::DebugCommands(form)->frmXdebugCallStack()->CallStackTree();
        doubleClickRow(tree, tree->model()->index(0, 0));
        QCOMPARE(TMainAssembly::ActiveDocument(form)->File().FFileName, b);
        // The caret line counts from 1, like the line number of the frame, so both are 4.
        QCOMPARE(TMainAssembly::ActiveDocument(form)->EditMemo()->CaretLine(), 4);
        const QList<TWebJumpHistoryManagerItem> back{{a, {1, 2}}};
        QCOMPARE(TMainAssembly::CodeCommands(form)->WebJumpHistoryManager()->BackList(), back);
    }
};

// Supplies main() with the application object that the widgets need. The class is declared in a
// .cpp file, so its generated moc code has to be included below, after the declaration.
QTEST_MAIN(TestXdebugWindows)
#include "test_xdebug_windows.moc"
