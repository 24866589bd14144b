#pragma once

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

namespace quorvelle {

// What the shelf's view needs to know of the screen it drops from: the height of the band at the
// top (the panel reserved there) that its outline covers before the content begins. Set by the
// shelf's controller each time it places the shelf.
class ShelfMetrics : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the shelf's controller")
    Q_PROPERTY(double topInset READ topInset NOTIFY topInsetChanged)
public:
    using QObject::QObject;

    [[nodiscard]] double topInset() const { return m_topInset; }
    void setTopInset(double value)
    {
        if (qFuzzyCompare(m_topInset, value))
            return;
        m_topInset = value;
        emit topInsetChanged();
    }

signals:
    void topInsetChanged();

private:
    double m_topInset = 24;
};

} // namespace quorvelle
