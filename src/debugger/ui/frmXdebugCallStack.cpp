/*
 * Shows the frames of a call stack response as table rows and asks for a jump to the source when
 * one is double-clicked. ShowCallStack builds each row together with an entry in FItems, so a row
 * number finds the frame's file and line without reading them back from the cells.
 */
#include "debugger/ui/frmXdebugCallStack.h"

#include "debugger/uXdebugTypes.h"
#include "debugger/ui/uXdebugTreeView.h"

#include <QLayout>
#include <QStandardItemModel>
#include <QTreeView>

TfrmXdebugCallStack::TfrmXdebugCallStack(QWidget *parent)
    : TDockableForm(QStringLiteral("frmXdebugCallStack"), tr("Call stack"), parent),
      FModel(new QStandardItemModel(0, 3, this))
{
    FModel->setHorizontalHeaderLabels({tr("Function"), tr("Line"), tr("File name")});
}

void TfrmXdebugCallStack::CreateContent()
{
    FCallStackTree = NewXdebugTreeView(Content(), FModel, {200, 80, 291});
    FCallStackTree->setObjectName(QStringLiteral("CallStackTree"));
    FCallStackTree->setRootIsDecorated(false);
    // The table is for reading only; a double-click must lead to the source and not open a cell
    // editor.
    FCallStackTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Content()->layout()->addWidget(FCallStackTree);
    actCopy = AddPopupItem(FCallStackTree, tr("Copy"), [this] { CopyFocusedCell(FCallStackTree); });
    connect(FCallStackTree, &QTreeView::doubleClicked, this,
            &TfrmXdebugCallStack::CallStackTreeDblClick);
}

QTreeView *TfrmXdebugCallStack::CallStackTree()
{
    EnsureContent();
    return FCallStackTree;
}

void TfrmXdebugCallStack::ShowCallStack(const IXMLResponseStackType *ACallStack)
{
    // Done before the null check, so a null stack empties the window. Removing rows, unlike
    // clearing the model, keeps the header labels.
    FModel->removeRows(0, FModel->rowCount());
    FItems.clear();
    if (!ACallStack)
        return;
    for (const IXMLStackType &frame : ACallStack->Stacks()) {
        TXdebugStackItem item;
        item.Line = frame.Lineno();
        item.File = FileUriToPath(frame.Filename());
        item.Function = frame.Where();
        FItems.append(item);
        QList<QStandardItem *> row{new QStandardItem(item.Function),
                                   new QStandardItem(QString::number(item.Line)),
                                   new QStandardItem(item.File)};
        for (QStandardItem *cell : row)
            cell->setEditable(false);
        FModel->appendRow(row);
    }
}

void TfrmXdebugCallStack::CallStackTreeDblClick()
{
    const QModelIndex focused = FCallStackTree->currentIndex();
    if (!focused.isValid() || focused.row() >= FItems.size())
        return;
    // A copy, because a receiver of the signal might call ShowCallStack, which clears FItems while
    // the values are still in use.
    const TXdebugStackItem item = FItems.at(focused.row());
    emit GotoFilePositionRequested(item.File, item.Line);
}
