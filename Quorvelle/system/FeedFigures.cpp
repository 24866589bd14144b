/*
 * Gathers a day's quotation and the texts derived from it into one map for QML.
 */
#include "FeedFigures.h"

#include <PellandrineCore/system/FeedTileTexts.h>
#include <PellandrineCore/system/QuoteOfTheDay.h>

#include <QtCore/QTimeZone>

namespace quorvelle {

QVariantMap FeedFigures::quote(const QDateTime& date) const
{
    // The four entries come from this one quotation, so the help and copy texts match the one
    // shown.
    const pellandrine::Quote& quote = pellandrine::QuoteOfTheDay::quote(date, QTimeZone::systemTimeZone());
    return {{QStringLiteral("text"), quote.text},
            {QStringLiteral("author"), quote.author},
            {QStringLiteral("help"), pellandrine::FeedTileTexts::quoteHelp(quote)},
            {QStringLiteral("copy"), pellandrine::FeedTileTexts::quoteCopy(quote)}};
}

} // namespace quorvelle
