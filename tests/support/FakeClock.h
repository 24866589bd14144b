/*
 * A clock that moves only when the test calls advance() or sets `current`; its default start is a
 * fixed UTC moment, independent of the day of the run.
 */
#pragma once

#include "platform/Clock.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QTime>
#include <QtCore/QTimeZone>

namespace testing_support {

class FakeClock final : public quorvelle::Clock {
public:
    explicit FakeClock(QDateTime now = QDateTime(QDate(2026, 12, 12), QTime(9, 30), QTimeZone::utc()));

    [[nodiscard]] QDateTime now() const override;
    void advance(qint64 seconds) { current = current.addSecs(seconds); }

    QDateTime current;
};

} // namespace testing_support
