#include "ClipKind.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>

#include <algorithm>

namespace pellandrine {

namespace {

// Both notations must cover the whole trimmed text. Unicode properties make "\s" any Unicode
// white space, as in the notations users paste from design tools.
const QRegularExpression& hexColor()
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("#(?:[0-9a-fA-F]{3}|[0-9a-fA-F]{6}|[0-9a-fA-F]{8})")),
        QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

const QRegularExpression& functionColor()
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("(?i)(?:rgb|rgba|hsl|hsla)\\(\\s*[0-9.%,\\s\\/]+\\)")),
        QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

} // namespace

QList<ClipKind> ClipKind::allCases()
{
    return {text, link, color, image, file};
}

QString ClipKind::rawValue() const
{
    switch (m_value) {
    case text:
        return QStringLiteral("text");
    case link:
        return QStringLiteral("link");
    case color:
        return QStringLiteral("color");
    case image:
        return QStringLiteral("image");
    case file:
        return QStringLiteral("file");
    }
    return QStringLiteral("text");
}

std::optional<ClipKind> ClipKind::fromRawValue(QStringView raw)
{
    for (const ClipKind kind : allCases())
        if (raw == kind.rawValue())
            return kind;
    return std::nullopt;
}

ClipKind ClipKind::classify(const QString& value)
{
    const QString trimmed = value.trimmed();
    if (hexColor().match(trimmed).hasMatch() || functionColor().match(trimmed).hasMatch())
        return color;
    if (std::any_of(trimmed.cbegin(), trimmed.cend(), [](QChar c) { return c.isSpace(); }))
        return text;
    // Tolerant parsing, like the address bar of a browser: a character such as "|" in a query
    // still makes an address, while a malformed host does not.
    const QUrl url(trimmed, QUrl::TolerantMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return text;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return text;
    return url.host().isEmpty() ? text : link;
}

} // namespace pellandrine
