#include "LocaleCategory.h"

namespace pellandrine {

namespace {

const char* localeCategoryVariable(LocaleCategory category)
{
    switch (category) {
    case LocaleCategory::time:
        return "LC_TIME";
    case LocaleCategory::numeric:
        return "LC_NUMERIC";
    case LocaleCategory::monetary:
        return "LC_MONETARY";
    case LocaleCategory::measurement:
        return "LC_MEASUREMENT";
    }
    return "LANG";
}

} // namespace

QString localeCategorySetting(LocaleCategory category, const QProcessEnvironment& environment)
{
    for (const char* name : {"LC_ALL", localeCategoryVariable(category), "LANG"}) {
        const QString value = environment.value(QString::fromLatin1(name));
        if (!value.isEmpty())
            return value;
    }
    return {};
}

QLocale localeOfSetting(const QString& setting)
{
    QString name = setting;
    name.truncate(name.indexOf(QLatin1Char('@')) < 0 ? name.size() : name.indexOf(QLatin1Char('@')));
    name.truncate(name.indexOf(QLatin1Char('.')) < 0 ? name.size() : name.indexOf(QLatin1Char('.')));
    // "C.UTF-8", the default of containers and minimal installs, is the C locale with another
    // codeset: 24 hours and a decimal point, as `date` and printf write them there.
    if (name.isEmpty() || name == QLatin1String("C") || name == QLatin1String("POSIX"))
        return QLocale::c();
    return QLocale(name);
}

} // namespace pellandrine
