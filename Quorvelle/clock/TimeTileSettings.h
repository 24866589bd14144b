#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

namespace quorvelle {

class UserDefaults;

// The user-defaults keys the countdown and meeting-planner tiles read, kept in step with the
// domain so a change made in their settings redraws the tiles at once.
class TimeTileSettings : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the extras")
    Q_PROPERTY(QString countdownTitle READ countdownTitle WRITE setCountdownTitle NOTIFY countdownTitleChanged)
    Q_PROPERTY(double countdownDate READ countdownDate WRITE setCountdownDate NOTIFY countdownDateChanged)
    Q_PROPERTY(QString meetingZones READ meetingZones WRITE setMeetingZones NOTIFY meetingZonesChanged)
public:
    static constexpr auto countdownTitleKey = "countdownTitle";
    static constexpr auto countdownDateKey = "countdownDate";
    static constexpr auto meetingZonesKey = "meetingZones";

    explicit TimeTileSettings(UserDefaults& defaults, QObject* parent = nullptr);

    // "New Year" when unset or not a text.
    [[nodiscard]] QString countdownTitle() const;
    // Seconds since 2001-01-01 UTC; 0 (no date) when unset or not a number.
    [[nodiscard]] double countdownDate() const;
    // Zone identifiers joined by ","; empty when unset or not a text.
    [[nodiscard]] QString meetingZones() const;

    // Each is written at once, as given; an empty title stays empty.
    void setCountdownTitle(const QString& title);
    // A number that is not finite is no date: 0 is written.
    void setCountdownDate(double seconds);
    void setMeetingZones(const QString& zones);

signals:
    void countdownTitleChanged();
    void countdownDateChanged();
    void meetingZonesChanged();

private:
    UserDefaults& m_defaults;
};

} // namespace quorvelle
