#pragma once

#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickPaintedItem>

namespace quorvelle {

// A pin's numbered badge, drawn by the one marks renderer so it matches the exports. The item is
// larger than the badge to hold its shadow; the badge sits at its centre.
class PinBadgeItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int number READ number WRITE setNumber NOTIFY numberChanged)
    // The badge's diameter.
    Q_PROPERTY(double size READ badgeSize WRITE setBadgeSize NOTIFY sizeChanged)
    Q_PROPERTY(bool isSelected READ isSelected WRITE setSelected NOTIFY isSelectedChanged)
public:
    explicit PinBadgeItem(QQuickItem* parent = nullptr);

    [[nodiscard]] int number() const { return m_number; }
    void setNumber(int number);
    [[nodiscard]] double badgeSize() const { return m_size; }
    void setBadgeSize(double size);
    [[nodiscard]] bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    void paint(QPainter* painter) override;

signals:
    void numberChanged();
    void sizeChanged();
    void isSelectedChanged();

private:
    void fitSize();

    int m_number = 0;
    double m_size = 26;
    bool m_selected = false;
};

} // namespace quorvelle
