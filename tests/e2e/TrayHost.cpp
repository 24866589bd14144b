// A stand-in for a desktop panel's tray, over a session bus of the test's own: it answers as the
// StatusNotifierWatcher, so the application exports its status item there, and reads the item back
// the way a panel would (the menu's lines through the dbusmenu protocol, the icon's pixels), clicks
// menu lines, and saves the icon as a PNG. A test program only.
//
//   tray_host serve <file>            be the watcher; append each registered item's service to <file>
//   tray_host serve-without-host <file>  the same, for a watcher whose panel has not started (a
//                                     panel that restarts its watcher before its own part)
//   tray_host menu <service>          print the menu's lines
//   tray_host click <service> <line>  click the menu line with that label
//   tray_host icon <service> <png>    save the item's largest icon image
#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtDBus/QDBusArgument>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusContext>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusObjectPath>
#include <QtDBus/QDBusVariant>
#include <QtGui/QImage>

#include <cstdio>

namespace {

const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kItem = QStringLiteral("org.kde.StatusNotifierItem");
const QString kMenu = QStringLiteral("com.canonical.dbusmenu");
// A panel waits as long as D-Bus does by default: an application opening a window on a loaded
// machine can take seconds to answer, and a click whose answer was given up on may still land, so
// a second try would click twice.
constexpr int kReplyWithin = 25000;

class Watcher : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isHostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)
public:
    Watcher(QString file, bool hasHost)
        : m_file(std::move(file))
        , m_hasHost(hasHost)
    {
    }
    bool isHostRegistered() const { return m_hasHost; }
    int protocolVersion() const { return 0; }
    QStringList items() const { return m_items; }

public slots:
    void RegisterStatusNotifierItem(const QString& service)
    {
        // Items give their bus name, or only an object path on the caller's own connection.
        const QString name = service.startsWith(u'/') ? message().service() : service;
        m_items.append(name);
        QFile file(m_file);
        if (file.open(QIODevice::Append))
            file.write(name.toUtf8() + '\n');
        emit StatusNotifierItemRegistered(name);
    }
    void RegisterStatusNotifierHost(const QString&) { }

signals:
    void StatusNotifierItemRegistered(const QString& service);
    void StatusNotifierItemUnregistered(const QString& service);
    void StatusNotifierHostRegistered();

private:
    QString m_file;
    bool m_hasHost;
    QStringList m_items;
};

struct Line {
    int id = 0;
    QString label;
    QString text;
};

// One menu item and its children, depth first; each line as "label [toggle-state] (disabled) \t shortcut".
void readLayout(const QDBusArgument& argument, QList<Line>& lines, bool root)
{
    int id = 0;
    QVariantMap properties;
    argument.beginStructure();
    argument >> id >> properties;
    if (!root) {
        const QString label = properties.value(QStringLiteral("label")).toString();
        QString text;
        if (properties.value(QStringLiteral("type")).toString() == QStringLiteral("separator")) {
            text = QStringLiteral("---");
        } else {
            text = label;
            if (properties.contains(QStringLiteral("toggle-type")))
                text.prepend(properties.value(QStringLiteral("toggle-state")).toInt() == 1 ? QStringLiteral("(x) ")
                                                                                            : QStringLiteral("( ) "));
            if (!properties.value(QStringLiteral("enabled"), true).toBool())
                text.prepend(u'~');
            if (properties.contains(QStringLiteral("shortcut"))) {
                QStringList keys;
                const QDBusArgument shortcut = properties.value(QStringLiteral("shortcut")).value<QDBusArgument>();
                shortcut.beginArray();
                while (!shortcut.atEnd()) {
                    QStringList chord;
                    shortcut >> chord;
                    keys.append(chord.join(u'+'));
                }
                shortcut.endArray();
                text += u'\t' + keys.join(u' ');
            }
        }
        lines.append({id, label, text});
    }
    argument.beginArray();
    while (!argument.atEnd()) {
        QDBusVariant child;
        argument >> child;
        readLayout(child.variant().value<QDBusArgument>(), lines, false);
    }
    argument.endArray();
    argument.endStructure();
}

QVariant property(const QString& service, const QString& name)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, QStringLiteral("/StatusNotifierItem"),
                                                       QStringLiteral("org.freedesktop.DBus.Properties"),
                                                       QStringLiteral("Get"));
    call.setArguments({kItem, name});
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, kReplyWithin);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return reply.arguments().first().value<QDBusVariant>().variant();
}

std::optional<QList<Line>> menuLines(const QString& service, QString* menuPath)
{
    *menuPath = property(service, QStringLiteral("Menu")).value<QDBusObjectPath>().path();
    if (menuPath->isEmpty())
        return std::nullopt;
    QDBusMessage call = QDBusMessage::createMethodCall(service, *menuPath, kMenu, QStringLiteral("GetLayout"));
    call.setArguments({0, -1, QStringList()});
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, kReplyWithin);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() < 2)
        return std::nullopt;
    QList<Line> lines;
    readLayout(reply.arguments().at(1).value<QDBusArgument>(), lines, true);
    return lines;
}

int fail(const QString& why)
{
    std::fprintf(stderr, "tray_host: %s\n", qPrintable(why));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2)
        return fail(QStringLiteral("usage: tray_host serve|menu|click|icon ..."));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return fail(QStringLiteral("no session bus"));
    const QString& command = args[0];

    if (command == QStringLiteral("serve") || command == QStringLiteral("serve-without-host")) {
        Watcher watcher(args[1], command == QStringLiteral("serve"));
        if (!bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), &watcher,
                                QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties
                                    | QDBusConnection::ExportAllSignals)
            || !bus.registerService(kWatcher))
            return fail(QStringLiteral("cannot take the watcher's name"));
        std::printf("ready\n");
        std::fflush(stdout);
        return app.exec();
    }

    QString menuPath;
    if (command == QStringLiteral("menu")) {
        const auto lines = menuLines(args[1], &menuPath);
        if (!lines)
            return fail(QStringLiteral("no menu"));
        for (const Line& line : *lines)
            std::printf("%s\n", qPrintable(line.text));
        return 0;
    }
    if (command == QStringLiteral("click") && args.size() >= 3) {
        const auto lines = menuLines(args[1], &menuPath);
        if (!lines)
            return fail(QStringLiteral("no menu"));
        for (const Line& line : *lines) {
            if (line.label != args[2])
                continue;
            QDBusMessage event = QDBusMessage::createMethodCall(args[1], menuPath, kMenu, QStringLiteral("Event"));
            event.setArguments({line.id, QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(0)), 0u});
            const QDBusMessage reply = bus.call(event, QDBus::Block, kReplyWithin);
            return reply.type() == QDBusMessage::ErrorMessage ? fail(reply.errorMessage()) : 0;
        }
        return fail(QStringLiteral("no line \"%1\"").arg(args[2]));
    }
    if (command == QStringLiteral("icon") && args.size() >= 3) {
        // Panels take the pixels when there are any, else the named image.
        QImage best;
        const QDBusArgument pixmaps = property(args[1], QStringLiteral("IconPixmap")).value<QDBusArgument>();
        if (pixmaps.currentType() == QDBusArgument::ArrayType) {
            pixmaps.beginArray();
            while (!pixmaps.atEnd()) {
                int width = 0;
                int height = 0;
                QByteArray bytes;
                pixmaps.beginStructure();
                pixmaps >> width >> height >> bytes;
                pixmaps.endStructure();
                if (width <= best.width() || bytes.size() != qsizetype(width) * height * 4)
                    continue;
                // ARGB, each pixel big-endian.
                QImage image(width, height, QImage::Format_ARGB32);
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x) {
                        const auto* p = reinterpret_cast<const uchar*>(bytes.constData()) + (y * width + x) * 4;
                        image.setPixel(x, y, qRgba(p[1], p[2], p[3], p[0]));
                    }
                best = image;
            }
            pixmaps.endArray();
        }
        if (best.isNull()) {
            const QString name = property(args[1], QStringLiteral("IconName")).toString();
            if (name.startsWith(u'/'))
                best.load(name);
        }
        if (best.isNull())
            return fail(QStringLiteral("no icon"));
        return best.save(args[2]) ? 0 : fail(QStringLiteral("cannot write ") + args[2]);
    }
    return fail(QStringLiteral("unknown command ") + command);
}

#include "TrayHost.moc"
