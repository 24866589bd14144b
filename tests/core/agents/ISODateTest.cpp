/*
 * Runs the date parser over one table of texts, each paired with the UTC moment it must give, or
 * with nothing. Every row goes through both entry points, the one giving a QDateTime and the one
 * giving milliseconds since the epoch, so the two must accept the same texts and agree on the
 * instant.
 */
#include <PellandrineCore/agents/ISODate.h>

#include <QtCore/QTimeZone>

#include "support/TestDates.h"

#include <gtest/gtest.h>

using namespace pellandrine;

namespace {

using testing_support::utc;

} // namespace

TEST(ISODateTest, ReadsTheToolsFormsAndNothingElse)
{
    // The offset is taken off to reach UTC: 10:15:30.123+02:00 becomes 08:15:30.123, and
    // 01:15:30-05:30 becomes 06:45:30. A fraction of nine digits passes; a bare dot or a tenth
    // digit refuses the whole text.
    const struct {
        const char* text;
        std::optional<QDateTime> expected;
    } cases[] = {
        {"2025-06-01T10:15:30.123Z", utc(2025, 6, 1, 10, 15, 30, 123)},
        {"2025-06-01T10:15:30Z", utc(2025, 6, 1, 10, 15, 30)},
        {"2025-06-01T10:15:30.5Z", utc(2025, 6, 1, 10, 15, 30, 500)},
        // Finer than a millisecond is dropped, not rounded.
        {"2025-06-01T10:15:30.123999999Z", utc(2025, 6, 1, 10, 15, 30, 123)},
        {"2025-06-01T10:15:30.123+02:00", utc(2025, 6, 1, 8, 15, 30, 123)},
        {"2025-06-01T01:15:30-05:30", utc(2025, 6, 1, 6, 45, 30)},
        {"2024-02-29T00:00:00Z", utc(2024, 2, 29, 0, 0, 0)},
        {"1969-12-31T23:59:59.999Z", utc(1969, 12, 31, 23, 59, 59, 999)},
        {"2025-02-29T00:00:00Z", std::nullopt},
        {"2025-13-01T00:00:00Z", std::nullopt},
        {"2025-06-01T24:00:00Z", std::nullopt},
        {"2025-06-01T10:60:00Z", std::nullopt},
        {"2025-06-01T10:15:30", std::nullopt},
        {"2025-06-01 10:15:30Z", std::nullopt},
        {"2025-06-01T10:15:30.Z", std::nullopt},
        {"2025-06-01T10:15:30.1234567890Z", std::nullopt},
        {"2025-06-01T10:15:30Zjunk", std::nullopt},
        {"2025-06-01T10:15:30+0200", std::nullopt},
        {"2025-6-1T10:15:30Z", std::nullopt},
        {"yesterday", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ISODate::parse(QString::fromLatin1(c.text)), c.expected);
        const std::optional<qint64> msecs = ISODate::parseMSecs(QByteArrayView(c.text));
        EXPECT_EQ(msecs.has_value(), c.expected.has_value());
        // A failed EXPECT_EQ does not end the test, so both optionals are checked before being
        // read. The 1969 row gives -1 here, which is a valid result and not a failure mark.
        if (msecs && c.expected) {
            EXPECT_EQ(*msecs, c.expected->toMSecsSinceEpoch());
        }
    }
    EXPECT_EQ(ISODate::parse(u"2025-06-01T10:15:30Z\u00e9"), std::nullopt);
}
