#pragma once

#include "FaviconCache.h"

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtGui/QImage>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickPaintedItem>

namespace quorvelle {

// A site's icon as the cache holds it, drawn smoothly to the item's size; nothing while the cache
// has none. Once shown it asks the cache for the host's icon (and again for each new host), and it
// redraws when the icon arrives.
//     SiteIconImage { icons: store.icons; host: "example.org" }
class SiteIconImage : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quorvelle::FaviconCache* icons READ icons WRITE setIcons NOTIFY iconsChanged)
    Q_PROPERTY(QString host READ host WRITE setHost NOTIFY hostChanged)
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY imageChanged)
public:
    explicit SiteIconImage(QQuickItem* parent = nullptr);

    [[nodiscard]] FaviconCache* icons() const { return m_icons; }
    void setIcons(FaviconCache* icons);
    [[nodiscard]] QString host() const { return m_host; }
    void setHost(const QString& host);
    [[nodiscard]] bool hasImage() const { return !m_image.isNull(); }

    void paint(QPainter* painter) override;

signals:
    void iconsChanged();
    void hostChanged();
    void imageChanged();

protected:
    void componentComplete() override;

private:
    void requestAndTake();
    void take();

    QPointer<FaviconCache> m_icons;
    QMetaObject::Connection m_imagesConnection;
    QString m_host;
    QImage m_image;
};

} // namespace quorvelle
