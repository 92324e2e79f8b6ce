#pragma once

// One declaration of the code model: a small fixed-size record. Its name is a private copy of
// NameLen bytes plus a NUL, kept in the same allocation as the record (a built-in name may point
// into the engine's name table instead, and is then not owned). Doc items hold UTF-16 text.
//
// SlotA and SlotB mean different things by kind; the inline accessors below name them. The record
// is kept at 64 bytes, since every declaration of every parsed file and of the built-in
// definitions is one: a same-name chain is appended to by walking it (such chains are short), and
// a function keeps its first parameter in SlotA.

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

class TCodeContainer;
class TCodeInterfaceContainer;
class TCodeClassContainer;

enum TCodeItemKind : quint8
{
    cikFunction = 1,
    cikParameter = 2,
    cikDefaultValue = 3,
    cikVariable = 4,
    cikConstant = 5,
    cikInterface = 6,
    cikClass = 7,
    cikInclude = 9,
    cikDoc = 10,
    cikTypeName = 11,
    cikKeyword = 12,
    cikDocTag = 13,
    cikSmartyTag = 14,
    cikSmartyVariable = 15,
    cikSmartyMethod = 16,
};

// Sets of kinds: bit (1 << kind).
using TCodeItemKinds = quint32;
inline constexpr TCodeItemKinds CodeDeclarationKinds = 242; // function ... class

// Modifier bits of Flags.
enum TCodeItemFlag : quint8
{
    cifPublic = 0x01,
    cifProtected = 0x02,
    cifPrivate = 0x04,
    cifStatic = 0x08,
    cifAbstract = 0x10,
    cifFinal = 0x20,
    cifVar = 0x40,
};
inline constexpr quint8 CodeVisibilityMask = cifPublic | cifProtected | cifPrivate;

enum TCodeIncludeKind : quint8
{
    cikdInclude = 0,
    cikdIncludeOnce = 1,
    cikdRequire = 2,
    cikdRequireOnce = 3,
};

struct TCodeItem
{
    char *Name;
    qint32 NameLen;
    quint8 Kind;
    quint8 Flags;
    TCodeItem *Next;
    qint32 Char;
    qint32 Line;
    TCodeItem *Doc;
    TCodeItem *TypeItem;
    quintptr SlotA;
    quintptr SlotB;

    QByteArrayView NameView() const { return QByteArrayView(Name, Name ? NameLen : 0); }
    // The name as text (doc items: their UTF-16 text).
    QString NameText() const
    {
        if (!Name)
            return QString();
        if (Kind == cikDoc)
            return QString(reinterpret_cast<const QChar *>(Name), NameLen / 2);
        return QString::fromUtf8(Name, NameLen);
    }
    bool OwnsName() const { return Name == reinterpret_cast<const char *>(this + 1); }

    // byte helpers on the slots
    quint8 slotByte(quintptr slot, int n) const { return quint8(slot >> (8 * n)); }
    static quintptr withByte(quintptr slot, int n, quint8 v)
    {
        return (slot & ~(quintptr(0xFF) << (8 * n))) | (quintptr(v) << (8 * n));
    }

    // function: the first parameter in SlotA (the others follow by Next); the owner in SlotB, whose
    // lowest bit (free in an aligned pointer) says whether the function returns by reference
    TCodeItem *FirstParam() const { return reinterpret_cast<TCodeItem *>(SlotA); }
    void SetFirstParam(TCodeItem *param) { SlotA = reinterpret_cast<quintptr>(param); }
    // Appends a parameter to the function's list.
    void AddParam(TCodeItem *param)
    {
        if (!SlotA) {
            SetFirstParam(param);
            return;
        }
        TCodeItem *last = FirstParam();
        while (last->Next)
            last = last->Next;
        last->Next = param;
    }
    bool ReturnsByRef() const { return SlotB & 1; }
    void SetReturnsByRef(bool on) { SlotB = (SlotB & ~quintptr(1)) | quintptr(on); }
    TCodeClassContainer *FunctionOwner() const
    {
        return reinterpret_cast<TCodeClassContainer *>(SlotB & ~quintptr(1));
    }
    void SetFunctionOwner(TCodeClassContainer *c)
    {
        SlotB = reinterpret_cast<quintptr>(c) | (SlotB & 1);
    }
    // parameter
    bool ByRef() const { return slotByte(SlotA, 0); }
    void SetByRef(bool on) { SlotA = withByte(SlotA, 0, on); }
    bool Optional() const { return slotByte(SlotA, 1); }
    void SetOptional(bool on) { SlotA = withByte(SlotA, 1, on); }
    // The default value's text lies behind the name's NUL, in the same allocation (see
    // TCodeItemManager::NewParameter); SlotB holds its length plus one, 0 when there is none.
    bool HasDefaultValue() const { return SlotB != 0; }
    QByteArrayView DefaultValueView() const
    {
        return SlotB ? QByteArrayView(Name + NameLen + 1, qsizetype(SlotB - 1)) : QByteArrayView();
    }
    QString DefaultValueText() const { return QString::fromUtf8(DefaultValueView()); }
    // variable and constant: the class of a property or class constant
    TCodeInterfaceContainer *MemberOwner() const
    {
        return reinterpret_cast<TCodeInterfaceContainer *>(SlotA);
    }
    void SetMemberOwner(TCodeInterfaceContainer *c) { SlotA = reinterpret_cast<quintptr>(c); }
    bool Assigned() const { return slotByte(SlotB, 0); }
    void SetAssigned(bool on) { SlotB = withByte(SlotB, 0, on); }
    // interface and class
    TCodeInterfaceContainer *Members() const
    {
        return reinterpret_cast<TCodeInterfaceContainer *>(SlotA);
    }
    // include
    quint8 IncludeKind() const { return slotByte(SlotA, 0); }
    bool IsExpression() const { return slotByte(SlotA, 1); }
    void SetInclude(quint8 kind, bool expression)
    {
        SlotA = withByte(withByte(SlotA, 0, kind), 1, expression);
    }
    // type name
    qint32 RefCount() const { return qint32(SlotA); }
};
static_assert(sizeof(void *) != 8 || sizeof(TCodeItem) == 64, "a code item is 64 bytes");

// Display names of the flag bits, the class modifiers and the include kinds.
QString CodeFlagName(int bit);
QString CodeClassModifierName(int modifier);
QString CodeIncludeKindName(int kind);
