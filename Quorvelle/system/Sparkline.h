#pragma once

#include <QtCore/QList>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickPaintedItem>

namespace quorvelle {

// A smoothed line of values across the item, the maximum at the top edge; or, as an area, the
// region under that line filled with the colour fading from `fillOpacity` at the top to nothing at
// the bottom. Painted again only when its values, scale, colour or size change.
//     Sparkline { values: monitor.cpuHistory; maximum: 1; color: "#30d158" }
class Sparkline : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<double> values READ values WRITE setValues NOTIFY valuesChanged)
    Q_PROPERTY(double maximum READ maximum WRITE setMaximum NOTIFY maximumChanged)
    Q_PROPERTY(bool isArea READ isArea WRITE setArea NOTIFY isAreaChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(double lineWidth READ lineWidth WRITE setLineWidth NOTIFY lineWidthChanged)
    Q_PROPERTY(double fillOpacity READ fillOpacity WRITE setFillOpacity NOTIFY fillOpacityChanged)
    // Whether anything is drawn: at least two values and a scale above 0.
    Q_PROPERTY(bool hasOutline READ hasOutline NOTIFY outlineChanged)
public:
    explicit Sparkline(QQuickItem* parent = nullptr);

    [[nodiscard]] const QList<double>& values() const { return m_values; }
    void setValues(const QList<double>& values);
    [[nodiscard]] double maximum() const { return m_maximum; }
    void setMaximum(double maximum);
    [[nodiscard]] bool isArea() const { return m_isArea; }
    void setArea(bool isArea);
    [[nodiscard]] QColor color() const { return m_color; }
    void setColor(const QColor& color);
    [[nodiscard]] double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double width);
    [[nodiscard]] double fillOpacity() const { return m_fillOpacity; }
    void setFillOpacity(double opacity);
    [[nodiscard]] bool hasOutline() const;

    void paint(QPainter* painter) override;

signals:
    void valuesChanged();
    void maximumChanged();
    void isAreaChanged();
    void colorChanged();
    void lineWidthChanged();
    void fillOpacityChanged();
    void outlineChanged();

private:
    QList<double> m_values;
    double m_maximum = 1;
    bool m_isArea = false;
    QColor m_color = Qt::white;
    double m_lineWidth = 2;
    double m_fillOpacity = 0.45;
};

} // namespace quorvelle
