/*
 * Finds a word in a fixed list of reserved words, whatever its ASCII case, and reports how full
 * the hash table is. The table is built from EsKeyNames on the first call of family() and shared
 * by the three lookups below. The hash only narrows the search to candidate ids; the callback in
 * EsKeyFind settles each one by comparing its text.
 */
#include "syntax/tables/WebEsData.h"

#include "syntax/WebWordFamily.h"

#include <cstring>

const char *const EsKeyNames[EsKeyCount] = {
    "break",      "case",     "catch",     "continue", "default",  "delete",       "do",
    "else",       "false",    "finally",   "for",      "function", "if",           "in",
    "instanceof", "new",      "return",    "switch",   "this",     "throw",        "true",
    "try",        "typeof",   "var",       "void",     "while",    "with",         "abstract",
    "boolean",    "byte",     "char",      "class",    "const",    "debugger",     "double",
    "enum",       "export",   "extends",   "final",    "float",    "goto",         "implements",
    "import",     "int",      "interface", "long",     "native",   "package",      "private",
    "protected",  "public",   "short",     "static",   "super",    "synchronized", "throws",
    "transient",  "volatile",
};

namespace {

const WebWordFamily::THashFamily &family()
{
    static const WebWordFamily::THashFamily f(EsKeyNames, EsKeyCount);
    return f;
}

} // namespace

int EsKeyFind(const char *word, int len)
{
    return family().find(word, len, [&](int id) {
        const char *name = EsKeyNames[id];
        // The length goes first: it tells "int" from "in" and keeps name[i] inside the name in the
        // loop.
        if (int(std::strlen(name)) != len)
            return false;
        for (int i = 0; i < len; ++i)
            if (WebWordFamily::fold(word[i]) != WebWordFamily::fold(name[i]))
                return false;
        return true;
    });
}

int EsKeySlots()
{
    return family().slotCount();
}

int EsKeyUsedSlots()
{
    return family().usedSlots();
}
