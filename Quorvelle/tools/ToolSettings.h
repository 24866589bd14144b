#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorvelle {

class UserDefaults;

// The settings the tool tiles show, read from the user defaults on every read (a panel that
// changes one shows in the tile at once). A value of another kind reads as the default.
class ToolTileSettings : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made with the tool models")
    Q_PROPERTY(QString calculatorExpression READ calculatorExpression NOTIFY calculatorExpressionChanged)
    Q_PROPERTY(QString unitValue READ unitValue NOTIFY unitsChanged)
    Q_PROPERTY(QString unitCategory READ unitCategory NOTIFY unitsChanged)
    Q_PROPERTY(QString unitFrom READ unitFrom NOTIFY unitsChanged)
    Q_PROPERTY(QString unitTo READ unitTo NOTIFY unitsChanged)
    // Held to the lengths a password can have.
    Q_PROPERTY(int passwordLength READ passwordLength NOTIFY passwordLengthChanged)
    // The git folder's last path component; undefined while no folder is chosen.
    Q_PROPERTY(QVariant gitFolderName READ gitFolderNameValue NOTIFY gitFolderNameChanged)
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
    static constexpr auto passwordLengthKey = "passwordLength";
    static constexpr int kDefaultPasswordLength = 20;
    static constexpr auto colorConverterModeKey = "colorConverter.mode";

    explicit ToolTileSettings(UserDefaults& defaults, QObject* parent = nullptr);

    [[nodiscard]] QString calculatorExpression() const;
    [[nodiscard]] QString unitValue() const;
    [[nodiscard]] QString unitCategory() const;
    [[nodiscard]] QString unitFrom() const;
    [[nodiscard]] QString unitTo() const;
    [[nodiscard]] int passwordLength() const;
    [[nodiscard]] std::optional<QString> gitFolderName() const;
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
    void passwordLengthChanged();
    void gitFolderNameChanged();
    void storedModesChanged();

private:
    [[nodiscard]] QVariant gitFolderNameValue() const;
    [[nodiscard]] static QStringList modeKeys();

    UserDefaults& m_defaults;
};

} // namespace quorvelle
