/*
 * Turns the usage model's readings, the choice of agent and a moment into the content of one tile.
 * A setter given a new value and the model's change signals lead to update(), which builds the
 * content anew and keeps it only if it differs.
 */
#include "AIUsageTile.h"

#include "AIUsageModel.h"
#include "platform/Clock.h"
#include "time/DateText.h"
#include "time/TimeOfDay.h"
#include "time/UserLocale.h"

#include <PellandrineCore/agents/AIUsageTiles.h>
#include <PellandrineCore/system/CompactInteger.h>
#include <PellandrineCore/system/PercentText.h>

#include <QtCore/QLocale>
#include <QtCore/QTimeZone>

namespace quorvelle {

AIUsageTile::AIUsageTile(QObject* parent)
    : QObject(parent)
{
    // Without a model yet, this fills in the content for Claude with nothing loaded, so the
    // getters have something to show.
    update();
}

void AIUsageTile::setUsage(AIUsageModel* usage)
{
    if (m_usage == usage)
        return;
    // A model destroyed in the meantime already reads as null here, and Qt has dropped its
    // connections.
    if (m_usage)
        disconnect(m_usage, nullptr, this, nullptr);
    m_usage = usage;
    if (usage) {
        connect(usage, &AIUsageModel::claudeChanged, this, &AIUsageTile::update);
        connect(usage, &AIUsageModel::codexChanged, this, &AIUsageTile::update);
        connect(usage, &AIUsageModel::claudeLimitsChanged, this, &AIUsageTile::update);
        // Needed besides the other three: if the first reading equals the model's initial values,
        // this is the only one of the four signals to come.
        connect(usage, &AIUsageModel::hasLoadedChanged, this, &AIUsageTile::update);
    }
    emit usageChanged();
    update();
}

void AIUsageTile::setCodex(bool codex)
{
    if (m_isCodex == codex)
        return;
    m_isCodex = codex;
    update();
}

void AIUsageTile::setNow(const QDateTime& now)
{
    if (m_now == now)
        return;
    m_now = now;
    update();
}

QString AIUsageTile::kind() const
{
    switch (m_content.kind) {
    case pellandrine::UsageTileContent::Kind::percentages:
        return QStringLiteral("percentages");
    case pellandrine::UsageTileContent::Kind::tokens:
        return QStringLiteral("tokens");
    case pellandrine::UsageTileContent::Kind::empty:
        break;
    }
    return QStringLiteral("empty");
}

pellandrine::UsageTileFormats AIUsageTile::userFormats()
{
    // Locale and zone are looked up inside each callback, so they are those in force when a text
    // is made.
    return {[](const QDateTime& d) { return TimeOfDay::shortTime(d, UserLocale::time(), QTimeZone::systemTimeZone()); },
            [](const QDateTime& d) {
                return DateText::format(d, QStringLiteral("EEEEjm"), UserLocale::time(), QTimeZone::systemTimeZoneId());
            },
            [](const QDateTime& d) {
                return DateText::format(d, QStringLiteral("yMMMdjm"), UserLocale::time(), QTimeZone::systemTimeZoneId());
            },
            [](qint64 n) { return pellandrine::compactInteger(n, UserLocale::numbers()); },
            [](qint64 n) { return pellandrine::percentText(n, UserLocale::numbers()); }};
}

void AIUsageTile::update()
{
    pellandrine::UsageTileContent content;
    const pellandrine::UsageTileFormats formats = userFormats();
    if (!m_usage) {
        // With no model there is no clock to ask, so m_now stands in for both times.
        content = m_isCodex ? pellandrine::AIUsageTiles::codex(std::nullopt, false, m_now, formats)
                            : pellandrine::AIUsageTiles::claude({}, std::nullopt, false, m_now, m_now, formats);
    } else if (m_isCodex) {
        content = pellandrine::AIUsageTiles::codex(m_usage->codex(), m_usage->hasLoaded(), m_now, formats);
    } else {
        content = pellandrine::AIUsageTiles::claude(m_usage->claude(), m_usage->claudeLimits(), m_usage->hasLoaded(),
                                                    m_now, m_usage->clock().now(), formats);
    }
    // One refresh can send several signals in a row, and a Codex tile also hears Claude's; a run
    // that yields equal content ends here.
    if (content == m_content)
        return;
    m_content = content;
    emit contentChanged();
}

} // namespace quorvelle
