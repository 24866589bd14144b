#pragma once

#include "storage/StoredSetting.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <deque>
#include <optional>

namespace quorvelle {

// The tools' settings, for the tiles that show them and the panels that edit them alike: each
// follows the user defaults, so a tile follows a panel's edit at once, and is stored straight away
// on every write (the panels have no Save button). A value of another kind reads as the default.
class ToolSettings : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made with the tool models")
    Q_PROPERTY(QString calculatorExpression READ calculatorExpression WRITE setCalculatorExpression NOTIFY
                   calculatorExpressionChanged)
    Q_PROPERTY(QString unitValue READ unitValue WRITE setUnitValue NOTIFY unitsChanged)
    Q_PROPERTY(QString unitCategory READ unitCategory WRITE setUnitCategory NOTIFY unitsChanged)
    Q_PROPERTY(QString unitFrom READ unitFrom WRITE setUnitFrom NOTIFY unitsChanged)
    Q_PROPERTY(QString unitTo READ unitTo WRITE setUnitTo NOTIFY unitsChanged)
    Q_PROPERTY(QString currencyAmount READ currencyAmount WRITE setCurrencyAmount NOTIFY currencyAmountChanged)
    // Held to the lengths a password can have, so the tile, its toast and the panel's chips name the
    // length copied (a stored length no chip offers selects no chip).
    Q_PROPERTY(int passwordLength READ passwordLength WRITE setPasswordLength NOTIFY passwordLengthChanged)
    // The chosen repository folder, and its last path component; undefined while none is chosen.
    Q_PROPERTY(QVariant gitStatusFolder READ gitStatusFolderValue NOTIFY gitFolderChanged)
    Q_PROPERTY(QVariant gitFolderName READ gitFolderNameValue NOTIFY gitFolderChanged)
    // The stored modes of the text tools ("textTool.<raw value>.mode") and of the colour tile
    // ("colorConverter.mode"), by key, as stored (the tiles clamp them); 0 when unset.
    Q_PROPERTY(QVariantMap storedModes READ storedModes NOTIFY storedModesChanged)
public:
    static constexpr auto calculatorExpressionKey = "calculatorExpression";
    static constexpr auto unitValueKey = "unitValue";
    static constexpr auto unitCategoryKey = "unitCategory";
    static constexpr auto unitFromKey = "unitFrom";
    static constexpr auto unitToKey = "unitTo";
    static constexpr auto loremIndexKey = "loremIndex";
    static constexpr auto currencyAmountKey = "currencyAmount";
    static constexpr auto passwordLengthKey = "passwordLength";
    static constexpr int kDefaultPasswordLength = 20;
    static constexpr auto colorConverterModeKey = "colorConverter.mode";

    explicit ToolSettings(UserDefaults& defaults, QObject* parent = nullptr);

    [[nodiscard]] QString calculatorExpression() const { return m_calculatorExpression.value(); }
    void setCalculatorExpression(const QString& expression) { m_calculatorExpression.assign(expression); }
    [[nodiscard]] QString unitValue() const { return m_unitValue.value(); }
    void setUnitValue(const QString& value) { m_unitValue.assign(value); }
    [[nodiscard]] QString unitCategory() const { return m_unitCategory.value(); }
    void setUnitCategory(const QString& category) { m_unitCategory.assign(category); }
    [[nodiscard]] QString unitFrom() const { return m_unitFrom.value(); }
    void setUnitFrom(const QString& symbol) { m_unitFrom.assign(symbol); }
    [[nodiscard]] QString unitTo() const { return m_unitTo.value(); }
    void setUnitTo(const QString& symbol) { m_unitTo.assign(symbol); }
    [[nodiscard]] QString currencyAmount() const { return m_currencyAmount.value(); }
    void setCurrencyAmount(const QString& amount) { m_currencyAmount.assign(amount); }
    [[nodiscard]] int passwordLength() const;
    // Stored as given; what is read is held to the lengths the generator makes.
    void setPasswordLength(int length) { m_passwordLength.assign(length); }
    [[nodiscard]] std::optional<QString> gitStatusFolder() const { return m_gitStatusFolder.value(); }
    [[nodiscard]] std::optional<QString> gitFolderName() const;

    // Stores the category and its usual pair of units; a name that is no category changes nothing.
    Q_INVOKABLE void chooseUnitCategory(const QString& category);
    Q_INVOKABLE void swapUnits();
    // Stores the folder path a chooser gave; an empty path changes nothing.
    Q_INVOKABLE void setGitStatusFolder(const QString& path);
    [[nodiscard]] QVariantMap storedModes() const;
    // Stores a mode under one of the keys of `storedModes`; any other key, or a negative mode, is
    // refused (false).
    Q_INVOKABLE bool setStoredMode(const QString& key, int mode);

    // The placeholder paragraph at the stored index, moving the index on by one; at the largest
    // index it goes on from 0, which keeps the turn of the paragraphs.
    QString takeLoremParagraph();

    // The last path component of a folder path ("/a/b/" gives "b", "/" gives "/") as it is shown
    // (shownFileName); nothing for an empty path.
    [[nodiscard]] static std::optional<QString> lastPathComponent(const QString& path);

signals:
    void calculatorExpressionChanged();
    void unitsChanged();
    void currencyAmountChanged();
    void passwordLengthChanged();
    void gitFolderChanged();
    void storedModesChanged();

private:
    [[nodiscard]] QVariant gitStatusFolderValue() const;
    [[nodiscard]] QVariant gitFolderNameValue() const;
    [[nodiscard]] static QStringList modeKeys();

    StoredSetting<QString> m_calculatorExpression;
    StoredSetting<QString> m_unitValue;
    StoredSetting<QString> m_unitCategory;
    StoredSetting<QString> m_unitFrom;
    StoredSetting<QString> m_unitTo;
    StoredSetting<QString> m_currencyAmount;
    StoredSetting<qint64> m_passwordLength;
    // The git probe reads the same key.
    StoredSetting<std::optional<QString>> m_gitStatusFolder;
    // In the order of modeKeys().
    std::deque<StoredSetting<qint64>> m_modes;
    // Which placeholder paragraph comes next; nothing shows it.
    StoredSetting<qint64> m_loremIndex;
};

} // namespace quorvelle
