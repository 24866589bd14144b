#include "PercentText.h"

#include <unicode/locid.h>
#include <unicode/measunit.h>
#include <unicode/numberformatter.h>
#include <unicode/unistr.h>

#include <optional>

namespace pellandrine {

namespace {

// Tiles write a percentage every second or so, nearly always in one locale: the formatter of the
// last locale is kept per thread (a formatter is cheap to use, not to make).
struct PercentFormatter {
    QString localeName;
    std::optional<icu::number::LocalizedNumberFormatter> formatter;
};

const icu::number::LocalizedNumberFormatter* percentFormatterOf(const QLocale& locale)
{
    thread_local PercentFormatter cached;
    // The C locale has no language tag of its own; ICU's root locale writes as it does ("96%").
    const QString name = locale.language() == QLocale::C ? QString() : locale.bcp47Name();
    if (cached.formatter && cached.localeName == name)
        return &*cached.formatter;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale icuLocale
        = name.isEmpty() ? icu::Locale::getRoot() : icu::Locale::forLanguageTag(name.toStdString(), status);
    if (U_FAILURE(status))
        return nullptr;
    cached.formatter = icu::number::NumberFormatter::withLocale(icuLocale).unit(icu::MeasureUnit::getPercent());
    cached.localeName = name;
    return &*cached.formatter;
}

} // namespace

QString percentText(qint64 percent, const QLocale& locale)
{
    if (const icu::number::LocalizedNumberFormatter* formatter = percentFormatterOf(locale)) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::UnicodeString text = formatter->formatInt(percent, status).toString(status);
        if (U_SUCCESS(status))
            return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
    }
    return locale.toString(percent) + QLatin1Char('%');
}

} // namespace pellandrine
