#include "store/user_rights.h"

#include "core/key_value_text.h"
#include "store/data_store.h"

UserRights::UserRights(DataStore& store)
    : m_text(store.fieldValue(QStringLiteral("USERS"), QStringLiteral("DATA2"), store.userKey())) {}

bool UserRights::allows(const QString& area, RightsAction action) const {
    return getKeyValue(m_text, rightsKey(area, action)) != QStringLiteral("N");
}

bool UserRights::isAdministrator(DataStore& store) {
    return store.fieldValue(QStringLiteral("USERS"), QStringLiteral("ISADMIN"), store.userKey()) ==
           QLatin1String("1");
}
