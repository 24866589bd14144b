#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QPoint>
#include <QtCore/QString>
#include <QtDBus/QDBusAbstractAdaptor>
#include <QtDBus/QDBusObjectPath>
#include <QtGui/QIcon>

#include <functional>

class QDBusArgument;

namespace quorvelle {

// One picture of the item at one size, as panels read it: its pixels ARGB, each pixel big-endian.
struct StatusNotifierPixmap {
    int width = 0;
    int height = 0;
    QByteArray pixels;
};
using StatusNotifierPixmaps = QList<StatusNotifierPixmap>;

// The item's tooltip: an icon's name, its pictures, a title and a text.
struct StatusNotifierToolTip {
    QString iconName;
    StatusNotifierPixmaps pixmaps;
    QString title;
    QString text;
};

QDBusArgument& operator<<(QDBusArgument& argument, const StatusNotifierPixmap& pixmap);
const QDBusArgument& operator>>(const QDBusArgument& argument, StatusNotifierPixmap& pixmap);
QDBusArgument& operator<<(QDBusArgument& argument, const StatusNotifierToolTip& toolTip);
const QDBusArgument& operator>>(const QDBusArgument& argument, StatusNotifierToolTip& toolTip);

} // namespace quorvelle

Q_DECLARE_METATYPE(quorvelle::StatusNotifierPixmap)
Q_DECLARE_METATYPE(quorvelle::StatusNotifierToolTip)

namespace quorvelle {

// The application's item as panels read it over the session bus (org.kde.StatusNotifierItem): its
// picture as pixels at the sizes panels draw, a menu at `menuPath`, and the clicks panels pass on.
// Everything it answers is at hand: it never asks another program anything.
class StatusNotifierItemAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(int WindowId READ windowId)
    Q_PROPERTY(QString IconThemePath READ none)
    Q_PROPERTY(QString IconName READ none)
    Q_PROPERTY(QList<quorvelle::StatusNotifierPixmap> IconPixmap READ iconPixmap)
    Q_PROPERTY(QString OverlayIconName READ none)
    Q_PROPERTY(QList<quorvelle::StatusNotifierPixmap> OverlayIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionIconName READ none)
    Q_PROPERTY(QList<quorvelle::StatusNotifierPixmap> AttentionIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionMovieName READ none)
    Q_PROPERTY(quorvelle::StatusNotifierToolTip ToolTip READ toolTip)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QDBusObjectPath Menu READ menu)
public:
    // The sizes the picture is given at: those of panels from small to high-density ones.
    static constexpr int kSizes[] = {16, 22, 24, 32, 48, 64};

    // `item` is the object registered on the bus; `activated` is called for a click that asks the
    // item for its menu, with where the panel says it was (or a null point).
    StatusNotifierItemAdaptor(QObject* item, QDBusObjectPath menuPath, std::function<void(QPoint)> activated);

    // Panels are told, and read the new pixels.
    void setIcon(const QIcon& icon);

    [[nodiscard]] QString category() const { return QStringLiteral("ApplicationStatus"); }
    [[nodiscard]] QString id() const;
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString status() const { return QStringLiteral("Active"); }
    [[nodiscard]] int windowId() const { return 0; }
    [[nodiscard]] QString none() const { return {}; }
    [[nodiscard]] StatusNotifierPixmaps iconPixmap() const { return m_pixmaps; }
    [[nodiscard]] StatusNotifierPixmaps noPixmaps() const { return {}; }
    [[nodiscard]] StatusNotifierToolTip toolTip() const;
    // The item has a click of its own (which opens the menu where the pointer is), as it had in
    // embedding trays.
    [[nodiscard]] bool itemIsMenu() const { return false; }
    [[nodiscard]] QDBusObjectPath menu() const { return m_menuPath; }

    // The pixels of `icon` at kSizes, as panels read them.
    [[nodiscard]] static StatusNotifierPixmaps pixmapsOf(const QIcon& icon);
    // Makes the types above known to D-Bus; once, before the first adaptor is registered.
    static void registerTypes();

public slots:
    void Activate(int x, int y);
    void ContextMenu(int x, int y);
    void SecondaryActivate(int x, int y);
    void Scroll(int delta, const QString& orientation);

signals:
    void NewIcon();
    void NewToolTip();
    void NewTitle();
    void NewStatus(const QString& status);

private:
    QDBusObjectPath m_menuPath;
    std::function<void(QPoint)> m_activated;
    StatusNotifierPixmaps m_pixmaps;
};

} // namespace quorvelle
