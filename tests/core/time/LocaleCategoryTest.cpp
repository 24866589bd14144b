/*
 * Checks the two steps from environment variables to a locale: localeCategorySetting picks the raw
 * setting of one category, and localeOfSetting turns such a text into a QLocale. The environments
 * are built by hand, so the results do not depend on the variables of the machine running the
 * tests. The order of precedence is LC_ALL, then the category's own variable, then LANG, and an
 * empty value counts as unset. With none of them set the setting is empty, which the second step
 * reads as the C locale.
 */
#include <PellandrineCore/time/LocaleCategory.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

using namespace pellandrine;

namespace {

// Starts from an empty environment, not the process's own, so just the listed variables exist; a
// name given twice would keep its last value.
QProcessEnvironment environmentOf(std::initializer_list<std::pair<const char*, const char*>> variables)
{
    QProcessEnvironment environment;
    for (const auto& [name, value] : variables)
        environment.insert(QString::fromLatin1(name), QString::fromLatin1(value));
    return environment;
}

TEST(LocaleCategory, EachCategoryIsReadAsTheCLibraryReadsIt)
{
    const struct {
        const char* name;
        QProcessEnvironment environment;
        // The four expected settings are raw texts with the codeset still on them; cutting it off
        // is left to localeOfSetting.
        const char* time;
        const char* numeric;
        const char* monetary;
        const char* measurement;
    } cases[] = {
        {"LANG alone", environmentOf({{"LANG", "en_US.UTF-8"}}), "en_US.UTF-8", "en_US.UTF-8", "en_US.UTF-8",
         "en_US.UTF-8"},
        {"the time apart", environmentOf({{"LANG", "en_US.UTF-8"}, {"LC_TIME", "de_DE.UTF-8"}}), "de_DE.UTF-8",
         "en_US.UTF-8", "en_US.UTF-8", "en_US.UTF-8"},
        {"the other way round", environmentOf({{"LANG", "de_DE.UTF-8"}, {"LC_TIME", "en_US.UTF-8"}}), "en_US.UTF-8",
         "de_DE.UTF-8", "de_DE.UTF-8", "de_DE.UTF-8"},
        {"every category apart",
         environmentOf({{"LANG", "C.UTF-8"},
                        {"LC_TIME", "en_GB.UTF-8"},
                        {"LC_NUMERIC", "fr_FR.UTF-8"},
                        {"LC_MONETARY", "ja_JP.UTF-8"},
                        {"LC_MEASUREMENT", "en_US.UTF-8"}}),
         "en_GB.UTF-8", "fr_FR.UTF-8", "ja_JP.UTF-8", "en_US.UTF-8"},
        {"LC_ALL over everything",
         environmentOf({{"LANG", "en_US.UTF-8"}, {"LC_TIME", "de_DE.UTF-8"}, {"LC_ALL", "fr_FR.UTF-8"}}),
         "fr_FR.UTF-8", "fr_FR.UTF-8", "fr_FR.UTF-8", "fr_FR.UTF-8"},
        {"set to nothing is unset", environmentOf({{"LANG", "de_DE.UTF-8"}, {"LC_ALL", ""}, {"LC_TIME", ""}}),
         "de_DE.UTF-8", "de_DE.UTF-8", "de_DE.UTF-8", "de_DE.UTF-8"},
        // LANGUAGE and LC_MESSAGES choose the language of messages, which is Qt's default locale's.
        {"messages decide no format",
         environmentOf({{"LANG", "C.UTF-8"}, {"LANGUAGE", "en"}, {"LC_MESSAGES", "en_US.UTF-8"}}), "C.UTF-8",
         "C.UTF-8", "C.UTF-8", "C.UTF-8"},
        {"nothing set", environmentOf({{"LANGUAGE", "de"}}), "", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(localeCategorySetting(LocaleCategory::time, c.environment), QLatin1String(c.time)) << c.name;
        EXPECT_EQ(localeCategorySetting(LocaleCategory::numeric, c.environment), QLatin1String(c.numeric)) << c.name;
        EXPECT_EQ(localeCategorySetting(LocaleCategory::monetary, c.environment), QLatin1String(c.monetary)) << c.name;
        EXPECT_EQ(localeCategorySetting(LocaleCategory::measurement, c.environment), QLatin1String(c.measurement))
            << c.name;
    }
}

// What follows the language and territory has no say: de_AT.ISO-8859-1@euro is plain Austrian
// German. An empty setting, C and POSIX, with or without a codeset, and a name that matches no
// locale end at QLocale::c(), so a caller gets a usable locale for each of them.
TEST(LocaleCategory, ASettingNamesItsLocaleWithoutCodesetOrModifier)
{
    const struct {
        const char* setting;
        QLocale locale;
    } cases[] = {
        {"de_DE.UTF-8", QLocale(QLocale::German, QLocale::Germany)},
        {"en_US", QLocale(QLocale::English, QLocale::UnitedStates)},
        {"de_AT.ISO-8859-1@euro", QLocale(QLocale::German, QLocale::Austria)},
        {"fr_CA@latin", QLocale(QLocale::French, QLocale::Canada)},
        {"", QLocale::c()},
        {"C", QLocale::c()},
        {"C.UTF-8", QLocale::c()},
        {"C.utf8", QLocale::c()},
        {"POSIX", QLocale::c()},
        {"nonsense_XX.UTF-8", QLocale::c()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(localeOfSetting(QLatin1String(c.setting)), c.locale) << c.setting;
}

} // namespace
