#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QString>

// Typed bindings of XML documents are built from views of their elements: one class per element
// type with typed getters and setters, and collections for repeated elements.

// A typed view of one element; views are cheap copies sharing the element.
class TXMLNodeView
{
public:
    TXMLNodeView() = default;
    explicit TXMLNodeView(const QDomElement &element) : FElement(element) {}
    QDomElement Element() const { return FElement; }
    bool IsNull() const { return FElement.isNull(); }
    bool operator==(const TXMLNodeView &other) const { return FElement == other.FElement; }

protected:
    // The first child element of that name, appended empty when there is none.
    QDomElement Child(const QString &name) const;
    QString ReadText(const QString &name) const;
    void WriteText(const QString &name, const QString &value) const;
    // A missing, empty or unreadable value gives false (ok set false when given).
    bool ReadBool(const QString &name, bool *ok) const;
    void WriteBool(const QString &name, bool value) const;
    int ReadInt(const QString &name, bool *ok) const;
    void WriteInt(const QString &name, int value) const;

    // Views are handles: reading through a const view may still add a missing child.
    mutable QDomElement FElement;
};

// A parent whose children are all items of one tag, indexed from 0 in document order.
template <class TItem> class TXMLCollectionView : public TXMLNodeView
{
public:
    TXMLCollectionView() = default;
    TXMLCollectionView(const QDomElement &element, const QString &itemTag)
        : TXMLNodeView(element), FItemTag(itemTag)
    {}
    int Count() const
    {
        int n = 0;
        for (QDomElement e = FElement.firstChildElement(FItemTag); !e.isNull();
             e = e.nextSiblingElement(FItemTag))
            ++n;
        return n;
    }
    // The item at the index; a null view outside the range.
    TItem Get(int index) const
    {
        int i = 0;
        for (QDomElement e = FElement.firstChildElement(FItemTag); !e.isNull();
             e = e.nextSiblingElement(FItemTag), ++i) {
            if (i == index)
                return TItem(e);
        }
        return TItem();
    }
    // Every item in order, found in one walk: what a loop over all items reads, since Get walks
    // from the first item each time.
    QList<TItem> All() const
    {
        QList<TItem> items;
        for (QDomElement e = FElement.firstChildElement(FItemTag); !e.isNull();
             e = e.nextSiblingElement(FItemTag))
            items.append(TItem(e));
        return items;
    }
    // The index of the item, -1 when it is not one of these.
    int IndexOf(const TItem &item) const
    {
        int i = 0;
        for (QDomElement e = FElement.firstChildElement(FItemTag); !e.isNull();
             e = e.nextSiblingElement(FItemTag), ++i) {
            if (e == item.Element())
                return i;
        }
        return -1;
    }
    TItem Add() const { return TItem(FElement.appendChild(newItem()).toElement()); }
    TItem Insert(int index) const
    {
        const TItem before = Get(index);
        if (before.IsNull())
            return Add();
        return TItem(FElement.insertBefore(newItem(), before.Element()).toElement());
    }
    void Delete(int index) const { Remove(Get(index)); }
    void Remove(const TItem &item) const
    {
        if (!item.IsNull() && item.Element().parentNode() == FElement)
            FElement.removeChild(item.Element());
    }
    void Clear() const
    {
        while (!FElement.firstChildElement(FItemTag).isNull())
            FElement.removeChild(FElement.firstChildElement(FItemTag));
    }

private:
    QDomElement newItem() const { return FElement.ownerDocument().createElement(FItemTag); }
    QString FItemTag;
};
