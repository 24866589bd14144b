#pragma once

#include <PellandrineCore/extras/DueReminder.h>

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QTimeZone>
#include <QtCore/QVariant>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorvelle {

class CalendarStore;
class Clock;

// The open tasks of the user's calendars that are due today or earlier, for the reminders tile.
// There is no permission to ask for: "access" is whether the calendar store found a calendar.
class RemindersModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the extras")
    Q_PROPERTY(Access access READ access NOTIFY accessChanged)
    // Maps of "title" (plain text), "due" (a date, or undefined), "isOverdue" and "dueText" (the
    // tile's words for when), in display order.
    Q_PROPERTY(QVariantList due READ dueView NOTIFY dueChanged)
    Q_PROPERTY(bool hasLoaded READ hasLoaded NOTIFY hasLoadedChanged)
public:
    // notAsked until the store has looked for calendars, then allowed or denied by what it found.
    enum class Access { notAsked, denied, allowed };
    Q_ENUM(Access)

    static constexpr qint64 kMinimumSecondsBetweenFetches = 60;

    RemindersModel(CalendarStore& store, Clock& clock, QTimeZone zone, QObject* parent = nullptr);

    [[nodiscard]] Access access() const { return m_access; }
    [[nodiscard]] const QList<pellandrine::DueReminder>& due() const { return m_due; }
    [[nodiscard]] bool hasLoaded() const { return m_hasLoaded; }

    // One task as `due` lists it.
    [[nodiscard]] static QVariantMap itemView(const pellandrine::DueReminder& item, const QTimeZone& zone);

    // Fetches the due tasks when calendars were found; without `force`, at most once a minute.
    Q_INVOKABLE void refresh(bool force = false);
    // Has the store look for calendars again, then fetches.
    Q_INVOKABLE void requestAccess();
    // Both bring up the desktop's calendar application, which keeps the tasks and the calendars.
    Q_INVOKABLE void openPrivacySettings();
    Q_INVOKABLE void openRemindersApp();

signals:
    void accessChanged();
    void dueChanged();
    void hasLoadedChanged();
    // A fetch's answer was applied (tests wait on it).
    void fetchApplied();

private:
    void readAccess();
    [[nodiscard]] QVariantList dueView() const;

    CalendarStore& m_store;
    Clock& m_clock;
    QTimeZone m_zone;
    Access m_access = Access::notAsked;
    QList<pellandrine::DueReminder> m_due;
    bool m_hasLoaded = false;
    std::optional<QDateTime> m_lastLoad;
    // Fetches may overlap (a change while one is pending starts another); only the answer of the
    // latest one started is applied, so an older list never replaces a newer one.
    quint64 m_fetchNumber = 0;
};

} // namespace quorvelle
