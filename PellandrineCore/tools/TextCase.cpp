#include "TextCase.h"

#include <QtCore/QChar>

namespace pellandrine::TextCases {

namespace {

// First letter in title case, the rest in lower case.
QString textCaseCapitalised(const QString& word)
{
    if (word.isEmpty())
        return word;
    const qsizetype firstLength = word[0].isHighSurrogate() && word.size() > 1 ? 2 : 1;
    const char32_t first = firstLength == 2 ? QChar::surrogateToUcs4(word[0], word[1]) : word[0].unicode();
    const char32_t titled = QChar::toTitleCase(first);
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
    const QList<uint> codePoints = text.toUcs4();
    QStringList result;
    QList<uint> word;
    const auto finish = [&]() {
        if (!word.isEmpty())
            result.append(QString::fromUcs4(reinterpret_cast<const char32_t*>(word.constData()), word.size()));
        word.clear();
    };
    for (qsizetype i = 0; i < codePoints.size(); ++i) {
        const char32_t c = codePoints[i];
        if (!QChar::isLetterOrNumber(c)) {
            finish();
            continue;
        }
        if (!word.isEmpty() && QChar::isUpper(c)) {
            const bool afterNonUpper = !QChar::isUpper(word.back());
            const bool nextIsLower = i + 1 < codePoints.size() && QChar::isLower(codePoints[i + 1]);
            if (afterNonUpper || nextIsLower)
                finish();
        }
        word.append(c);
    }
    finish();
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
