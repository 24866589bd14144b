#pragma once

#include "ClipItem.h"
#include "ClipKind.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QLocale>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTimeZone>

#include <optional>

namespace pellandrine {

// The short texts the clipboard shelf shows for clips: the confirmation after a pick, the card's
// link title, file names, day labels and ages, and the applications the peek line shows.
class ClipPreview {
public:
    // Lines of a text or colour summary are cut to this many characters, "…" added.
    static constexpr int summaryLength = 48;
    // The peek line looks at this many of the newest clips for their applications, and shows this
    // many applications at most.
    static constexpr int peekScanned = 12;
    static constexpr int peekShown = 3;

    // A card shows at most 7 lines of 150 points; it lays out no more than this of a text.
    static constexpr int cardLines = 8;
    static constexpr int cardLength = 2000;

    // The part of a clip's text a card lays out: the first 8 lines (one more than the card shows,
    // so the seventh is still cut off with "…" when more follows), at most 2000 characters, with
    // "…" added where it was cut inside a line. A clip can be megabytes long; its card needs this.
    [[nodiscard]] static QString cardText(const QString& text);
    // One line for the confirmation of a picked clip: text and colour give their first non-empty
    // line (cut to 48 characters), a link its host, an image "Image", files their names.
    [[nodiscard]] static QString pickSummary(const ClipItem& clip);
    // A link's title: the host of the URL the text parses as (percent-encoded), else the whole text.
    [[nodiscard]] static QString linkTitle(const QString& text);

    // The label above a card: none when the clip before it is of the same day; else "Today",
    // "Yesterday" or the short weekday, month and day in the locale's order. Days are those of
    // `zone` (the user's time zone).
    [[nodiscard]] static std::optional<QString> dayHeader(const QDateTime& createdAt,
        const std::optional<QDateTime>& previous, const QDateTime& now, const QLocale& locale = QLocale(),
        const QTimeZone& zone = QTimeZone::systemTimeZone());

    // The applications the newest clips came from: of the first 12 clips, the first three distinct
    // source applications, newest first. Clips without one are skipped.
    [[nodiscard]] static QStringList peekSources(const QList<ClipItem>& clips);

    // The clear menu's item for a kind: "Clear All Texts", "Clear All Links", ...
    [[nodiscard]] static QString clearKindTitle(ClipKind kind);
};

} // namespace pellandrine
