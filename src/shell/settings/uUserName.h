#pragma once

#include <QString>

// The key of the user's name in the program's key store (TRegistry).
inline constexpr char UserNameKey[] = "User/Name";

// The name of the account running the program: its full name from the password database when
// it has one, else the login name.
QString AccountUserName();

// The user's name as the program writes it into documents and lists: the stored setting, or the
// account's name while the setting is empty.
QString UserName();
