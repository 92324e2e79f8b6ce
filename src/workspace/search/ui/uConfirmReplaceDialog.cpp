/*
 * Asks whether one match should be replaced and gives the answer as the dialog's result code. The
 * constructor ties each button to done with its own code, SetMatchText puts the match into the
 * question, and the caller reads the answer from exec.
 */
#include "workspace/search/ui/uConfirmReplaceDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TConfirmReplaceDialog::TConfirmReplaceDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ConfirmReplaceDialog"));
    setWindowTitle(tr("Confirm replace"));
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    auto *image = new QLabel(this);
    image->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    row->addWidget(image, 0, Qt::AlignTop);
    lblConfirmation = new QLabel(this);
    lblConfirmation->setObjectName(QStringLiteral("lblConfirmation"));
    lblConfirmation->setWordWrap(true);
    row->addWidget(lblConfirmation, 1);
    layout->addLayout(row);

    auto *buttons = new QDialogButtonBox(this);
    const struct
    {
        const char *name;
        QString caption;
        int result;
    } rows[] = {
        {"btnReplace", tr("&Yes"), mrYes},
        {"btnSkip", tr("&No"), mrNo},
        {"btnCancel", tr("Cancel"), mrCancel},
        {"btnReplaceAll", tr("Yes to &all"), mrYesToAll},
    };
    for (const auto &r : rows) {
        // ActionRole gives the button no accepting or rejecting meaning, so the result comes only
        // from the code in its row.
        QPushButton *button = buttons->addButton(r.caption, QDialogButtonBox::ActionRole);
        button->setObjectName(QLatin1String(r.name));
        // Copied out of the row because the table is gone when the constructor returns, while the
        // click comes later.
        const int result = r.result;
        connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
        // Enter answers Yes.
        if (result == mrYes)
            button->setDefault(true);
    }
    layout->addWidget(buttons);
}

void TConfirmReplaceDialog::SetMatchText(const QString &text, int x, int y)
{
    Q_UNUSED(x);
    Q_UNUSED(y);
    lblConfirmation->setText(tr("Replace this occurence of \"%1\"?").arg(text));
}

QString TConfirmReplaceDialog::Question() const
{
    return lblConfirmation->text();
}
