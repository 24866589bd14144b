#include "JSONTool.h"

#include <QtCore/QByteArray>
#include <QtCore/QStringEncoder>

#include <simdjson.h>

#include <cstring>

namespace pellandrine::JSONTool {

namespace {

bool jsonToolIsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

void jsonToolNewLine(QString& out, const QString& indent, int depth)
{
    out += QLatin1Char('\n');
    for (int i = 0; i < depth; ++i)
        out += indent;
}

bool jsonToolIsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The length of the JSON number at `at` (RFC 8259: -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?),
// or 0 when none starts there.
qsizetype jsonToolNumberLength(const char* at, const char* end)
{
    const char* p = at;
    if (p < end && *p == '-')
        ++p;
    if (p < end && *p == '0') {
        ++p;
    } else if (p < end && jsonToolIsDigit(*p)) {
        while (p < end && jsonToolIsDigit(*p))
            ++p;
    } else {
        return 0;
    }
    if (p < end && *p == '.') {
        const char* digits = ++p;
        while (p < end && jsonToolIsDigit(*p))
            ++p;
        if (p == digits)
            return 0;
    }
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < end && (*p == '+' || *p == '-'))
            ++p;
        const char* digits = p;
        while (p < end && jsonToolIsDigit(*p))
            ++p;
        if (p == digits)
            return 0;
    }
    return p - at;
}

// simdjson turns down numbers it cannot hold (integers beyond 64 bits, 1e400), which are valid
// JSON all the same. Every well-formed number outside strings becomes "0" and blanks of the same
// length, so the grammar of the rest is checked as it stands; a malformed number is left for the
// parser to turn down.
void jsonToolNeutraliseNumbers(char* begin, char* end)
{
    bool inString = false;
    for (char* p = begin; p < end; ++p) {
        const char c = *p;
        if (inString) {
            if (c == '\\')
                ++p;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '-' || jsonToolIsDigit(c)) {
            const qsizetype length = jsonToolNumberLength(p, end);
            if (length == 0)
                continue;
            *p = '0';
            std::memset(p + 1, ' ', size_t(length - 1));
            p += length - 1;
        } else if (c >= 'a' && c <= 'z') {
            // A literal (true, false, null) or a stray word: its letters are not a number's "e".
            while (p + 1 < end && ((p[1] >= 'a' && p[1] <= 'z') || (p[1] >= 'A' && p[1] <= 'Z')))
                ++p;
        }
    }
}

} // namespace

bool isValid(const QString& text)
{
    // The UTF-8 is written once, straight into a buffer with the padding simdjson reads past the
    // end, so a large pasted text is not copied a second time to pad it.
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    QByteArray buffer(encoder.requiredSpace(text.size()) + simdjson::SIMDJSON_PADDING, Qt::Uninitialized);
    char* const end = encoder.appendToBuffer(buffer.data(), text);
    // A lone surrogate has no UTF-8 form; such text is not JSON text.
    if (encoder.hasError())
        return false;
    std::memset(end, 0, simdjson::SIMDJSON_PADDING);
    // simdjson checks the grammar, escapes, surrogate pairs and UTF-8 without recursion (its depth
    // is bounded), and takes lone scalars, where the toolkit's reader is lenient ("1.", "\x") and
    // takes only objects and arrays.
    simdjson::dom::parser parser;
    const size_t length = size_t(end - buffer.constData());
    const simdjson::error_code error = parser.parse(buffer.constData(), length, false).error();
    if (error != simdjson::NUMBER_ERROR && error != simdjson::NUMBER_OUT_OF_RANGE)
        return error == simdjson::SUCCESS;
    jsonToolNeutraliseNumbers(buffer.data(), end);
    return parser.parse(buffer.constData(), length, false).error() == simdjson::SUCCESS;
}

std::optional<QString> format(const QString& text, bool pretty, const QString& indent)
{
    if (!isValid(text))
        return std::nullopt;
    QString out;
    out.reserve(pretty ? text.size() * 2 : text.size());
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (inString) {
            out += c;
            if (escaped)
                escaped = false;
            else if (c == QLatin1Char('\\'))
                escaped = true;
            else if (c == QLatin1Char('"'))
                inString = false;
            continue;
        }
        switch (c.unicode()) {
        case u'"':
            out += c;
            inString = true;
            break;
        case u'{':
        case u'[': {
            const QChar closer = c == QLatin1Char('{') ? QLatin1Char('}') : QLatin1Char(']');
            qsizetype next = i + 1;
            while (next < size && jsonToolIsBlank(text[next]))
                ++next;
            if (next < size && text[next] == closer) {
                out += c;
                out += closer;
                i = next;
                break;
            }
            out += c;
            ++depth;
            if (pretty)
                jsonToolNewLine(out, indent, depth);
            break;
        }
        case u'}':
        case u']':
            --depth;
            if (pretty)
                jsonToolNewLine(out, indent, depth);
            out += c;
            break;
        case u',':
            out += c;
            if (pretty)
                jsonToolNewLine(out, indent, depth);
            break;
        case u':':
            out += pretty ? QStringLiteral(": ") : QStringLiteral(":");
            break;
        case u' ':
        case u'\t':
        case u'\n':
        case u'\r':
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

} // namespace pellandrine::JSONTool
