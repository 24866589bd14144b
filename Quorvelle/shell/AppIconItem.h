#pragma once

#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickPaintedItem>

namespace quorvelle {

// An application's icon, by desktop-file id, drawn from the engine's application icon provider
// (IconImageProvider::appProviderId); where the desktop has none, `fallbackSymbol` (when set) in
// `fallbackColor` on a tinted rounded square, so applications can still be told apart. Painted
// rather than shown as an Image: the icon table already keeps every icon, and the scene graph's
// image textures of a closed panel outlived it at exit.
class AppIconItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString desktopID READ desktopID WRITE setDesktopID NOTIFY desktopIDChanged)
    Q_PROPERTY(QString fallbackSymbol READ fallbackSymbol WRITE setFallbackSymbol NOTIFY fallbackChanged)
    Q_PROPERTY(QColor fallbackColor READ fallbackColor WRITE setFallbackColor NOTIFY fallbackChanged)
    // Whether the last paint drew the fallback symbol rather than the desktop's icon.
    Q_PROPERTY(bool showsFallbackSymbol READ showsFallbackSymbol NOTIFY showsFallbackSymbolChanged)
public:
    explicit AppIconItem(QQuickItem* parent = nullptr);

    [[nodiscard]] QString desktopID() const { return m_desktopID; }
    void setDesktopID(const QString& desktopID);
    [[nodiscard]] QString fallbackSymbol() const { return m_fallbackSymbol; }
    void setFallbackSymbol(const QString& symbol);
    [[nodiscard]] QColor fallbackColor() const { return m_fallbackColor; }
    void setFallbackColor(const QColor& color);
    [[nodiscard]] bool showsFallbackSymbol() const { return m_showsFallbackSymbol; }

    void paint(QPainter* painter) override;

protected:
    void componentComplete() override;

signals:
    void desktopIDChanged();
    void fallbackChanged();
    void showsFallbackSymbolChanged();

private:
    void updateFallback();
    void paintFallbackSymbol(QPainter* painter);

    QString m_desktopID;
    QString m_fallbackSymbol;
    QColor m_fallbackColor = Qt::white;
    bool m_showsFallbackSymbol = false;
};

} // namespace quorvelle
