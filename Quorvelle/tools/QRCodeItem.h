#pragma once

#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtGui/QImage>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickPaintedItem>

namespace quorvelle {

// The QR code of a text, `side` points wide at most (more only when the code needs it), drawn with
// hard pixel edges. The code is made again only when the text or the side changes.
//     QRCodeItem { text: root.text; side: 26 }
class QRCodeItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // A string, or undefined for none.
    Q_PROPERTY(QVariant text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(int side READ side WRITE setSide NOTIFY sideChanged)
    // Whether the text has a code; the item's implicit size is the code's size in points.
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY imageChanged)
public:
    explicit QRCodeItem(QQuickItem* parent = nullptr);

    [[nodiscard]] QVariant text() const { return m_text; }
    void setText(const QVariant& text);
    [[nodiscard]] int side() const { return m_side; }
    void setSide(int side);
    [[nodiscard]] bool hasImage() const { return !m_image.isNull(); }

    void paint(QPainter* painter) override;

signals:
    void textChanged();
    void sideChanged();
    void imageChanged();

private:
    void remake();

    QVariant m_text;
    int m_side = 26;
    QImage m_image;
};

} // namespace quorvelle
