/*
 * Runs HTML Tidy over a copy of the active document and puts the result back into the editor.
 * RunTidy writes the text and a configuration file to the temporary folder, starts the program and
 * records the run in FRun; tidyFinished, called by the program's Finished signal, takes that
 * record, compares the text and replaces it. The file names are the same for each run, so a second
 * run is refused while one is going on. Messages are kept in FMessages apart from the list widget,
 * which may not have been made yet, and FMessageFiles holds the document path for each message at
 * the same index.
 */
#include "tools/ui/uTidyCommands.h"

#include "shell/dlgConstants.h"
#include "shell/document/uDocumentFile.h"
#include "shell/document/uFileIO.h"
#include "shell/uGeneral.h"
#include "shell/ui/docking/uDeferredPanel.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/host/uCommandBinder.h"
#include "shell/ui/host/uCommandHost.h"
#include "shell/ui/host/uDocumentWindow.h"
#include "shell/ui/host/uDocuments.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uWorkbench.h"
#include "shell/ui/uCommandNames.h"
#include "tools/myappexec.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLayout>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QStandardPaths>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <utility>

namespace {

// The configuration every command starts from; the conversions add their lines after "wrap: 0".
// Written as Tidy has always been given it, the doubled "indent: auto" included.
const char *const kTidyNormal[] = {
    "quiet: yes",
    "error-file: tidy_messages.txt",
    "uppercase-attributes: no",
    "uppercase-tags: no",
    "clean: yes",
    "wrap: 0",
    "break-before-br: yes",
    "tidy-mark: no",
    "doctype:auto",
    "fix-bad-comments: yes",
    "fix-uri: no",
    "indent-cdata:yes",
    "quote-ampersand: yes",
    "indent: auto",
    "markup: yes",
    "tab-size: 4",
    "indent-spaces: 4",
    "indent: auto",
    "indent-attributes: no",
    "write-back: yes",
    "fix-backslash: yes",
};

const QString kPlainScript =
    QStringLiteral(R"(<script language="javascript" type="text/javascript">)");
const QString kXmlScript =
    QStringLiteral(R"(<script language="javascript" type="text/javascript" xml:space="preserve">)");
const QString kEditorScript =
    QStringLiteral(R"(<script type="text/javascript" language="javascript">)");

// The text with its line breaks in the editor's mode (0 CR LF, 1 LF, 2 CR).
QString withLineEnding(QString text, int lineEnding)
{
    // CR LF has to be reduced first: with lone CRs replaced first, one CR LF would turn into two
    // line breaks. "a\r\nb\rc" becomes "a\nb\nc", and mode 0 then gives "a\r\nb\r\nc". Mode 1
    // needs no further step.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (lineEnding == 0)
        text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    else if (lineEnding == 2)
        text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    return text;
}

} // namespace

// Only the empty panel is made here; createMessageList is handed over as a callback, so
// lv_tidy_msg stays null until the panel's content is needed.
TTidyCommands::TTidyCommands(THost &host, TAppMyExec *tidyExe)
    : QObject(host.Workbench.Window()), FHost(host), TidyExe(tidyExe)
{
    PanelContainerDebugTidy =
        new TDeferredPanel(FHost.Workbench.Window(), QLatin1String(wnd::PanelContainerDebugTidy),
                           [this](QWidget *panel) { createMessageList(panel); });
    connect(TidyExe, &TAppMyExec::Finished, this, &TTidyCommands::tidyFinished);
}

bool TTidyCommands::Running() const
{
    return TidyExe->Running();
}

void TTidyCommands::createMessageList(QWidget *panel)
{
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    lv_tidy_msg = new QTreeWidget(panel);
    lv_tidy_msg->setObjectName(wnd::lv_tidy_msg);
    lv_tidy_msg->setHeaderLabels({QCoreApplication::translate("TMainForm", "Message")});
    lv_tidy_msg->setRootIsDecorated(false);
    lv_tidy_msg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lv_tidy_msg->setFrameShape(QFrame::NoFrame);
    // The panel's resize handler sizes the column.
    lv_tidy_msg->header()->setStretchLastSection(false);
    lv_tidy_msg->setSelectionMode(QAbstractItemView::SingleSelection);
    // Mouse events of an item view arrive at its viewport, so the filter is installed there and
    // eventFilter compares against the viewport, not the list.
    lv_tidy_msg->viewport()->installEventFilter(this);
    layout->addWidget(lv_tidy_msg);
    // Shown and placed now, not on a later pass of the event loop: the panel's resize handler,
    // run right after this, sizes the column to the list's width.
    lv_tidy_msg->show();
    layout->activate();
    // Messages of a run that ended before the list was made are shown now.
    listMessages();
}

QTreeWidget *TTidyCommands::MessageList()
{
    // Ensure has to come before the return, since createMessageList is what sets lv_tidy_msg.
    PanelContainerDebugTidy->Ensure();
    return lv_tidy_msg;
}

void TTidyCommands::listMessages()
{
    // Without a list there is nothing to fill; FMessages keeps the lines until createMessageList
    // calls this again.
    if (!lv_tidy_msg)
        return;
    lv_tidy_msg->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(FMessages.size());
    for (const QString &message : std::as_const(FMessages))
        items.append(new QTreeWidgetItem(QStringList{message}));
    lv_tidy_msg->addTopLevelItems(items);
}

void TTidyCommands::CreateCommands()
{
    const struct
    {
        const char *item;
        void (TTidyCommands::*handler)();
    } commands[] = {
        {cmd::btnTidyStandard, &TTidyCommands::actTidyDefaultExecute},
        {cmd::btnTidyUpgradeToCSS2, &TTidyCommands::actTidyCSS2Execute},
        {cmd::btnTidyUpgradeToXHTML, &TTidyCommands::actTidyXHTMLExecute},
        {cmd::btnTidyUpgradeToXML, &TTidyCommands::actTidyXMLExecute},
    };
    for (const auto &row : commands)
        FHost.Commands.Binder()->On(row.item, this, row.handler);
}

// Builds the lines in the table's order and inserts those of the chosen kind in the middle. For
// tkCSS2 the result reads "wrap: 0", "join-classes: yes", "join-styles: yes", "break-before-br:
// yes"; for tkNormal the added list is empty and the table comes out unchanged.
QStringList TTidyCommands::Configuration(TTidyKind kind)
{
    QStringList added;
    switch (kind) {
    case tkNormal:
        break;
    case tkCSS2:
        added = {QStringLiteral("join-classes: yes"), QStringLiteral("join-styles: yes")};
        break;
    case tkXHTML:
        added = {QStringLiteral("output-xhtml: yes")};
        break;
    case tkXML:
        added = {QStringLiteral("output-xml: yes"), QStringLiteral("add-xml-space: no"),
                 QStringLiteral("add-xml-decl: yes")};
        break;
    }
    QStringList lines;
    for (const char *line : kTidyNormal) {
        lines.append(QLatin1String(line));
        if (lines.last() == QLatin1String("wrap: 0"))
            lines += added;
    }
    return lines;
}

QString TTidyCommands::ReplaceScriptTags(QString text, TTidyKind kind)
{
    // The plain tag closes right after its type attribute, so it does not match inside the form
    // with xml:space, which needs a replacement of its own. Both replacements compare the exact
    // text; a script tag with other attributes or another order is left as it is.
    if (kind == tkXML)
        text.replace(kXmlScript, kEditorScript);
    return text.replace(kPlainScript, kEditorScript);
}

int TTidyCommands::MessageLine(const QString &message)
{
    QString line = TextBefore(message, QStringLiteral(" column"));
    line.remove(QStringLiteral(" column"));
    line.remove(QStringLiteral("line "));
    bool ok = false;
    const int number = line.trimmed().toInt(&ok);
    return ok && number > 0 ? number : 0;
}

QString TTidyCommands::OutputFile()
{
    return GetTempFolder() + QStringLiteral("tidy_output.htm");
}

QString TTidyCommands::ConfigFile()
{
    return GetTempFolder() + QStringLiteral("tidy_config.txt");
}

QString TTidyCommands::MessagesFile()
{
    return GetTempFolder() + QStringLiteral("tidy_messages.txt");
}

// All checks come before the first file is written, so a refused run leaves the exchange files as
// they were. The steps after them depend on their order: old messages removed, text written,
// configuration written, program started, run recorded.
void TTidyCommands::RunTidy(TTidyKind kind)
{
    TDocumentWindow *window = FHost.Documents.ActiveDocument();
    if (!window || !window->EditMemo())
        return;
    // One run at a time: the exchange files have fixed names.
    if (TidyExe->Running()) {
        QApplication::beep();
        return;
    }
    // A remote document, or one without a file on disk, is not tidied. The user is told and the
    // save command called, but the run does not go on after it.
    if (window->File().FIsRemote || !QFileInfo(window->File().FFileName).isFile()) {
        QMessageBox::critical(FHost.Workbench.Window(), FHost.Workbench.Title(),
                              TfrmConstants::Text(TMsg::lblFileNotSavedTidy), QMessageBox::Ok);
        window->actSave();
        return;
    }
    // findExecutable looks a bare name up in the PATH and gives an empty string when no executable
    // is found.
    if (QStandardPaths::findExecutable(TidyExe->ExeName).isEmpty()) {
        QMessageBox::critical(FHost.Workbench.Window(), FHost.Workbench.Title(),
                              TfrmConstants::Text(TMsg::lblTidy), QMessageBox::Ok);
        return;
    }
    // Tidy's exchange files have fixed names: never in a folder others may write to.
    if (!HasPrivateTempFolder()) {
        QMessageBox::critical(FHost.Workbench.Window(), FHost.Workbench.Title(),
                              tr("No private temporary folder could be made for Tidy's files."),
                              QMessageBox::Ok);
        return;
    }
    TCodeEditor *editor = window->EditMemo();
    // The editor's text, unsaved changes included; Tidy reads and writes UTF-8.
    const QString output = OutputFile();
    const QString messages = MessagesFile();
    // A message file left by an earlier run would otherwise be listed as the result of this one if
    // Tidy wrote none.
    QFile::remove(messages);
    if (!WriteBinaryFile(output, editor->text().toUtf8(), nullptr, true))
        return;
    // The configuration names its error file without a folder, so Tidy has to work in the
    // temporary folder for MessagesFile to find it.
    TidyExe->SetExePath(GetTempFolder());
    // join puts line breaks only between the lines; the last line gets its own here.
    if (!WriteBinaryFile(ConfigFile(), Configuration(kind).join(QLatin1Char('\n')).toUtf8() + '\n',
                         nullptr, true))
        return;
    // A failed start throws and leaves before FRun is set, so no run is recorded that never began.
    try {
        TidyExe->Execute();
    } catch (const EAppExec &) {
        return;
    }
    // Tidy's result is taken when it has ended; the window goes on meanwhile.
    FRun = {window, kind, editor->text()};
}

// Has several early ends: the document is gone, its text has changed, or the output cannot be
// read. In each of them the editor's text and the listed messages stay as they were.
void TTidyCommands::tidyFinished()
{
    // The record is taken and emptied in one step, so every way out below leaves FRun clear for
    // the next run.
    const TRun run = std::exchange(FRun, TRun());
    // The document may have gone while Tidy ran.
    TDocumentWindow *window = run.Window;
    // The QPointer is null once the window has been destroyed; the search in Documents also rules
    // out a window that still exists but is no longer among the open ones.
    if (!window || !FHost.Documents.Documents().contains(window) || !window->EditMemo())
        return;
    TCodeEditor *editor = window->EditMemo();
    const QString output = OutputFile();
    const QString messages = MessagesFile();
    // Done before the text is compared, so the window learns of the files even when the result is
    // not applied.
    for (const QString &file : {output, messages})
        window->AddTempFile(file);
    // What Tidy read is no longer the text: its result would undo the edits made meanwhile.
    if (editor->text() != run.Text) {
        QMessageBox::information(
            FHost.Workbench.Window(), FHost.Workbench.Title(),
            tr("The document was changed while HTML Tidy ran; its result was not applied."));
        return;
    }

    // Tidy rewrites the file in place; when it could not repair the markup, the file still holds
    // the text it was given, and that replaces the document just the same.
    QByteArray bytes;
    if (!ReadBinaryFile(output, &bytes))
        return;
    // The line endings come last, so the whole replacement text, whatever breaks Tidy wrote,
    // agrees with the mode the editor is in.
    const QString result =
        withLineEnding(ReplaceScriptTags(QString::fromUtf8(bytes), run.Kind), editor->LineEnding());
    // Read before the replacement, which moves the caret. The same line and column are set
    // afterwards, though Tidy may have moved the text that stood there.
    const int line = editor->CaretLine();
    const int column = editor->CaretColumn();
    // Groups the replacement, so a single undo brings back the text from before Tidy.
    editor->beginUndoAction();
    editor->selectAll();
    editor->replaceSelectedText(result);
    editor->endUndoAction();
    editor->SetCaret(line, column);

    FMessages.clear();
    ReadTextLines(messages, &FMessages);
    // One path for each message: lv_tidy_msgDblClick uses a row's index to look up its document,
    // so both lists have to be changed together.
    FMessageFiles = QStringList(FMessages.size(), window->File().FFileName);
    listMessages();
    ShowPanelDock(PanelContainerDebugTidy);
}

// The event is only watched, not consumed; the list still handles the double click itself.
bool TTidyCommands::eventFilter(QObject *watched, QEvent *event)
{
    // After the view has handled the press: the message under the mouse is the selected one.
    if (event->type() == QEvent::MouseButtonDblClick && lv_tidy_msg &&
        watched == lv_tidy_msg->viewport())
        QMetaObject::invokeMethod(this, &TTidyCommands::lv_tidy_msgDblClick, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

// Runs later than the click, so the list may have been refilled since; the current item, its
// selection and its index are therefore checked again.
void TTidyCommands::lv_tidy_msgDblClick()
{
    QTreeWidgetItem *item = lv_tidy_msg ? lv_tidy_msg->currentItem() : nullptr;
    if (!item || !item->isSelected())
        return;
    const int index = lv_tidy_msg->indexOfTopLevelItem(item);
    if (index < 0 || index >= FMessageFiles.size())
        return;
    const QString path = FMessageFiles.at(index);
    // The document may have been closed since the run, so it is opened by its path before the
    // caret is moved.
    if (!FHost.Documents.OpenDocument(path, QFileInfo(path).suffix(), false))
        return;
    TDocumentWindow *window = FHost.Documents.ActiveDocument();
    if (!window || !window->EditMemo())
        return;
    // A message without a line number still brings its document to the front, with the caret left
    // where it is.
    if (const int line = MessageLine(item->text(0)); line > 0) {
        window->EditMemo()->SetCaret(line, 1);
        window->EditMemo()->ensureCursorVisible();
    }
    // The focus is set on a later pass of the event loop, and the editor may be gone by then; the
    // QPointer turns null in that case.
    QPointer<TCodeEditor> editor = window->EditMemo();
    QMetaObject::invokeMethod(
        this,
        [editor] {
            if (editor)
                editor->setFocus();
        },
        Qt::QueuedConnection);
}
