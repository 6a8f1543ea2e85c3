#include "platform/utf8_locale.h"

#include <clocale>
#include <cstring>
#include <langinfo.h>

namespace {

// The locale that takes the place of one that would not read UTF-8 file names.
const char kUtf8Locale[] = "C.UTF-8";

// The variables that name the locale, all its categories or one of them.
const char* const kLocaleVariables[] = {
    "LC_ALL",     "LANG",         "LC_CTYPE",       "LC_NUMERIC",       "LC_TIME",
    "LC_COLLATE", "LC_MONETARY",  "LC_MESSAGES",    "LC_PAPER",         "LC_NAME",
    "LC_ADDRESS", "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION"};

// The C library's locale of the name with the categories of mask; none (0) when this machine
// does not have it. An empty name would make it look at this process's own environment.
locale_t openLocale(const QString& name, int mask) {
    if (name.isEmpty())
        return locale_t(0);
    return newlocale(mask, name.toLatin1().constData(), locale_t(0));
}

bool isInstalledLocale(const QString& name) {
    const locale_t locale = openLocale(name, LC_ALL_MASK);
    if (locale == locale_t(0))
        return false;
    freelocale(locale);
    return true;
}

// Whether the locale name is installed here and encodes its text in UTF-8. The empty name is
// the locale "C", whose encoding is ASCII.
bool isUtf8Locale(const QString& name) {
    const locale_t locale = openLocale(name, LC_CTYPE_MASK);
    if (locale == locale_t(0))
        return false;
    const bool utf8 = std::strcmp(nl_langinfo_l(CODESET, locale), "UTF-8") == 0;
    freelocale(locale);
    return utf8;
}

// The locale of the character type under environment, as the C library takes it.
QString characterTypeLocale(const QProcessEnvironment& environment) {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const QString value = environment.value(QLatin1String(name));
        if (!value.isEmpty())
            return value;
    }
    return QString();
}

} // namespace

QProcessEnvironment utf8LocaleEnvironment(const QProcessEnvironment& base) {
    if (!isUtf8Locale(QLatin1String(kUtf8Locale)))
        return base;
    QProcessEnvironment environment = base;
    const QString all = environment.value(QStringLiteral("LC_ALL"));
    if (!all.isEmpty() && !isUtf8Locale(all)) {
        // LC_ALL would override the character type: its locale passes to LANG.
        for (const char* name : kLocaleVariables)
            environment.remove(QLatin1String(name));
        environment.insert(QStringLiteral("LANG"), all);
    }
    // One category of a locale that is not installed makes the C library fall back to "C" for
    // every category, the character type included.
    for (const char* name : kLocaleVariables) {
        const QString value = environment.value(QLatin1String(name));
        if (!value.isEmpty() && !isInstalledLocale(value))
            environment.insert(QLatin1String(name), QLatin1String(kUtf8Locale));
    }
    if (!isUtf8Locale(characterTypeLocale(environment)))
        environment.insert(QStringLiteral("LC_CTYPE"), QLatin1String(kUtf8Locale));
    return environment;
}

void useUtf8Locale() {
    const QProcessEnvironment environment = utf8LocaleEnvironment();
    for (const char* name : kLocaleVariables) {
        if (environment.contains(QLatin1String(name)))
            qputenv(name, environment.value(QLatin1String(name)).toLatin1());
        else
            qunsetenv(name);
    }
    std::setlocale(LC_ALL, "");
}
