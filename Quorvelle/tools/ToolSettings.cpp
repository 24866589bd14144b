/*
 * Gives tiles and panels one shared view of the tools' settings, each held in a StoredSetting
 * bound to its key, its default and, where something shows it, the signal to emit. Reads that feed
 * an int are clamped on the way out, while writes store what they are given. The text tool and
 * colour modes live in a list that is matched to its keys by position alone, so modeKeys() has to
 * give the same order on every call.
 */
#include "ToolSettings.h"

#include "DeveloperProbes.h"

#include <PellandrineCore/store/PathName.h>
#include <PellandrineCore/tools/LoremIpsum.h>
#include <PellandrineCore/tools/PasswordGenerator.h>
#include <PellandrineCore/tools/TextTool.h>
#include <PellandrineCore/tools/UnitCategory.h>

#include <algorithm>
#include <limits>

namespace quorvelle {

// The git folder defaults to nullopt rather than to an empty text, so no choice can be told from a
// stored one. The placeholder index is given no signal because nothing displays it.
ToolSettings::ToolSettings(UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_calculatorExpression(defaults, QLatin1String(calculatorExpressionKey), QString(), this,
                             &ToolSettings::calculatorExpressionChanged)
    , m_unitValue(defaults, QLatin1String(unitValueKey), QStringLiteral("1"), this, &ToolSettings::unitsChanged)
    , m_unitCategory(defaults, QLatin1String(unitCategoryKey), QStringLiteral("length"), this,
                     &ToolSettings::unitsChanged)
    , m_unitFrom(defaults, QLatin1String(unitFromKey), QStringLiteral("mi"), this, &ToolSettings::unitsChanged)
    , m_unitTo(defaults, QLatin1String(unitToKey), QStringLiteral("km"), this, &ToolSettings::unitsChanged)
    , m_currencyAmount(defaults, QLatin1String(currencyAmountKey), QStringLiteral("100"), this,
                       &ToolSettings::currencyAmountChanged)
    , m_passwordLength(defaults, QLatin1String(passwordLengthKey), kDefaultPasswordLength, this,
                       &ToolSettings::passwordLengthChanged)
    , m_gitStatusFolder(defaults, QLatin1String(DeveloperProbes::gitFolderKey), std::nullopt, this,
                        &ToolSettings::gitFolderChanged, optionalTextFormat())
    , m_loremIndex(defaults, QLatin1String(loremIndexKey), 0)
{
    // One setting per key, in key order; storedModes and setStoredMode index m_modes by a key's
    // position in modeKeys(). All of them share one signal.
    for (const QString& key : modeKeys())
        m_modes.emplace_back(defaults, key, 0, this, &ToolSettings::storedModesChanged);
}

// The clamp runs in 64 bits before the cast, so a huge stored number ends at the maximum length
// instead of wrapping to some other int.
int ToolSettings::passwordLength() const
{
    // The generator makes no shorter or longer password, so the tile, its toast and the panel
    // never name a length other than the one copied.
    return int(std::clamp<qint64>(m_passwordLength.value(), pellandrine::PasswordGenerator::kMinimumLength,
                                  pellandrine::PasswordGenerator::kMaximumLength));
}

QVariant ToolSettings::gitStatusFolderValue() const
{
    const auto folder = gitStatusFolder();
    return folder ? QVariant(*folder) : QVariant();
}

void ToolSettings::setGitStatusFolder(const QString& path)
{
    if (path.isEmpty())
        return;
    m_gitStatusFolder.assign(path);
}

std::optional<QString> ToolSettings::gitFolderName() const
{
    const auto folder = gitStatusFolder();
    // Nothing comes back both when no folder is stored and when the stored path is empty, the
    // latter through lastPathComponent.
    return folder ? lastPathComponent(*folder) : std::nullopt;
}

void ToolSettings::chooseUnitCategory(const QString& category)
{
    // Returning before any write keeps a known category from being replaced by a name that has no
    // default units.
    const auto kind = pellandrine::UnitCategories::fromRawValue(category);
    if (!kind)
        return;
    const auto [from, to] = pellandrine::UnitCategories::defaultUnits(*kind);
    setUnitCategory(category);
    setUnitFrom(from);
    setUnitTo(to);
}

void ToolSettings::swapUnits()
{
    // Both are taken first, since the first write overwrites the value the second one needs.
    const QString from = unitFrom();
    const QString to = unitTo();
    setUnitFrom(to);
    setUnitTo(from);
}

QVariant ToolSettings::gitFolderNameValue() const
{
    const auto name = gitFolderName();
    return name ? QVariant(*name) : QVariant();
}

QStringList ToolSettings::modeKeys()
{
    QStringList keys;
    for (const pellandrine::TextTool tool : pellandrine::TextTools::allTools())
        keys.append(pellandrine::TextTools::modeKey(tool));
    // The colour tile's key comes last, after those of the text tools.
    keys.append(QString::fromLatin1(colorConverterModeKey));
    return keys;
}

QVariantMap ToolSettings::storedModes() const
{
    QVariantMap modes;
    const QStringList keys = modeKeys();
    for (qsizetype i = 0; i < keys.size(); ++i) {
        // Held to int so QML gets a number it can index with; the tiles clamp it further.
        const qint64 stored = m_modes[std::size_t(i)].value();
        modes.insert(keys[i], int(std::clamp<qint64>(stored, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max())));
    }
    return modes;
}

bool ToolSettings::setStoredMode(const QString& key, int mode)
{
    // A negative mode is given the same -1 that indexOf returns for an unknown key, so one test
    // refuses both.
    const qsizetype index = mode < 0 ? -1 : modeKeys().indexOf(key);
    if (index < 0)
        return false;
    m_modes[std::size_t(index)].assign(mode);
    return true;
}

QString ToolSettings::takeLoremParagraph()
{
    // A stored 5 gives paragraph 1 and leaves 6 behind. A negative index works as well: -1 gives
    // paragraph 3 and is followed by 0.
    const qint64 index = m_loremIndex.value();
    // Only the two lowest bits choose the paragraph.
    const QString paragraph = pellandrine::LoremIpsum::paragraph(int(index & 3));
    // 2^63 is a multiple of 4: going on from 0 after the largest index keeps the turn.
    m_loremIndex.assign(index == std::numeric_limits<qint64>::max() ? 0 : index + 1);
    return paragraph;
}

std::optional<QString> ToolSettings::lastPathComponent(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    return pellandrine::shownFileName(path);
}

} // namespace quorvelle
