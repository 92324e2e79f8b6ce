/*
 * Collects an id, a position and box measures for a div and passes them to DivContainerText()
 * together with the selected text. The selection is taken in the constructor and kept in the
 * channel's MemoSelect, from where Fields() reads it. BuildText() gathers the fields anew at each
 * call, so it reflects the current input.
 */
#include "authoring/ui/dialogs/dlgDivContainer.h"

#include "authoring/ui/dialogs/uCommonAttributeFields.h"
#include "authoring/ui/uInsertionChannel.h"
#include "shell/ui/editor/uCodeEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>

Tdlg_divContainer::Tdlg_divContainer(TInsertionChannel *channel, QWidget *parent)
    : TMarkupDialog(channel, tr("CSS: Positioning"), parent)
{
    // The selection the div will wrap, captured now.
    TCodeEditor *editor = Channel->ActiveEditor();
    // Without an active editor MemoSelect is emptied, so a selection left from an earlier use
    // cannot get into the div.
    Channel->MemoSelect = editor ? editor->selectedText() : QString();

    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    edt_id = AddFormEdit(form, "edt_id", tr("Id:"));
    cb_position = new QComboBox;
    cb_position->setObjectName(QStringLiteral("cb_position"));
    cb_position->addItems(DivPositionItems());
    // Preselects by text. The box is not editable, so this has an effect only while
    // DivPositionItems() contains that word.
    cb_position->setCurrentText(QStringLiteral("absolute"));
    form->addRow(tr("Position:"), cb_position);
    edt_top = AddFormEdit(form, "edt_top", tr("Top:"));
    edt_left = AddFormEdit(form, "edt_left", tr("Left:"));
    edt_width = AddFormEdit(form, "edt_width", tr("Width:"));
    edt_height = AddFormEdit(form, "edt_height", tr("Height:"));
    edt_index = AddFormEdit(form, "edt_index", tr("Z-Index:"));
    // No pages: the fields stand in place of the page control.
    PageControl->addTab(page, QString());
    PageControl->tabBar()->hide();
    AddEscapeBelow(tr("Escape all double quotes \""));
}

TDivContainerFields Tdlg_divContainer::Fields() const
{
    // Designated initializers must follow the order in which the struct declares its members, so a
    // reordering there has to be repeated here.
    return {.Id = edt_id->text(),
            .Position = cb_position->currentText(),
            .Top = edt_top->text(),
            .Left = edt_left->text(),
            .Width = edt_width->text(),
            .Height = edt_height->text(),
            .ZIndex = edt_index->text(),
            .Selection = Channel->MemoSelect,
            .Escape = chk_escape->isChecked()};
}

QString Tdlg_divContainer::BuildText() const
{
    return DivContainerText(Fields());
}
