#pragma once

// The PHP language's built-in declarations for completion and the parameter hint: the
// functions, classes and constants of the definitions store for one PHP version, the keywords of
// the engine's PHP name table and the superglobals, next to fixed lists of long arrays, magic
// methods, phpDoc tags and template items.

#include "codeintel/CodeContainer.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QIODevice;
struct TVirtualXmlNode;

class TCodeBuiltInContainer : public TCodeContainer
{
public:
    explicit TCodeBuiltInContainer(TCodeItemManager *manager);
    ~TCodeBuiltInContainer() override;

    // Reads the store for the PHP version (0 PHP 4, 1 PHP 5) after the keywords of that version;
    // false when the store cannot be read (the keywords stay).
    bool LoadBuiltInDefinitions(QIODevice *stream, int phpVersion,
                                const QByteArray &key = QByteArray());
    // Empties the store's content and the keywords; the fixed lists stay.
    void Clear() override;
    void Recount() override;

    // Copies the text, replacing exactly "&gt;", "&lt;" and "&amp;" in one pass.
    static QByteArray DecodeXmlText(QByteArrayView text);

    TCodeItemSortedList LongArrays;
    TCodeItemSortedList MagicMethods;
    TCodeItemSortedList DocTags;
    TCodeItemSortedList Keywords;
    TCodeItemSortedList SmartyItems;

private:
    void addFixed(TCodeItemSortedList &list, QByteArrayView name, quint8 kind, quint8 flags = 0);
    void addConstants(const TVirtualXmlNode *group, TCodeContainer *target,
                      TCodeInterfaceContainer *owner);
    void addFunctions(const TVirtualXmlNode *group, TCodeContainer *target,
                      TCodeClassContainer *owner, QByteArrayView versionAttribute);
    void addClass(const TVirtualXmlNode *node);
};

// The store shipped with the program (a Qt resource); the reader of the code manager.
QIODevice *OpenBuiltInDefinitionsStore();
