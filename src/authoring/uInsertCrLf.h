#pragma once

#include <QString>

// CR LF, the line break of the texts the insert commands, the tag dialogs and the completion list
// build (the insertion channel turns it into the document's own).
inline const QString InsertCrLf = QStringLiteral("\r\n");
