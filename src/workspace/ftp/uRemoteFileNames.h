#pragma once

#include <QString>

// The file name part of a remote path: everything after the last "/" (the whole text when it
// holds none, empty when it ends with one).
QString ExtractRemoteFileName(const QString &remotePath);
