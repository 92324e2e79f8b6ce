#pragma once

#include <QString>

// Small free routines shared across the program.
QString GetFileName(const QString &path);
