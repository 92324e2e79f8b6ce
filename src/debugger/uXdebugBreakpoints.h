#pragma once

#include "debugger/uXdebugRequest.h"

#include <QFlags>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

enum TXdebugBreakpointType : quint8
{
    xbtLine,
    xbtCall,
    xbtReturn,
    xbtException,
    xbtConditional,
    xbtWatch
};

enum TXdebugBreakpointState : quint8
{
    xbsEnabled,
    xbsDisabled
};

// The names the engine knows the types and states by.
QString XdebugBreakpointTypeName(TXdebugBreakpointType type);
QString XdebugBreakpointStateName(TXdebugBreakpointState state);

// One breakpoint. Every setter that changes a value calls Changed, which tells the list that
// holds the breakpoint unless an update is under way.
class TXdebugBreakpoint
{
public:
    using TChangeCallback = std::function<void(TXdebugBreakpoint *breakpoint)>;

    // Takes a fresh local id, which identifies the breakpoint in every session.
    TXdebugBreakpoint();
    virtual ~TXdebugBreakpoint();
    TXdebugBreakpoint(const TXdebugBreakpoint &) = delete;
    TXdebugBreakpoint &operator=(const TXdebugBreakpoint &) = delete;

    // Copies everything but the local id into dest, as one change.
    void AssignTo(TXdebugBreakpoint &dest) const;
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate(bool notify);

    TXdebugBreakpointType BreakpointType() const { return FBreakpointType; }
    void SetBreakpointType(TXdebugBreakpointType value);
    const QString &Filename() const { return FFilename; }
    void SetFilename(const QString &value);
    int Lineno() const { return FLineno; }
    void SetLineno(int value);
    TXdebugBreakpointState State() const { return FState; }
    void SetState(TXdebugBreakpointState value);
    bool Enabled() const { return FState == xbsEnabled; }
    const QString &FunctionName() const { return FFunctionName; }
    void SetFunctionName(const QString &value);
    bool Temporary() const { return FTemporary; }
    void SetTemporary(bool value);
    int HitValue() const { return FHitValue; }
    void SetHitValue(int value);
    int HitCondition() const { return FHitCondition; }
    void SetHitCondition(int value);
    const QString &Expression() const { return FExpression; }
    void SetExpression(const QString &value);
    const QString &ExceptionName() const { return FExceptionName; }
    void SetExceptionName(const QString &value);

    int LocalId() const { return FLocalId; }
    // Only the list that reports a deleted breakpoint gives its copy the original's id.
    void SetLocalId(int value) { FLocalId = value; }
    void SetChangeCallback(TChangeCallback callback) { FOnChange = std::move(callback); }

protected:
    virtual void Changed();

private:
    template <typename T> void set(T &field, const T &value);

    TXdebugBreakpointType FBreakpointType = xbtLine;
    QString FFilename;
    int FLineno = 0;
    TXdebugBreakpointState FState = xbsEnabled;
    QString FFunctionName;
    bool FTemporary = false;
    int FHitValue = 0;
    int FHitCondition = 0;
    QString FExpression;
    QString FExceptionName;
    int FLocalId;
    TChangeCallback FOnChange;
    int FUpdateCount = 0;
};

// The kinds of PHP errors a session can break on, one bit each in this order.
enum TXdebugBreakException
{
    xbeWarning = 1 << 0,
    xbeNotice = 1 << 1,
    xbeStrictStandards = 1 << 2,
    xbeParseError = 1 << 3,
    xbeFatalError = 1 << 4,
    xbeCatchableFatalError = 1 << 5,
    xbeUnknownError = 1 << 6,
};
Q_DECLARE_FLAGS(TXdebugBreakExceptions, TXdebugBreakException)
Q_DECLARE_OPERATORS_FOR_FLAGS(TXdebugBreakExceptions)
inline constexpr std::array<TXdebugBreakException, 7> XdebugBreakExceptionKinds = {
    xbeWarning,     xbeNotice,     xbeStrictStandards,
    xbeParseError,  xbeFatalError, xbeCatchableFatalError,
    xbeUnknownError};
inline constexpr TXdebugBreakExceptions XdebugAllBreakExceptions =
    TXdebugBreakExceptions::fromInt(0x7F);
// "Warning", "Notice", ...: the name the engine gives the kind.
QString XdebugBreakExceptionName(TXdebugBreakException kind);

enum TXdebugListEventType
{
    xletAdded,
    xletRemoved,
    xletChanged
};

// A line breakpoint as a project stores it.
struct TXdebugProjectBreakpoint
{
    QString FileName;
    int LineNo = 0;
    bool Enabled = true;
    bool operator==(const TXdebugProjectBreakpoint &) const = default;
};

class TXdebugBreakpointList;
using TXdebugBreakpointListEvent = std::function<void(
    TXdebugBreakpointList *list, TXdebugBreakpoint *breakpoint, TXdebugListEventType action)>;
using TXdebugBreakpointImagesEvent = std::function<void(TXdebugBreakpointList *list)>;

// The breakpoints of the debugger, kept across sessions, and the built-in exception breakpoints.
// Every add, delete and change is reported through the list-change callback.
class TXdebugBreakpointList
{
public:
    TXdebugBreakpointList(TXdebugBreakpointImagesEvent imagesChanged,
                          TXdebugBreakpointListEvent listChanged);
    ~TXdebugBreakpointList();
    TXdebugBreakpointList(const TXdebugBreakpointList &) = delete;
    TXdebugBreakpointList &operator=(const TXdebugBreakpointList &) = delete;

    // The list owns the breakpoint from now on; its index.
    int Add(std::unique_ptr<TXdebugBreakpoint> breakpoint);
    // The removal is reported with a copy that keeps the breakpoint's local id.
    void Delete(int index);
    // Deletes from the last breakpoint to the first.
    void Clear();
    int Count() const { return int(FItems.size()); }
    TXdebugBreakpoint *Items(int index) const { return FItems[size_t(index)].get(); }
    TXdebugBreakpoint *ExceptionBreakpoint(TXdebugBreakException kind) const;

    // Deletes the first breakpoint on that line of that file, or else adds an enabled line
    // breakpoint there.
    void ToggleBreakpoint(const QString &fileName, int lineNo);
    // Every breakpoint of the old file takes the new name.
    void RenameFile(const QString &oldName, const QString &newName);

    // The kinds new sessions break on; sessions already running keep theirs.
    TXdebugBreakExceptions BreakOnExceptions() const { return FBreakOnExceptions; }
    void SetBreakOnExceptions(TXdebugBreakExceptions value);

    // The gutter images of the marks.
    int BreakpointImageIndex() const { return FBreakpointImageIndex; }
    void SetBreakpointImageIndex(int value);
    int BreakpointDisabledImageIndex() const { return FBreakpointDisabledImageIndex; }
    void SetBreakpointDisabledImageIndex(int value);
    int RunMarkImageIndex() const { return FRunMarkImageIndex; }
    void SetRunMarkImageIndex(int value);

    // The list becomes a project's line breakpoints, in order.
    void LoadFromProject(const QList<TXdebugProjectBreakpoint> &breakpoints);
    QList<TXdebugProjectBreakpoint> SaveToProject() const;

private:
    void ItemChanged(TXdebugBreakpoint *breakpoint);
    void listChanged(TXdebugBreakpoint *breakpoint, TXdebugListEventType action);
    void imagesChanged();

    std::vector<std::unique_ptr<TXdebugBreakpoint>> FItems;
    TXdebugBreakpointListEvent FOnListChange;
    TXdebugBreakpointImagesEvent FOnImagesChange;
    std::array<std::unique_ptr<TXdebugBreakpoint>, 7> FExceptionBreakpoints;
    TXdebugBreakExceptions FBreakOnExceptions = XdebugAllBreakExceptions;
    int FBreakpointImageIndex = -1;
    int FBreakpointDisabledImageIndex = -1;
    int FRunMarkImageIndex = -1;
};

// The breakpoint commands: set (kind 0), remove (1) and update (2), each with a fresh
// transaction id. Names, hit counts and expressions are never sent, nor a new file name.
class TXdebugBreakpointRequest : public TXdebugRequest
{
public:
    enum Kind
    {
        Set = 0,
        Remove = 1,
        Update = 2
    };
    TXdebugBreakpointRequest(const TXdebugBreakpoint &breakpoint, qint64 engineId, Kind kind);
};
