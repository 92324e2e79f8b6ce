#pragma once

#include <QList>
#include <QString>

// The named character entities the special character dialog offers.
struct TSpecialCharacter
{
    const char *Name;        // the entity's name: "copy" for "&copy;"
    char32_t Character;      // the character the entity stands for
    const char *Description; // the English description shown beside it
    QString Entity() const;  // "&" + name + ";", what the dialog inserts
    QString Text() const;    // the character as text
};

// The 70 entities in the order in which the list receives them.
const QList<TSpecialCharacter> &SpecialCharacters();

// The same entities ordered by their characters as the list shows them: the locale's string
// comparison, case-sensitive.
QList<TSpecialCharacter> SortedSpecialCharacters();
