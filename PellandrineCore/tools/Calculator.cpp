/*
 * Evaluates a typed arithmetic expression and writes numbers as text. The input is split into
 * characters without white space, and a parser walks them once with a single shared position, each
 * precedence level calling the next tighter one: sums, products, powers, signs and percent, then
 * parentheses and numbers. A failure at any level is passed straight up as an empty result, so
 * nothing is parsed again or recovered. Formatting is separate and takes any double.
 */
#include "Calculator.h"

#include "DecimalNumber.h"

#include <QtCore/QList>
#include <QtCore/QStringView>
#include <QtCore/QTextBoundaryFinder>

#include <charconv>
#include <cmath>

namespace pellandrine::Calculator {

namespace {

// Recursive descent over user-perceived characters; every rule either yields a value and moves
// `position` past what it read, or fails the whole evaluation.
class CalculatorParser {
public:
    explicit CalculatorParser(QList<QStringView> characters) : m_characters(std::move(characters)) {}

    std::optional<double> run()
    {
        // Input left over after a full expression is a failure, so "2(3)" is not read as a
        // product.
        const auto value = expression();
        if (!value || m_position != m_characters.size())
            return std::nullopt;
        return value;
    }

private:
    // Requires a single UTF-16 unit, so an operator carrying a combining mark doesn't match.
    bool at(char16_t c) const
    {
        return m_position < m_characters.size() && m_characters[m_position].size() == 1
            && m_characters[m_position][0] == QChar(c);
    }
    bool atAny(std::initializer_list<char16_t> set) const
    {
        for (char16_t c : set)
            if (at(c))
                return true;
        return false;
    }

    // The loop folds from the left: 8-3-2 is (8-3)-2 = 3.
    std::optional<double> expression()
    {
        auto value = term();
        while (value && atAny({u'+', u'-', u'\u2212'})) {
            const bool add = at(u'+');
            ++m_position;
            const auto right = term();
            if (!right)
                return std::nullopt;
            *value = add ? *value + *right : *value - *right;
        }
        return value;
    }

    std::optional<double> term()
    {
        auto value = power();
        while (value && atAny({u'*', u'\u00D7', u'/', u'\u00F7'})) {
            const bool multiply = atAny({u'*', u'\u00D7'});
            ++m_position;
            const auto right = power();
            if (!right)
                return std::nullopt;
            if (multiply) {
                *value *= *right;
            } else {
                // Fails here instead of letting the division yield an infinity or NaN; the
                // comparison also catches negative zero.
                if (*right == 0)
                    return std::nullopt;
                *value /= *right;
            }
        }
        return value;
    }

    // Every cycle of the grammar (a parenthesis, a sign, an exponent) passes through here, so the
    // depth counted here bounds the recursion.
    std::optional<double> power()
    {
        // The early returns skip the matching decrement, which does no harm because a failure ends
        // the whole evaluation.
        if (++m_depth > kMaximumDepth)
            return std::nullopt;
        auto base = unary();
        if (base && at(u'^')) {
            ++m_position;
            // Recursing for the exponent groups from the right, so 2^3^2 is 2^9 = 512, and lets it
            // carry its own sign, as in 2^-1 = 0.5.
            const auto exponent = power();
            base = exponent ? std::optional<double>(std::pow(*base, *exponent)) : std::nullopt;
        }
        --m_depth;
        return base;
    }

    // A sign applies to the whole power after it, so -2^2 is -4. Percent binds tighter than "^"
    // and merely divides by 100, whatever stands to its left: 200+10% is 200.1.
    std::optional<double> unary()
    {
        if (atAny({u'-', u'\u2212'})) {
            ++m_position;
            const auto value = power();
            return value ? std::optional<double>(-*value) : std::nullopt;
        }
        if (at(u'+')) {
            ++m_position;
            return power();
        }
        auto value = primary();
        while (value && at(u'%')) {
            ++m_position;
            *value /= 100;
        }
        return value;
    }

    std::optional<double> primary()
    {
        if (at(u'(')) {
            ++m_position;
            const auto value = expression();
            if (!value || !at(u')'))
                return std::nullopt;
            ++m_position;
            return value;
        }
        return number();
    }

    // Only gathers digits and separators; whether they form a valid number is left to
    // DecimalNumber::parse.
    std::optional<double> number()
    {
        QString text;
        while (m_position < m_characters.size() && m_characters[m_position].size() == 1) {
            const QChar c = m_characters[m_position][0];
            if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') || c == QLatin1Char(',')))
                break;
            // The comma is a decimal point, never a thousands separator: 1,5 is 1.5.
            text += c == QLatin1Char(',') ? QLatin1Char('.') : c;
            ++m_position;
        }
        // Reached when an operand is due but something else stands there, as after the sign in
        // "2+".
        if (text.isEmpty())
            return std::nullopt;
        return DecimalNumber::parse(text);
    }

    // These views point into the string given to evaluate, which must outlive the parser.
    QList<QStringView> m_characters;
    qsizetype m_position = 0;
    int m_depth = 0;
};

// The expression's user-perceived characters, white space dropped (a character is white space
// when its first code point is).
QList<QStringView> calculatorCharacters(const QString& text)
{
    QList<QStringView> characters;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        const QStringView character = QStringView(text).sliced(start, end - start);
        start = end;
        const char32_t first = character.size() > 1 && character[0].isHighSurrogate()
            ? QChar::surrogateToUcs4(character[0], character[1])
            : character[0].unicode();
        // Dropping spaces before parsing joins the digits around them: "1 000" reads as 1000.
        if (!QChar::isSpace(first))
            characters.append(character);
    }
    return characters;
}

} // namespace

std::optional<double> evaluate(const QString& expression)
{
    if (expression.size() > kMaximumLength)
        return std::nullopt;
    QList<QStringView> characters = calculatorCharacters(expression);
    if (characters.isEmpty())
        return std::nullopt;
    const auto value = CalculatorParser(std::move(characters)).run();
    // Catches what the parser lets through: overflow to infinity, or NaN from a power such as
    // (-8)^0.5.
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return value;
}

QString format(double value)
{
    // The bound keeps the cast within qint64 and gives large whole numbers all their digits, which
    // the 12 below would not. Negative zero comes out as "0".
    if (std::isfinite(value) && value == std::round(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    // Not printf: the process adopts the user's numeric locale, which would write "2,5" in one
    // language and "2.5" in another.
    char buffer[64];
    // Twelve significant digits hide binary rounding noise: 0.1+0.2 is written as 0.3.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 12);
    if (written.ec != std::errc())
        return {};
    return QString::fromLatin1(buffer, written.ptr - buffer);
}

QString format(double value, const QString& decimalPoint)
{
    QString text = format(value);
    text.replace(QLatin1Char('.'), decimalPoint);
    return text;
}

} // namespace pellandrine::Calculator
