#include "TranslationTarget.h"

#include <QtCore/QRegularExpression>

namespace pellandrine::TranslationTarget {

QString base(const QString& identifier)
{
    static const QRegularExpression separators(QStringLiteral("[-_]"));
    const QStringList pieces = identifier.toLower().split(separators, Qt::SkipEmptyParts);
    return pieces.isEmpty() ? QString() : pieces.first();
}

QString choose(const std::optional<QString>& detected, const QStringList& preferred)
{
    const QString candidate = preferred.isEmpty() ? QStringLiteral("en") : preferred.first();
    if (!detected)
        return candidate;
    // English text for an English speaker still goes to "en": the panel then says it is the same
    // language rather than guessing another target.
    if (base(*detected) == base(candidate))
        return QStringLiteral("en");
    return candidate;
}

bool isSameLanguage(const QString& first, const QString& second)
{
    return base(first) == base(second);
}

} // namespace pellandrine::TranslationTarget
