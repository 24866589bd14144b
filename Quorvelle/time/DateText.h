#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QLocale>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorvelle {

// Date and time texts of the time tiles, asked for by the fields they show (a date-format skeleton:
// "EEEE" the weekday's full name, "jm" hour and minute in the locale's hour cycle, "MMMMd" month
// and day, "EEE", "d", "MMMM", "y"); the user's locale decides order, separators, figures and 12 or
// 24 hours, the system's time zone the fields. Names of days, months and day periods are English,
// as every text around them is.
class DateText : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE QString format(const QDateTime& date, const QString& skeleton) const;
    // Upper case by the user's locale's rules.
    Q_INVOKABLE QString upper(const QString& text) const;
    // The analog clock's hand angles at `date`, local time: {hour, minute, second} in degrees.
    Q_INVOKABLE QVariantMap handAngles(const QDateTime& date) const;

    // Reads, on a pool thread, what the first text in the user's locale and zone needs (the
    // locale's pattern generator, its names of days and months, the zone's rules: about ten
    // milliseconds), so time tiles made meanwhile find it ready.
    static void prepare();
    // Whether the locale writes the time of day on a 12-hour clock.
    [[nodiscard]] static bool usesTwelveHours(const QLocale& locale);
    // The text in a given locale and time zone (by IANA identifier).
    [[nodiscard]] static QString format(const QDateTime& date, const QString& skeleton, const QLocale& locale,
                                        const QByteArray& timeZoneID);
    // The moment a typed text names when it is written as `format` writes the skeleton's fields in
    // that locale and zone (spaces of any kind alike, letters in any case); nothing for other text.
    // Fields the skeleton lacks are those of 1970-01-01 00:00 in the zone.
    [[nodiscard]] static std::optional<QDateTime> parse(const QString& text, const QString& skeleton,
                                                        const QLocale& locale, const QByteArray& timeZoneID);
};

} // namespace quorvelle
