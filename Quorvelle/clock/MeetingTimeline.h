#pragma once

#include "MeetingCities.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>

namespace quorvelle {

// What the meeting planner's settings draw for two or three cities at a moment: 24 hour cells per
// city (the first city's hours of today), which of them all cities share as working hours (9:00 to
// 17:00), the first city's current hour, and the summary naming the best time to meet.
struct MeetingTimeline {
    enum class CellState { shared, working, idle };

    struct Cell {
        // The city's local clock time at the cell's hour: hour + minute / 60.
        double time = 0;
        CellState state = CellState::idle;
        // "09:30 in Mumbai".
        QString tooltip;
    };

    struct Row {
        MeetingCities::City city;
        QList<Cell> cells;
    };

    QList<Row> rows;
    // The first city's hour of `now`; -1 without cities.
    int currentHour = -1;
    // "Best time: 15:00–17:00 in Berlin", or "No working hours in common".
    QString headline;
    // The other cities' times of that range, or the rule of working hours.
    QString detail;

    // Each zone is made once; identifiers that name no zone are left out.
    [[nodiscard]] static MeetingTimeline make(const QStringList& ids, const QDateTime& now);
    // For a view: {rows: [{label, name, cells: [{state: "shared"|"working"|"idle", tooltip}]}],
    // currentHour, headline, detail}.
    [[nodiscard]] QVariantMap toMap() const;
};

} // namespace quorvelle
