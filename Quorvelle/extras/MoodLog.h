#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QTimeZone>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorvelle {

class SystemLog;
class UserDefaults;

// One mood level per day for the last 60 days, under "moodLog" in the user defaults (day key to
// integer). A preview log (the gallery's) keeps its days in memory only.
//
// What the user (or a newer version) stored that is no level is theirs all the same: an entry
// that is not an integer stays in "moodLog" as it was, beside the levels, and a stored value that
// is no dictionary at all is moved to its own key before the first set replaces it; both are
// logged once, when the log is made.
class MoodLog : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the extras")
    Q_PROPERTY(QVariantMap days READ dayMap NOTIFY daysChanged)
public:
    static constexpr auto kKey = "moodLog";
    static constexpr qint64 kKeptDays = 60;

    // The live log, read from the defaults: the entries that are integers are its days.
    MoodLog(UserDefaults& defaults, SystemLog& log, const QTimeZone& zone, QObject* parent = nullptr);
    // A preview: levels oldest first, the last one today's; a missing level leaves its day empty.
    MoodLog(const QList<std::optional<qint64>>& levels, const QDateTime& now, const QTimeZone& zone,
            QObject* parent = nullptr);

    [[nodiscard]] const QHash<QString, qint64>& days() const { return m_days; }
    [[nodiscard]] QVariantMap dayMap() const;

    // Sets the level of the day of `date` (nothing removes it) and keeps only the 60 days that end
    // with that day.
    void set(std::optional<qint64> level, const QDateTime& date);
    [[nodiscard]] std::optional<qint64> mood(const QDateTime& date) const;
    // The same for views: a level for the day of `date`, or the day's entry taken back.
    Q_INVOKABLE void record(qint64 level, const QDateTime& date) { set(level, date); }
    Q_INVOKABLE void clear(const QDateTime& date) { set(std::nullopt, date); }

signals:
    void daysChanged();

private:
    UserDefaults* m_defaults = nullptr;
    SystemLog* m_log = nullptr;
    QTimeZone m_zone;
    QHash<QString, qint64> m_days;
    // Entries of the stored dictionary that are no level, written back untouched at every set.
    QVariantMap m_kept;
    // A stored "moodLog" that is no dictionary, until it has been moved out of the way.
    std::optional<QVariant> m_foreign;
};

} // namespace quorvelle
