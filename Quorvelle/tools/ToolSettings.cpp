#include "ToolTileSettings.h"

#include "DeveloperProbes.h"
#include "platform/UserDefaults.h"

#include <PellandrineCore/store/PathName.h>
#include <PellandrineCore/tools/LoremIpsum.h>
#include <PellandrineCore/tools/PasswordGenerator.h>
#include <PellandrineCore/tools/TextTool.h>

#include <algorithm>
#include <limits>

namespace quorvelle {

ToolTileSettings::ToolTileSettings(UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
{
    connect(&m_defaults, &UserDefaults::changed, this, [this](const QString& key) {
        if (key == QLatin1String(calculatorExpressionKey))
            emit calculatorExpressionChanged();
        else if (key == QLatin1String(unitValueKey) || key == QLatin1String(unitCategoryKey)
                 || key == QLatin1String(unitFromKey) || key == QLatin1String(unitToKey))
            emit unitsChanged();
        else if (key == QLatin1String(passwordLengthKey))
            emit passwordLengthChanged();
        else if (key == QLatin1String(DeveloperProbes::gitFolderKey))
            emit gitFolderNameChanged();
        else if (modeKeys().contains(key))
            emit storedModesChanged();
    });
}

QString ToolTileSettings::calculatorExpression() const
{
    return m_defaults.string(QString::fromLatin1(calculatorExpressionKey));
}

QString ToolTileSettings::unitValue() const
{
    return m_defaults.string(QString::fromLatin1(unitValueKey), QStringLiteral("1"));
}

QString ToolTileSettings::unitCategory() const
{
    return m_defaults.string(QString::fromLatin1(unitCategoryKey), QStringLiteral("length"));
}

QString ToolTileSettings::unitFrom() const
{
    return m_defaults.string(QString::fromLatin1(unitFromKey), QStringLiteral("mi"));
}

QString ToolTileSettings::unitTo() const
{
    return m_defaults.string(QString::fromLatin1(unitToKey), QStringLiteral("km"));
}

int ToolTileSettings::passwordLength() const
{
    // The generator makes no shorter or longer password, so the tile and its toast never name
    // a length other than the one copied.
    const qint64 stored = m_defaults.integer(QString::fromLatin1(passwordLengthKey), kDefaultPasswordLength);
    return int(std::clamp<qint64>(stored, pellandrine::PasswordGenerator::kMinimumLength,
                                  pellandrine::PasswordGenerator::kMaximumLength));
}

std::optional<QString> ToolTileSettings::gitFolderName() const
{
    const QString key = QString::fromLatin1(DeveloperProbes::gitFolderKey);
    if (!m_defaults.contains(key))
        return std::nullopt;
    return lastPathComponent(m_defaults.string(key));
}

QVariant ToolTileSettings::gitFolderNameValue() const
{
    const auto name = gitFolderName();
    return name ? QVariant(*name) : QVariant();
}

QStringList ToolTileSettings::modeKeys()
{
    QStringList keys;
    for (const pellandrine::TextTool tool : pellandrine::TextTools::allTools())
        keys.append(pellandrine::TextTools::modeKey(tool));
    keys.append(QString::fromLatin1(colorConverterModeKey));
    return keys;
}

QVariantMap ToolTileSettings::storedModes() const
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

bool ToolTileSettings::setStoredMode(const QString& key, int mode)
{
    if (mode < 0 || !modeKeys().contains(key))
        return false;
    m_defaults.setInteger(key, mode);
    return true;
}

QString ToolTileSettings::takeLoremParagraph()
{
    const QString key = QString::fromLatin1(loremIndexKey);
    const qint64 index = m_defaults.integer(key, 0);
    // Only the two lowest bits choose the paragraph.
    const QString paragraph = pellandrine::LoremIpsum::paragraph(int(index & 3));
    // 2^63 is a multiple of 4: going on from 0 after the largest index keeps the turn.
    m_defaults.setInteger(key, index == std::numeric_limits<qint64>::max() ? 0 : index + 1);
    return paragraph;
}

std::optional<QString> ToolTileSettings::lastPathComponent(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    return pellandrine::shownFileName(path);
}

} // namespace quorvelle
