/*
 * Translates between Buddy's stored preferences and the indexes, id lists and texts that the
 * pane's controls work with. Nothing is cached: getters read the preferences, and setters write to
 * them without emitting a signal themselves. The pane hears of a change when the preferences
 * report it and the constructor's connections pass that on, so a change made elsewhere arrives the
 * same way. Hour labels also depend on the clock, the zone and the locale, and refresh() announces
 * those.
 */
#include "BuddySettingsState.h"

#include "time/TimeOfDay.h"
#include "platform/Clock.h"
#include "buddy/BuddyPreferences.h"

#include <PellandrineCore/notices/BuddyCategory.h>
#include <PellandrineCore/notices/BuddyLevel.h>
#include <PellandrineCore/notices/BuddyNoticeEngine.h>
#include <PellandrineCore/notices/QuietHours.h>

#include <QtCore/QVariantMap>

namespace quorvelle {

namespace BuddySettingsStateTexts {

// Only the health caption uses `summaryTime`; the other categories have fixed texts.
QString caption(pellandrine::BuddyCategory category, const QString& summaryTime)
{
    switch (category) {
    case pellandrine::BuddyCategory::agents:
        return QStringLiteral("An agent needs you. A long run finished.");
    case pellandrine::BuddyCategory::meetings:
        return QStringLiteral("5 minutes before, and at the start, with Join.");
    case pellandrine::BuddyCategory::limits:
        return QStringLiteral("Claude and Codex above 80%, with the reset time.");
    case pellandrine::BuddyCategory::system:
        return QStringLiteral("Low battery, low disk space, a busy CPU.");
    case pellandrine::BuddyCategory::health:
        // Health leaves the switch for the return below it, so each path yields a text, and
        // without a default label a compiler can warn when a category is added.
        break;
    }
    return QStringLiteral("Water, focus breaks, the summary at ") + summaryTime + QLatin1Char('.');
}

} // namespace BuddySettingsStateTexts

BuddySettingsState::BuddySettingsState(const Services& services, QObject* parent)
    : QObject(parent)
    , m_settings(services.settings)
    , m_clock(services.clock)
    , m_zone(services.zone)
    , m_locale(services.locale)
    , m_numbers(services.numbers)
{
    // isOff is announced by this signal too, so one connection serves both properties.
    connect(&m_settings, &BuddyPreferences::buddyLevelChanged, this, &BuddySettingsState::levelIndexChanged);
    connect(&m_settings, &BuddyPreferences::buddyCategoriesChanged, this, &BuddySettingsState::chosenCategoriesChanged);
    connect(&m_settings, &BuddyPreferences::quietStartHourChanged, this, &BuddySettingsState::quietStartChanged);
    connect(&m_settings, &BuddyPreferences::quietEndHourChanged, this, &BuddySettingsState::quietEndChanged);
    connect(&m_settings, &BuddyPreferences::claudeBudgetTokensChanged, this, &BuddySettingsState::budgetTextChanged);
}

QStringList BuddySettingsState::levelTitles()
{
    QStringList titles;
    for (const auto level : pellandrine::allBuddyLevels)
        titles.append(pellandrine::title(level));
    return titles;
}

int BuddySettingsState::levelIndex() const
{
    // The index is the position in allBuddyLevels, the same list that levelTitles() walks, so
    // titles and indexes stay in step. A level missing from the list shows as entry 0.
    for (std::size_t i = 0; i < pellandrine::allBuddyLevels.size(); ++i)
        if (pellandrine::allBuddyLevels[i] == m_settings.buddyLevel())
            return int(i);
    return 0;
}

void BuddySettingsState::setLevelIndex(int index)
{
    // The sign is tested first, since a negative index cast to size_t would become a huge number.
    // An index out of range leaves the stored level alone.
    if (index >= 0 && std::size_t(index) < pellandrine::allBuddyLevels.size())
        m_settings.setBuddyLevel(pellandrine::allBuddyLevels[std::size_t(index)]);
}

bool BuddySettingsState::isOff() const
{
    return m_settings.buddyLevel() == pellandrine::BuddyLevel::off;
}

QVariantList BuddySettingsState::categories() const
{
    const QString summaryTime = hourLabel(pellandrine::BuddyNoticeEngine::summaryHour);
    QVariantList rows;
    for (const auto category : pellandrine::allBuddyCategories)
        rows.append(QVariantMap{{QStringLiteral("id"), pellandrine::rawValue(category)},
                                {QStringLiteral("title"), pellandrine::title(category)},
                                {QStringLiteral("caption"), BuddySettingsStateTexts::caption(category, summaryTime)}});
    return rows;
}

QStringList BuddySettingsState::chosenCategories() const
{
    QStringList chosen;
    // Walking the fixed list instead of the stored set gives a stable order, as a QSet has none.
    for (const auto category : pellandrine::allBuddyCategories)
        if (m_settings.buddyCategories().contains(category))
            chosen.append(pellandrine::rawValue(category));
    return chosen;
}

void BuddySettingsState::setCategory(const QString& id, bool on)
{
    const auto category = pellandrine::buddyCategoryFromRawValue(id);
    if (!category)
        return;
    // The set is changed as a copy and written back whole, so the categories not named here keep
    // their state.
    QSet<pellandrine::BuddyCategory> categories = m_settings.buddyCategories();
    if (on)
        categories.insert(*category);
    else
        categories.remove(*category);
    m_settings.setBuddyCategories(categories);
}

QString BuddySettingsState::hourLabel(qint64 hour) const
{
    // Today is taken in the user's zone, not the clock's: at 23:30 UTC it is already tomorrow in a
    // zone two hours ahead. The label is then written by the callback in the same zone.
    return pellandrine::QuietHours::hourLabel(hour, m_clock.now().toTimeZone(m_zone).date(), m_zone,
                                              [this](const QDateTime& moment) {
                                                  return TimeOfDay::shortTime(moment, m_locale, m_zone);
                                              });
}

QStringList BuddySettingsState::hourLabels() const
{
    QStringList labels;
    for (int hour = 0; hour < 24; ++hour)
        labels.append(hourLabel(hour));
    return labels;
}

namespace BuddySettingsStateHours {

// Tests the range on the 64-bit value before narrowing it. 23 stays 23 and 24 gives -1, while
// 4294967301, which a cast alone would usually turn into 5, gives -1 as well.
int entry(qint64 hour)
{
    return hour >= 0 && hour < 24 ? int(hour) : -1;
}

} // namespace BuddySettingsStateHours

int BuddySettingsState::quietStartIndex() const
{
    return BuddySettingsStateHours::entry(m_settings.quietStartHour());
}

int BuddySettingsState::quietEndIndex() const
{
    return BuddySettingsStateHours::entry(m_settings.quietEndHour());
}

QString BuddySettingsState::quietStartText() const
{
    return hourLabel(m_settings.quietStartHour());
}

QString BuddySettingsState::quietEndText() const
{
    return hourLabel(m_settings.quietEndHour());
}

void BuddySettingsState::chooseQuietStart(int hour)
{
    // An hour that no picker entry stands for, such as the -1 of an empty choice, is not stored.
    if (BuddySettingsStateHours::entry(hour) >= 0)
        m_settings.setQuietStartHour(hour);
}

void BuddySettingsState::chooseQuietEnd(int hour)
{
    if (BuddySettingsStateHours::entry(hour) >= 0)
        m_settings.setQuietEndHour(hour);
}

QString BuddySettingsState::budgetText() const
{
    return m_numbers.toString(m_settings.claudeBudgetTokens());
}

bool BuddySettingsState::editBudget(const QString& text)
{
    // Empty text, or only spaces, fails both readings below and returns false.
    const QString trimmed = text.trimmed();
    bool ok = false;
    // The user's number format goes first, so that its grouping is understood: with a German
    // locale "1.000" is one thousand. The C locale is asked only when that fails, and `ok` then
    // holds the second result.
    qint64 value = m_numbers.toLongLong(trimmed, &ok);
    if (!ok)
        value = QLocale::c().toLongLong(trimmed, &ok);
    if (!ok)
        return false;
    m_settings.setClaudeBudgetTokens(value);
    return true;
}

// No preference changes when the day does, so bindings must be told to read the labels again. The
// quiet-hour signals cover the two texts, which are made by the same hourLabel().
void BuddySettingsState::refresh()
{
    emit hourLabelsChanged();
    emit quietStartChanged();
    emit quietEndChanged();
    emit budgetTextChanged();
}

} // namespace quorvelle
