#pragma once

#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickPaintedItem>

namespace quorvelle {

// A highlight's translucent box over the item's whole area, drawn by the one marks renderer so it
// matches the exports.
class HighlightBoxItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double lineWidth READ lineWidth WRITE setLineWidth NOTIFY lineWidthChanged)
public:
    explicit HighlightBoxItem(QQuickItem* parent = nullptr);

    [[nodiscard]] double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double width);

    void paint(QPainter* painter) override;

signals:
    void lineWidthChanged();

private:
    double m_lineWidth = 2.5;
};

} // namespace quorvelle
