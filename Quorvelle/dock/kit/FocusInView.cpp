#include "dock/kit/FocusInView.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QFocusEvent>
#include <QtQuick/QQuickItem>

#include <algorithm>

namespace quorvelle {

namespace {

// The room left between the control and the view's edge, so its focus ring shows too.
constexpr qreal kRoom = 8;

// The new start of the view along one axis: the least move that shows [start, end), within what
// the view can scroll to ([least, most]).
qreal revealedStart(qreal position, qreal size, qreal start, qreal end, qreal least, qreal most)
{
    qreal moved = position;
    if (end - start + 2 * kRoom > size) {
        // Taller than the view (an editor that scrolls itself): left where it is while any of it
        // shows, else its top.
        if (start < size && end > 0)
            return position;
        moved = position + start - kRoom;
    } else if (start - kRoom < 0)
        moved = position + start - kRoom;
    else if (end + kRoom > size)
        moved = position + end + kRoom - size;
    return std::clamp(moved, least, std::max(least, most));
}

// The properties of a scrolling view along one axis.
struct ScrollAxis {
    const char* position;
    const char* origin;
    const char* content;
    const char* marginBefore;
    const char* marginAfter;
};
constexpr ScrollAxis kVertical{"contentY", "originY", "contentHeight", "topMargin", "bottomMargin"};
constexpr ScrollAxis kHorizontal{"contentX", "originX", "contentWidth", "leftMargin", "rightMargin"};

// Scrolls one view (a Flickable, a ListView) along one axis of `size` to show [start, end), in the
// view's coordinates; a view whose content fits stays.
void scrollAlong(QQuickItem* view, const ScrollAxis& axis, qreal size, qreal start, qreal end)
{
    const auto number = [view](const char* name) { return view->property(name).toReal(); };
    if (number(axis.content) <= size)
        return;
    const qreal least = number(axis.origin) - number(axis.marginBefore);
    const qreal most = number(axis.origin) + number(axis.content) + number(axis.marginAfter) - size;
    const qreal moved = revealedStart(number(axis.position), size, start, end, least, most);
    if (moved != number(axis.position))
        view->setProperty(axis.position, moved);
}

void scrollTo(QQuickItem* view, const QRectF& rect)
{
    scrollAlong(view, kVertical, view->height(), rect.top(), rect.bottom());
    scrollAlong(view, kHorizontal, view->width(), rect.left(), rect.right());
}

} // namespace

FocusInView::FocusInView(QObject* parent)
    : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

FocusInView::~FocusInView()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

void FocusInView::reveal(QQuickItem* item)
{
    if (!item)
        return;
    // Innermost first: a view inside another is scrolled before the outer one places it.
    for (QQuickItem* view = item->parentItem(); view; view = view->parentItem()) {
        if (!view->inherits("QQuickFlickable"))
            continue;
        const QRectF rect = item->mapRectToItem(view, QRectF(0, 0, item->width(), item->height()));
        scrollTo(view, rect);
    }
}

bool FocusInView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::FocusIn)
        return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason && reason != Qt::ShortcutFocusReason)
        return false;
    if (auto* item = qobject_cast<QQuickItem*>(watched))
        reveal(item);
    return false;
}

} // namespace quorvelle
