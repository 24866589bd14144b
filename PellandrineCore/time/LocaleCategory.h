#pragma once

#include <QtCore/QLocale>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QString>

namespace pellandrine {

// The kinds of text whose locale the user sets apart from the others (LC_TIME=de_DE.UTF-8 under
// LANG=en_US.UTF-8): each is written in the locale of its own category, as the C library and
// `date` write it.
enum class LocaleCategory { time, numeric, monetary, measurement };

// The locale setting of a category, read as the C library reads it: LC_ALL, then the category's
// own variable, then LANG; a variable set to nothing counts as unset. LANGUAGE lists the languages
// of messages and decides no format, so it is not read. Empty when none is set (the C locale).
[[nodiscard]] QString localeCategorySetting(LocaleCategory category, const QProcessEnvironment& environment);

// The locale a setting names ("de_DE.UTF-8", "sr_RS@latin", "C.UTF-8"): its codeset and modifier
// dropped; nothing, "C" and "POSIX" (with any codeset) are the C locale, as is a name Qt does not know.
[[nodiscard]] QLocale localeOfSetting(const QString& setting);

} // namespace pellandrine
