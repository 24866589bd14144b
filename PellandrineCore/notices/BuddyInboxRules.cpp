#include "BuddyInboxRules.h"

#include <QtCore/QChar>

#include <algorithm>

namespace pellandrine {

namespace BuddyInboxRulesText {

// Spaces of every script (the Unicode space separators) and the tab.
bool isSpaceOrTab(QChar c)
{
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

// Line feed, vertical tab, form feed, carriage return, next line and the Unicode line and
// paragraph separators.
bool isLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x000A && u <= 0x000D) || u == 0x0085 || u == 0x2028 || u == 0x2029;
}

template<typename Trimmed>
QString trimmedBy(const QString& text, Trimmed trimmed)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && trimmed(text.at(start)))
        ++start;
    while (end > start && trimmed(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

} // namespace BuddyInboxRulesText

QStringList BuddyInboxRules::shownLines(const QStringList& lines)
{
    return lines.mid(std::max<qsizetype>(0, lines.size() - shownDigestLines));
}

int BuddyInboxRules::rowEntranceDelayMs(int index)
{
    return entranceStepMs * std::clamp(index + 1, 1, entranceStepsAtMost);
}

QString BuddyInboxRules::sentQuestion(const QString& typed)
{
    return BuddyInboxRulesText::trimmedBy(typed, [](QChar c) {
        return BuddyInboxRulesText::isSpaceOrTab(c) || BuddyInboxRulesText::isLineBreak(c);
    });
}

bool BuddyInboxRules::canSend(const QString& typed)
{
    return !BuddyInboxRulesText::trimmedBy(typed, BuddyInboxRulesText::isSpaceOrTab).isEmpty();
}

} // namespace pellandrine
