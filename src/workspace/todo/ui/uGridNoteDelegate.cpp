/*
 * Edits notes through a line edit with a button beside it. The full text lives in the editor's
 * Text, filled by setEditorData and stored by setModelData; the line edit only displays it and
 * feeds typing back. The button passes that text out through OnButtonClick, and SetEditorText can
 * put a changed text back.
 */
#include "workspace/todo/ui/uGridNoteDelegate.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QToolButton>

namespace {

// The cell's editor: the text on one line, and the button. The whole text is kept apart, since
// a line edit holds one line.
class TNoteCellEditor : public QWidget
{
public:
    explicit TNoteCellEditor(QWidget *parent)
        : QWidget(parent), Line(new QLineEdit(this)), Button(new QToolButton(this))
    {
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        Line->setFrame(false);
        Button->setText(QStringLiteral("..."));
        Button->setObjectName(QStringLiteral("NoteButton"));
        layout->addWidget(Line, 1);
        layout->addWidget(Button);
        setFocusProxy(Line);
        // textEdited comes from typing only, not from setText, so the flattened line shown by
        // SetText does not overwrite Text.
        QObject::connect(Line, &QLineEdit::textEdited, this,
                         [this](const QString &text) { Text = text; });
    }

    void SetText(const QString &text)
    {
        Text = text;
        const bool severalLines =
            text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
        Line->setText(severalLines
                          ? QString(text).replace(QStringLiteral("\r\n"), QStringLiteral(" "))
                          : text);
        // Typing here would replace Text with the flattened line and lose its breaks: a CR LF b is
        // shown as "a b".
        Line->setReadOnly(severalLines);
    }

    QLineEdit *Line;
    QToolButton *Button;
    QString Text;
};

} // namespace

QString TGridNoteDelegate::EditorText(QWidget *editor)
{
    // A widget of another type gives an empty text.
    auto *cell = dynamic_cast<TNoteCellEditor *>(editor);
    return cell ? cell->Text : QString();
}

void TGridNoteDelegate::SetEditorText(QWidget *editor, const QString &text)
{
    if (auto *cell = dynamic_cast<TNoteCellEditor *>(editor))
        cell->SetText(text);
}

QWidget *TGridNoteDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                         const QModelIndex &index) const
{
    auto *editor = new TNoteCellEditor(parent);
    // The index follows its cell when rows move and turns invalid when the row is removed, which
    // the click handler checks.
    const QPersistentModelIndex cell(index);
    // The editors are made by a const call; the click is the delegate's signal all the same.
    auto *self = const_cast<TGridNoteDelegate *>(this);
    // With the editor as context, the connection ends when the editor is destroyed.
    connect(editor->Button, &QToolButton::clicked, editor, [self, editor, cell] {
        if (cell.isValid())
            emit self->OnButtonClick(cell, editor, editor->Text);
    });
    return editor;
}

void TGridNoteDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    SetEditorText(editor, index.data(Qt::EditRole).toString());
}

void TGridNoteDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                     const QModelIndex &index) const
{
    model->setData(index, EditorText(editor));
}
