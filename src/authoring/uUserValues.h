#pragma once

#include <QString>

// The user's name, e-mail address and company that the new-document template and the author
// meta tag put into documents. Kept in the program's key store under "User"; an empty name means
// the account's own name.
struct TUserValues
{
    QString UserName;
    QString UserEmail;
    QString UserCompany;

    static TUserValues Read();
    void Write() const;
};
