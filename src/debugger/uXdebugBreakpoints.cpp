#include "debugger/uXdebugBreakpoints.h"

#include "shell/uOpenDocument.h"

TXdebugBreakpointList::TXdebugBreakpointList(QObject *parent) : QObject(parent) {}

QList<TXdebugBreakpoint> TXdebugBreakpointList::ForFile(const QString &fileName) const
{
    QList<TXdebugBreakpoint> result;
    for (const TXdebugBreakpoint &b : FItems) {
        if (SameFileName(b.FileName, fileName))
            result.append(b);
    }
    return result;
}

int TXdebugBreakpointList::IndexOf(const QString &fileName, int lineNo) const
{
    for (int i = 0; i < FItems.size(); ++i) {
        if (FItems[i].LineNo == lineNo && SameFileName(FItems[i].FileName, fileName))
            return i;
    }
    return -1;
}

bool TXdebugBreakpointList::ToggleBreakpoint(const QString &fileName, int lineNo)
{
    const int index = IndexOf(fileName, lineNo);
    if (index >= 0) {
        Delete(index);
        return false;
    }
    Add({fileName, lineNo, true});
    return true;
}

void TXdebugBreakpointList::Add(const TXdebugBreakpoint &breakpoint)
{
    FItems.append(breakpoint);
    emit Changed();
}

void TXdebugBreakpointList::SetEnabled(int index, bool enabled)
{
    if (index < 0 || index >= FItems.size() || FItems[index].Enabled == enabled)
        return;
    FItems[index].Enabled = enabled;
    emit Changed();
}

void TXdebugBreakpointList::Delete(int index)
{
    if (index < 0 || index >= FItems.size())
        return;
    FItems.removeAt(index);
    emit Changed();
}

void TXdebugBreakpointList::Clear()
{
    if (FItems.isEmpty())
        return;
    FItems.clear();
    emit Changed();
}

void TXdebugBreakpointList::Assign(const QList<TXdebugBreakpoint> &breakpoints)
{
    FItems = breakpoints;
    emit Changed();
}

void TXdebugBreakpointList::RenameFile(const QString &oldName, const QString &newName)
{
    bool changed = false;
    for (TXdebugBreakpoint &b : FItems) {
        if (SameFileName(b.FileName, oldName)) {
            b.FileName = newName;
            changed = true;
        }
    }
    if (changed)
        emit Changed();
}

void TXdebugBreakpointList::SetBreakOnExceptions(TXdebugBreakExceptions value)
{
    FBreakOnExceptions = value;
}
