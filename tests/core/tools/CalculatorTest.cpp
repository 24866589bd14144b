/*
 * Checks two readers of typed numbers and the text a result is written as. Calculator evaluates a
 * whole expression, DecimalNumber one bare number, and their rules differ: the calculator drops
 * spaces and takes a comma as the decimal point but refuses exponents, while DecimalNumber does
 * the reverse. Both return an empty optional for unreadable input and for overflow.
 */
#include <PellandrineCore/tools/Calculator.h>
#include <PellandrineCore/tools/DecimalNumber.h>

#include <QtCore/QString>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using namespace pellandrine;

namespace {

TEST(CalculatorTest, EvaluatesTheGrammar)
{
    struct Case {
        const char* expression;
        std::optional<double> value;
    };
    // Powers group from the right, so 2^3^2 is 2^9, and bind tighter than a leading minus, so -2^2
    // is -4. A percent sign divides what stands before it by 100 and comes before the power: 2^50%
    // is 2^0.5, and 10%% is 0.1 / 100. The comma makes 1,000 equal to 1. An overflow inside spoils
    // the whole: 10^400-10^400 has no value, not 0.
    const Case cases[] = {
        {"", std::nullopt},
        {"   ", std::nullopt},
        {" 1 +  2 ", 3},
        {"1\t+\n2", 3},
        {"1 000", 1000},
        {"7-2-1", 4},
        {"64/4/2", 8},
        {"2^3^2", 512},
        {"-2^2", -4},
        {"(-2)^2", 4},
        {"2^-1", 0.5},
        {"--5", 5},
        {"+5", 5},
        {"3 \u00D7 4 \u2212 2", 10},
        {"10 \u00F7 4", 2.5},
        {"200*10%", 20},
        {"(50)%", 0.5},
        {"50%", 0.5},
        {"10%%", 0.001},
        {"2^50%", std::sqrt(2.0)},
        {"1,5+1.5", 3},
        {"1,000", 1},
        {"5.", 5},
        {".5", 0.5},
        {"%5", std::nullopt},
        {"5/0", std::nullopt},
        {"0/0", std::nullopt},
        {"1\u00F7(2-2)", std::nullopt},
        {"0^-1", std::nullopt},
        {"10^400", std::nullopt},
        {"10^400-10^400", std::nullopt},
        {"(1+2", std::nullopt},
        {"1+2)", std::nullopt},
        {"1+", std::nullopt},
        {"*2", std::nullopt},
        {"1.2.3", std::nullopt},
        {".", std::nullopt},
        {"1e5", std::nullopt},
        {"5%2", std::nullopt},
        {"2(3)", std::nullopt},
        {"\u0661+1", std::nullopt}, // an Arabic-Indic digit is not a number here
        {"5\u0301", std::nullopt},  // a digit with a combining accent is one character, not a digit
        {"pi", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto value = Calculator::evaluate(QString::fromUtf8(c.expression));
        ASSERT_EQ(value.has_value(), c.value.has_value()) << c.expression;
        if (value) {
            EXPECT_DOUBLE_EQ(*value, *c.value) << c.expression;
        }
    }
}

// A pasted run of brackets or signs is stored and evaluated again at every launch: it must give
// no value, not exhaust the stack.
TEST(CalculatorTest, BoundsNestingAndLength)
{
    const auto nested = [](int depth) {
        return QString(depth, QLatin1Char('(')) + QLatin1Char('1') + QString(depth, QLatin1Char(')'));
    };
    // The limit falls between these two: one bracket fewer than kMaximumDepth is read,
    // kMaximumDepth itself is not. Long runs of signs are refused too, though --5 is fine.
    EXPECT_EQ(Calculator::evaluate(nested(Calculator::kMaximumDepth - 1)), 1.0);
    EXPECT_EQ(Calculator::evaluate(nested(Calculator::kMaximumDepth)), std::nullopt);
    EXPECT_EQ(Calculator::evaluate(QString(4999, QLatin1Char('-')) + QLatin1Char('5')), std::nullopt);

    const QString bad[] = {
        QString(100'000, QLatin1Char('(')),
        QString(100'000, QLatin1Char('-')) + QLatin1Char('5'),
        nested(50'000),
        QString(1'000'000, QLatin1Char('7')),
    };
    for (const QString& text : bad)
        EXPECT_EQ(Calculator::evaluate(text), std::nullopt) << text.size();

    // A long flat sum is fine up to the length bound.
    QString sum = QStringLiteral("1");
    // Each pass adds two characters, so the sum stops at the longest odd length that fits. A text
    // of n characters then holds n / 2 + 1 ones: 1+1+1 has 5 characters and gives 3.
    while (sum.size() + 2 <= Calculator::kMaximumLength)
        sum += QStringLiteral("+1");
    EXPECT_EQ(Calculator::evaluate(sum), double(sum.size() / 2 + 1));
    EXPECT_EQ(Calculator::evaluate(sum + QStringLiteral("+1")), std::nullopt);
}

TEST(CalculatorTest, FormatsIntegersWholeAndOthersWithTwelveDigits)
{
    // Integers of up to 15 digits are written in full, and 1e15 takes an exponent. Twelve
    // significant digits hide the binary error in 0.1 + 0.2, and negative zero loses its sign.
    const std::pair<double, const char*> cases[] = {
        {4, "4"},
        {2.5, "2.5"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333"},
        {std::sqrt(2.0), "1.41421356237"},
        {-0.25, "-0.25"},
        {-3, "-3"},
        {-0.0, "0"},
        {999999999999999, "999999999999999"},
        {-999999999999999, "-999999999999999"},
        {1e15, "1e+15"},
        {1e-7, "1e-07"},
        {2.5e20, "2.5e+20"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(Calculator::format(value), QString::fromLatin1(text)) << value;
    // With the user's point, which the calculator reads back.
    EXPECT_EQ(Calculator::format(2.5, ","), "2,5");
    EXPECT_EQ(Calculator::format(-2.5e-20, ","), "-2,5e-20");
    EXPECT_EQ(Calculator::format(14, ","), "14");
    // Only the twelve written digits come back, so the result is not 1.0 / 3.
    EXPECT_EQ(Calculator::evaluate(Calculator::format(1.0 / 3, ",")), 0.333333333333);
}

// Numbers typed or pasted as text follow one rule everywhere in the tools.
TEST(DecimalNumberTest, ReadsPlainDecimalsOnly)
{
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // Too small a number becomes 0, too large a one gives no value. A zero mantissa stays 0 even
    // with an exponent too long for an integer. Digits of other scripts are refused.
    const Case cases[] = {
        {"5", 5},
        {"+5", 5},
        {"-5", -5},
        {"5.", 5},
        {".5", 0.5},
        {"12.5", 12.5},
        {"1e2", 100},
        {"1E-2", 0.01},
        {"-2.5e+1", -25},
        {"1e-400", 0},
        {"0.000e99999999999999999999", 0},
        {"1e400", std::nullopt},
        {"1e99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {".", std::nullopt},
        {"+", std::nullopt},
        {"-.", std::nullopt},
        {"e5", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {"--5", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1,5", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"inf", std::nullopt},
        {"-infinity", std::nullopt},
        {"nan", std::nullopt},
        {"0x1p3", std::nullopt},
        {"0x10", std::nullopt},
        {"\u0665", std::nullopt},
        {"\uFF15", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto value = DecimalNumber::parse(QString::fromUtf8(c.text));
        ASSERT_EQ(value.has_value(), c.value.has_value()) << c.text;
        if (value) {
            EXPECT_DOUBLE_EQ(*value, *c.value) << c.text;
        }
    }
    // EXPECT_DOUBLE_EQ takes 0.0 and -0.0 as equal, so the sign that survives underflow needs its
    // own check.
    EXPECT_TRUE(std::signbit(*DecimalNumber::parse(u"-1e-400")));
}

} // namespace
