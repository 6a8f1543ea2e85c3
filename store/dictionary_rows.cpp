#include "store/dictionary_rows.h"

#include "store/read_only_select.h"

QString hiddenNameCondition(const QString& column, bool hidden) {
    const char* condition = hidden ? "(%1 LIKE '?%')" : "(NOT %1 LIKE '?%')";
    return QString::fromLatin1(condition).arg(column);
}

QList<DictionaryEntry> readEntries(DataStore& store, const char* sql, int type) {
    QList<DictionaryEntry> entries;
    ReadOnlySelect select(store, sql);
    select.param("TYP").setInteger(type);
    select.execute();
    while (select.fetch())
        entries.append({int(select.row().field(0).asInteger()), select.row().field(1).asString()});
    return entries;
}
