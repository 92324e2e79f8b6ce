/*
 * Builds the window in which a snippet's name and content are typed, and keeps its Ok button and
 * popup in step with them. The caller fills it through the setters, shows it and then reads Name
 * and Content. Text comes in through SetContent or an import and goes out through Content, and on
 * each of these ways its line breaks are brought to CR LF. UpdateOkState decides whether Ok can be
 * pressed, while PopupmenuPopup settles the popup's edit items just before the menu opens.
 */
#include "authoring/ui/dialogs/dlgSnippet.h"

#include "authoring/uSnippetCategories.h"
#include "shell/document/uFileIO.h"
#include "shell/uTextCommands.h"
#include "shell/ui/editor/uCodeEditor.h"

#include <Qsci/qscilexer.h>

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

Tdlg_snippet::Tdlg_snippet(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_snippet"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    resize(560, 440);
    auto *layout = new QVBoxLayout(this);
    HeaderPanel = new QLabel(this);
    HeaderPanel->setObjectName(QStringLiteral("HeaderPanel"));
    QFont bold = HeaderPanel->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    HeaderPanel->setFont(bold);
    HeaderPanel->setMargin(6);
    HeaderPanel->setAutoFillBackground(true);
    HeaderPanel->setBackgroundRole(QPalette::Base);
    layout->addWidget(HeaderPanel);

    auto *nameLabel = new QLabel(tr("Name:"), this);
    edt_snippetname = new QLineEdit(this);
    edt_snippetname->setObjectName(QStringLiteral("edt_snippetname"));
    nameLabel->setBuddy(edt_snippetname);
    layout->addWidget(nameLabel);
    layout->addWidget(edt_snippetname);
    layout->addWidget(new QLabel(tr("Contents:"), this));
    lblMoreOptions =
        new QLabel(tr("Right-click in the edit-field below to see more options... "), this);
    lblMoreOptions->setObjectName(QStringLiteral("lblMoreOptions"));
    lblMoreOptions->setEnabled(false);
    layout->addWidget(lblMoreOptions);

    SnippetMemo = new TCodeEditor(this);
    SnippetMemo->setObjectName(QStringLiteral("SnippetMemo"));
    // Margin 0 holds the line numbers and is as wide as four zeros, so numbers up to 9999 fit.
    // Margin 1 gets no width, which hides it.
    SnippetMemo->setMarginType(0, QsciScintilla::NumberMargin);
    SnippetMemo->setMarginWidth(0, QStringLiteral("0000"));
    SnippetMemo->setMarginWidth(1, 0);
    SnippetMemo->setWrapMode(QsciScintilla::WrapWord);
    SnippetMemo->setTabWidth(4);
    SnippetMemo->setIndentationsUseTabs(true);
    SnippetMemo->SetLineEnding(0);
    // The mode sets the break that Enter types and leaves text already present alone, so
    // SetContent and the import convert theirs themselves.
    SnippetMemo->setEolMode(QsciScintilla::EolWindows);
    // With this policy the editor emits customContextMenuRequested instead of opening a menu of
    // its own; the connection below answers it with Popupmenu.
    SnippetMemo->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(SnippetMemo, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOk = new QPushButton(tr("Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancel = new QPushButton(tr("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    Popupmenu = new QMenu(this);
    Popupmenu->setObjectName(QStringLiteral("Popupmenu"));
    // Makes one popup item: run is called when it is chosen, and a null key leaves it without a
    // shortcut.
    auto add = [this](const char *name, const QString &caption, const char *key, auto run) {
        QAction *item = Popupmenu->addAction(caption, this, run);
        item->setObjectName(QLatin1String(name));
        if (key)
            item->setShortcut(QKeySequence(QLatin1String(key)));
        // The editor's own keys do the work; the items only show them.
        item->setShortcutContext(Qt::WidgetShortcut);
        return item;
    };
    btnImport = add("btnImport", tr("Import..."), nullptr, [this] { btnImportClick(); });
    btnCursor =
        add("btnCursor", tr("Insert Cursor Position"), nullptr, [this] { btnCursorClick(); });
    Popupmenu->addSeparator();
    btnUndo = add("btnUndo", tr("Undo"), "Ctrl+Z", [this] { SnippetMemo->undo(); });
    btnRedo = add("btnRedo", tr("Redo"), "Ctrl+Y", [this] { SnippetMemo->redo(); });
    Popupmenu->addSeparator();
    btnCut = add("btnCut", tr("Cut"), "Ctrl+X", [this] { SnippetMemo->cut(); });
    btnCopy = add("btnCopy", tr("Copy"), "Ctrl+C", [this] { SnippetMemo->copy(); });
    btnPaste = add("btnPaste", tr("Paste"), "Ctrl+V", [this] { SnippetMemo->paste(); });
    Popupmenu->addSeparator();
    btnSelectAll =
        add("btnSelectAll", tr("Select &All"), "Ctrl+A", [this] { SnippetMemo->selectAll(); });
    // The items' states are worked out at each opening, so nothing has to follow the selection,
    // the undo history or the clipboard in between.
    connect(Popupmenu, &QMenu::aboutToShow, this, &Tdlg_snippet::PopupmenuPopup);
    connect(SnippetMemo, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { Popupmenu->popup(SnippetMemo->mapToGlobal(at)); });

    connect(edt_snippetname, &QLineEdit::textChanged, this, &Tdlg_snippet::UpdateOkState);
    connect(SnippetMemo, &QsciScintilla::textChanged, this, &Tdlg_snippet::UpdateOkState);
    // The signals above report changes only, so the starting state is set by hand: with both
    // fields still empty, Ok begins disabled.
    UpdateOkState();
    edt_snippetname->setFocus();
}

// Runs each time the window is shown, so a place it was dragged to earlier is dropped. On a free
// area of 1920 by 1080 starting at 0,0, a window of 560 by 440 goes to 680,320.
void Tdlg_snippet::showEvent(QShowEvent *event)
{
    // Centred on the screen, the name ready for typing.
    if (QScreen *screen = parentWidget() ? parentWidget()->screen() : QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    UpdateOkState();
    edt_snippetname->setFocus();
    QDialog::showEvent(event);
}

// The title set here also heads the message boxes of showError.
void Tdlg_snippet::SetHeader(const QString &caption)
{
    HeaderPanel->setText(caption);
    setWindowTitle(caption);
}

QString Tdlg_snippet::Name() const
{
    return edt_snippetname->text();
}

void Tdlg_snippet::SetName(const QString &name)
{
    edt_snippetname->setText(name);
}

QString Tdlg_snippet::Content() const
{
    // Converted on the way out too, so the result does not depend on the breaks the editor holds
    // at that moment.
    return WithLineBreak(SnippetMemo->text(), QStringLiteral("\r\n"));
}

void Tdlg_snippet::SetContent(const QString &content)
{
    SnippetMemo->setText(WithLineBreak(content, QStringLiteral("\r\n")));
}

void Tdlg_snippet::SetCursorItemVisible(bool visible)
{
    btnCursor->setVisible(visible);
}

void Tdlg_snippet::SetLexer(QsciLexer *lexer)
{
    // QScintilla does not take ownership of a lexer, so the dialog becomes its parent and deletes
    // it at its own end.
    if (lexer)
        lexer->setParent(this);
    SnippetMemo->setLexer(lexer);
    // A default-built FFont means that no font was set yet. A lexer given here does not receive
    // FFont, so SetEditorFont has to be called after SetLexer to reach it.
    if (!lexer && FFont != QFont())
        SnippetMemo->setFont(FFont);
}

void Tdlg_snippet::SetEditorFont(const QFont &font)
{
    FFont = font;
    SnippetMemo->setFont(font);
    SnippetMemo->setMarginsFont(font);
    // Styled text is drawn in the lexer's fonts, not the editor's, so the font has to be handed to
    // the lexer as well.
    if (QsciLexer *lexer = SnippetMemo->lexer())
        lexer->setFont(font);
}

void Tdlg_snippet::UpdateOkState()
{
    // Blanks count as text: a name of one space and a content of one line break are enough to
    // enable Ok.
    btnOk->setEnabled(!edt_snippetname->text().isEmpty() && SnippetMemo->length() > 0);
}

void Tdlg_snippet::PopupmenuPopup()
{
    btnUndo->setEnabled(SnippetMemo->isUndoAvailable());
    btnRedo->setEnabled(SnippetMemo->isRedoAvailable());
    btnCut->setEnabled(SnippetMemo->hasSelectedText());
    btnCopy->setEnabled(SnippetMemo->hasSelectedText());
    // Only text counts, so a clipboard holding just a picture leaves Paste disabled.
    btnPaste->setEnabled(!QApplication::clipboard()->text().isEmpty());
}

void Tdlg_snippet::btnImportClick()
{
    const QString fileName = QFileDialog::getOpenFileName(this, btnImport->text());
    // An empty name means the file dialog was cancelled. This exit and the two after it leave the
    // editor untouched.
    if (fileName.isEmpty())
        return;
    const QString shown = QFileInfo(fileName).fileName();
    QByteArray bytes;
    if (!ReadBinaryFile(fileName, &bytes)) {
        showError(tr("The file \"%1\" could not be read.").arg(shown));
        return;
    }
    // A binary file would put text into the item that no one can read, and its NUL characters
    // cannot be kept in the list file.
    const QString text = DecodeText(bytes);
    if (text.contains(QChar(0))) {
        showError(tr("The file \"%1\" is not a text file; nothing was imported.").arg(shown));
        return;
    }
    // Replaces the selection, or inserts at the caret when nothing is selected; the rest of the
    // content stays.
    SnippetMemo->replaceSelectedText(WithLineBreak(text, QStringLiteral("\r\n")));
}

void Tdlg_snippet::showError(const QString &text)
{
    QMessageBox::warning(this, windowTitle(), text);
}

void Tdlg_snippet::btnCursorClick()
{
    // Selected text is replaced by the marker, not kept beside it.
    SnippetMemo->replaceSelectedText(QLatin1String(SnippetCaretMarker));
}
