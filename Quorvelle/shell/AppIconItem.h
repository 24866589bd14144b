#pragma once

#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickPaintedItem>

namespace quorvelle {

// An application's icon, by desktop-file id, drawn from the engine's application icon provider
// (IconImageProvider::appProviderId). Painted
// rather than shown as an Image: the icon table already keeps every icon, and the scene graph's
// image textures of a closed panel outlived it at exit.
class AppIconItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString desktopID READ desktopID WRITE setDesktopID NOTIFY desktopIDChanged)
public:
    explicit AppIconItem(QQuickItem* parent = nullptr);

    [[nodiscard]] QString desktopID() const { return m_desktopID; }
    void setDesktopID(const QString& desktopID);

    void paint(QPainter* painter) override;

signals:
    void desktopIDChanged();

private:
    QString m_desktopID;
};

} // namespace quorvelle
