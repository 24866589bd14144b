#include "TranslationTarget.h"

#include <QtCore/QRegularExpression>

namespace pellandrine::TranslationTarget {

QString base(const QString& identifier)
{
    static const QRegularExpression separators(QStringLiteral("[-_]"));
    const QStringList pieces = identifier.toLower().split(separators, Qt::SkipEmptyParts);
    return pieces.isEmpty() ? QString() : pieces.first();
}

QStringList languagesOnly(const QStringList& preferred)
{
    // A language subtag is two or three letters (BCP-47); "und" is the code for none.
    static const QRegularExpression language(QStringLiteral("^[a-z]{2,3}$"));
    QStringList languages;
    for (const QString& identifier : preferred) {
        const QString first = base(identifier.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0));
        if (language.match(first).hasMatch() && first != QLatin1String("und"))
            languages.append(identifier);
    }
    return languages;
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
