#pragma once

// One result of a declaration search: where the declaration is and the item itself. The item
// stays owned by its file's model, so a result is valid only until that file is parsed again.

#include <QList>
#include <QString>
#include <QtGlobal>

struct TCodeItem;

struct TCodeSearchRec
{
    QString FileName;
    qint32 Char = 0;
    qint32 Line = 0;
    QString Name;
    TCodeItem *Item = nullptr;
};
Q_DECLARE_TYPEINFO(TCodeSearchRec, Q_RELOCATABLE_TYPE);
using TCodeSearchRecArray = QList<TCodeSearchRec>;

// Declaration kinds as a bit mask (1 << item kind).
enum TCodeSearchKind : quint32
{
    cskFunction = 2,
    cskVariable = 16,
    cskConstant = 32,
    cskInterface = 64,
    cskClass = 128,
    cskInclude = 512,
};
