/*
 * Hands the dockable base class its name and translated title.
 */
#include "workspace/ui/uSearchResultsForm.h"

TfrmSearchResults::TfrmSearchResults(QWidget *parent)
    : TDockableForm(QStringLiteral("frmSearchResults"), tr("Search Results"), parent)
{}
