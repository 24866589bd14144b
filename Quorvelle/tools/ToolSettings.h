#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorvelle {

class UserDefaults;

// The tools' settings, for the tiles that show them and the panels that edit them alike: read from
// the user defaults on every read, so a tile follows a panel's edit at once, and stored straight
// away on every write (the panels have no Save button). A value of another kind reads as the
// default.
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

    [[nodiscard]] QString calculatorExpression() const;
    void setCalculatorExpression(const QString& expression);
    [[nodiscard]] QString unitValue() const;
    void setUnitValue(const QString& value);
    [[nodiscard]] QString unitCategory() const;
    void setUnitCategory(const QString& category);
    [[nodiscard]] QString unitFrom() const;
    void setUnitFrom(const QString& symbol);
    [[nodiscard]] QString unitTo() const;
    void setUnitTo(const QString& symbol);
    [[nodiscard]] QString currencyAmount() const;
    void setCurrencyAmount(const QString& amount);
    [[nodiscard]] int passwordLength() const;
    void setPasswordLength(int length);
    [[nodiscard]] std::optional<QString> gitStatusFolder() const;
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

    UserDefaults& m_defaults;
};

} // namespace quorvelle
