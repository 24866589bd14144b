#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

namespace quorvelle {

class UserDefaults;

// The settings the tool panels edit, under the same keys the tiles read, so a tile follows every
// edit at once. Each write is stored straight away: the panels have no Save button. A stored value
// of another kind reads as the default.
class ToolPanelSettings : public QObject {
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
    // As stored: a length no chip offers selects no chip (the copy raises or lowers it).
    Q_PROPERTY(qint64 passwordLength READ passwordLength WRITE setPasswordLength NOTIFY passwordLengthChanged)
    // The chosen repository folder; undefined until one is chosen.
    Q_PROPERTY(QVariant gitStatusFolder READ gitStatusFolderValue NOTIFY gitStatusFolderChanged)
public:
    static constexpr auto currencyAmountKey = "currencyAmount";

    explicit ToolPanelSettings(UserDefaults& defaults, QObject* parent = nullptr);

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
    [[nodiscard]] qint64 passwordLength() const;
    void setPasswordLength(qint64 length);
    [[nodiscard]] std::optional<QString> gitStatusFolder() const;

    // Stores the category and its usual pair of units; a name that is no category changes nothing.
    Q_INVOKABLE void chooseUnitCategory(const QString& category);
    Q_INVOKABLE void swapUnits();
    // Stores the folder path a chooser gave; an empty path changes nothing.
    Q_INVOKABLE void setGitStatusFolder(const QString& path);

signals:
    void calculatorExpressionChanged();
    void unitsChanged();
    void currencyAmountChanged();
    void passwordLengthChanged();
    void gitStatusFolderChanged();

private:
    [[nodiscard]] QVariant gitStatusFolderValue() const;

    UserDefaults& m_defaults;
};

} // namespace quorvelle
