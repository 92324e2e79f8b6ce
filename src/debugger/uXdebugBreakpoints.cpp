/*
 * Keeps the debugger's breakpoints and builds the engine commands for them. A setter that changes
 * a value ends in Changed, which calls the callback the list installed in Add, and the list passes
 * that on as xletChanged. BeginUpdate and EndUpdate gather several changes into one report. The
 * exception breakpoints live apart from the items and get no callback from the list, so they are
 * neither counted nor saved with a project.
 */
#include "debugger/uXdebugBreakpoints.h"

#include "debugger/uXdebugTypes.h"
#include "shell/document/uOpenDocument.h"

#include <QStringView>

namespace {

// Indexed by the enum's value, so the order must follow TXdebugBreakpointType.
constexpr std::array<QStringView, 6> TypeNames = {u"line",      u"call",        u"return",
                                                  u"exception", u"conditional", u"watch"};
constexpr std::array<QStringView, 2> BreakpointStateNames = {u"enabled", u"disabled"};
// Must keep the order of XdebugBreakExceptionKinds, since kindIndex finds the position there and
// it is used here.
constexpr std::array<QStringView, 7> ExceptionNames = {
    u"Warning",      u"Notice",      u"Strict standards",
    u"Parse error",  u"Fatal error", u"Catchable fatal error",
    u"Unknown error"};

// Turns a flag bit into an array position: xbeParseError is 1 << 3, the fourth kind, and gives 3.
// A value that is not exactly one listed kind, such as two flags combined, gives 0, the warning.
int kindIndex(TXdebugBreakException kind)
{
    for (size_t i = 0; i < XdebugBreakExceptionKinds.size(); ++i)
        if (XdebugBreakExceptionKinds[i] == kind)
            return int(i);
    return 0;
}

} // namespace

QString XdebugBreakpointTypeName(TXdebugBreakpointType type)
{
    // A value beyond the last type reads as "line" instead of indexing past the end.
    return TypeNames[size_t(type) < TypeNames.size() ? size_t(type) : 0].toString();
}

QString XdebugBreakpointStateName(TXdebugBreakpointState state)
{
    return BreakpointStateNames[state == xbsDisabled ? 1 : 0].toString();
}

QString XdebugBreakExceptionName(TXdebugBreakException kind)
{
    return ExceptionNames[size_t(kindIndex(kind))].toString();
}

// --- TXdebugBreakpoint

TXdebugBreakpoint::TXdebugBreakpoint() : FLocalId(NextTransactionId()) {}

TXdebugBreakpoint::~TXdebugBreakpoint()
{
    FOnChange = nullptr;
}

// Storing an equal value reports nothing, so a listener that writes back the value it was told of
// does not set off another report.
template <typename T> void TXdebugBreakpoint::set(T &field, const T &value)
{
    if (field == value)
        return;
    field = value;
    Changed();
}

void TXdebugBreakpoint::SetBreakpointType(TXdebugBreakpointType value)
{
    set(FBreakpointType, value);
}
void TXdebugBreakpoint::SetFilename(const QString &value)
{
    set(FFilename, value);
}
void TXdebugBreakpoint::SetLineno(int value)
{
    set(FLineno, value);
}
void TXdebugBreakpoint::SetState(TXdebugBreakpointState value)
{
    set(FState, value);
}
void TXdebugBreakpoint::SetFunctionName(const QString &value)
{
    set(FFunctionName, value);
}
void TXdebugBreakpoint::SetTemporary(bool value)
{
    set(FTemporary, value);
}
void TXdebugBreakpoint::SetHitValue(int value)
{
    set(FHitValue, value);
}
void TXdebugBreakpoint::SetHitCondition(int value)
{
    set(FHitCondition, value);
}
void TXdebugBreakpoint::SetExpression(const QString &value)
{
    set(FExpression, value);
}
void TXdebugBreakpoint::SetExceptionName(const QString &value)
{
    set(FExceptionName, value);
}

void TXdebugBreakpoint::Changed()
{
    if (FUpdateCount == 0 && FOnChange)
        FOnChange(this);
}

// The count drops before Changed looks at it, so in nested updates only the outermost end reports:
// going from 2 to 1 is silent, from 1 to 0 is not. Each BeginUpdate needs its EndUpdate, or the
// breakpoint stays silent. With notify set, the report comes even when no value changed.
void TXdebugBreakpoint::EndUpdate(bool notify)
{
    --FUpdateCount;
    if (notify)
        Changed();
}

// The destination keeps its own local id and callback. A new field has to be added here too, or
// copies such as those made for removals and held requests lose it.
void TXdebugBreakpoint::AssignTo(TXdebugBreakpoint &dest) const
{
    dest.BeginUpdate();
    dest.SetBreakpointType(FBreakpointType);
    dest.SetFilename(FFilename);
    dest.SetLineno(FLineno);
    dest.SetState(FState);
    dest.SetFunctionName(FFunctionName);
    dest.SetTemporary(FTemporary);
    dest.SetHitValue(FHitValue);
    dest.SetHitCondition(FHitCondition);
    dest.SetExpression(FExpression);
    dest.SetExceptionName(FExceptionName);
    dest.EndUpdate(true);
}

// --- TXdebugBreakpointList

TXdebugBreakpointList::TXdebugBreakpointList(TXdebugBreakpointImagesEvent imagesChanged,
                                             TXdebugBreakpointListEvent listChanged)
    : FOnListChange(std::move(listChanged)), FOnImagesChange(std::move(imagesChanged))
{
    // Position i holds the kind at i in XdebugBreakExceptionKinds, the index ExceptionBreakpoint
    // uses to find it again.
    for (size_t i = 0; i < FExceptionBreakpoints.size(); ++i) {
        auto breakpoint = std::make_unique<TXdebugBreakpoint>();
        breakpoint->SetBreakpointType(xbtException);
        breakpoint->SetState(xbsEnabled);
        breakpoint->SetExceptionName(XdebugBreakExceptionName(XdebugBreakExceptionKinds[i]));
        FExceptionBreakpoints[i] = std::move(breakpoint);
    }
}

TXdebugBreakpointList::~TXdebugBreakpointList()
{
    // The owner is going: nobody is told about the breakpoints that go with the list.
    FOnListChange = nullptr;
    FOnImagesChange = nullptr;
}

void TXdebugBreakpointList::listChanged(TXdebugBreakpoint *breakpoint, TXdebugListEventType action)
{
    if (FOnListChange)
        FOnListChange(this, breakpoint, action);
}

void TXdebugBreakpointList::imagesChanged()
{
    if (FOnImagesChange)
        FOnImagesChange(this);
}

int TXdebugBreakpointList::Add(std::unique_ptr<TXdebugBreakpoint> breakpoint)
{
    // Taken before the move, which leaves the parameter empty.
    TXdebugBreakpoint *added = breakpoint.get();
    FItems.push_back(std::move(breakpoint));
    // Installed only now, so values set before Add cause no change reports, and the listener first
    // hears of the breakpoint as added.
    added->SetChangeCallback([this](TXdebugBreakpoint *b) { ItemChanged(b); });
    listChanged(added, xletAdded);
    return int(FItems.size()) - 1;
}

void TXdebugBreakpointList::Delete(int index)
{
    if (index < 0 || index >= Count())
        return;
    // The original is destroyed by the erase, and the listener is called after it, when the list
    // no longer holds the breakpoint. It therefore gets this local copy, whose pointer is valid
    // only during the call. The copy's own fresh id is overwritten, because sessions look the
    // breakpoint up by the original's.
    TXdebugBreakpoint copy;
    FItems[size_t(index)]->AssignTo(copy);
    copy.SetLocalId(FItems[size_t(index)]->LocalId());
    FItems.erase(FItems.begin() + index);
    listChanged(&copy, xletRemoved);
}

void TXdebugBreakpointList::ItemChanged(TXdebugBreakpoint *breakpoint)
{
    listChanged(breakpoint, xletChanged);
}

void TXdebugBreakpointList::Clear()
{
    // Going backwards, an erase does not shift the items still to be deleted.
    for (int i = Count() - 1; i >= 0; --i)
        Delete(i);
}

TXdebugBreakpoint *TXdebugBreakpointList::ExceptionBreakpoint(TXdebugBreakException kind) const
{
    return FExceptionBreakpoints[size_t(kindIndex(kind))].get();
}

void TXdebugBreakpointList::ToggleBreakpoint(const QString &fileName, int lineNo)
{
    for (int i = 0; i < Count(); ++i) {
        if (FItems[size_t(i)]->Lineno() == lineNo &&
            SameFileName(FItems[size_t(i)]->Filename(), fileName)) {
            // Returning at once matters, as the erase has shifted the later items. If two
            // breakpoints share the line, one toggle removes only the first.
            Delete(i);
            return;
        }
    }
    // The type and state keep their defaults, line and enabled.
    auto breakpoint = std::make_unique<TXdebugBreakpoint>();
    breakpoint->SetFilename(fileName);
    breakpoint->SetLineno(lineNo);
    Add(std::move(breakpoint));
}

void TXdebugBreakpointList::RenameFile(const QString &oldName, const QString &newName)
{
    // Each item whose name really changes is reported on its own through its setter.
    for (const auto &b : FItems)
        if (SameFileName(b->Filename(), oldName))
            b->SetFilename(newName);
}

void TXdebugBreakpointList::SetBreakOnExceptions(TXdebugBreakExceptions value)
{
    // Goes out through the images callback, not the list callback, and does so even when the value
    // is the same as before.
    FBreakOnExceptions = value;
    imagesChanged();
}

void TXdebugBreakpointList::SetBreakpointImageIndex(int value)
{
    FBreakpointImageIndex = value;
    imagesChanged();
}

void TXdebugBreakpointList::SetBreakpointDisabledImageIndex(int value)
{
    FBreakpointDisabledImageIndex = value;
    imagesChanged();
}

void TXdebugBreakpointList::SetRunMarkImageIndex(int value)
{
    FRunMarkImageIndex = value;
    imagesChanged();
}

void TXdebugBreakpointList::LoadFromProject(const QList<TXdebugProjectBreakpoint> &breakpoints)
{
    // Listeners hear a removal for each old item before the first addition.
    Clear();
    for (const TXdebugProjectBreakpoint &item : breakpoints) {
        auto breakpoint = std::make_unique<TXdebugBreakpoint>();
        breakpoint->SetFilename(item.FileName);
        breakpoint->SetLineno(item.LineNo);
        breakpoint->SetState(item.Enabled ? xbsEnabled : xbsDisabled);
        Add(std::move(breakpoint));
    }
}

QList<TXdebugProjectBreakpoint> TXdebugBreakpointList::SaveToProject() const
{
    QList<TXdebugProjectBreakpoint> result;
    // Local ids are not stored; loading creates breakpoints with fresh ones.
    for (const auto &b : FItems)
        result.append({b->Filename(), b->Lineno(), b->State() == xbsEnabled});
    return result;
}

// --- TXdebugBreakpointRequest

namespace {

QString commandOf(TXdebugBreakpointRequest::Kind kind)
{
    // Set leaves the switch for the shared return below, so the function yields a command name for
    // any value.
    switch (kind) {
    case TXdebugBreakpointRequest::Remove:
        return QStringLiteral("breakpoint_remove");
    case TXdebugBreakpointRequest::Update:
        return QStringLiteral("breakpoint_update");
    case TXdebugBreakpointRequest::Set:
        break;
    }
    return QStringLiteral("breakpoint_set");
}

} // namespace

TXdebugBreakpointRequest::TXdebugBreakpointRequest(const TXdebugBreakpoint &breakpoint,
                                                   qint64 engineId, Kind kind)
    : TXdebugRequest(commandOf(kind))
{
    // The engine id matters only to Remove and Update; a Set asks the engine to assign one.
    switch (kind) {
    case Set:
        AddOption(QStringLiteral("t"), XdebugBreakpointTypeName(breakpoint.BreakpointType()));
        AddOption(QStringLiteral("s"), XdebugBreakpointStateName(breakpoint.State()));
        AddOption(QStringLiteral("r"),
                  breakpoint.Temporary() ? QStringLiteral("1") : QStringLiteral("0"));
        if (breakpoint.BreakpointType() == xbtLine) {
            AddOption(QStringLiteral("n"), QString::number(breakpoint.Lineno()));
            AddOption(QStringLiteral("f"), PathToFileUri(breakpoint.Filename()));
        } else if (breakpoint.BreakpointType() == xbtException) {
            // A name with a blank goes out quoted, as one value.
            AddOption(QStringLiteral("x"), breakpoint.ExceptionName());
        }
        break;
    case Remove:
        AddOption(QStringLiteral("d"), QString::number(engineId));
        break;
    case Update:
        AddOption(QStringLiteral("d"), QString::number(engineId));
        AddOption(QStringLiteral("s"), XdebugBreakpointStateName(breakpoint.State()));
        // An update can move a line breakpoint to another line; for the other types it carries
        // only the id and the state.
        if (breakpoint.BreakpointType() == xbtLine)
            AddOption(QStringLiteral("n"), QString::number(breakpoint.Lineno()));
        break;
    }
}
