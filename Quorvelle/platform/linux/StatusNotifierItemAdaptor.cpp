/*
 * Serves the application's tray item to panels over D-Bus. setIcon() renders the icon into pixel
 * arrays once and keeps them; the icon and tooltip properties then answer from that stored list.
 * Clicks go the other way, from the D-Bus slots to the callback given at construction. The stream
 * operators define how the pictures and the tooltip travel, and registerTypes() must run before
 * they can be sent.
 */
#include "StatusNotifierItemAdaptor.h"

#include <QtCore/QtEndian>
#include <QtDBus/QDBusArgument>
#include <QtDBus/QDBusMetaType>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>

namespace quorvelle {

// The order of the fields is the wire format, (iiay): two 32-bit integers, then a byte array. The
// reading operator has to keep the same order.
QDBusArgument& operator<<(QDBusArgument& argument, const StatusNotifierPixmap& pixmap)
{
    argument.beginStructure();
    argument << pixmap.width << pixmap.height << pixmap.pixels;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, StatusNotifierPixmap& pixmap)
{
    argument.beginStructure();
    argument >> pixmap.width >> pixmap.height >> pixmap.pixels;
    argument.endStructure();
    return argument;
}

// Travels as (sa(iiay)ss), the pictures nested through the operator for a single pixmap.
QDBusArgument& operator<<(QDBusArgument& argument, const StatusNotifierToolTip& toolTip)
{
    argument.beginStructure();
    argument << toolTip.iconName << toolTip.pixmaps << toolTip.title << toolTip.text;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, StatusNotifierToolTip& toolTip)
{
    argument.beginStructure();
    argument >> toolTip.iconName >> toolTip.pixmaps >> toolTip.title >> toolTip.text;
    argument.endStructure();
    return argument;
}

StatusNotifierItemAdaptor::StatusNotifierItemAdaptor(QObject* item, QDBusObjectPath menuPath,
                                                     std::function<void(QPoint)> activated)
    : QDBusAbstractAdaptor(item)
    , m_menuPath(std::move(menuPath))
    , m_activated(std::move(activated))
{
}

// QtDBus can only marshal custom types it has been told of; the list is registered as a type of
// its own.
void StatusNotifierItemAdaptor::registerTypes()
{
    qDBusRegisterMetaType<StatusNotifierPixmap>();
    qDBusRegisterMetaType<StatusNotifierPixmaps>();
    qDBusRegisterMetaType<StatusNotifierToolTip>();
}

QString StatusNotifierItemAdaptor::id() const
{
    return QCoreApplication::applicationName();
}

QString StatusNotifierItemAdaptor::title() const
{
    return QGuiApplication::applicationDisplayName();
}

StatusNotifierToolTip StatusNotifierItemAdaptor::toolTip() const
{
    // The picture only: the item has no text of its own to show on hover.
    return {QString(), m_pixmaps, QString(), QString()};
}

void StatusNotifierItemAdaptor::setIcon(const QIcon& icon)
{
    // Stored before the signals go out, because a panel answers them by reading the properties
    // back. The tooltip shows the same pictures, so it is announced too.
    m_pixmaps = pixmapsOf(icon);
    emit NewIcon();
    emit NewToolTip();
}

StatusNotifierPixmaps StatusNotifierItemAdaptor::pixmapsOf(const QIcon& icon)
{
    StatusNotifierPixmaps pixmaps;
    if (icon.isNull())
        return pixmaps;
    for (const int size : kSizes) {
        // The icon may return another size than the one asked for, so the width and height sent
        // are taken from the image.
        const QImage image = icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
        if (image.isNull())
            continue;
        StatusNotifierPixmap pixmap{image.width(), image.height(), QByteArray()};
        // Four bytes a pixel: a 22 by 22 image takes 1936.
        pixmap.pixels.resize(qsizetype(image.width()) * image.height() * 4);
        auto* out = reinterpret_cast<quint32*>(pixmap.pixels.data());
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
            // ARGB32 is a number in the machine's own byte order; 0x80FF0000 must leave as the
            // bytes 80 FF 00 00 everywhere.
            for (int x = 0; x < image.width(); ++x)
                *out++ = qToBigEndian(line[x]);
        }
        pixmaps.append(pixmap);
    }
    return pixmaps;
}

void StatusNotifierItemAdaptor::Activate(int x, int y)
{
    m_activated(QPoint(x, y));
}

void StatusNotifierItemAdaptor::ContextMenu(int x, int y)
{
    // Panels that do not read the menu themselves ask the item to show it.
    m_activated(QPoint(x, y));
}

// Accepted and ignored: with the slot present, a panel's call gets a normal reply, not an
// unknown-method error.
void StatusNotifierItemAdaptor::SecondaryActivate(int, int) { }

void StatusNotifierItemAdaptor::Scroll(int, const QString&) { }

} // namespace quorvelle
