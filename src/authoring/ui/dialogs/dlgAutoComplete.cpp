/*
 * Builds a small form for one completion item: a name, a result text in a code editor, and a fixed
 * example of its use. The dialog stores nothing itself; its input stays in the two public widgets.
 * The name field drives the OK button through edt_nameChange(), which runs at construction, on
 * every change of the name and again at each showing.
 */
#include "authoring/ui/dialogs/dlgAutoComplete.h"

#include "shell/ui/editor/uCodeEditor.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

Tdlg_autocomplete::Tdlg_autocomplete(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_autocomplete"));
    setWindowTitle(tr("Auto Completion Item"));
    // setWindowFlags() replaces the whole set of flags, so the title bar and the close button have
    // to be named here along with the tool window type.
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    resize(480, 440);
    auto *layout = new QVBoxLayout(this);
    auto *header = new QLabel(tr("Auto Completion Item"), this);
    header->setObjectName(QStringLiteral("HeaderPanel"));
    QFont bold = header->font();
    bold.setBold(true);
    // Scales the inherited size, so the header follows the application font: 10 pt becomes 12 pt.
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    header->setFont(bold);
    header->setMargin(6);
    header->setAutoFillBackground(true);
    header->setBackgroundRole(QPalette::Base);
    layout->addWidget(header);

    auto *idRow = new QHBoxLayout;
    auto *idLabel = new QLabel(tr("ID:"), this);
    edt_name = new QLineEdit(this);
    edt_name->setObjectName(QStringLiteral("edt_name"));
    idLabel->setBuddy(edt_name);
    idRow->addWidget(idLabel);
    idRow->addWidget(edt_name, 1);
    auto *idHint = new QLabel(tr("Example: <html>"), this);
    // Plain text is forced because a label left to detect the format could take "<html>" for
    // markup and not show it. The hints and example values below are set the same way.
    idHint->setTextFormat(Qt::PlainText);
    idHint->setEnabled(false);
    idRow->addWidget(idHint);
    layout->addLayout(idRow);

    layout->addWidget(new QLabel(tr("Result"), this));
    memo_result = new TCodeEditor(this);
    memo_result->setObjectName(QStringLiteral("memo_result"));
    memo_result->setMarginType(0, QsciScintilla::NumberMargin);
    // The margin is made as wide as the text "000", which leaves room for three-digit line
    // numbers.
    memo_result->setMarginWidth(0, QStringLiteral("000"));
    // Width 0 hides margin 1, leaving the line numbers next to the text.
    memo_result->setMarginWidth(1, 0);
    memo_result->setWrapMode(QsciScintilla::WrapWord);
    memo_result->setTabWidth(4);
    memo_result->setIndentationsUseTabs(true);
    // A new item starts with just the cursor mark. A caller that edits an existing item replaces
    // this text.
    memo_result->setText(QStringLiteral("|"));
    layout->addWidget(memo_result, 1);
    for (const QString &text :
         {tr("The character | marks the place of the cursor."), tr("Example: <html>|</html>")}) {
        auto *hint = new QLabel(text, this);
        hint->setTextFormat(Qt::PlainText);
        layout->addWidget(hint);
    }

    auto *example = new QGroupBox(tr(" Example "), this);
    example->setObjectName(QStringLiteral("gbExample"));
    auto *rows = new QGridLayout(example);
    const QString lines[][2] = {{tr("Enter:"), QStringLiteral("<html>")},
                                {tr("Press:"), QStringLiteral("Ctrl+J")},
                                {tr("Result:"), QStringLiteral("<html>[cursor]</html>")}};
    int row = 0;
    for (const auto &line : lines) {
        rows->addWidget(new QLabel(line[0], example), row, 0);
        auto *value = new QLabel(line[1], example);
        value->setTextFormat(Qt::PlainText);
        // row moves on here, after the label and its value have both used it, so the pair shares
        // one grid row.
        rows->addWidget(value, row++, 1);
    }
    rows->setColumnStretch(1, 1);
    layout->addWidget(example);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(tr("Ok"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // As the default button, OK is also pressed by Enter in the name field, provided it is
    // enabled.
    btnOK->setDefault(true);
    btnCancel = new QPushButton(tr("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(edt_name, &QLineEdit::textChanged, this, &Tdlg_autocomplete::edt_nameChange);
    // No change signal has come yet, so this call sets the first state: the name is empty and OK
    // starts disabled.
    edt_nameChange();
}

// Centres the dialog on the parent's screen, or on the primary screen without a parent. This
// happens at each showing, so a position the user dragged it to is not kept. If there is no screen
// the move is skipped.
void Tdlg_autocomplete::showEvent(QShowEvent *event)
{
    // rect() is in the dialog's own coordinates, so its centre is the offset from the corner to
    // the middle. A 480 by 440 dialog on a free area of 1920 by 1080 at the origin goes to 959 -
    // 239 = 720 and 539 - 219 = 320.
    if (QScreen *screen = parentWidget() ? parentWidget()->screen() : QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    edt_nameChange();
    edt_name->setFocus();
    QDialog::showEvent(event);
}

void Tdlg_autocomplete::edt_nameChange()
{
    btnOK->setEnabled(!edt_name->text().isEmpty());
}
