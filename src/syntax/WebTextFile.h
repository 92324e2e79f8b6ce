#pragma once

// Reading a file's bytes as text for the command-line tools and benchmarks of the engine.

#include <QByteArray>
#include <QString>

// UTF-8 when the bytes are valid UTF-8 (a leading byte-order mark is dropped), else
// windows-1252.
QString WebDecodeText(const QByteArray &bytes);
