#pragma once

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

namespace quorvelle {

// Makes an item one item to a screen reader, with nothing inside it offered: a gallery entry whose
// preview draws a tile's buttons only to show what the tile looks like. Qt Quick lists every
// accessible item below an item as one of its children, and an ignored item's children rise to the
// item above it instead of going with it, so neither ignoring the preview nor its controls (which
// its tile's Loader makes later) hides them. AccessibleStates reads this and reports the item
// without children, and a point inside it as the item itself.
//
//     Item { Accessible.role: Accessible.Button; AccessibleLeaf.hidesContent: true }
class AccessibleLeaf : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_ATTACHED(quorvelle::AccessibleLeaf)
    QML_UNCREATABLE("Attached to items")
    Q_PROPERTY(bool hidesContent READ hidesContent WRITE setHidesContent NOTIFY hidesContentChanged)
public:
    explicit AccessibleLeaf(QObject* item);

    [[nodiscard]] static AccessibleLeaf* qmlAttachedProperties(QObject* item);

    [[nodiscard]] bool hidesContent() const { return m_hidesContent; }
    void setHidesContent(bool hides);

    // Whether `item` hides what it holds from a screen reader.
    [[nodiscard]] static bool hidesContentOf(const QObject* item);

signals:
    void hidesContentChanged();

private:
    bool m_hidesContent = false;
};

} // namespace quorvelle
