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
    return parser.parse(buffer.constData(), size_t(end - buffer.constData()), false).error() == simdjson::SUCCESS;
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
