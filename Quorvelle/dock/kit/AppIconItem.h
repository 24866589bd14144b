#pragma once

#include <QtGui/QColor>
#include <QtGui/QIcon>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickPaintedItem>

#include <optional>

namespace quorvelle {

// The one icon item of the views. It shows, first that applies:
// - for a `filePath` (a path, or a file: URL), the icon of the file's type from the desktop's icon theme, or, where the
//   theme has none, a document (or folder) symbol drawn on a tinted rounded square;
// - for our own desktop-file id, Quorvelle's own icon (clips we made ourselves: snippets, results);
// - for a `desktopID` the desktop knows, the application's icon from the engine's application icon
//   provider (IconImageProvider::appProviderId);
// - `fallbackSymbol` (when set) in `fallbackColor` on a tinted rounded square, so applications
//   that are not installed can still be told apart;
// - the generic placeholder of an unknown application.
// Painted rather than shown as an Image: the icon table already keeps every icon, and the scene
// graph's image textures of a closed panel outlived it at exit.
class AppIconItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString desktopID READ desktopID WRITE setDesktopID NOTIFY desktopIDChanged)
    Q_PROPERTY(QString filePath READ filePath WRITE setFilePath NOTIFY filePathChanged)
    Q_PROPERTY(QString fallbackSymbol READ fallbackSymbol WRITE setFallbackSymbol NOTIFY fallbackChanged)
    Q_PROPERTY(QColor fallbackColor READ fallbackColor WRITE setFallbackColor NOTIFY fallbackChanged)
    // Which of the above is shown: "file", "own", "application", "symbol", "placeholder", or ""
    // while there is nothing to show.
    Q_PROPERTY(QString shownIcon READ shownIcon NOTIFY shownIconChanged)
    // Whether a drawn symbol (an agent's glyph, a file without a theme icon) stands in for an icon.
    Q_PROPERTY(bool showsFallbackSymbol READ showsFallbackSymbol NOTIFY shownIconChanged)
public:
    explicit AppIconItem(QQuickItem* parent = nullptr);

    [[nodiscard]] QString desktopID() const { return m_desktopID; }
    void setDesktopID(const QString& desktopID);
    [[nodiscard]] QString filePath() const { return m_filePath; }
    void setFilePath(const QString& path);
    [[nodiscard]] QString fallbackSymbol() const { return m_fallbackSymbol; }
    void setFallbackSymbol(const QString& symbol);
    [[nodiscard]] QColor fallbackColor() const { return m_fallbackColor; }
    void setFallbackColor(const QColor& color);
    [[nodiscard]] QString shownIcon() const { return m_shownIcon; }
    [[nodiscard]] bool showsFallbackSymbol() const { return m_drawnSymbol.has_value(); }

    // Quorvelle's own icon: the bar's symbol in white on a rounded square of the accent blue.
    [[nodiscard]] static QIcon ownIcon();

    void paint(QPainter* painter) override;

protected:
    void componentComplete() override;

signals:
    void desktopIDChanged();
    void filePathChanged();
    void fallbackChanged();
    void shownIconChanged();

private:
    void updateShown();
    void paintSymbol(QPainter* painter, const QString& symbol, const QColor& color);

    QString m_desktopID;
    QString m_filePath;
    QString m_fallbackSymbol;
    QColor m_fallbackColor = Qt::white;
    QString m_shownIcon;
    // The symbol drawn instead of an icon, when one is.
    std::optional<QString> m_drawnSymbol;
    // The file type's icon from the theme, when shown.
    QIcon m_fileIcon;
};

} // namespace quorvelle
