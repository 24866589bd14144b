/*
 * Resolves a typed name to a widget kind in up to two passes over the same list. The exact pass
 * returns at its first hit; the containment pass goes through the whole list, as a longer title
 * may still follow. The collator is built only once the exact pass has failed.
 */
#include "WidgetLookup.h"

#include "StandardContainment.h"

namespace pellandrine::WidgetLookup {

namespace {

bool widgetLookupIsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

} // namespace

QString trimSpacesAndTabs(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && widgetLookupIsBlank(text.at(start)))
        ++start;
    while (end > start && widgetLookupIsBlank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

std::optional<DockWidget> widgetNamed(const QString& name, const QList<DockWidget>& kinds, const QLocale& locale)
{
    const QString wanted = trimSpacesAndTabs(name);
    if (wanted.isEmpty())
        return std::nullopt;
    for (const DockWidget kind : kinds) {
        if (kind.title().compare(wanted, Qt::CaseInsensitive) == 0)
            return kind;
    }
    const StandardContainment containment(locale);
    std::optional<DockWidget> best;
    qsizetype bestLength = -1;
    for (const DockWidget kind : kinds) {
        const QString title = kind.title();
        // Both directions count: "clock" lies in "World Clock", and "my clock please" holds
        // "Clock".
        if (!containment.contains(title, wanted) && !containment.contains(wanted, title))
            continue;
        // Strictly longer, so a tie keeps the earlier kind.
        if (title.size() > bestLength) {
            best = kind;
            bestLength = title.size();
        }
    }
    return best;
}

} // namespace pellandrine::WidgetLookup
