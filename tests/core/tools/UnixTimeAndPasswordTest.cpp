#include <PellandrineCore/tools/PasswordGenerator.h>
#include <PellandrineCore/tools/UnixTime.h>

#include <QtCore/QDateTime>
#include <QtCore/QSet>
#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>

using namespace pellandrine;

namespace {

TEST(UnixTimeTest, ReadsTenDigitSecondsAndThirteenDigitMilliseconds)
{
    const auto utc = [](const char* iso) { return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs); };
    struct Case {
        const char* text;
        std::optional<QDateTime> moment;
    };
    const Case cases[] = {
        {"1700000000", utc("2023-11-14T22:13:20.000Z")},
        {"1700000000123", utc("2023-11-14T22:13:20.123Z")},
        {"  1700000000\n", utc("2023-11-14T22:13:20.000Z")},
        {"\t1700000000123 ", utc("2023-11-14T22:13:20.123Z")},
        {"1000000000", utc("2001-09-09T01:46:40.000Z")},
        {"1000000000000", utc("2001-09-09T01:46:40.000Z")},
        {"4102444800", utc("2100-01-01T00:00:00.000Z")},
        {"4102444800000", utc("2100-01-01T00:00:00.000Z")},
        {"4102444801", std::nullopt},
        {"4102444800001", std::nullopt},
        {"0999999999", std::nullopt},
        {"0999999999999", std::nullopt},
        {"999999999", std::nullopt},
        {"17000000000", std::nullopt},
        {"170000000000", std::nullopt},
        {"17000000000000", std::nullopt},
        {"+1700000000", std::nullopt},
        {"-1700000000", std::nullopt},
        {"1700000000.5", std::nullopt},
        {"1.7e9", std::nullopt},
        {"1,700,000,000", std::nullopt},
        {"1700 000000", std::nullopt},
        {"\u0661\u0667\u0660\u0660\u0660\u0660\u0660\u0660\u0660\u0660", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto moment = UnixTime::parse(QString::fromUtf8(c.text));
        ASSERT_EQ(moment.has_value(), c.moment.has_value()) << c.text;
        if (moment) {
            EXPECT_EQ(*moment, *c.moment) << c.text;
            EXPECT_EQ(moment->timeSpec(), Qt::UTC) << c.text;
        }
    }
}

// A source that hands out 0, 1, 2, ... across its refills, counting what it was asked for.
struct CountingSource {
    int next = 0;
    int calls = 0;
    PasswordGenerator::RandomBytes source()
    {
        return [this](qsizetype count) {
            ++calls;
            QByteArray bytes;
            for (qsizetype i = 0; i < count; ++i)
                bytes.append(char(next++ & 0xff));
            return std::optional<QByteArray>(bytes);
        };
    }
};

TEST(PasswordGeneratorTest, DrawsFromTheEndOfEachRefill)
{
    // Bytes 63, 62, 61, 60 pick o, Q, 7 and "-" from the four pools; 59, 58, 57 shuffle them
    // (j = 3, 1, 1), which swaps the second and third.
    CountingSource counting;
    EXPECT_EQ(PasswordGenerator::generate(4, counting.source()), QStringLiteral("o7Q-"));
    EXPECT_EQ(counting.calls, 1);

    // A byte in the last, incomplete stretch of 0...255 is discarded: 255 would give the same
    // lower-case letter as 5 (255 mod 25), so the test puts 7 under it.
    QByteArray fill(64, '\0');
    fill[62] = 7;
    fill[63] = char(255);
    const auto rejecting = [fill](qsizetype) { return std::optional<QByteArray>(fill); };
    EXPECT_EQ(PasswordGenerator::generate(4, rejecting), QStringLiteral("A2!h"));
}

TEST(PasswordGeneratorTest, HoldsTheLengthToFourThroughTwoHundredFiftySix)
{
    const std::pair<int, int> cases[] = {{0, 4}, {1, 4}, {-7, 4}, {4, 4}, {20, 20}, {32, 32}, {256, 256},
                                         {257, 256}, {100'000, 256}, {std::numeric_limits<int>::max(), 256}};
    for (const auto& [requested, length] : cases) {
        CountingSource counting;
        const auto password = PasswordGenerator::generate(requested, counting.source());
        ASSERT_TRUE(password.has_value()) << requested;
        EXPECT_EQ(password->size(), length) << requested;
    }
}

TEST(PasswordGeneratorTest, EveryPasswordHasEachPoolAndNoLookAlikes)
{
    const QString lower = QString::fromLatin1(PasswordGenerator::kLowerCase);
    const QString upper = QString::fromLatin1(PasswordGenerator::kUpperCase);
    const QString digits = QString::fromLatin1(PasswordGenerator::kDigits);
    const QString symbols = QString::fromLatin1(PasswordGenerator::kSymbols);
    EXPECT_EQ(lower.size() + upper.size() + digits.size() + symbols.size(), 70);
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i) {
        const int length = i % 2 ? 4 : 20;
        const auto password = PasswordGenerator::generate(length, &PasswordGenerator::randomBytes);
        ASSERT_TRUE(password.has_value());
        ASSERT_EQ(password->size(), length);
        const auto has = [&](const QString& pool) {
            return std::any_of(password->cbegin(), password->cend(), [&](QChar c) { return pool.contains(c); });
        };
        EXPECT_TRUE(has(lower) && has(upper) && has(digits) && has(symbols)) << password->toStdString();
        for (const char* lookAlike : {"l", "I", "O", "0", "1"})
            EXPECT_FALSE(password->contains(QLatin1String(lookAlike))) << password->toStdString();
        seen.insert(*password);
    }
    EXPECT_EQ(seen.size(), 200);
}

TEST(PasswordGeneratorTest, MakesNoPasswordFromAFailedSource)
{
    const PasswordGenerator::RandomBytes failing = [](qsizetype) { return std::optional<QByteArray>(); };
    const PasswordGenerator::RandomBytes shortChanged = [](qsizetype count) {
        return std::optional<QByteArray>(QByteArray(count - 1, '\x01'));
    };
    // Good for the first refill, failing from the second: a long password needs more than 64.
    int refills = 0;
    const PasswordGenerator::RandomBytes failingLater = [&refills](qsizetype count) {
        return ++refills == 1 ? std::optional<QByteArray>(QByteArray(count, '\x01')) : std::nullopt;
    };
    EXPECT_EQ(PasswordGenerator::generate(20, failing), std::nullopt);
    EXPECT_EQ(PasswordGenerator::generate(20, shortChanged), std::nullopt);
    EXPECT_EQ(PasswordGenerator::generate(64, failingLater), std::nullopt);

    const auto bytes = PasswordGenerator::randomBytes(64);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(bytes->size(), 64);
    EXPECT_NE(bytes, PasswordGenerator::randomBytes(64));
}

} // namespace
