#include "DateText.h"

#include "UserLocale.h"

#include <PellandrineCore/time/ClockHands.h>

#include <QtCore/QMutex>
#include <QtCore/QThreadPool>
#include <QtCore/QTimeZone>

#include <unicode/dtfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/simpletz.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/uchar.h>

#include <map>
#include <memory>
#include <optional>
#include <tuple>

namespace quorvelle {

namespace {

icu::UnicodeString toICU(const QString& text)
{
    return icu::UnicodeString(reinterpret_cast<const char16_t*>(text.utf16()), int32_t(text.size()));
}

QString fromICU(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// ICU's zone for a Qt zone identifier. Qt names a zone made from a fixed offset (a forecast's
// "utc_offset_seconds") "UTC-05:00", which ICU does not know and would take for GMT; such a zone
// becomes a zone of the same fixed offset.
icu::TimeZone* dateTextZone(const QByteArray& identifier)
{
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(toICU(QString::fromLatin1(identifier))));
    if (*zone != icu::TimeZone::getUnknown())
        return zone.release();
    const QTimeZone known(identifier);
    if (!known.isValid() || known.hasDaylightTime())
        return zone.release();
    const int offset = known.standardTimeOffset(QDateTime::currentDateTimeUtc());
    return new icu::SimpleTimeZone(offset * 1000, toICU(QString::fromLatin1(identifier)));
}

// ICU's name of a locale. ICU knows no "C": it would take the C locale for its own default,
// which it reads from LANG and LC_MESSAGES, the very settings a user may have set apart from
// the times. The C library writes English names on a 24-hour clock there, as `date` shows.
QByteArray dateTextLocaleID(const QLocale& locale)
{
    if (locale.language() == QLocale::C)
        return QByteArrayLiteral("en_US_POSIX@hours=h23");
    return locale.name().toLatin1();
}

// The locale's own pattern for a skeleton ("jm", "yMMMd"); nullopt where ICU has none. Making a
// generator reads the locale's data (milliseconds) and a clock tile asks for several skeletons as
// the bar starts, so each locale's generator is made once and kept, behind a lock: ICU's
// generators are not safe to share between threads.
std::optional<icu::UnicodeString> dateTextBestPattern(const QString& skeleton, const QLocale& locale)
{
    static QMutex mutex;
    static std::map<QByteArray, std::unique_ptr<icu::DateTimePatternGenerator>> generators;
    QMutexLocker lock(&mutex);
    const QByteArray name = dateTextLocaleID(locale);
    auto found = generators.find(name);
    if (found == generators.end()) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Locale icuLocale(name.constData());
        std::unique_ptr<icu::DateTimePatternGenerator> made(
            icu::DateTimePatternGenerator::createInstance(icuLocale, status));
        if (U_FAILURE(status))
            made.reset();
        found = generators.emplace(name, std::move(made)).first;
    }
    if (!found->second)
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString pattern = found->second->getBestPattern(toICU(skeleton), status);
    if (U_FAILURE(status))
        return std::nullopt;
    return pattern;
}

// The formatter of `skeleton` in the locale and zone. A reader (`forReading`) has every space of the
// pattern as a plain space, so the text a user types matches what the locale writes with its
// narrow or non-breaking spaces ("7:30\u202FAM").
std::unique_ptr<icu::SimpleDateFormat> makeDateFormat(const QString& skeleton, const QLocale& locale,
                                                      const QByteArray& zone, bool forReading = false)
{
    std::optional<icu::UnicodeString> best = dateTextBestPattern(skeleton, locale);
    if (!best)
        return nullptr;
    icu::UnicodeString& pattern = *best;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale icuLocale(dateTextLocaleID(locale).constData());
    if (forReading) {
        for (int32_t i = 0; i < pattern.length(); ++i) {
            if (u_isUWhiteSpace(pattern.charAt(i)))
                pattern.setCharAt(i, u' ');
        }
    }
    auto format = std::make_unique<icu::SimpleDateFormat>(pattern, icuLocale, status);
    if (U_FAILURE(status))
        return nullptr;
    // The texts around a date are English: its names of days, months and day periods are too,
    // while the locale keeps the order, the separators and the figures ("Fri, 1. Jan", "AM 7:40").
    UErrorCode symbolsStatus = U_ZERO_ERROR;
    auto english = std::make_unique<icu::DateFormatSymbols>(icu::Locale::getUS(), symbolsStatus);
    if (U_SUCCESS(symbolsStatus))
        format->adoptDateFormatSymbols(english.release());
    format->adoptTimeZone(dateTextZone(zone));
    return format;
}

// Building a formatter costs far more than formatting: the tiles ask once a second, so formatters
// are kept by locale, skeleton and zone (a handful for the life of the process).
class Formatters {
public:
    QString format(const QDateTime& date, const QString& skeleton, const QLocale& locale, const QByteArray& zone)
    {
        QMutexLocker lock(&m_mutex);
        const Key key{dateTextLocaleID(locale), skeleton, zone};
        auto found = m_formats.find(key);
        if (found == m_formats.end()) {
            found = m_formats.emplace(key, makeDateFormat(skeleton, locale, zone)).first;
        }
        if (!found->second)
            return {};
        icu::UnicodeString text;
        found->second->format(UDate(date.toMSecsSinceEpoch()), text);
        return fromICU(text);
    }

private:
    using Key = std::tuple<QByteArray, QString, QByteArray>;


    QMutex m_mutex;
    std::map<Key, std::unique_ptr<icu::SimpleDateFormat>> m_formats;
};

Formatters& formatters()
{
    static Formatters instance;
    return instance;
}

} // namespace

void DateText::prepare()
{
    // A formatter made and dropped: the generator stays in its table, the locale's names and the
    // zone's rules in ICU's own caches.
    QThreadPool::globalInstance()->start(
        [] { makeDateFormat(QStringLiteral("j"), UserLocale::time(), QTimeZone::systemTimeZoneId()); });
}

bool DateText::usesTwelveHours(const QLocale& locale)
{
    // "j" is the locale's preferred hour field: h or K on a 12-hour clock, H or k on a 24-hour one.
    const std::optional<icu::UnicodeString> best = dateTextBestPattern(QStringLiteral("j"), locale);
    if (!best)
        return false;
    const QString pattern = fromICU(*best);
    // Quoted text is literal ("HH 'Uhr'"), not a field.
    bool isQuoted = false;
    for (const QChar c : pattern) {
        if (c == QLatin1Char('\''))
            isQuoted = !isQuoted;
        else if (!isQuoted && (c == QLatin1Char('h') || c == QLatin1Char('K')))
            return true;
    }
    return false;
}

QString DateText::format(const QDateTime& date, const QString& skeleton) const
{
    return format(date, skeleton, UserLocale::time(), QTimeZone::systemTimeZoneId());
}

QString DateText::format(const QDateTime& date, const QString& skeleton, const QLocale& locale,
                         const QByteArray& timeZoneID)
{
    if (!date.isValid())
        return {};
    return formatters().format(date, skeleton, locale, timeZoneID);
}

std::optional<QDateTime> DateText::parse(const QString& text, const QString& skeleton, const QLocale& locale,
                                         const QByteArray& timeZoneID)
{
    // A field's worth of text; anything longer is no date.
    if (text.size() > 64)
        return std::nullopt;
    const std::unique_ptr<icu::SimpleDateFormat> format = makeDateFormat(skeleton, locale, timeZoneID, true);
    if (!format)
        return std::nullopt;
    // Strict: "13/45/2027" is no date, and a typed day period must be one where the locale has them.
    format->setLenient(false);
    QString typed = text.trimmed();
    for (QChar& c : typed) {
        if (c.isSpace())
            c = QLatin1Char(' ');
    }
    const icu::UnicodeString input = toICU(typed);
    icu::ParsePosition position(0);
    const UDate moment = format->parse(input, position);
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length())
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(qint64(moment), QTimeZone::utc());
}

QString DateText::upper(const QString& text) const
{
    return UserLocale::time().toUpper(text);
}

QVariantMap DateText::handAngles(const QDateTime& date) const
{
    const pellandrine::ClockHands hands = pellandrine::ClockHands::at(date.toLocalTime().time());
    return {{QStringLiteral("hour"), hands.hour},
            {QStringLiteral("minute"), hands.minute},
            {QStringLiteral("second"), hands.second}};
}

} // namespace quorvelle
