#pragma once

#include <Qsci/qsciscintilla.h>

#include <QString>
#include <QStringList>

// The ranges "start-end" (byte positions) an indicator covers in the whole text, space-separated.
inline QString IndicatorRuns(QsciScintilla *e, int indicator)
{
    QStringList runs;
    const int length = e->length();
    int pos = 0;
    while (pos < length) {
        const int end = int(e->SendScintilla(QsciScintilla::SCI_INDICATOREND, indicator, pos));
        if (e->SendScintilla(QsciScintilla::SCI_INDICATORVALUEAT, indicator, pos))
            runs << QStringLiteral("%1-%2").arg(pos).arg(end);
        if (end <= pos)
            break;
        pos = end;
    }
    return runs.join(QLatin1Char(' '));
}
