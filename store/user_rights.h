#pragma once

#include "store/rights_table.h"

#include <QString>

class DataStore;

// The rights of a user: key=value records in USERS.DATA2, a key being an area word followed by
// an action number ("IncomeDoc1", "Options1"); only the exact value "N" denies.
class UserRights {
public:
    // The logged-on user's rights, read from the book now; a user without a row has none
    // written and so may do everything. A database error passes on.
    explicit UserRights(DataStore& store);
    // The rights a stored rights text gives.
    explicit UserRights(const QString& text) : m_text(text) {}

    // Whether action is allowed in area (the area word as stored, "IncomeDoc"): false only when
    // the value under its key ("IncomeDoc2") is exactly "N" (a missing key, an empty value, "n"
    // or any other text allows).
    bool allows(const QString& area, RightsAction action) const;

    // Whether the logged-on user is an administrator (USERS.ISADMIN = 1), read from the book
    // each time: only an administrator keeps the users and their rights, whatever his rights
    // text holds. False with nobody logged on.
    static bool isAdministrator(DataStore& store);

private:
    QString m_text;
};
