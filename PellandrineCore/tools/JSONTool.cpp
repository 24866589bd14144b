#include "JSONTool.h"

#include <QtCore/QByteArray>

#include <simdjson.h>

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
    // A lone surrogate has no UTF-8 form; such text is not JSON text.
    if (!text.isValidUtf16())
        return false;
    // simdjson checks the grammar, escapes, surrogate pairs and UTF-8 without recursion (its depth
    // is bounded), and takes lone scalars, where the toolkit's reader is lenient ("1.", "\x") and
    // takes only objects and arrays.
    const QByteArray utf8 = text.toUtf8();
    simdjson::dom::parser parser;
    const simdjson::padded_string padded(utf8.constData(), size_t(utf8.size()));
    return parser.parse(padded).error() == simdjson::SUCCESS;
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
