/*
 * Keeps one optional locale per category in a table shared by the whole process. adopt() fills it
 * from the environment, forget() empties it, and of() reads it, all under one read-write lock.
 */
#include "UserLocale.h"

#include <QtCore/QReadWriteLock>

#include <array>
#include <optional>

namespace quorvelle {

using pellandrine::LocaleCategory;

namespace {

// Read by formatters on pool threads too.
struct UserLocaleCategories {
    QReadWriteLock lock;
    // Indexed by the category's numeric value, so a new category needs a larger array and a place
    // in adopt()'s list.
    std::array<std::optional<QLocale>, 4> locales;
};

UserLocaleCategories& userLocaleCategories()
{
    static UserLocaleCategories categories;
    return categories;
}

} // namespace

void UserLocale::adopt(const QProcessEnvironment& environment)
{
    UserLocaleCategories& categories = userLocaleCategories();
    QWriteLocker lock(&categories.lock);
    for (const LocaleCategory category :
         {LocaleCategory::time, LocaleCategory::numeric, LocaleCategory::monetary, LocaleCategory::measurement})
        categories.locales[std::size_t(category)]
            = pellandrine::localeOfSetting(pellandrine::localeCategorySetting(category, environment));
}

void UserLocale::forget()
{
    UserLocaleCategories& categories = userLocaleCategories();
    QWriteLocker lock(&categories.lock);
    categories.locales.fill(std::nullopt);
}

QLocale UserLocale::of(LocaleCategory category)
{
    UserLocaleCategories& categories = userLocaleCategories();
    QReadLocker lock(&categories.lock);
    // An empty slot falls back to Qt's default locale as it is at the time of the call, so a later
    // change of that default is followed.
    return categories.locales[std::size_t(category)].value_or(QLocale());
}

} // namespace quorvelle
