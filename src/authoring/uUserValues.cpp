#include "authoring/uUserValues.h"

#include "shell/uRegistry.h"

TUserValues TUserValues::Read()
{
    TUserValues values;
    const auto store = TRegistry::Open();
    values.UserName = store->value(QStringLiteral("User/Name")).toString();
    values.UserEmail = store->value(QStringLiteral("User/Email")).toString();
    values.UserCompany = store->value(QStringLiteral("User/Company")).toString();
    return values;
}

void TUserValues::Write() const
{
    const auto store = TRegistry::Open();
    store->setValue(QStringLiteral("User/Name"), UserName);
    store->setValue(QStringLiteral("User/Email"), UserEmail);
    store->setValue(QStringLiteral("User/Company"), UserCompany);
}
