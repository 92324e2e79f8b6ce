#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>

#include <memory>

// The per-user key store of the program: an INI file in the user's config folder holding the
// same key paths the program has always used ("DockPanels/LastUsedLayout_def",
// "Toolbars/Items", ...). Every reader opens it, reads or writes, and lets it go, so that the
// file on disk is always complete between two commands.
namespace TRegistry {

// ~/.config/Korvadel/Tarvelo2008.ini (XDG_CONFIG_HOME honoured).
QString FileName();

// The store, opened on FileName(). A file there that is no regular file (a pipe would block the
// start) or cannot be read is neither read nor ever written: from then on the store is a stand-in
// of this run's own, and Problem() says why.
std::unique_ptr<QSettings> Open();
// Empty while the store's file is read as usual; else "<file>: <reason> (what became of it)".
QString Problem();

// A list kept as a key with the integer value "Count" and the string values "0", "1", ...
// Writing removes the key first, so no stale entry survives a shorter list.
void WriteList(QSettings &settings, const QString &key, const QStringList &items);
// Entries beyond the stored count and a count that is not a number are ignored.
QStringList ReadList(const QSettings &settings, const QString &key);

// Whether the key exists (as a group with values or sub-keys).
bool KeyExists(QSettings &settings, const QString &key);

// A name the user typed for a key of its own (a layout): not empty and without the characters
// that would split it into several keys.
bool IsValidKeyName(const QString &name);

} // namespace TRegistry
