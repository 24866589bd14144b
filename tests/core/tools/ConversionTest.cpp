/*
 * Checks unit conversion, which works from fixed factors, and currency conversion, which works
 * from a table of rates against one base currency. Both match symbols exactly, case included, and
 * return an empty optional for an unknown one; two units must also belong to the same category.
 * The currency tests share one constant fixture, which goes through conversion, listing and a JSON
 * round trip.
 */
#include <PellandrineCore/tools/CurrencyRates.h>
#include <PellandrineCore/tools/UnitCategory.h>

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <gtest/gtest.h>

#include <cmath>

using namespace pellandrine;

namespace {

TEST(UnitCategoryTest, ConvertsWithTheStandardFactors)
{
    struct Case {
        double value;
        const char* from;
        const char* to;
        double expected;
    };
    // Data units step by 1000, not 1024. Temperatures need an offset as well as a factor: (212 -
    // 32) * 5 / 9 + 273.15 = 373.15 K.
    const Case cases[] = {
        {1, "mi", "km", 1.609344},
        {1, "lb", "kg", 0.45359237},
        {1, "st", "lb", 14},
        {1, "oz", "g", 28.349523125},
        {16, "oz", "lb", 1},
        {1, "ft", "in", 12},
        {1, "yd", "ft", 3},
        {1, "km", "mm", 1e6},
        {1, "GB", "MB", 1000},
        {1, "TB", "B", 1e12},
        {3, "KB", "B", 3000},
        {212, "\u00B0F", "K", 373.15},
        {32, "\u00B0F", "\u00B0C", 0},
        {0, "K", "\u00B0C", -273.15},
        {-40, "\u00B0C", "\u00B0F", -40},
        {100, "\u00B0C", "\u00B0F", 212},
        {-5, "m", "cm", -500},
    };
    for (const Case& c : cases) {
        const auto value = UnitCategories::convert(c.value, QString::fromUtf8(c.from), QString::fromUtf8(c.to));
        ASSERT_TRUE(value.has_value()) << c.from << " " << c.to;
        // The tolerance grows with the result, to 1000 for 1e12 bytes. The max() keeps it at 1e-9
        // near 0, where a purely relative one would shrink to nothing.
        EXPECT_NEAR(*value, c.expected, 1e-9 * std::max(1.0, std::fabs(c.expected))) << c.from << " " << c.to;
    }
    // A unit to itself is the value as typed, with no rounding through the base unit.
    for (const char* symbol : {"\u00B0F", "mi", "oz", "GB"})
        EXPECT_EQ(UnitCategories::convert(98.6, QString::fromUtf8(symbol), QString::fromUtf8(symbol)), 98.6) << symbol;
}

TEST(UnitCategoryTest, RefusesUnknownSymbolsAndMixedQuantities)
{
    // kb and Km fail on their case, and C lacks its degree sign. GB and g are both known but
    // measure different things.
    const std::pair<const char*, const char*> cases[] = {
        {"kg", "km"}, {"KiB", "B"}, {"kb", "MB"}, {"Km", "m"}, {"C", "\u00B0F"}, {"", "m"}, {"GB", "g"},
    };
    for (const auto& [from, to] : cases)
        EXPECT_EQ(UnitCategories::convert(1, QString::fromUtf8(from), QString::fromUtf8(to)), std::nullopt)
            << from << " " << to;
}

TEST(UnitCategoryTest, CataloguesCategoriesByRawValue)
{
    struct Case {
        UnitCategory category;
        const char* raw;
        const char* title;
        QStringList units;
        const char* from;
        const char* to;
    };
    // Raw value and title are separate: temperature has the title Temp, and reading Temp as a raw
    // value must fail. The rows stand in the order that allCases() must return.
    const Case cases[] = {
        {UnitCategory::length, "length", "Length", {"mm", "cm", "m", "km", "in", "ft", "yd", "mi"}, "mi", "km"},
        {UnitCategory::weight, "weight", "Weight", {"g", "kg", "oz", "lb", "st"}, "lb", "kg"},
        {UnitCategory::temperature, "temperature", "Temp", {"\u00B0C", "\u00B0F", "K"}, "\u00B0F", "\u00B0C"},
        {UnitCategory::data, "data", "Data", {"B", "KB", "MB", "GB", "TB"}, "GB", "MB"},
    };
    QList<UnitCategory> order;
    for (const Case& c : cases) {
        order.append(c.category);
        EXPECT_EQ(UnitCategories::rawValue(c.category), QString::fromUtf8(c.raw));
        EXPECT_EQ(UnitCategories::fromRawValue(QString::fromUtf8(c.raw)), c.category);
        EXPECT_EQ(UnitCategories::title(c.category), QString::fromUtf8(c.title));
        EXPECT_EQ(UnitCategories::units(c.category), c.units);
        const auto defaults = UnitCategories::defaultUnits(c.category);
        EXPECT_EQ(defaults.first, QString::fromUtf8(c.from));
        EXPECT_EQ(defaults.second, QString::fromUtf8(c.to));
        // Every listed unit converts into the category's others.
        for (const QString& unit : c.units)
            EXPECT_TRUE(UnitCategories::convert(1, unit, c.units.front()).has_value()) << unit.toStdString();
    }
    EXPECT_EQ(UnitCategories::allCases(), order);
    for (const char* raw : {"Temp", "", "Length", "mass"})
        EXPECT_EQ(UnitCategories::fromRawValue(QString::fromLatin1(raw)), std::nullopt) << raw;
}

class CurrencyRatesTest : public testing::Test {
protected:
    // One EUR is worth the listed amount of each currency. The base has no entry of its own, so
    // conversions to and from EUR rely on it counting as 1.
    const CurrencyRates rates{QStringLiteral("EUR"), QStringLiteral("2025-01-31"),
                              {{QStringLiteral("USD"), 1.08}, {QStringLiteral("GBP"), 0.85}}};
};

TEST_F(CurrencyRatesTest, ConvertsThroughTheBase)
{
    struct Case {
        double amount;
        const char* from;
        const char* to;
        std::optional<double> expected;
    };
    // The amount is divided by the source rate, then multiplied by the target rate: 1.08 USD /
    // 1.08 is 1 EUR, times 0.85 is 0.85 GBP. Negative amounts pass through.
    const Case cases[] = {
        {10, "EUR", "USD", 10.8},   {10.8, "USD", "EUR", 10},      {1.08, "USD", "GBP", 0.85},
        {5, "EUR", "EUR", 5},       {-2, "EUR", "GBP", -1.7},     {1, "usd", "EUR", std::nullopt},
        {1, "EUR", "JPY", std::nullopt}, {1, "", "EUR", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto value = rates.convert(c.amount, QString::fromLatin1(c.from), QString::fromLatin1(c.to));
        ASSERT_EQ(value.has_value(), c.expected.has_value()) << c.from << " " << c.to;
        if (value) {
            EXPECT_NEAR(*value, *c.expected, 1e-12) << c.from << " " << c.to;
        }
    }

    // Only the source rate is a divisor, so a zero or negative one must give no value, while
    // converting into a zero rate still gives 0.
    const CurrencyRates broken{QStringLiteral("EUR"), QString(),
                               {{QStringLiteral("XXX"), 0}, {QStringLiteral("NEG"), -1}}};
    EXPECT_EQ(broken.convert(1, QStringLiteral("XXX"), QStringLiteral("EUR")), std::nullopt);
    EXPECT_EQ(broken.convert(1, QStringLiteral("NEG"), QStringLiteral("EUR")), std::nullopt);
    EXPECT_EQ(broken.convert(1, QStringLiteral("EUR"), QStringLiteral("XXX")), 0.0);
}

TEST_F(CurrencyRatesTest, ListsCurrenciesSortedWithDuplicatesKept)
{
    EXPECT_EQ(rates.currencies(), (QStringList{"EUR", "GBP", "USD"}));
    EXPECT_EQ((CurrencyRates{QStringLiteral("USD"), {}, {}}).currencies(), QStringList{"USD"});
    // The base is added to the table's own keys, so a table that also holds it lists EUR twice.
    const CurrencyRates twice{QStringLiteral("EUR"), {}, {{QStringLiteral("EUR"), 1}, {QStringLiteral("AUD"), 1.6}}};
    EXPECT_EQ(twice.currencies(), (QStringList{"AUD", "EUR", "EUR"}));
}

TEST_F(CurrencyRatesTest, DecodesStrictly)
{
    const auto decode = [](const char* json) {
        return CurrencyRates::fromJson(QJsonDocument::fromJson(QByteArray(json)).object(), nullptr);
    };
    const auto read = decode(R"({"amount":1.0,"base":"EUR","date":"2025-01-31","rates":{"USD":1.08,"GBP":0.85}})");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, rates);
    EXPECT_EQ(CurrencyRates::fromJson(rates.toJson(), nullptr), rates);
    // Extra keys such as amount are ignored on reading and not written again. QJsonObject returns
    // its keys sorted, so the order compared here is fixed.
    EXPECT_EQ(rates.toJson().toObject().keys(), (QStringList{"base", "date", "rates"}));

    // Each text breaks one rule: a missing key, a base or date that is not a string, a rate that
    // is not a number, or rates that are not an object. One bad rate rejects the whole table.
    const char* unreadable[] = {
        R"({"base":"EUR","rates":{"USD":1.08}})",
        R"({"date":"2025-01-31","rates":{"USD":1.08}})",
        R"({"base":"EUR","date":"2025-01-31"})",
        R"({"base":1,"date":"2025-01-31","rates":{}})",
        R"({"base":"EUR","date":20250131,"rates":{}})",
        R"({"base":"EUR","date":"2025-01-31","rates":{"USD":"1.08"}})",
        R"({"base":"EUR","date":"2025-01-31","rates":{"USD":null}})",
        R"({"base":"EUR","date":"2025-01-31","rates":[1.08]})",
    };
    for (const char* json : unreadable) {
        QString error;
        EXPECT_EQ(CurrencyRates::fromJson(QJsonDocument::fromJson(QByteArray(json)).object(), &error), std::nullopt)
            << json;
        EXPECT_FALSE(error.isEmpty()) << json;
    }
    EXPECT_EQ(CurrencyRates::fromJson(QJsonValue(QStringLiteral("EUR")), nullptr), std::nullopt);
}

} // namespace
