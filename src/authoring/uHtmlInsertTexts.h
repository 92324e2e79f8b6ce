#pragma once

#include "authoring/uPhpInsertTexts.h"

#include <QList>
#include <QString>
#include <QStringList>

// The texts the HTML insert commands put around the selection or in its place. Line breaks are
// CR LF; "indent" is the indent text of inserted blocks.

// The formatting, alignment, paragraph, heading, line spacing and phrase element wraps, each under
// its handler's name ("ItemBoldClick").
QList<TInsertWrapText> HtmlFormatTexts();
// The numbered and the bulleted list: the selection becomes the single item's text.
QList<TInsertWrapText> HtmlListTexts(const QString &indent);

// The 16 items of the paragraph format list, "Normal" to "Definition".
const QStringList &FormatOptionItems();
// The wrap of a format list item; false for a text that is no item.
bool FormatOptionText(const QString &item, const QString &indent, TInsertWrapText *wrap);

// "<hr>" or "<hr />" by the markup version setting (0..2 HTML, 3..5 XHTML).
QString HorizontalLineText(int htmlVersion);
