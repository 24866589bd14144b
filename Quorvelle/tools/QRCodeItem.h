#pragma once

#include <QtCore/QString>
#include <QtGui/QImage>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickPaintedItem>

namespace quorvelle {

// Draws the QR code of a text with hard module edges, as large as `points` allows. The image is
// made once per text and size, not on every repaint.
//     QRCodeItem { text: "https://example.org"; points: 200 }
class QRCodeItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(int points READ points WRITE setPoints NOTIFY pointsChanged)
    // False for an empty text or one no QR code can hold.
    Q_PROPERTY(bool hasCode READ hasCode NOTIFY codeChanged)
public:
    explicit QRCodeItem(QQuickItem* parent = nullptr);

    [[nodiscard]] const QString& text() const { return m_text; }
    void setText(const QString& text);
    [[nodiscard]] int points() const { return m_points; }
    void setPoints(int points);
    [[nodiscard]] bool hasCode() const { return !m_image.isNull(); }
    [[nodiscard]] const QImage& image() const { return m_image; }
    // How many images this item has made (each text and size once).
    [[nodiscard]] int imagesMade() const { return m_imagesMade; }

    void paint(QPainter* painter) override;

signals:
    void textChanged();
    void pointsChanged();
    void codeChanged();

private:
    void remake();

    QString m_text;
    int m_points = 200;
    QImage m_image;
    int m_imagesMade = 0;
};

} // namespace quorvelle
