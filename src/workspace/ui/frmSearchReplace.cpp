/*
 * Builds a tool window that belongs to the main form and holds one editable combo box, which takes
 * typed text as well as listed entries.
 */
#include "workspace/ui/frmSearchReplace.h"

#include "shell/ui/uCommandNames.h"

#include <QComboBox>
#include <QVBoxLayout>

TfrmSearchReplace::TfrmSearchReplace(QWidget *mainForm)
    : QWidget(mainForm, Qt::Tool), FSearchBox(new QComboBox(this))
{
    setObjectName(wnd::frmSearchReplace);
    setWindowTitle(tr("Find and Replace"));
    FSearchBox->setObjectName(QStringLiteral("cbSearchText"));
    FSearchBox->setEditable(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FSearchBox);
}
