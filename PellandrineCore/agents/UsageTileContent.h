#pragma once

#include <QtCore/QString>

namespace pellandrine {

// What one AI usage tile shows at one moment, worked out from the usage model's values: the tile
// only lays it out.
struct UsageTileContent {
    enum class Kind {
        // Plan limits: the session's percentage, the week's beside it, a meter of the session.
        percentages,
        // The running 5-hour block from the logs: its tokens, a meter of the time gone.
        tokens,
        // Nothing to show yet, or nothing found: a message (and, for Claude, today's tokens).
        empty,
    };

    Kind kind = Kind::empty;
    QString title;
    // The large figure ("85%", "1.2K"); empty for `empty`.
    QString figure;
    // The small text after the figure ("week 40%", "tokens in 5 h"); may be empty.
    QString figureNote;
    // The meter's fill, 0 to 1 and beyond (the meter clamps).
    double fraction = 0;
    // The meter turns red.
    bool isAlert = false;
    // For `empty`: "Reading logs…" and the like.
    QString message;
    // For `empty`: the line below the message; may be empty.
    QString footnote;
    // The tile's tooltip.
    QString help;

    friend bool operator==(const UsageTileContent&, const UsageTileContent&) = default;
};

} // namespace pellandrine
