#include "ScreenFit.h"

#include "ModuleView.h"

#include <PellandrineCore/dock/ScreenGeometry.h>

#include <QtCore/QUrl>
#include <QtCore/QtMath>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

namespace quorvelle {

QQuickItem* ScreenFit::host(QQmlEngine& engine, QQuickWindow& window, QQuickItem& view, QSize leastSize)
{
    QQmlComponent component(&engine);
    ModuleView { "Quorvelle.Dock.Kit", "WindowScroller" }.load(component);
    QObject* made = component.createWithInitialProperties(
        QVariantMap { { QStringLiteral("leastSize"), QSizeF(leastSize) } });
    auto* scroller = qobject_cast<QQuickItem*>(made);
    const auto into = [&view](QQuickItem* parent, QObject* owner) {
        view.setParent(owner);
        view.setParentItem(parent);
    };
    if (!scroller) {
        delete made;
        into(window.contentItem(), &window);
        return nullptr;
    }
    scroller->setParent(window.contentItem());
    scroller->setParentItem(window.contentItem());
    // The view fills what it is in: the scroller's content, as large as the view's least size.
    into(scroller->property("contentItem").value<QQuickItem*>(), scroller);
    return scroller;
}

void ScreenFit::replaceView(QQuickItem& scroller, QQuickItem& view)
{
    view.setParent(&scroller);
    view.setParentItem(scroller.property("contentItem").value<QQuickItem*>());
}

void ScreenFit::setLeastSize(QQuickItem* scroller, QSize leastSize)
{
    if (scroller)
        scroller->setProperty("leastSize", QSizeF(leastSize));
}

QRectF ScreenFit::availableAreaAt(const QWindow& window, QPoint point)
{
    const QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = window.screen();
    if (!screen)
        return {};
    return pellandrine::ScreenGeometry::inWholePixels(QRectF(screen->availableGeometry()), screen->devicePixelRatio());
}

void ScreenFit::place(QWindow& window, const QRect& frame, QSize minimum, const QRectF& area)
{
    if (area.isEmpty()) {
        window.setMinimumSize(minimum);
        window.setGeometry(frame);
        return;
    }
    // Whole units inside the area, rounded down: a window rounded up would pass its edge.
    const QSize room(qFloor(area.width()), qFloor(area.height()));
    const QSize least = minimum.boundedTo(room);
    // The minimum first, so the frame is not held up by a larger one; a frame below the minimum is
    // what the window would grow to, and that is what must fit.
    window.setMinimumSize(least);
    const QRectF wanted(frame.topLeft(), QSizeF(frame.size().expandedTo(least)));
    const QRectF fitted = pellandrine::ScreenGeometry::fittedWithin(wanted, QRectF(QPointF(area.topLeft()), QSizeF(room)));
    window.setGeometry(QRect(qFloor(fitted.x()), qFloor(fitted.y()), qFloor(fitted.width()), qFloor(fitted.height())));
}

} // namespace quorvelle
