/*
 * Holds a fixed table of named entities and derives two forms of each row: the entity as markup
 * and the character as a string. The table is built once and handed out by reference in its
 * written order. Sorting works on a copy and compares the character strings, not the names or
 * descriptions, so the two orders exist side by side.
 */
#include "authoring/uSpecialCharacters.h"

#include <QCollator>

#include <algorithm>

// Puts the name between the two signs without changing its case, which matters because entity
// names are case-sensitive: "Agrave" and "agrave" are two different characters.
QString TSpecialCharacter::Entity() const
{
    return QLatin1Char('&') + QLatin1String(Name) + QLatin1Char(';');
}

// Converts exactly one UCS-4 code to UTF-16. The rows here each give one QChar; a code above
// U+FFFF would give a surrogate pair, so callers should not rely on a length of 1.
QString TSpecialCharacter::Text() const
{
    return QString::fromUcs4(&Character, 1);
}

// The list is created at the first call and lives until the program ends, so references to it and
// to its rows stay valid. The names and descriptions are string literals, which is why copying a
// row may copy just the pointers.
const QList<TSpecialCharacter> &SpecialCharacters()
{
    // The descriptions keep their spelling as users know it from the list.
    static const QList<TSpecialCharacter> rows = {
        {"reg", U'\u00AE', "Register mark"},
        {"copy", U'\u00A9', "Copyright"},
        {"nbsp", U'\u00A0', "No break space"},
        {"quot", U'"', "Quote"},
        {"amp", U'&', "Ampersand"},
        {"lt", U'<', "Less than"},
        {"gt", U'>', "Greater than"},
        {"Agrave", U'\u00C0', "Capital A grave accent"},
        {"Aacute", U'\u00C1', "Captial A acute accent"},
        {"Acirc", U'\u00C2', "Capital A circumflex"},
        {"Atilde", U'\u00C3', "Capital A tilde"},
        {"Auml", U'\u00C4', "Capital A umlaut"},
        {"Aring", U'\u00C5', "Capital A ring"},
        {"AElig", U'\u00C6', "AE dipthong (ligature)"},
        {"Ccedil", U'\u00C7', "Capital C Cedilla"},
        {"Egrave", U'\u00C8', "Capital E grave accent"},
        {"Eacute", U'\u00C9', "Capital E acute accent"},
        {"Ecirc", U'\u00CA', "Capital E circumflex"},
        {"Euml", U'\u00CB', "Capital E umlaut"},
        {"Igrave", U'\u00CC', "Capital I grave accent"},
        {"Iacute", U'\u00CD', "Capital I acute accent"},
        {"Icirc", U'\u00CE', "Capital I circumflex"},
        {"Iuml", U'\u00CF', "Capital I umlaut"},
        {"ETH", U'\u00D0', "Capital Eth, Icelandic"},
        {"Ntilde", U'\u00D1', "Capital N tilde"},
        {"Ograve", U'\u00D2', "Capital O grave accent"},
        {"Oacute", U'\u00D3', "Capital O acute accent"},
        {"Ocirc", U'\u00D4', "Capital O circumflex"},
        {"Otilde", U'\u00D5', "Capital O tilde"},
        {"Ouml", U'\u00D6', "Capital O umlaut"},
        {"Oslash", U'\u00D8', "Capital O slash"},
        {"Ugrave", U'\u00D9', "Capital U grave accent"},
        {"Uacute", U'\u00DA', "Capital U acute accent"},
        {"Ucirc", U'\u00DB', "Capital U circumflex"},
        {"Uuml", U'\u00DC', "Capital U umlaut"},
        {"Yacute", U'\u00DD', "Capital Y acute"},
        {"THORN", U'\u00DE', "Capital thorn, Icelandic"},
        {"szlig", U'\u00DF', "Small sharp s (German sz ligature)"},
        {"agrave", U'\u00E0', "Small a grave accent"},
        {"aacute", U'\u00E1', "Small a acute accent"},
        {"acirc", U'\u00E2', "Small a circumflex"},
        {"atilde", U'\u00E3', "Small a tilde"},
        {"auml", U'\u00E4', "Small a umlaut"},
        {"aring", U'\u00E5', "Small a ring"},
        {"aelig", U'\u00E6', "Small ae dipthong (ligature)"},
        {"ccedil", U'\u00E7', "Small c cedilla"},
        {"egrave", U'\u00E8', "Small e grave accent"},
        {"eacute", U'\u00E9', "Small e acute accent"},
        {"ecirc", U'\u00EA', "Small e circumflex"},
        {"euml", U'\u00EB', "Small e umlaut"},
        {"igrave", U'\u00EC', "Small i grave accent"},
        {"iacute", U'\u00ED', "Small i acute accent"},
        {"icirc", U'\u00EE', "Small i circumflex"},
        {"iuml", U'\u00EF', "Small i umlaut"},
        {"eth", U'\u00F0', "Small eth, Icelandic"},
        {"ntilde", U'\u00F1', "Small n tilde"},
        {"ograve", U'\u00F2', "Small o grave acent"},
        {"oacute", U'\u00F3', "Small o acute accent"},
        {"ocirc", U'\u00F4', "Small o circumflex"},
        {"otilde", U'\u00F5', "Small o tilde"},
        {"ouml", U'\u00F6', "Small o umlaut"},
        {"oslash", U'\u00F8', "Small o slash"},
        {"ugrave", U'\u00F9', "Small u grave accent"},
        {"uacute", U'\u00FA', "Small u acute accent"},
        {"ucirc", U'\u00FB', "Small u circumflex"},
        {"uuml", U'\u00FC', "Small u umlaut"},
        {"yacute", U'\u00FD', "Small y acute accent"},
        {"thorn", U'\u00FE', "Small thorn, Icelandic"},
        {"yuml", U'\u00FF', "Small y umlaut"},
        {"euro", U'\u20AC', "EURO"},
    };
    return rows;
}

// Sorts anew at each call, so a caller that needs the result repeatedly should keep it. The order
// can differ from one locale to another.
QList<TSpecialCharacter> SortedSpecialCharacters()
{
    // The copy detaches from the shared table when the sort writes to it, so the order of
    // SpecialCharacters() is left alone.
    QList<TSpecialCharacter> rows = SpecialCharacters();
    QCollator collator;
    // A capital and its small letter, such as U+00C0 and U+00E0, count as different, so their
    // order comes from the collator and not from their places in the table.
    collator.setCaseSensitivity(Qt::CaseSensitive);
    // The stable sort keeps rows the collator ranks as equal in table order, which makes the
    // result repeatable.
    std::stable_sort(rows.begin(), rows.end(),
                     [&collator](const TSpecialCharacter &a, const TSpecialCharacter &b) {
                         // The comparison must stay strictly "less than": with "<=" equal rows
                         // would each come before the other, which breaks what the sort requires.
                         return collator.compare(a.Text(), b.Text()) < 0;
                     });
    return rows;
}
