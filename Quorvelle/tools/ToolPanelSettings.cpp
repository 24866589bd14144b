/*
 * Reads and writes the tool panels' settings straight in the user defaults and keeps no copy of a
 * value. The setters only write. The change signals come from the constructor's connection to
 * UserDefaults::changed, so an edit made elsewhere under the same key reaches the panels by the
 * same path as one made here. Choosing a category and swapping units are built on the plain
 * getters and setters, one write per setting.
 */
#include "ToolPanelSettings.h"

#include "DeveloperProbes.h"
#include "ToolTileSettings.h"
#include "platform/UserDefaults.h"

#include <PellandrineCore/tools/UnitCategory.h>

namespace quorvelle {

namespace {

QString toolPanelSettingsKey(const char* name)
{
    return QString::fromLatin1(name);
}

} // namespace

ToolPanelSettings::ToolPanelSettings(UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
{
    // The key that changed picks the signal, and a key not listed here is ignored. The four unit
    // keys share unitsChanged, so a change to one makes QML read all four properties again. With
    // `this` as the context object, the connection ends when this object is destroyed.
    connect(&m_defaults, &UserDefaults::changed, this, [this](const QString& changed) {
        if (changed == QLatin1String(ToolTileSettings::calculatorExpressionKey))
            emit calculatorExpressionChanged();
        else if (changed == QLatin1String(ToolTileSettings::unitValueKey)
                 || changed == QLatin1String(ToolTileSettings::unitCategoryKey)
                 || changed == QLatin1String(ToolTileSettings::unitFromKey)
                 || changed == QLatin1String(ToolTileSettings::unitToKey))
            emit unitsChanged();
        else if (changed == QLatin1String(currencyAmountKey))
            emit currencyAmountChanged();
        else if (changed == QLatin1String(ToolTileSettings::passwordLengthKey))
            emit passwordLengthChanged();
        else if (changed == QLatin1String(DeveloperProbes::gitFolderKey))
            emit gitStatusFolderChanged();
    });
}

QString ToolPanelSettings::calculatorExpression() const
{
    return m_defaults.string(toolPanelSettingsKey(ToolTileSettings::calculatorExpressionKey));
}

void ToolPanelSettings::setCalculatorExpression(const QString& expression)
{
    m_defaults.setString(toolPanelSettingsKey(ToolTileSettings::calculatorExpressionKey), expression);
}

// With nothing stored, the four unit getters together still describe a whole conversion: 1 mi to
// km, in the length category.
QString ToolPanelSettings::unitValue() const
{
    return m_defaults.string(toolPanelSettingsKey(ToolTileSettings::unitValueKey), QStringLiteral("1"));
}

void ToolPanelSettings::setUnitValue(const QString& value)
{
    m_defaults.setString(toolPanelSettingsKey(ToolTileSettings::unitValueKey), value);
}

QString ToolPanelSettings::unitCategory() const
{
    return m_defaults.string(toolPanelSettingsKey(ToolTileSettings::unitCategoryKey), QStringLiteral("length"));
}

void ToolPanelSettings::setUnitCategory(const QString& category)
{
    m_defaults.setString(toolPanelSettingsKey(ToolTileSettings::unitCategoryKey), category);
}

QString ToolPanelSettings::unitFrom() const
{
    return m_defaults.string(toolPanelSettingsKey(ToolTileSettings::unitFromKey), QStringLiteral("mi"));
}

void ToolPanelSettings::setUnitFrom(const QString& symbol)
{
    m_defaults.setString(toolPanelSettingsKey(ToolTileSettings::unitFromKey), symbol);
}

QString ToolPanelSettings::unitTo() const
{
    return m_defaults.string(toolPanelSettingsKey(ToolTileSettings::unitToKey), QStringLiteral("km"));
}

void ToolPanelSettings::setUnitTo(const QString& symbol)
{
    m_defaults.setString(toolPanelSettingsKey(ToolTileSettings::unitToKey), symbol);
}

QString ToolPanelSettings::currencyAmount() const
{
    return m_defaults.string(toolPanelSettingsKey(currencyAmountKey), QStringLiteral("100"));
}

void ToolPanelSettings::setCurrencyAmount(const QString& amount)
{
    m_defaults.setString(toolPanelSettingsKey(currencyAmountKey), amount);
}

qint64 ToolPanelSettings::passwordLength() const
{
    return m_defaults.integer(toolPanelSettingsKey(ToolTileSettings::passwordLengthKey), ToolTileSettings::kDefaultPasswordLength);
}

void ToolPanelSettings::setPasswordLength(qint64 length)
{
    m_defaults.setInteger(toolPanelSettingsKey(ToolTileSettings::passwordLengthKey), length);
}

std::optional<QString> ToolPanelSettings::gitStatusFolder() const
{
    const QString folderKey = toolPanelSettingsKey(DeveloperProbes::gitFolderKey);
    // The key's presence is asked for first, so that no folder chosen stays distinct from a stored
    // text.
    if (!m_defaults.contains(folderKey))
        return std::nullopt;
    return m_defaults.string(folderKey);
}

QVariant ToolPanelSettings::gitStatusFolderValue() const
{
    const auto folder = gitStatusFolder();
    // An invalid QVariant is what QML sees as undefined.
    return folder ? QVariant(*folder) : QVariant();
}

void ToolPanelSettings::setGitStatusFolder(const QString& path)
{
    // gitStatusFolder goes by the presence of the key, so storing an empty path could pass for a
    // chosen folder.
    if (path.isEmpty())
        return;
    m_defaults.setString(toolPanelSettingsKey(DeveloperProbes::gitFolderKey), path);
}

void ToolPanelSettings::chooseUnitCategory(const QString& category)
{
    // The name is checked before the first write, so an unknown one leaves the category and both
    // units as they were.
    const auto kind = pellandrine::UnitCategories::fromRawValue(category);
    if (!kind)
        return;
    const auto [from, to] = pellandrine::UnitCategories::defaultUnits(*kind);
    setUnitCategory(category);
    setUnitFrom(from);
    setUnitTo(to);
}

void ToolPanelSettings::swapUnits()
{
    // Both units are read before either is written: after setUnitFrom the old source unit is gone
    // from the defaults, and mi to km would become km to km.
    const QString from = unitFrom();
    const QString to = unitTo();
    setUnitFrom(to);
    setUnitTo(from);
}

} // namespace quorvelle
