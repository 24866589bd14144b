/*
 * Serves icons from a hash the test fills; an id that was never installed gets a null QIcon, and
 * that lookup is counted too.
 */
#include "FakeAppIconSource.h"

#include <QtCore/QRectF>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>

namespace testing_support {

QIcon FakeAppIconSource::iconForApplication(const QString& desktopID) const
{
    ++lookups[desktopID];
    return installed.value(desktopID);
}

void FakeAppIconSource::installSquare(const QString& desktopID, const QColor& color)
{
    QPixmap pixmap(60, 60);
    // A new QPixmap has undefined contents, so the area around the square must be cleared.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(color);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(4, 4, 52, 52), 12, 12);
    painter.end();
    installed.insert(desktopID, QIcon(pixmap));
}

} // namespace testing_support
