/*
 * Turns language identifiers into display names, minimal language-and-script forms and a sorted
 * menu list, using ICU's locale data. Text passes a syntax check and ICU's tag parser before
 * anything is derived from it. The menu list builds on the other two functions: it reduces each
 * code first, then names and sorts what is left.
 */
#include "LanguageNames.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace quorvelle::LanguageNames {

namespace {

// Both libraries store UTF-16, so the units are copied without conversion. The length is passed
// because ICU's buffer need not end in a null.
QString languageNamesFromIcu(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// A language tag as BCP-47 writes it; ICU would otherwise read any text as some locale.
bool languageNamesIsTag(const QString& identifier)
{
    // Underscores pass as separators too: "de_DE" matches, while "d" and empty text do not.
    static const QRegularExpression tag(QStringLiteral("^[A-Za-z]{2,8}([-_][A-Za-z0-9]{1,8})*$"));
    return tag.match(identifier).hasMatch();
}

std::optional<icu::Locale> languageNamesLocale(const QString& identifier)
{
    if (!languageNamesIsTag(identifier))
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    QString tag = identifier;
    // forLanguageTag reads hyphenated tags, so "de_DE" has to become "de-DE" first.
    tag.replace(QLatin1Char('_'), QLatin1Char('-'));
    icu::Locale locale = icu::Locale::forLanguageTag(tag.toStdString(), status);
    // A tag can parse and still name no language, as "und" does; it counts as no identifier.
    if (U_FAILURE(status) || locale.isBogus() || *locale.getLanguage() == '\0')
        return std::nullopt;
    return locale;
}

} // namespace

QString displayName(const QString& identifier, const QString& displayLocale)
{
    const auto locale = languageNamesLocale(identifier);
    if (!locale)
        return identifier;
    const icu::Locale in(displayLocale.toStdString().c_str());
    icu::UnicodeString language;
    locale->getDisplayLanguage(in, language);
    // ICU hands back the code itself for a language it has no name for.
    if (languageNamesFromIcu(language).compare(QString::fromLatin1(locale->getLanguage()), Qt::CaseInsensitive) == 0)
        return identifier;
    icu::UnicodeString name;
    locale->getDisplayName(in, name);
    return languageNamesFromIcu(name);
}

std::optional<QString> minimalLanguage(const QString& identifier)
{
    const auto locale = languageNamesLocale(identifier);
    if (!locale)
        return std::nullopt;
    const std::string language = locale->getLanguage();
    std::string script = locale->getScript();
    UErrorCode status = U_ZERO_ERROR;
    if (script.empty()) {
        // A region may imply a script: zh-TW is written in Traditional Chinese.
        icu::Locale maximal = *locale;
        maximal.addLikelySubtags(status);
        if (U_SUCCESS(status))
            script = maximal.getScript();
    }
    // ICU functions do nothing when handed a failed status, so an error from the first lookup must
    // not carry over into this one.
    status = U_ZERO_ERROR;
    icu::Locale bare(language.c_str());
    bare.addLikelySubtags(status);
    // The script is dropped when the bare language implies it anyway. For zh-TW the script is Hant
    // but plain zh gives Hans, so the result is zh-Hant; for de-DE both are Latn, leaving de.
    if (script.empty() || (U_SUCCESS(status) && script == bare.getScript()))
        return QString::fromStdString(language);
    return QString::fromStdString(language + '-' + script);
}

QStringList menuLanguages(const QStringList& codes, const QString& displayLocale)
{
    // UTF-32 keys make the comparison go by code point; QString compares UTF-16 units, which puts
    // surrogate pairs before U+E000 to U+FFFF. Entries with equal names keep the order of `codes`.
    std::vector<std::pair<std::u32string, QString>> named;
    QSet<QString> seen;
    for (const QString& code : codes) {
        const auto minimal = minimalLanguage(code);
        if (!minimal || seen.contains(*minimal))
            continue;
        // Duplicates are judged after reduction: de-DE and de-AT both become de and give one
        // entry.
        seen.insert(*minimal);
        named.emplace_back(displayName(*minimal, displayLocale).toStdU32String(), *minimal);
    }
    // Plain code-point order, not the locale's collation: an accented capital sorts after Z.
    std::stable_sort(named.begin(), named.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList result;
    for (const auto& entry : named)
        result.append(entry.second);
    return result;
}

} // namespace quorvelle::LanguageNames
