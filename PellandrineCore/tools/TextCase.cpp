#include "TextCase.h"

#include <QtCore/QChar>

namespace pellandrine::TextCases {

namespace {

// The code point at `i` and its length in UTF-16 units; a lone surrogate stands for itself (and,
// being no letter or number, separates words).
char32_t textCaseCodePointAt(const QString& text, qsizetype i, qsizetype* length)
{
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        *length = 2;
        return QChar::surrogateToUcs4(text[i], text[i + 1]);
    }
    *length = 1;
    return text[i].unicode();
}

// First letter in title case, the rest in lower case.
QString textCaseCapitalised(const QString& word)
{
    if (word.isEmpty())
        return word;
    qsizetype firstLength = 0;
    const char32_t titled = QChar::toTitleCase(textCaseCodePointAt(word, 0, &firstLength));
    return QString::fromUcs4(&titled, 1) + word.mid(firstLength).toLower();
}

// Each white-space-separated word capitalised; the white space itself stays as it was.
QString textCaseCapitalisedWords(const QString& text)
{
    QString out;
    out.reserve(text.size());
    QString word;
    for (const QChar c : text) {
        if (c.isSpace()) {
            out += textCaseCapitalised(word);
            word.clear();
            out += c;
        } else {
            word += c;
        }
    }
    out += textCaseCapitalised(word);
    return out;
}

} // namespace

QList<TextCase> allCases()
{
    return {TextCase::upper, TextCase::lower, TextCase::title, TextCase::camel, TextCase::snake};
}

QString rawValue(TextCase textCase)
{
    switch (textCase) {
    case TextCase::upper:
        return QStringLiteral("upper");
    case TextCase::lower:
        return QStringLiteral("lower");
    case TextCase::title:
        return QStringLiteral("title");
    case TextCase::camel:
        return QStringLiteral("camel");
    case TextCase::snake:
        return QStringLiteral("snake");
    }
    return QStringLiteral("upper");
}

std::optional<TextCase> fromRawValue(const QString& raw)
{
    for (const TextCase textCase : allCases())
        if (raw == rawValue(textCase))
            return textCase;
    return std::nullopt;
}

QString title(TextCase textCase)
{
    switch (textCase) {
    case TextCase::upper:
        return QStringLiteral("UPPER");
    case TextCase::lower:
        return QStringLiteral("lower");
    case TextCase::title:
        return QStringLiteral("Title");
    case TextCase::camel:
        return QStringLiteral("camelCase");
    case TextCase::snake:
        return QStringLiteral("snake_case");
    }
    return QString();
}

QStringList words(const QString& text)
{
    // A word is a run of the text itself, so it is cut out of the text rather than rebuilt a code
    // point at a time from a UTF-32 copy of the whole text.
    QStringList result;
    qsizetype start = -1; // of the word being read, -1 between words
    char32_t previous = 0;
    qsizetype length = 0;
    for (qsizetype i = 0; i < text.size(); i += length) {
        const char32_t c = textCaseCodePointAt(text, i, &length);
        if (!QChar::isLetterOrNumber(c)) {
            if (start >= 0)
                result.append(text.sliced(start, i - start));
            start = -1;
            continue;
        }
        if (start >= 0 && QChar::isUpper(c)) {
            qsizetype nextLength = 0;
            const bool afterNonUpper = !QChar::isUpper(previous);
            const bool nextIsLower =
                i + length < text.size() && QChar::isLower(textCaseCodePointAt(text, i + length, &nextLength));
            if (afterNonUpper || nextIsLower) {
                result.append(text.sliced(start, i - start));
                start = i;
            }
        }
        if (start < 0)
            start = i;
        previous = c;
    }
    if (start >= 0)
        result.append(text.sliced(start));
    return result;
}

QString apply(TextCase textCase, const QString& text)
{
    switch (textCase) {
    case TextCase::upper:
        return text.toUpper();
    case TextCase::lower:
        return text.toLower();
    case TextCase::title: {
        for (const QChar c : text)
            if (c.isSpace())
                return textCaseCapitalisedWords(text);
        QStringList capitalised;
        for (const QString& word : words(text))
            capitalised.append(textCaseCapitalised(word));
        return capitalised.join(QLatin1Char(' '));
    }
    case TextCase::camel: {
        const QStringList list = words(text);
        QString out;
        for (qsizetype i = 0; i < list.size(); ++i)
            out += i == 0 ? list[i].toLower() : textCaseCapitalised(list[i]);
        return out;
    }
    case TextCase::snake: {
        QStringList lower;
        for (const QString& word : words(text))
            lower.append(word.toLower());
        return lower.join(QLatin1Char('_'));
    }
    }
    return text;
}

} // namespace pellandrine::TextCases
