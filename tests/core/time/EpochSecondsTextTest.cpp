/*
 * Checks that milliseconds since the epoch become seconds as plain decimal text, without exponent
 * or rounding.
 */
#include <PellandrineCore/time/EpochSecondsText.h>

#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

using namespace pellandrine;

namespace {

TEST(EpochSecondsTextTest, ShortestFixedDecimals)
{
    // Trailing zeros go, but one decimal stays: 250 ms ends in .25 and a whole second in .0. The
    // sign holds before the epoch, so -1500 gives -1.5.
    const struct {
        qint64 msecs;
        const char* text;
    } table[] = {
        { 1715000000000, "1715000000.0" },
        { 1715000000250, "1715000000.25" },
        { 1765533600000, "1765533600.0" },
        { 1765533600250, "1765533600.25" },
        { 1765533600123, "1765533600.123" },
        { 1, "0.001" },
        { -1500, "-1.5" },
        { -86400000, "-86400.0" },
        { 0, "0.0" },
        { 253402300799999, "253402300799.999" },
    };
    for (const auto& row : table)
        EXPECT_EQ(epochSecondsText(QDateTime::fromMSecsSinceEpoch(row.msecs, QTimeZone::utc())),
            QLatin1String(row.text));
}

} // namespace
