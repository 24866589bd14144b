#pragma once

#include "storage/ListItems.h"

#include <PellandrineCore/extras/Habit.h>

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QTimeZone>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace quorvelle {

// Up to five habits and the days each was done, kept in habits.json. Days are day keys of the
// given zone. A preview store (the gallery's) has no file and never touches the disk.
class HabitStore : public QObject, public ListItems<HabitStore, pellandrine::Habit> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the extras")
    // Each habit as {id, name, days (the day keys)}.
    Q_PROPERTY(QVariantList items READ itemList NOTIFY itemsChanged)
public:
    using Habit = pellandrine::Habit;
    static constexpr int kMaxHabits = 5;

    struct PreviewSample {
        QString name;
        // Whole days before `now` on which the habit was done.
        QList<int> daysAgo;
    };

    // The live store: starts reading habits.json.
    HabitStore(const ListFile<Habit>::Services& services, const QTimeZone& zone, QObject* parent = nullptr);
    // A preview from samples, relative to `now`.
    HabitStore(const QList<PreviewSample>& samples, const QDateTime& now, const QTimeZone& zone,
               QObject* parent = nullptr);
    ~HabitStore() override;

    [[nodiscard]] QVariantList itemList() const;

    // A new habit of this name, trimmed; nothing when blank or when five are kept already.
    Q_INVOKABLE void add(const QString& name);
    void remove(const QUuid& id);
    Q_INVOKABLE void remove(const QString& id) { remove(QUuid(id)); }
    // Marks the day of `date` done for the habit, or not done when it was.
    void toggle(const QUuid& id, const QDateTime& date);
    Q_INVOKABLE void toggle(const QString& id, const QDateTime& date) { toggle(QUuid(id), date); }

signals:
    void itemsChanged();

private:
    QTimeZone m_zone;
};

} // namespace quorvelle
