/*
 * Loads and saves the user's three texts through a store opened anew for each call; Read and Write
 * must keep using the same keys, or saved values would not come back.
 */
#include "authoring/uUserValues.h"

#include "shell/settings/uRegistry.h"
#include "shell/settings/uUserName.h"

TUserValues TUserValues::Read()
{
    TUserValues values;
    const auto store = TRegistry::Open();
    values.UserName = store->value(QLatin1String(UserNameKey)).toString();
    values.UserEmail = store->value(QStringLiteral("User/Email")).toString();
    values.UserCompany = store->value(QStringLiteral("User/Company")).toString();
    return values;
}

void TUserValues::Write() const
{
    const auto store = TRegistry::Open();
    store->setValue(QLatin1String(UserNameKey), UserName);
    store->setValue(QStringLiteral("User/Email"), UserEmail);
    store->setValue(QStringLiteral("User/Company"), UserCompany);
}
