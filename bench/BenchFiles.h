#pragma once

// The inputs the editor benchmarks write, and their clock.

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

inline double msSince(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// A PHP file of `functions` small functions, each returning a UTF-8 string.
inline QByteArray generatedPhpFile(int i, int functions)
{
    QByteArray text = "<?php\n// generated file " + QByteArray::number(i) + "\n";
    for (int f = 0; f < functions; ++f)
        text += "function f" + QByteArray::number(f) +
                "($a, $b) {\n    return $a . \"caf\xC3\xA9\" . $b;\n}\n";
    return text;
}

// HTML with PHP, script and style rows up to `bytes`, a row a line or all on one line; with
// `classes` every sixth row is a PHP class with a todo comment.
inline QByteArray mixedDocument(qsizetype bytes, bool oneLine, bool classes = false)
{
    static const char *const rows[] = {
        "<div class=\"row\"><span id=\"a%1\">caf\xC3\xA9 &amp; text</span>",
        "<?php if ($items[%1] > 0) { echo htmlspecialchars($name . \"-%1\"); } ?>",
        "<script>function g%1(a) { return [a, (a + 1)].join(','); }</script>",
        "<style>.c%1 { color: #336699; margin: 0 4px; }</style>",
        "<?php /* note %1 */ $total += f($a, 'x'); ?></div>",
        "<?php\nclass C%1 { public function m%1($a) { return $a * 2; } }\n// TODO: row %1\n?>",
    };
    const int kinds = classes ? 6 : 5;
    QByteArray text = "<html><body>\n";
    text.reserve(bytes + 256);
    for (int i = 0; text.size() < bytes; ++i) {
        QByteArray row = QByteArray(rows[i % kinds]).replace("%1", QByteArray::number(i));
        if (oneLine)
            row.replace('\n', ' ');
        text += row;
        text += oneLine ? ' ' : '\n';
    }
    text += "</body></html>\n";
    return text;
}
