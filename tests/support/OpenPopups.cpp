/*
 * Inspects the popups showing in a window by walking from its content item to the overlay and on
 * to the popup items there. Each one's scene rectangle and shortened texts are gathered first,
 * then judged against the window's size. Tooltips are found separately, through the object tree.
 */
#include "OpenPopups.h"

#include "ItemTree.h"

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

namespace testing_support {

QStringList cutTexts(QQuickItem* root)
{
    QStringList texts;
    // Items without a `truncated` property give an invalid variant, which reads as false and drops
    // them.
    const QList<QQuickItem*> cut = itemsWhere(root, [](QQuickItem* item) {
        return item->isVisible() && item->property("truncated").toBool();
    });
    for (QQuickItem* item : cut)
        texts.append(item->property("text").toString());
    return texts;
}

QList<OpenPopup> openPopups(QQuickWindow& window)
{
    QList<OpenPopup> popups;
    const QList<QQuickItem*> layers = window.contentItem()->childItems();
    for (QQuickItem* layer : layers) {
        // Matched by class name, since these Qt Quick types have no public header.
        if (!layer->inherits("QQuickOverlay"))
            continue;
        const QList<QQuickItem*> children = layer->childItems();
        for (QQuickItem* child : children) {
            if (!child->isVisible() || !child->inherits("QQuickPopupItem"))
                continue;
            // Mapping to the scene takes in scale and position of every ancestor, so the frame is
            // comparable with the window's bounds.
            popups.append({child, child->mapRectToScene(QRectF(0, 0, child->width(), child->height())), cutTexts(child)});
        }
    }
    return popups;
}

QStringList popupsThatDoNotFit(QQuickWindow& window)
{
    QStringList faults;
    const QRectF bounds(QPointF(0, 0), window.size());
    for (const OpenPopup& popup : openPopups(window)) {
        const QString where = QStringLiteral("popup at %1,%2 %3x%4 in a window of %5x%6")
                                  .arg(popup.frame.x())
                                  .arg(popup.frame.y())
                                  .arg(popup.frame.width())
                                  .arg(popup.frame.height())
                                  .arg(bounds.width())
                                  .arg(bounds.height());
        // Touching an edge still fits: in a window 400 wide, a popup at x 300 may be 100 wide, but
        // 101 is reported. A popup with both faults gets two lines.
        if (!bounds.contains(popup.frame))
            faults.append(where + QStringLiteral(" reaches past the window"));
        if (!popup.cutTexts.isEmpty())
            faults.append(where + QStringLiteral(" cuts ") + popup.cutTexts.join(QStringLiteral(", ")));
    }
    return faults;
}

QObject* panelToolTip(QObject* root, const QString& text)
{
    for (QObject* object : root->findChildren<QObject*>()) {
        const QMetaObject* type = object->metaObject();
        // A tooltip is recognised by having both properties, so other objects with the same text
        // are passed over.
        if (type->indexOfProperty("popup") >= 0 && type->indexOfProperty("shown") >= 0
            && object->property("text").toString() == text)
            return object;
    }
    return nullptr;
}

QObject* toolTipPopup(const QObject* tip)
{
    return tip ? tip->property("popup").value<QObject*>() : nullptr;
}

} // namespace testing_support
