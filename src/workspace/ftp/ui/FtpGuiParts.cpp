#include "workspace/ftp/ui/FtpGuiParts.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TDirectoryPanel::TDirectoryPanel(QWidget *owner) : QWidget(owner), FCombo(new QComboBox(this))
{
    FCombo->setEditable(true);
    FCombo->setInsertPolicy(QComboBox::NoInsert);
    FCombo->clear();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->addWidget(FCombo);
    FCombo->installEventFilter(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

bool TDirectoryPanel::eventFilter(QObject *watched, QEvent *event)
{
    // The combo box holds the focus and hands its keys to its line edit directly, past any
    // filter of the line edit; a key the line edit leaves alone comes back up to the combo box.
    // So the keys are watched on the combo box alone, which sees each of them once.
    if (watched != FCombo ||
        (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (event->type() == QEvent::KeyPress && key->key() == Qt::Key_Up &&
        !(key->modifiers() & Qt::AltModifier))
        // Up means the parent folder, not the previous entry of the history.
        return true;
    if (event->type() == QEvent::KeyRelease && !key->isAutoRepeat())
        emit keyReleased(key->key());
    return QWidget::eventFilter(watched, event);
}

QString TDirectoryPanel::GetDirectory() const
{
    return FCombo->currentText();
}

void TDirectoryPanel::SetDirectory(const QString &value)
{
    if (!value.isEmpty() && FCombo->findText(value, Qt::MatchFixedString) < 0)
        FCombo->addItem(value);
    FCombo->setEditText(value);
}

QStringList TDirectoryPanel::GetHistory() const
{
    QStringList items;
    for (int i = 0; i < FCombo->count(); ++i)
        items.append(FCombo->itemText(i));
    return items;
}

void TDirectoryPanel::SetHistory(const QStringList &strings)
{
    const QString text = FCombo->currentText();
    FCombo->clear();
    FCombo->addItems(strings);
    FCombo->setEditText(strings.isEmpty() ? QString() : text);
}

TCenterPanel::TCenterPanel(QWidget *owner) : QWidget(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void TCenterPanel::SetContent(QWidget *content)
{
    layout()->addWidget(content);
}

TLogPanel::TLogPanel(QWidget *owner) : QWidget(owner), FMemo(new QPlainTextEdit(this))
{
    FMemo->setReadOnly(true);
    FMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FMemo);
    resize(width(), 96);
}

void TLogPanel::AddLine(const QString &text)
{
    FMemo->appendPlainText(text);
}

QStringList TLogPanel::Lines() const
{
    const QString text = FMemo->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}
