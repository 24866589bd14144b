#pragma once

#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

namespace quorvelle {

// The order in which a screen reader reads an item's children, and Tab reaches their controls, is
// the order of the children, which is the order they were made in. A list that adds its newest row
// at the top makes it last, and is read bottom up. This puts siblings in the order they are drawn.
class ReadingOrder : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // Puts the items (siblings, in the order they are drawn) in that order among their parent's
    // children; their painting order is left to their z. Items of another parent are left alone.
    Q_INVOKABLE static void follow(const QVariantList& items);
};

} // namespace quorvelle
