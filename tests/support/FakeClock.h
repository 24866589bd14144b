#pragma once

#include "platform/Clock.h"

#include <QtCore/QTimeZone>

namespace testing_support {

class FakeClock final : public quorvelle::Clock {
public:
    explicit FakeClock(QDateTime now = QDateTime(QDate(2026, 12, 12), QTime(9, 30), QTimeZone::utc()))
        : current(std::move(now))
    {
    }

    [[nodiscard]] QDateTime now() const override { return current; }
    void advance(qint64 seconds) { current = current.addSecs(seconds); }

    QDateTime current;
};

} // namespace testing_support
