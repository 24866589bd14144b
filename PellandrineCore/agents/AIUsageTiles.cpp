/*
 * Turns usage readings into the kind, texts, meter fraction and alert flag of two tiles. Where
 * limits are present, effectivePercent first reduces a window to its current share, the tool's own
 * whole-number rule shapes the figure, and the unrounded share drives the meter and the alert. The
 * Claude tile falls back from plan limits to the token block to an empty message, while the Codex
 * tile has only limits or the empty message. The times and text formats come from the caller, so
 * no clock is read and no state is kept here.
 */
#include "AIUsageTiles.h"

#include <PellandrineCore/store/Saturating.h>

#include <QtCore/QStringList>

#include <cmath>

namespace pellandrine {

namespace {

const QString kAIUsageTilesReading = QStringLiteral("Reading logs\u2026");

} // namespace

double AIUsageTiles::effectivePercent(const std::optional<CodexUsage::Window>& window, const QDateTime& now)
{
    // The missing window is tested first because the second test dereferences it. At exactly
    // resetsAt the share is already 0, although usedPercent still holds the old value.
    if (!window || now >= window->resetsAt)
        return 0;
    return window->usedPercent;
}

qint64 AIUsageTiles::roundedPercent(double percent)
{
    // std::round takes halves away from zero.
    return std::isfinite(percent) ? Saturating::toInt64(std::round(percent)) : 0;
}

qint64 AIUsageTiles::truncatedPercent(double percent)
{
    return Saturating::toInt64(percent);
}

UsageTileContent AIUsageTiles::claude(const ClaudeUsageSnapshot& usage, const std::optional<ClaudeLimits::Limits>& limits,
                                      bool hasLoaded, const QDateTime& now, const QDateTime& helpNow,
                                      const UsageTileFormats& formats)
{
    UsageTileContent content;
    if (limits) {
        const double session = effectivePercent(limits->session, now);
        content.kind = UsageTileContent::Kind::percentages;
        // The reset time is named only while the window runs. Afterwards the figure is 0 and the
        // old time would mislead.
        content.title = limits->session && now < limits->session->resetsAt
            ? QStringLiteral("Claude \u00b7 resets ") + formats.shortTime(limits->session->resetsAt)
            : QStringLiteral("Claude \u00b7 session");
        content.figure = formats.percent(roundedPercent(session));
        if (limits->week)
            content.figureNote =
                QStringLiteral("week ") + formats.percent(roundedPercent(effectivePercent(limits->week, now)));
        content.fraction = session / 100;
        // Compares the unrounded share, so 85.4 raises the alert although the figure is made from
        // 85.
        content.isAlert = session > alertPercent;

        QStringList help{QStringLiteral("Claude plan usage as of ") + formats.shortTime(limits->asOf)
                         + QLatin1Char('.')};
        // The help takes its shares at helpNow, so a session that resets between the two times can
        // show its old share on the tile and 0 here.
        if (limits->session)
            help.append(QStringLiteral("Session: ")
                        + formats.percent(roundedPercent(effectivePercent(limits->session, helpNow)))
                        + QStringLiteral(" used, resets ") + formats.shortTime(limits->session->resetsAt)
                        + QLatin1Char('.'));
        if (limits->week)
            help.append(QStringLiteral("This week: ")
                        + formats.percent(roundedPercent(effectivePercent(limits->week, helpNow)))
                        + QStringLiteral(" used, resets ") + formats.weekdayTime(limits->week->resetsAt)
                        + QLatin1Char('.'));
        content.help = help.join(QLatin1Char('\n'));
        return content;
    }

    content.help = QStringLiteral("Claude Code tokens in the current 5-hour window, from your local logs. An "
                                  "estimate. For Claude's own percentages, connect the status line in "
                                  "Settings \u203a Buddy.");
    if (usage.block) {
        content.kind = UsageTileContent::Kind::tokens;
        content.title = QStringLiteral("Claude \u00b7 resets ") + formats.shortTime(usage.block->end);
        content.figure = formats.compactCount(usage.block->tokens);
        content.figureNote = QStringLiteral("tokens in 5 h");
        // The meter shows elapsed time, not tokens: a block that began 90 minutes ago gives 5400 s
        // / 18000 s = 0.3.
        content.fraction = double(usage.block->start.msecsTo(now)) / 1000.0 / 18000.0;
        return content;
    }
    content.kind = UsageTileContent::Kind::empty;
    content.title = QStringLiteral("Claude");
    // Until the first load is done, a missing block only means that the logs are not read yet.
    content.message = hasLoaded ? QStringLiteral("No open window") : kAIUsageTilesReading;
    content.footnote = QStringLiteral("Today ") + formats.compactCount(usage.today.tokens) + QStringLiteral(" tokens");
    return content;
}

UsageTileContent AIUsageTiles::codex(const std::optional<CodexUsage::Limits>& limits, bool hasLoaded,
                                     const QDateTime& now, const UsageTileFormats& formats)
{
    UsageTileContent content;
    if (!limits) {
        content.kind = UsageTileContent::Kind::empty;
        content.title = QStringLiteral("Codex");
        content.message = hasLoaded ? QStringLiteral("No use this week") : kAIUsageTilesReading;
        content.help = QStringLiteral("Codex limits appear after your next Codex turn.");
        return content;
    }
    // The session window is a plain value here, unlike Claude's optional one, so only its reset
    // time can make the share 0.
    const double session = effectivePercent(limits->session, now);
    content.kind = UsageTileContent::Kind::percentages;
    content.title = QStringLiteral("Codex \u00b7 5 h");
    content.figure = formats.percent(truncatedPercent(session));
    if (limits->week)
        content.figureNote =
            QStringLiteral("week ") + formats.percent(truncatedPercent(effectivePercent(limits->week, now)));
    content.fraction = session / 100;
    // Uses the share before truncation: 85.9 is an alert while the figure is made from 85.
    content.isAlert = session > alertPercent;
    content.help = QStringLiteral("Codex limits as of ") + formats.dateTime(limits->asOf)
        + QStringLiteral(". 5-hour window resets ") + formats.shortTime(limits->session.resetsAt) + QLatin1Char('.');
    return content;
}

} // namespace pellandrine
