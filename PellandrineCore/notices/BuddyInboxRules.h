#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace pellandrine {

// What Buddy's inbox decides beyond drawing: which digest lines it shows, when each part of its
// staged entrance starts, and what of a typed question is sent.
struct BuddyInboxRules {
    // A digest entry shows only its latest lines.
    static constexpr int shownDigestLines = 3;
    // The entrance steps of the rows, in milliseconds; the first row waits one step.
    static constexpr int entranceStepMs = 18;
    // From the tenth row on every row waits as long as the tenth, so a long list is not kept waiting.
    static constexpr int entranceStepsAtMost = 10;
    // The digest card comes in one step after the header, the question field two.
    static constexpr int digestEntranceMs = entranceStepMs;
    static constexpr int fieldEntranceMs = 2 * entranceStepMs;

    // The last three of `lines` in their order; all of them when there are three or fewer.
    [[nodiscard]] static QStringList shownLines(const QStringList& lines);
    // How long the row at `index` (from 0, newest first) waits before it comes in.
    [[nodiscard]] static int rowEntranceDelayMs(int index);

    // The question as it is sent: without spaces, tabs or line breaks at either end.
    [[nodiscard]] static QString sentQuestion(const QString& typed);
    // Whether the send button takes a click: something is left once spaces and tabs (but not line
    // breaks) are trimmed from both ends. A question of only line breaks can be clicked and sends
    // nothing.
    [[nodiscard]] static bool canSend(const QString& typed);
};

} // namespace pellandrine
