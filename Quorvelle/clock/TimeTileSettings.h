#pragma once

#include "storage/StoredSetting.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

namespace quorvelle {

// The settings the countdown and meeting-planner tiles read, kept in step with the domain so a
// change made in their settings redraws the tiles at once.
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
    [[nodiscard]] QString countdownTitle() const { return m_countdownTitle.value(); }
    // Seconds since 2001-01-01 UTC; 0 (no date) when unset or not a number.
    [[nodiscard]] double countdownDate() const { return m_countdownDate.value(); }
    // Zone identifiers joined by ","; empty when unset or not a text.
    [[nodiscard]] QString meetingZones() const { return m_meetingZones.value(); }

    // Each is written at once, as given; an empty title stays empty.
    void setCountdownTitle(const QString& title) { m_countdownTitle.assign(title); }
    // A number that is not finite is no date: 0 is written.
    void setCountdownDate(double seconds);
    void setMeetingZones(const QString& zones) { m_meetingZones.assign(zones); }

signals:
    void countdownTitleChanged();
    void countdownDateChanged();
    void meetingZonesChanged();

private:
    StoredSetting<QString> m_countdownTitle;
    StoredSetting<double> m_countdownDate;
    StoredSetting<QString> m_meetingZones;
};

} // namespace quorvelle
