#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QMetaType>
#include <QtCore/QString>
#include <QtCore/QUrl>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorvelle {

// One calendar event of today or tomorrow as the calendar model publishes it (CalendarModel::Event).
// Equal when every field is equal.
class CalendarEvent {
    Q_GADGET
    QML_VALUE_TYPE(calendarEvent)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QDateTime start MEMBER start)
    Q_PROPERTY(QDateTime end MEMBER end)
    Q_PROPERTY(bool isAllDay MEMBER isAllDay)
    Q_PROPERTY(QColor color MEMBER color)
    // An empty URL when the event has no meeting link.
    Q_PROPERTY(QUrl meetingURL READ meetingLink)
    Q_PROPERTY(bool hasMeetingURL READ hasMeetingURL)
    Q_PROPERTY(QString id MEMBER id)
public:
    QString title;
    QDateTime start;
    QDateTime end;
    bool isAllDay = false;
    QColor color;
    std::optional<QUrl> meetingURL;
    QString id;

    [[nodiscard]] QUrl meetingLink() const { return meetingURL.value_or(QUrl()); }
    [[nodiscard]] bool hasMeetingURL() const { return meetingURL.has_value(); }

    // "<identifier>@<start>": the identifier, else the title, else nothing; then the start as
    // seconds since 1970 in the shortest decimal form that reads back to the same number, always
    // with a fractional part ("1765531800.0", "1765531800.5").
    [[nodiscard]] static QString makeID(
        const QString& identifier, const std::optional<QString>& title, const QDateTime& start);

    friend bool operator==(const CalendarEvent&, const CalendarEvent&) = default;
};

} // namespace quorvelle

Q_DECLARE_METATYPE(quorvelle::CalendarEvent)
