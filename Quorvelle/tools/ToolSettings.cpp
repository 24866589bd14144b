#include "ToolSettings.h"

#include "DeveloperProbes.h"
#include "platform/UserDefaults.h"

#include <PellandrineCore/store/PathName.h>
#include <PellandrineCore/tools/LoremIpsum.h>
#include <PellandrineCore/tools/PasswordGenerator.h>
#include <PellandrineCore/tools/TextTool.h>
#include <PellandrineCore/tools/UnitCategory.h>

#include <algorithm>
#include <limits>

namespace quorvelle {

namespace {

QString toolSettingsKey(const char* name)
{
    return QString::fromLatin1(name);
}

} // namespace

ToolSettings::ToolSettings(UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
{
    connect(&m_defaults, &UserDefaults::changed, this, [this](const QString& key) {
        if (key == QLatin1String(calculatorExpressionKey))
            emit calculatorExpressionChanged();
        else if (key == QLatin1String(unitValueKey) || key == QLatin1String(unitCategoryKey)
                 || key == QLatin1String(unitFromKey) || key == QLatin1String(unitToKey))
            emit unitsChanged();
        else if (key == QLatin1String(currencyAmountKey))
            emit currencyAmountChanged();
        else if (key == QLatin1String(passwordLengthKey))
            emit passwordLengthChanged();
        else if (key == QLatin1String(DeveloperProbes::gitFolderKey))
            emit gitFolderChanged();
        else if (modeKeys().contains(key))
            emit storedModesChanged();
    });
}

QString ToolSettings::calculatorExpression() const
{
    return m_defaults.string(toolSettingsKey(calculatorExpressionKey));
}

void ToolSettings::setCalculatorExpression(const QString& expression)
{
    m_defaults.setString(toolSettingsKey(calculatorExpressionKey), expression);
}

QString ToolSettings::unitValue() const
{
    return m_defaults.string(toolSettingsKey(unitValueKey), QStringLiteral("1"));
}

void ToolSettings::setUnitValue(const QString& value)
{
    m_defaults.setString(toolSettingsKey(unitValueKey), value);
}

QString ToolSettings::unitCategory() const
{
    return m_defaults.string(toolSettingsKey(unitCategoryKey), QStringLiteral("length"));
}

void ToolSettings::setUnitCategory(const QString& category)
{
    m_defaults.setString(toolSettingsKey(unitCategoryKey), category);
}

QString ToolSettings::unitFrom() const
{
    return m_defaults.string(toolSettingsKey(unitFromKey), QStringLiteral("mi"));
}

void ToolSettings::setUnitFrom(const QString& symbol)
{
    m_defaults.setString(toolSettingsKey(unitFromKey), symbol);
}

QString ToolSettings::unitTo() const
{
    return m_defaults.string(toolSettingsKey(unitToKey), QStringLiteral("km"));
}

void ToolSettings::setUnitTo(const QString& symbol)
{
    m_defaults.setString(toolSettingsKey(unitToKey), symbol);
}

QString ToolSettings::currencyAmount() const
{
    return m_defaults.string(toolSettingsKey(currencyAmountKey), QStringLiteral("100"));
}

void ToolSettings::setCurrencyAmount(const QString& amount)
{
    m_defaults.setString(toolSettingsKey(currencyAmountKey), amount);
}

int ToolSettings::passwordLength() const
{
    // The generator makes no shorter or longer password, so the tile, its toast and the panel
    // never name a length other than the one copied.
    const qint64 stored = m_defaults.integer(toolSettingsKey(passwordLengthKey), kDefaultPasswordLength);
    return int(std::clamp<qint64>(stored, pellandrine::PasswordGenerator::kMinimumLength,
                                  pellandrine::PasswordGenerator::kMaximumLength));
}

void ToolSettings::setPasswordLength(int length)
{
    m_defaults.setInteger(toolSettingsKey(passwordLengthKey), length);
}

std::optional<QString> ToolSettings::gitStatusFolder() const
{
    if (!m_defaults.contains(toolSettingsKey(DeveloperProbes::gitFolderKey)))
        return std::nullopt;
    return m_defaults.string(toolSettingsKey(DeveloperProbes::gitFolderKey));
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
    m_defaults.setString(toolSettingsKey(DeveloperProbes::gitFolderKey), path);
}

std::optional<QString> ToolSettings::gitFolderName() const
{
    const auto folder = gitStatusFolder();
    return folder ? lastPathComponent(*folder) : std::nullopt;
}

void ToolSettings::chooseUnitCategory(const QString& category)
{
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
    keys.append(QString::fromLatin1(colorConverterModeKey));
    return keys;
}

QVariantMap ToolSettings::storedModes() const
{
    QVariantMap modes;
    for (const QString& key : modeKeys()) {
        // Held to int so QML gets a number it can index with; the tiles clamp it further.
        const qint64 stored = m_defaults.integer(key, 0);
        modes.insert(key, int(std::clamp<qint64>(stored, std::numeric_limits<int>::min(),
                                                 std::numeric_limits<int>::max())));
    }
    return modes;
}

bool ToolSettings::setStoredMode(const QString& key, int mode)
{
    if (mode < 0 || !modeKeys().contains(key))
        return false;
    m_defaults.setInteger(key, mode);
    return true;
}

QString ToolSettings::takeLoremParagraph()
{
    const QString key = QString::fromLatin1(loremIndexKey);
    const qint64 index = m_defaults.integer(key, 0);
    // Only the two lowest bits choose the paragraph.
    const QString paragraph = pellandrine::LoremIpsum::paragraph(int(index & 3));
    // 2^63 is a multiple of 4: going on from 0 after the largest index keeps the turn.
    m_defaults.setInteger(key, index == std::numeric_limits<qint64>::max() ? 0 : index + 1);
    return paragraph;
}

std::optional<QString> ToolSettings::lastPathComponent(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    return pellandrine::shownFileName(path);
}

} // namespace quorvelle
