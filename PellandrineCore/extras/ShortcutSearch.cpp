#include "ShortcutSearch.h"

namespace pellandrine::ShortcutSearch {

namespace {

// The text with its accents taken off and its case folded, so that both sides compare alike.
QString shortcutSearchFolded(const QString& text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        folded.append(c);
    }
    return folded.toCaseFolded();
}

} // namespace

bool matches(const QString& name, const QString& query)
{
    if (query.isEmpty())
        return true;
    return shortcutSearchFolded(name).contains(shortcutSearchFolded(query));
}

QStringList filter(const QStringList& names, const QString& query)
{
    QStringList kept;
    for (const QString& name : names)
        if (matches(name, query))
            kept.append(name);
    return kept;
}

} // namespace pellandrine::ShortcutSearch
