#include "DateText.h"

#include <PellandrineCore/time/ClockHands.h>

#include <QtCore/QMutex>
#include <QtCore/QTimeZone>

#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/simpletz.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <map>
#include <memory>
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

// Building a formatter costs far more than formatting: the tiles ask once a second, so formatters
// are kept by locale, skeleton and zone (a handful for the life of the process).
class Formatters {
public:
    QString format(const QDateTime& date, const QString& skeleton, const QLocale& locale, const QByteArray& zone)
    {
        QMutexLocker lock(&m_mutex);
        const Key key{locale.name(), skeleton, zone};
        auto found = m_formats.find(key);
        if (found == m_formats.end()) {
            found = m_formats.emplace(key, make(skeleton, locale, zone)).first;
        }
        if (!found->second)
            return {};
        icu::UnicodeString text;
        found->second->format(UDate(date.toMSecsSinceEpoch()), text);
        return fromICU(text);
    }

private:
    using Key = std::tuple<QString, QString, QByteArray>;

    static std::unique_ptr<icu::SimpleDateFormat> make(const QString& skeleton, const QLocale& locale,
                                                       const QByteArray& zone)
    {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Locale icuLocale(locale.name().toLatin1().constData());
        std::unique_ptr<icu::DateTimePatternGenerator> generator(
            icu::DateTimePatternGenerator::createInstance(icuLocale, status));
        if (U_FAILURE(status))
            return nullptr;
        const icu::UnicodeString pattern = generator->getBestPattern(toICU(skeleton), status);
        if (U_FAILURE(status))
            return nullptr;
        auto format = std::make_unique<icu::SimpleDateFormat>(pattern, icuLocale, status);
        if (U_FAILURE(status))
            return nullptr;
        format->adoptTimeZone(dateTextZone(zone));
        return format;
    }

    QMutex m_mutex;
    std::map<Key, std::unique_ptr<icu::SimpleDateFormat>> m_formats;
};

Formatters& formatters()
{
    static Formatters instance;
    return instance;
}

} // namespace

bool DateText::usesTwelveHours(const QLocale& locale)
{
    // "j" is the locale's preferred hour field: h or K on a 12-hour clock, H or k on a 24-hour one.
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale icuLocale(locale.name().toLatin1().constData());
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(icuLocale, status));
    if (U_FAILURE(status))
        return false;
    const QString pattern = fromICU(generator->getBestPattern(toICU(QStringLiteral("j")), status));
    if (U_FAILURE(status))
        return false;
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
    return format(date, skeleton, QLocale(), QTimeZone::systemTimeZoneId());
}

QString DateText::format(const QDateTime& date, const QString& skeleton, const QLocale& locale,
                         const QByteArray& timeZoneID)
{
    if (!date.isValid())
        return {};
    return formatters().format(date, skeleton, locale, timeZoneID);
}

QString DateText::upper(const QString& text) const
{
    return QLocale().toUpper(text);
}

QVariantMap DateText::handAngles(const QDateTime& date) const
{
    const pellandrine::ClockHands hands = pellandrine::ClockHands::at(date.toLocalTime().time());
    return {{QStringLiteral("hour"), hands.hour},
            {QStringLiteral("minute"), hands.minute},
            {QStringLiteral("second"), hands.second}};
}

} // namespace quorvelle
