#pragma once

#include "HackerNewsStory.h"
#include "Quote.h"

#include <QtCore/QString>
#include <QtCore/QUrl>

namespace pellandrine {

// What the Hacker News and quote tiles write.
namespace FeedTileTexts {

// "612 points · example.org · offline": the points, then the host when there is one, then what
// went wrong at the last fetch when it failed (`problem`, "Offline" or "Timed out", in
// lower case there).
[[nodiscard]] QString hackerNewsHeader(const HackerNewsStory& story, const QUrl& website, const QString& problem);
// The title; the host (the web site's host without one) · N comments; and "Click to open it".
[[nodiscard]] QString hackerNewsHelp(const HackerNewsStory& story, const QUrl& website);

// “text”, a line feed, "— author", and what a click does.
[[nodiscard]] QString quoteHelp(const Quote& quote);
// What a click copies: “text” — author.
[[nodiscard]] QString quoteCopy(const Quote& quote);

} // namespace FeedTileTexts

} // namespace pellandrine
