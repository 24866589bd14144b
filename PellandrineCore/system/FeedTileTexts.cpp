/*
 * Composes the header, tooltip and clipboard texts for news stories and quotes from the values
 * passed in, without keeping state.
 */
#include "FeedTileTexts.h"

#include "CountText.h"

#include <QtCore/QStringList>

namespace pellandrine::FeedTileTexts {

QString hackerNewsHeader(const HackerNewsStory& story, const QUrl& website, const QString& problem)
{
    QStringList parts{countText(story.score, u"point", u"points")};
    if (const auto host = story.host(website))
        parts.append(*host);
    // The problem follows other parts on the line, so its first letter is lowered: "No connection"
    // becomes "no connection".
    if (!problem.isEmpty())
        parts.append(problem.left(1).toLower() + problem.mid(1));
    return parts.join(QStringLiteral(" · "));
}

QString hackerNewsHelp(const HackerNewsStory& story, const QUrl& website)
{
    // A story without a host of its own shows the website's; a missing comment count reads as 0.
    const QString host = story.host(website).value_or(website.host(QUrl::FullyEncoded));
    return story.title + QLatin1Char('\n') + host + QStringLiteral(" · ")
        + countText(story.descendants.value_or(0), u"comment", u"comments") + QStringLiteral("\n\nClick to open it");
}

QString quoteHelp(const Quote& quote)
{
    return QStringLiteral("\u201C") + quote.text + QStringLiteral("\u201D\n\u2014 ") + quote.author
        + QStringLiteral("\n\nA new quote every day. Click to copy it.");
}

QString quoteCopy(const Quote& quote)
{
    // One line for the clipboard, where the tooltip breaks before the dash.
    return QStringLiteral("\u201C") + quote.text + QStringLiteral("\u201D \u2014 ") + quote.author;
}

} // namespace pellandrine::FeedTileTexts
